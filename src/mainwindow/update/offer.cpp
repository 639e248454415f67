#include "mainwindow/update/offer.h"

#include "platform/system/section_store.h"

namespace korvel {

VersionList ReadVersionList(const SectionStore& list, const QString& appTitle) {
    const auto version = [&](const char* ending) { return list.ReadInteger("ZipVersion", appTitle + ending); };
    const auto size = [&](const char* ending) {
        return list.ReadString("Size", appTitle + ending).remove(',').toLongLong();
    };
    return {.program = version(""),
            .beta = version("Beta"),
            .jobsOpen = version("JobsOpen"),
            .data = version("Data"),
            .externalFiles = version("ExternalFiles"),
            .programSize = size(""),
            .betaSize = size("Beta"),
            .dataSize = size("Data"),
            .altSuffix = list.ReadString("AltSuffix", "Suffix", "_Alt")};
}

std::optional<ProgramUpdate> FindProgramUpdate(const VersionList& offered, const InstalledVersion& installed,
                                               bool jobsOpen) {
    const bool oldFiles = installed.externalFiles < offered.externalFiles;
    const bool oldRelease = installed.Release() < offered.program;
    if (!installed.beta) {
        const bool canWait = jobsOpen && offered.jobsOpen >= std::max(1, installed.Release());
        if (!canWait && (oldRelease || oldFiles))
            return ProgramUpdate{offered.program, "Setup.EXE", offered.programSize};
    } else if ((installed.forced ? 0 : installed.number) < offered.beta || oldFiles) {
        return ProgramUpdate{offered.beta, "BetaSetup.EXE", offered.betaSize};
    } else if (oldRelease) {
        return ProgramUpdate{offered.program, "Update.EXE", offered.programSize};
    }
    return std::nullopt;
}

}  // namespace korvel

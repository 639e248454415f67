// What the update host offers, and whether this installation needs it.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class SectionStore;

struct VersionList {
    int program = 0;
    int beta = 0;
    int jobsOpen = 0;  ///< A release up to this number is not updated while a job is open.
    int data = 0;
    int externalFiles = 0;
    qint64 programSize = 0;
    qint64 betaSize = 0;
    qint64 dataSize = 0;
    QString altSuffix;
};

VersionList ReadVersionList(const SectionStore& list, const QString& appTitle);

struct InstalledVersion {
    int number = 0;
    bool beta = false;
    int externalFiles = 0;
    bool forced = false;  ///< The user wants the official program, whatever is installed.

    /// The last release that this build has caught up with.
    int Release() const { return forced ? 1 : beta ? number / 100 - 1 : number; }
};

struct ProgramUpdate {
    int version = 0;
    QString fileEnding;  ///< Follows the program's title in the name of the setup file.
    qint64 size = 0;
};

std::optional<ProgramUpdate> FindProgramUpdate(const VersionList& offered, const InstalledVersion& installed,
                                               bool jobsOpen);

}  // namespace korvel

/*
 * Waits for a shared folder to come within reach, asks for the network name of this computer's
 * drive, and reads who holds a checked-out job. The three entry points do not call each other.
 * AskNetworkName writes its answer into the preferences, while the other two hand their findings
 * back to the caller.
 */
#include "core/network_folders.h"

#include "core/context.h"
#include "core/preferences.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "platform/system/system_info.h"
#include "platform/system/text_file.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kRetryMs = 1000;
constexpr char kUncPrefix[] = "\\\\";

// \\SRV\Data\Jobs splits at its backslashes into two empty fields, then SRV, Data and Jobs; field
// 2 is the server, which gives \\SRV\.
QString ServerPart(const QString& uncPath) {
    return kUncPrefix + uncPath.section('\\', 2, 2) + '\\';
}

QString AskForShare(const Context& context) {
    const QString& stored = context.preferences.networkName;
    const QString ownShare = kUncPrefix + ComputerName() + "\\C\\";
    const InputBox box{"Network Name",
                       "Enter the Network name for the drive that others can find .JOB files\r\n(e.g. " + ownShare +
                           ")\r\n(Looking for the Network version that would replace C:\\)",
                       stored.isEmpty() ? ownShare : stored};
    return context.prompts.Input(box).value_or(stored).trimmed();
}

}  // namespace

bool ReconnectNetworkFolder(const Context& context, const QString& folder, int attempts) {
    if (FolderExists(folder))
        return true;
    if (!IsUncPath(folder))
        return false;

    Progress& progress = context.progress;
    // Must be read before ProgressScope starts: a notice that was already up belongs to a caller,
    // and its texts are left alone.
    const bool ownNotice = !progress.IsShown();
    const ProgressScope notice(progress, "Searching for Computer");
    if (ownNotice) {
        progress.SetStatus("Network connection is unavailable to:");
        progress.SetStatus(ServerPart(folder), 2);
    }
    // The check at the top was attempt 1. With `attempts` at 3 this waits twice for three checks
    // in all; with 1 it does not wait.
    for (int attempt = 2; attempt <= attempts; ++attempt) {
        if (ownNotice)
            progress.SetStatus("Attempt to connect.  Retry: " + QString::number(attempt), 3);
        context.clock.Sleep(kRetryMs);
        if (FolderExists(folder))
            return true;
    }
    return false;
}

void AskNetworkName(const Context& context) {
    QString& name = context.preferences.networkName;
    do {
        const QString share = AskForShare(context);
        if (share.isEmpty()) {
            ShowInfo(context.prompts,
                     "Jobs sent the a ZazAdizi database should include \r\nthe Network name of this computer\r\n"
                     "This is to allow ZazAdizi users to perform Bundling with the JOB data.\r\n\r\n"
                     "Please set via the opening screen's\r\nOptions, Network name for ZazAdizi",
                     "Network Name still missing");
            return;
        }
        // Stored before the folder is tested, so a second round offers the mistyped name for
        // correction. SHOP-2\C becomes \\SHOP-2\C\.
        name = IncludeTrailingBackslash(IsUncPath(share) ? share : kUncPrefix + share);
    } while (!FolderExists(name) && context.prompts.Confirm("The folder could not be found:\r\n" + ShownPath(name) +
                                                                "\r\n\r\nDo you wish to Re-Enter the name",
                                                            "Destination not found"));
}

std::optional<CheckOutMarker> ReadCheckOutMarker(const QString& path) {
    try {
        // The marker is the second line of the file. In "pat on SHOP-2" the separator is at 3, so
        // mid(7) gives "SHOP-2".
        const QString line = ReadLines(path).value(1);
        const QString separator = " on ";
        return CheckOutMarker{line, line.mid(line.indexOf(separator) + separator.size())};
    } catch (const FileError&) {
        return std::nullopt;
    }
}

}  // namespace korvel

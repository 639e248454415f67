/*
 * Translates a job's folder on a local drive into a path through this computer's network name. The
 * name is kept in the preferences and is tried with the job's own file; when it is empty or its
 * folder is gone, a search of the network share looks for a new one. If that fails the user may be
 * asked to locate the file, and a flag in the context then stops further searches and questions.
 */
#include "data/transfer/file_folder.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/locate_job_file.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/system_info.h"
#include "tessellib/files.h"

namespace korvel {
namespace {

// For drive D on a computer called SHOP the search starts at \\SHOP\D\. Holding Esc ends it
// through the callback, which the caller learns from the result's cancelled.
FileSearch SearchNetworkName(Progress& progress, QChar drive, const QString& jobOnDrive) {
    const ProgressScope notice(progress, "Network search", true);
    progress.SetStatus("Looking for Network Name", 1);
    progress.SetStatus("Please be patient", 2);
    progress.SetStatus("Hold Esc to abort lookup", 3);
    const FileSearch search = SearchFiles("\\\\" + ComputerName() + '\\' + drive + '\\', jobOnDrive, true,
                                          [&] { return progress.Aborted(); });
    progress.SetStatus("Network Name search complete", 1);
    progress.SetStatus({}, 2);
    progress.SetStatus({}, 3);
    return search;
}

QString SearchQuestion(FolderUser user) {
    return QString(user == FolderUser::Scheduler
                       ? "The ZazAdizi program would need to have the network folder for this file\r\n"
                         "so that Bundling can find the JOB file.\r\n\r\n"
                       : "The RezUre program would like to have the network folder for this file\r\n") +
           "Do you want to search for it now?";
}

// Where the user is sent to look: this computer's share of the job's drive, or of its C drive.
QString SearchStart(const QString& networkName, const QString& rest) {
    if (!networkName.isEmpty())
        return networkName + rest;
    const QString computer = "\\\\" + ComputerName() + '\\';
    const QString onC = computer + "C\\" + rest;
    return FolderExists(onC) ? onC : computer + rest;
}

}  // namespace

std::optional<QString> NetworkFileFolder(const Context& context, const QString& jobFolder, const QString& fileName,
                                         FolderUser user) {
    // Only a path with a drive letter is translated; with a shared program, or a folder such as
    // \\SHOP\Jobs, the folder is given back as it stands, cut to the length limit.
    if (context.folders.sharedExe || jobFolder.mid(1, 1) != ":")
        return IncludeTrailingBackslash(jobFolder).left(kFileFolderLength);

    // Both are references into the context, so a name found here serves later calls too.
    QString& networkName = context.preferences.networkName;
    bool& searchDone = context.outside.networkSearchDone;
    const QString rest = ExcludeTrailingBackslash(jobFolder).mid(3);
    const QString jobOnDrive = IncludeTrailingBackslash(rest) + fileName;
    const auto isReachable = [&] { return !networkName.isEmpty() && FileExists(networkName + jobOnDrive); };

    bool aborted = false;
    if (!searchDone && (networkName.isEmpty() || !FolderExists(networkName))) {
        const FileSearch search = SearchNetworkName(context.progress, jobFolder[0], jobOnDrive);
        aborted = search.cancelled;
        networkName = search.foundFolder;
    }
    if (isReachable())
        return (networkName + rest).left(kFileFolderLength);
    // A network name that exists but does not lead to this file is no reason to ask, unless the
    // user broke off the search; the entry then keeps its folder.
    if (searchDone || (!networkName.isEmpty() && !aborted))
        return std::nullopt;

    if (context.prompts.Confirm(SearchQuestion(user), "Network Destination not found"))
        LocateJobFile(context, IncludeTrailingBackslash(jobFolder) + fileName,
                      IncludeTrailingBackslash(SearchStart(networkName, rest)) + fileName);
    // Set whatever the user answered, so the question comes once. The name is then tested again,
    // because locating the file may have changed it.
    searchDone = true;
    return isReachable() ? IncludeTrailingBackslash(networkName + rest).left(kFileFolderLength) : QString();
}

}  // namespace korvel

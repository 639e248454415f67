/*
 * Takes the program through its early start, logging progress after the steps so that the log
 * shows how far a start came. PrepareMainWindow reads the command line, moves installed files and
 * loads settings, and returns nothing if the run has to end. The other functions deal with what an
 * installation left behind, the opening of the databases, a changed folder assignment and the
 * alternate abbreviations. They work on the shared Context, and those that open databases reach it
 * through TModDB.
 */
#include "mainwindow/startup/startup_steps.h"

#include "core/colors.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/options/option_table.h"
#include "core/options/window_settings.h"
#include "core/outside_databases.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/time_logs.h"
#include "data/mod_db.h"
#include "data/open/install_files.h"
#include "data/open/open_databases.h"
#include "data/open/side_databases.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

void Trace(const Context& context, const QStringList& lines) {
    for (const QString& line : lines)
        LogStartup(context, line);
}

}  // namespace

std::optional<StartRequest> PrepareMainWindow(const Context& context, const QStringList& arguments) {
    const Folders& folders = context.folders;
    Trace(context, {"Main.FormCreate", "EXE path: " + folders.exeFolder, "Constants defined"});
    const StartRequest request = ReadCommandLine(context, arguments);
    context.job.jobFolder = folders.userDataFolder;
    Trace(context, {"Data Location determined: " + folders.dataFolder, "Variables defined", "User defined"});

    // An outdated caller is tested first, so no files are moved for a run that will not go on. The
    // flags are raised as well as the empty result returned, for code that looks only at the
    // flags.
    if (request.outOfDate || !MoveInstallFiles(context)) {
        context.flags.startupAbandoned = context.flags.terminateDue = true;
        return std::nullopt;
    }
    Trace(context, {"File Locations checked", "General variables defined", "Version Info defined"});

    LoadWindowSettings(context);
    context.colors = LoadColors(context.settings);
    LogStartup(context, "Access Set");
    CheckNewJobsFolder(context);
    LogStartup(context, "Job Folders Checked");
    return request;
}

// Two marker files tell how an installation went. Both present means that it reached its end, the
// first alone that it broke off. Without the first there is nothing to report, and the second is
// not looked at.
void CheckInstallation(const Context& context) {
    const QString& folder = context.folders.exeFolder;
    const QString first = folder + "aaFirstInstallFile.txt";
    const QString last = folder + "zzLastInstallFile.txt";
    if (FileExists(first)) {
        if (!FileExists(last)) {
            const QString& address = context.site.supportEmail;
            ShowInfo(
                context.prompts,
                "It appears that the installation file last used was incomplete.\r\nPlease tell technical support" +
                    (address.isEmpty() ? "." : " at " + address),
                "Installation Problem");
        }
        // The markers go after the message, so the next start does not repeat it.
        DeleteFile(last);
        DeleteFile(first);
    }
    // Done at every call, with or without markers.
    DeleteFile(folder + "Special.mdb");
}

bool OpenStartupDatabases(const TModDB& db) {
    // Templates are never downloaded into the program folder, so one that is missing there is reported at once.
    const Folders& folders = db.context.folders;
    // Or-ing can only raise the flag; one that was already set stays set.
    db.context.flags.initFilesDownloaded |= folders.sharedExe || folders.dataFolder == folders.exeFolder;
    // Opened from left to right. The first failure ends the sequence, and the later ones are not
    // tried.
    return OpenDatabases(db) && OpenSketchImages(db) && OpenSorting(db);
}

void AnnounceSchedulerAssignment(const Context& context) {
    // Clearing the flag while reading it keeps a second call silent.
    if (!std::exchange(context.outside.schedulerAssignmentChanged, false))
        return;
    ShowInfo(context.prompts,
             "The assignment of where your ZazAdizi data is located has changed with this version of " +
                 context.program.appTitle +
                 ".\r\nIt is now assigned for each Branch Location and selected by the \"Listing Shop Location\" in "
                 "the Header of the Job.\r\nPlease use the Options to set the proper folder location.",
             "ZazAdizi folder assignment change");
    context.mainWindow.Post(MainMessage::EditSchedulerFolder);
    // Blanks the stored path, because the one folder it named no longer serves for all branches.
    context.settings.WriteString(kSettingsSection, "JobsSchedFolderPath", "");
}

void OpenInstalledAbbrAlt(const TModDB& db) {
    const Context& context = db.context;
    // Users with a role are left out. For the others, no file means nothing to open, a single file
    // is opened without asking, and two or more lead to a choice.
    if (context.roles.HasRole())
        return;
    const QString& folder = context.folders.abbrAltFolder;
    const QStringList names = ListFiles(folder, "AbbrAlt_*.MDB");
    if (names.size() == 1)
        OpenAbbrAlt(db, folder + names.first());
    if (names.size() <= 1)
        return;

    const QString caption = "Multiple Alternate Abbreviation files";
    ShowInfo(context.prompts,
             "You have multiple Alternate Abbreviation files.\r\nYou will need to select one.\r\n"
             "(If you delete those that are no longer needed, you will not see this message in the future)",
             caption);
    const FileBox box{
        .caption = caption, .path = folder, .filter = "Alt Abbr Files (AbbrAlt_*.MDB AbbrAlt_*.mdb);;All Files (*)"};
    // Cancelling opens none of them. The chosen path is used as it comes, while the listed name
    // above needs its folder put in front.
    if (const auto chosen = context.prompts.ChooseFile(box))
        OpenAbbrAlt(db, *chosen);
}

}  // namespace korvel

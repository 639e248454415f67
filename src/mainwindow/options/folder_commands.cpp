/*
 * Lets the user choose the folders for new jobs and for OPT files, and restores the first from the
 * settings. Both choices go through Choose, which replaces a missing folder, opens the window and
 * writes the result straight into the shared context. The folder for new jobs is also saved,
 * unless it belongs to the current customer and the choice was left.
 */
#include "mainwindow/options/folder_commands.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/folders.h"
#include "core/options/option_table.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "mainwindow/jobfiles/file_list.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kJobsFolderPath[] = "JobsFolderPath";

// An existing folder is kept, an empty one is replaced silently, and a missing one is replaced
// after a message.
void FallBackFromLostFolder(const Context& context, QString& folder) {
    if (FolderExists(folder))
        return;
    if (!folder.isEmpty()) {
        const QString hint =
            IsUncPath(folder) ? "\r\n\r\nPlease make sure that the computer on the network is on and available." : "";
        ShowInfo(context.prompts,
                 "The folder " + ShownPath(folder) + " could not be found." + hint + "\r\nPlease re-assign.",
                 "UNABLE TO LOCATE FOLDER");
    }
    folder = context.folders.userDataFolder;
}

/// False when the choice was left.
bool Choose(const Context& context, QString& folder, ChooseFolder request) {
    // `folder` is the caller's own variable, so this replacement remains even if the user then
    // leaves the choice.
    FallBackFromLostFolder(context, folder);
    request.folder = folder;
    const auto chosen = context.windows.Open(request);
    // Callers join folder and file name directly, so "C:\Jobs" has to be stored as "C:\Jobs\".
    if (chosen)
        folder = IncludeTrailingBackslash(*chosen);
    return chosen.has_value();
}

/// While such a customer is current, its folder stands in for the user's own.
bool CustomerHasOwnFolder(const Context& context, const FileList& list) {
    const Row* customer = list.Customers().Find({files::Cust::CustID}, {context.customer.currentCustID});
    // Both are needed: the switch set and a folder that is more than blanks. With no current
    // customer found, the answer is false.
    return customer && (*customer)[files::Cust::SetAddFolder] && !customer->Trimmed(files::Cust::AddFolder).isEmpty();
}

}  // namespace

void ChooseNewJobsFolder(const Context& context, FileList& list) {
    // Read before the window opens, so that it describes the folder the choice started from. A
    // folder picked by the user is saved in either case; one left unpicked is saved only when this
    // is false.
    const bool standIn = CustomerHasOwnFolder(context, list);
    const bool chosen =
        Choose(context, context.folders.jobsFolder,
               {.jobLabel = "Default location for new jobs",
                .fileFilter = JobFileFilter(context.program.appTitle),
                .showRemoveOverrides = list.Customers().Find({files::Cust::SetAddFolder}, {true}) != nullptr});
    // A folder put right is kept even when the choice is left, but the customer's own never becomes the user's.
    if (chosen || !standIn)
        context.settings.WriteString(kSettingsSection, kJobsFolderPath, context.folders.jobsFolder);
    list.ReopenCustomers();
}

// With nothing saved, the default is "Jobs Folder" under the data folder. Whether the folder
// exists is not tested here; ChooseNewJobsFolder does that.
void RestoreNewJobsFolder(const Context& context) {
    context.folders.jobsFolder = IncludeTrailingBackslash(
        context.settings.ReadString(kSettingsSection, kJobsFolderPath, context.folders.dataFolder + "Jobs Folder"));
}

// Changes the folder in the context only; nothing is written to the settings here.
void ChooseOptFolder(const Context& context) {
    Choose(context, context.folders.optFolder,
           {.jobLabel = "Location for OPT option files",
            .fileFilter = context.program.appTitle + " OPT Files (*.OPT)|*.OPT|All Files|*.*"});
}
}  // namespace korvel

#include "mainwindow/options/folder_commands.h"

#include "core/context.h"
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

void Choose(const Context& context, QString& folder, ChooseFolder request) {
    FallBackFromLostFolder(context, folder);
    request.folder = folder;
    if (const auto chosen = context.windows.Open(request))
        folder = IncludeTrailingBackslash(*chosen);
}

}  // namespace

void ChooseNewJobsFolder(const Context& context, FileList& list) {
    Choose(context, context.folders.jobsFolder,
           {.jobLabel = "Default location for new jobs",
            .fileFilter = JobFileFilter(context.program.appTitle),
            .showRemoveOverrides = list.Customers().Find({files::Cust::SetAddFolder}, {true}) != nullptr});
    context.settings.WriteString(kSettingsSection, kJobsFolderPath, context.folders.jobsFolder);
    list.ReopenCustomers();
}

void RestoreNewJobsFolder(const Context& context) {
    context.folders.jobsFolder = IncludeTrailingBackslash(
        context.settings.ReadString(kSettingsSection, kJobsFolderPath, context.folders.dataFolder + "Jobs Folder"));
}

void ChooseOptFolder(const Context& context) {
    Choose(context, context.folders.optFolder,
           {.jobLabel = "Location for OPT option files",
            .fileFilter = context.program.appTitle + " OPT Files (*.OPT)|*.OPT|All Files|*.*"});
}
}  // namespace korvel

/*
 * Builds a program installation in scratch folders and points a context at it. Messages to the
 * main window go through a mailbox whose callback collects them in `received_`, and `MainMessages`
 * hands them over.
 */
#include "kit/installation.h"

#include <filesystem>

#include "core/current_job.h"
#include "core/program_info.h"
#include "platform/system/safe_replace.h"
#include "platform/system/system_info.h"

namespace korvel {

// `received_` is declared before `mainWindow_`, so it outlives the mailbox whose callback appends
// to it.
Installation::Installation(Files files)
    : mainWindow_(messages, [this](MainMessage message, const MessageArgs&) { received_.push_back(message); }) {
    if (files == Files::Shipped) {
        // Copies the contents of the shipped folder, subfolders included; with `Files::None` the
        // folder gets none of them.
        std::filesystem::copy(LocalPath(ShippedFolder()).toStdString(), folder.Local().toStdString(),
                              std::filesystem::copy_options::recursive);
    }
    context.folders = LocateFolders({.exe = folder.Path(),
                                     .temp = profile.Path("Temp\\"),
                                     .localAppData = profile.Path("Local\\"),
                                     .home = profile.Path()});
    context.program.programVersion = "1.0.0";
    context.job.jobFolder = context.folders.userDataFolder;
    context.mainWindow = mainWindow_;
}

void Installation::CreateFlagFile(FlagFile flag) const {
    WriteFileBytes(FlagFilePath(context.folders, flag), "\r\n");
}

std::vector<MainMessage> Installation::MainMessages() {
    Drain();
    // Leaves an empty list behind, so each message is returned once.
    return std::exchange(received_, {});
}

QString ShippedFolder() {
    return IncludeTrailingBackslash(FullPath(ProgramFolder() + "..\\databases"));
}

}  // namespace korvel

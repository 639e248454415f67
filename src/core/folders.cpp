#include "core/folders.h"

#include "core/flag_files.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace korvel {

Folders LocateFolders(const MachineFolders& machine) {
    Folders folders;
    folders.exeFolder = folders.dataFolder = machine.exe;
    folders.virtualInstall = HasFlagFile(folders, FlagFile::Virtual);
    folders.sharedExe = folders.virtualInstall || IsUncPath(folders.exeFolder);

    folders.homeFolder = machine.home;
    folders.tempWorkFolder = machine.temp + "Korvel\\";
    folders.localAppFolder = machine.localAppData + "Korvel\\";
    // A checked-out job may hold the only copy of a day's work, and temporary folders are emptied at a restart.
    folders.localWorkFolder = folders.localAppFolder;
    folders.userDataFolder = folders.sharedExe ? folders.localAppFolder : folders.dataFolder;
    for (const QString& folder : {folders.tempWorkFolder, folders.localWorkFolder, folders.userDataFolder})
        MakeFolder(folder);

    ResetChosenFolders(folders);
    return folders;
}

void ResetChosenFolders(Folders& folders) {
    folders.jobsFolder = folders.dataFolder + "Jobs Folder\\";
    folders.optFolder = folders.abbrAltFolder = folders.userDataFolder;
    folders.xlsFolder = folders.htjFolder = folders.stjFolder = folders.dataFolder;
    folders.htjFileName = "Korvel.htj";
    folders.stjFileName = "Korvel.stj";
}

void DeleteExitFiles(Folders& folders) {
    for (const QString& file : std::exchange(folders.tempFilesToDelete, {})) {
        if (FileExists(file))
            DeleteFile(file);
    }
}

}  // namespace korvel

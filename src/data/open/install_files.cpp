/*
 * Passes files down a chain of three folders: from the program folder to the data folder, and from
 * there to the user's own. MoveInstallFiles runs the whole chain and stops at the first file that
 * fails, while the other entry points serve one file at a time. Copies in the data folder are
 * refreshed, but CopyInitFile leaves a file the user already has alone. The material file is
 * replaced by version instead of date, and the reports' work files are renewed in both folders by
 * CheckWorkFile.
 */
#include "data/open/install_files.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "data/mod_db.h"
#include "data/open/job_template.h"
#include "data/open/material_file.h"
#include "data/open/open_databases.h"
#include "data/open/working_copy.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Names as they lie in the program folder. Those ending in Init.mdb are templates, from which
// CopyInitFile makes the user's files.
constexpr const char* kInstallFiles[] = {
    "FilesInit.mdb",     kMaterialFileName,   "AbbrAltInit.mdb",
    "AssSktch.mdb",      "Korvel.DTJ",        "Korvel.htj",
    "Korvel.STJ",        "KorvelXLSInit.mdb", "HlfSummary.mdb",
    "ITF.mdb",           "JobSht.ISO",        "ListDefInit.mdb",
    "LocationsInit.mdb", "HTJMaster.mdb",     "OutletRep.mdb",
    "SortingInit.mdb",   "TenKeyInit.mdb",    "BrennicLaborUnitMaster.xls",
    "TYLX.mdb",
};

// Names as the user's folder has them. A name with neither a shared file nor a template, which may
// be so for ZipCode.mdb, is passed over without a message.
constexpr const char* kWorkingFiles[] = {
    "AssSktch.mdb", "Files.mdb",   "KorvelXLS.mdb", "HlfSummary.mdb", "LabelDefaults.ini",
    "ListDef.mdb",  "LoadXLS.mdb", "Locations.mdb", "MenPerArea.mdb", "Sorting.mdb",
    "TenKey.mdb",   "TYLX.mdb",    "ZipCode.mdb",
};

// Any difference in time counts, so a target that is newer than the source is overwritten too. A
// missing source leaves the target as it is.
void CopyIfDatesDiffer(const Context& context, const QString& source, const QString& target) {
    if (FileExists(source) && GetFileChangeTime(source) != GetFileChangeTime(target))
        CopyFileChecked(context.prompts, source, target);
}

/// Throws when the versions cannot be compared.
void CopyMaterialFileIfNewer(const Context& context) {
    const QString installed = context.folders.exeFolder + kMaterialFileName;
    const QString shared = context.folders.dataFolder + kMaterialFileName;
    // With one folder for both there is a single file, and nothing to compare or copy.
    if (installed == shared)
        return;
    // The existence test comes first, so versions are compared only when there is a shared file.
    // Installed 13 replaces shared 12; at 12 against 12, or 12 against 15, the shared file stays.
    if (!FileExists(shared) || SystemNumberOf(installed, "AdminVersion") > SystemNumberOf(shared, "AdminVersion"))
        CopyFileChecked(context.prompts, installed, shared);
}

// Turns an exception into a message and false. A plain false from RefreshDataFolderFile has
// already been explained to the user there, so it gets no second message.
bool MoveInstallFile(const Context& context, const QString& name) {
    try {
        return RefreshDataFolderFile(context, name);
    } catch (const Error&) {
        ShowInfo(context.prompts,
                 "Could not move files to: " + ShownPath(context.folders.dataFolder) +
                     "\r\nFrom: " + ShownPath(context.folders.exeFolder) + "\r\n\r\nBe sure you do not have the " +
                     name + " open by another application.",
                 "PROBLEM MOVING " + name);
        return false;
    }
}

QString CouldNotCopy(const QString& file, const QString& folder) {
    return "Could not copy file:\r\n" + ShownPath(file) + "\r\n to folder:\r\n" + ShownPath(folder) + "\r\n\r\n";
}

// The two names differ when a work file is made under another name than its installed source.
// False means that the program folder lacks the source, which IsInstalled has told the user.
bool CheckWorkFile(const Context& context, const QString& installedName, const QString& name) {
    if (!IsInstalled(context, installedName))
        return false;
    const Folders& folders = context.folders;
    const QString installed = folders.exeFolder + installedName;
    const QString shared = folders.dataFolder + name;
    // The data folder goes first, because the next copy takes its source from there if it can. If
    // no shared file could be made, the user's copy comes straight from the program folder.
    CopyIfDatesDiffer(context, installed, shared);
    // The users of a virtual installation may not write to the data folder.
    CopyIfDatesDiffer(context, FileExists(shared) ? shared : installed, folders.userDataFolder + name);
    return true;
}

}  // namespace

bool MoveInstallFiles(const Context& context) {
    const Folders& folders = context.folders;
    // When both are one folder, no separate user copies are needed. The overload that takes a
    // TModDB tests the same condition, and the two must stay alike, or files would be copied while
    // databases are open.
    if (folders.dataFolder == folders.userDataFolder)
        return true;
    if (!FolderExists(folders.dataFolder) && !ForceFolder(folders.dataFolder)) {
        ShowInfo(context.prompts,
                 "Unable to find or create folder:\r\n" + ShownPath(folders.dataFolder) +
                     "\r\nPlease reboot and reinstall " + context.program.appTitle,
                 "Folder not available");
        return false;
    }

    // Left by older versions.
    DeleteFile(folders.exeFolder + "Labels.mdb");
    if (!IsUncPath(folders.exeFolder))
        DeleteFile(folders.exeFolder + "TempStorage.mdb");

    // Without the marker file the job template is not moved at this point, and the lists below are
    // still worked through.
    if (FileExists(folders.exeFolder + "aaFirstInstallFile.txt") && !MoveInstallFile(context, kJobTemplateName))
        return false;
    // The order matters: the second list draws on the data folder that the first one fills, so it
    // is not begun unless every file of the first succeeded. Files.mdb, for one, may need
    // FilesInit.mdb to be there.
    return std::ranges::all_of(kInstallFiles, [&](const char* name) { return MoveInstallFile(context, name); }) &&
           std::ranges::all_of(kWorkingFiles, [&](const char* name) { return CopyInitFile(context, name); });
}

bool MoveInstallFiles(const TModDB& db) {
    // Open databases would stand in the way of the copying. They are not opened again here; that
    // is left to the caller.
    if (db.context.folders.dataFolder != db.context.folders.userDataFolder)
        CloseDatabases(db);
    return MoveInstallFiles(db.context);
}

bool RefreshDataFolderFile(const Context& context, const QString& name) {
    const Folders& folders = context.folders;
    if (folders.exeFolder == folders.dataFolder || !FileExists(folders.exeFolder + name))
        return true;
    if (name == kMaterialFileName)
        CopyMaterialFileIfNewer(context);
    else
        RefreshFileCopy(context.prompts, folders.exeFolder + name, folders.dataFolder + name);
    // Success is judged by the file being there, not by the copying: an earlier copy that could
    // not be replaced still counts.
    if (FileExists(folders.dataFolder + name))
        return true;
    ShowInfo(context.prompts,
             CouldNotCopy(folders.exeFolder + name, folders.dataFolder) + "You may need to reboot and reinstall " +
                 context.program.appTitle + (name == kJobTemplateName ? "\r\n(Make sure RirEdi is not open)" : ""),
             "File lock problem");
    return false;
}

bool CopyInitFile(const Context& context, const QString& name) {
    const Folders& folders = context.folders;
    const QString target = folders.userDataFolder + name;
    const QString shared = folders.dataFolder + name;
    // The shared file itself is preferred; otherwise the last four characters give way to the
    // template's ending, so Files.mdb becomes FilesInit.mdb.
    const QString source = FileExists(shared) ? shared : shared.chopped(4) + "Init.mdb";
    // The tests run from left to right: a file the user has is never overwritten, a missing source
    // is no failure, and only a copy that was tried and failed leads to the message.
    if (FileExists(target) || !FileExists(source) || RefreshFileCopy(context.prompts, source, target))
        return true;
    ShowInfo(context.prompts,
             CouldNotCopy(shared, folders.userDataFolder) +
                 "Make sure you have permissions for this folder.\r\n\r\n[Installing the program into C:\\" +
                 context.program.appTitle + " may be another way to avoid this problem]",
             "Folder lock problem");
    return false;
}

bool IsInstalled(const Context& context, const QString& name) {
    const QString path = context.folders.exeFolder + name;
    if (FileExists(path))
        return true;
    ShowInfo(context.prompts, "Could not open " + ShownPath(path) + "\r\nReinstallation required.", "FILE NOT FOUND");
    return false;
}

// Goes by date alone, so it does not suit the material file, whose edits in the data folder would
// be lost; RefreshMaterialFile is for that one.
void RefreshFromProgramFolder(const Context& context, const QString& name) {
    CopyIfDatesDiffer(context, context.folders.exeFolder + name, context.folders.dataFolder + name);
}

void RefreshMaterialFile(const Context& context) {
    try {
        CopyMaterialFileIfNewer(context);
    } catch (const Error&) {
        // A catalogue that cannot be read just now is left alone; opening it tells the user what is wrong.
    }
}

bool CheckITFFile(const Context& context) {
    return CheckWorkFile(context, "ITF.mdb", "ITF.mdb");
}

bool CheckRodITFFile(const Context& context) {
    // Made from the same installed file as in CheckITFFile but under its own name, so that the two
    // work files do not overwrite each other.
    return CheckWorkFile(context, "ITF.mdb", "RodITF.mdb");
}

bool CheckOutletRepFile(const Context& context) {
    return CheckWorkFile(context, "OutletRep.mdb", "OutletRep.mdb");
}

}  // namespace korvel

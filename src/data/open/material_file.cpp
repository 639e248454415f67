/*
 * Opens the material catalogue, judges whether it can be used, and fills the lookup tables, the
 * material settings and the data version from it. A full open closes the old connection, refreshes
 * and checks the shared file, moves to the user's copy in a virtual installation, reads
 * everything, and only then stores the connection in `db.Files().matl`. The functions that follow
 * an edit work on that stored connection; `OpenMatlForBranch`, `ReloadCatalogueTable` and
 * `BumpMatlAdminVersion` need it to be open. The data version in `context.program` is shared with
 * the check for updates.
 */
#include "data/open/material_file.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/requests/catalogue_windows.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/install_files.h"
#include "data/open/material_settings.h"
#include "data/open/own_file.h"
#include "data/open/working_copy.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/catalogue.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Sys = cat::System;

// The two limits are compared with different columns, this one with `DBVersion` and the next with
// `AdminVersion`. Both are inclusive: data version 3391 passes, 3390 does not.
constexpr int kOldestLayout = 15200;
constexpr int kOldestData = 3391;
/// Higher than any on offer, so that nothing is downloaded over a file that cannot be reached.
constexpr int kUnknownVersion = 999999;

QString SharedPath(const Context& context) {
    return context.folders.dataFolder + kMaterialFileName;
}

/// An installation that names no download site is reinstalled as it was installed.
QString ReinstallingCanReplace(const Context& context) {
    const QString& site = context.site.downloadSite;
    return "Reinstalling " + (site.isEmpty() ? context.program.appTitle : "from " + site) +
           " can replace a corrupted file.";
}

void TellCannotOpen(const Context& context, const QString& reason) {
    ShowInfo(context.prompts,
             "Could not open material file:\r\n" + ShownPath(SharedPath(context)) +
                 "\r\n\r\nPlease make sure you have permission for this folder and file\r\n"
                 "and that the file has not been marked as read only.\r\n\r\n" +
                 ReinstallingCanReplace(context) + (reason.isEmpty() ? reason : "\r\n\r\n" + reason),
             "PROBLEM OPENING FILE");
}

/// A catalogue that opens but cannot be read is wrong or damaged: a missing table, damaged pages, another file.
void TellUnusable(const Context& context, const QString& path, const Error& error) {
    const QString name = kMaterialFileName;
    // `section` keeps the part of the message before " SQL=", so the user sees the reason without
    // the statement that failed.
    ShowInfo(context.prompts,
             "The material file cannot be used:\r\n" + ShownPath(path) + "\r\n\r\n" +
                 MessageOf(error).section(" SQL=", 0, 0) + "\r\n\r\n" + ReinstallingCanReplace(context),
             "BAD " + name);
}

void TellInUse(const Context& context) {
    ShowInfo(context.prompts,
             "Could not open material file:\r\n" + ShownPath(SharedPath(context)) +
                 "\r\n\r\nPlease make sure that another application does not have it opened and locked "
                 "(e.g. Cad or Pricing).",
             "FILE ALEADY IN USE");
}

/// Jobs can be listed from a catalogue that the user leaves in Access format.
std::unique_ptr<Connection> OpenAsWritableAsPossible(const Context& context, const QString& path) {
    // A declined conversion gives a read-only connection instead of a failure. Code that writes to
    // the result has to ask `IsReadOnly()` first, as `RenameNationalAccount` does.
    try {
        return OpenOwnFile(context.prompts, path);
    } catch (const ConversionDeclined&) {
        return std::make_unique<Connection>(path, OpenMode::ReadOnly);
    }
}

// Null means that the user has already been told why. In a virtual installation the shared file is
// opened for reading only, as it serves there for the checks and as the source of the user's copy.
std::unique_ptr<Connection> ConnectShared(const Context& context) {
    try {
        if (context.folders.virtualInstall)
            return std::make_unique<Connection>(SharedPath(context), OpenMode::ReadOnly);
        return OpenAsWritableAsPossible(context, SharedPath(context));
    } catch (const LockedError&) {
        TellInUse(context);
    } catch (const Error& error) {
        TellCannotOpen(context, MessageOf(error));
    }
    return nullptr;
}

// The user's copy is made when it is missing or older than the shared file. With the shared file
// at 3400, a copy at 3395 is replaced, while one at 3400 or 3401 stays with whatever it holds.
std::unique_ptr<Connection> ConnectUserCopy(const Context& context, int sharedVersion) {
    const QString path = MaterialFilePath(context);
    if (!FileExists(path) || SystemNumberOf(path, Sys::AdminVersion) < sharedVersion)
        CopyFileChecked(context.prompts, SharedPath(context), path);
    return OpenAsWritableAsPossible(context, path);
}

// Both numbers must reach their limits. During the startup check the user is just informed;
// otherwise a yes sets the download flag. The current open fails in either case, and acting on the
// flag is left to others.
bool IsRecentEnough(const Context& context, const Row& system) {
    if (system[Sys::DBVersion] >= kOldestLayout && system[Sys::AdminVersion] >= kOldestData)
        return true;
    const QString caption = QString("OUTDATED ") + kMaterialFileName;
    if (context.flags.startupVersionCheck)
        ShowInfo(context.prompts, "Please run a complete update.", caption);
    else if (context.prompts.Confirm("Would you like to try an automatic download?", caption))
        context.flags.materialDownloadRequested = true;
    return false;
}

void TakeVersion(const Context& context, int version) {
    context.program.matlAdminVersion = version;
    context.progress.SetStatus("Material table version " + QString::number(version));
}

// Zero stands for "not noted yet". Later opens in the same run keep the first number, which
// `BumpMatlAdminVersion` compares with to see whether the version has already risen.
void NoteFirstVersion(const TModDB& db) {
    int& first = db.Material().startMatlAdminVersion;
    if (first != 0)
        return;
    first = db.context.program.matlAdminVersion;
    db.context.splash.Send(SplashMessage::ShowMaterialVersion, {first});
}

/// The branch was renamed, and older catalogues still go round.
void RenameNationalAccount(Connection& file, bool withTestBranches) {
    using namespace cat::Branches;
    // Takes the first CONT row by sort order. Nothing is changed in a file opened read-only, nor
    // for a test branch that this user is not going to see.
    auto branch = file.QueryFirst("SELECT * FROM Branches WHERE Warehouse = 'CONT' ORDER BY SortOrder");
    if (!branch || file.IsReadOnly() || ((*branch)[Test] && !withTestBranches))
        return;
    branch->Set(Warehouse, "NNA");
    branch->Set(Name, "North National Account");
    branch->Set(BrennicAccountName, "NNA");
    file.Update(kTable, *branch);
}

// An Abbr table without the column is accepted while it is empty, since no row lacks a description
// then.
bool HasDescriptions(const Context& context, Connection& file) {
    if (file.HasColumn("Abbr", cat::Abbr::Desc) || !file.QueryFirst("SELECT TOP 1 * FROM Abbr"))
        return true;
    const QString name = kMaterialFileName;
    ShowInfo(context.prompts,
             "The " + name + " file is not compatible with this version.  Please do a reinstall of the program.",
             "BAD " + name);
    return false;
}

void CloseForLackOfCustomerCodes(const Context& context) {
    ShowInfo(context.prompts,
             QString("The %1 file is out of date.\r\nPlease update %2 with an Install file.")
                 .arg(kMaterialFileName, context.program.appTitle),
             "Open Error");
    // The close is posted, not carried out here, so the calling code still runs on to its end.
    context.mainWindow.Post(MainMessage::Close);
}

// True does not promise a fully read catalogue: it is also the answer when the program is about to
// end, before the tables are loaded, and when customer codes are lacking. False comes after
// `HasDescriptions` has told the user; other failures are thrown.
bool ReadCatalogue(const TModDB& db, Connection& file) {
    const Context& context = db.context;
    const Row system = SystemRow(file);
    // The version is taken first because `NoteFirstVersion` reads it from the context.
    TakeVersion(context, system[Sys::AdminVersion]);
    NoteFirstVersion(db);

    const bool withTestBranches = context.roles.adminMode || context.roles.managerMode;
    // Done before the tables are loaded, so that they hold the new name.
    RenameNationalAccount(file, withTestBranches);
    if (context.flags.terminateDue)
        return true;
    if (!HasDescriptions(context, file))
        return false;
    db.Tables().Load(file, withTestBranches);
    // The settings are given the loaded tables, so this has to follow `Load`.
    ReadMaterialSettings(db.Material(), system, db.Tables());
    if (!file.HasColumn("Pipe", cat::Pipe::PipeCode_Cust)) {
        CloseForLackOfCustomerCodes(context);
        return true;
    }

    // Its table is part of the catalogue now. Where the program folder is also a user's folder, the file there is a
    // manager's own orientation data, and stays.
    const Folders& folders = context.folders;
    if (!IsSameFile(folders.exeFolder, folders.userDataFolder) && !IsSameFile(folders.exeFolder, folders.dataFolder))
        DeleteFile(folders.exeFolder + "Orientation.mdb");
    // This file is optional. Without it `locFolders` stays null, as `CloseMaterialDatasets` left
    // it.
    if (const QString path = context.folders.dataFolder + "LocFolders.mdb"; FileExists(path))
        db.Files().locFolders = OpenAsWritableAsPossible(context, path);
    return true;
}

}  // namespace

QString MaterialFilePath(const Context& context) {
    return context.folders.virtualInstall ? context.folders.userDataFolder + "UserMatl.mdb" : SharedPath(context);
}

namespace {

/// The windows that keep the catalogue's tables open.
void TellCatalogueWindows(const TModDB& db, CatalogueNews news) {
    // Without a stored connection nothing is sent. "Closing" therefore has to be sent before the
    // connection is dropped, and "Reopened" after the new one is stored.
    if (!db.Files().matl)
        return;
    if (db.context.windows.Offers<TellCatalogueEditors>())
        db.context.windows.Open(TellCatalogueEditors{news});
}

}  // namespace

bool OpenMaterialDatabase(const TModDB& db) {
    const Context& context = db.context;
    if (!IsInstalled(context, kMaterialFileName))
        return false;
    // The order matters: the windows are told while the old connection still exists, then it is
    // closed, and then the file can be replaced by a newer one. If a step after this fails, no
    // catalogue is open.
    TellCatalogueWindows(db, CatalogueNews::Closing);
    CloseMaterialDatasets(db);
    RefreshMaterialFile(context);
    std::unique_ptr<Connection> file = ConnectShared(context);
    if (!file)
        return false;
    try {
        // Asked before anything else is read, so that another program's database is reported by
        // its missing table. The error is thrown to the handler below, which shows it.
        if (!file->HasTable("Matl"))
            throw MissingTableError("This is not a material file, it has no Matl table: " + file->Path());
        RequireSoundPages(*file);
        const Row system = SystemRow(*file);
        // The shared file is judged before `ConnectUserCopy`, so an outdated one is never copied
        // to the user.
        if (!IsRecentEnough(context, system))
            return false;
        // The shared connection is let go only after the user's copy has opened. If that throws,
        // `file` still holds the shared connection, and the handler can ask it for its path.
        if (context.folders.virtualInstall)
            file = ConnectUserCopy(context, system[Sys::AdminVersion]);
        if (!ReadCatalogue(db, *file))
            return false;
    } catch (const Error& error) {
        TellUnusable(context, file->Path(), error);
        return false;
    }
    // Stored last, so that a file which failed a check or could not be read never becomes the
    // current one.
    db.Files().matl = std::move(file);
    // The windows that keep the catalogue's tables open read them from the new connection.
    TellCatalogueWindows(db, CatalogueNews::Reopened);
    return true;
}

bool ReloadMaterialDatabase(const TModDB& db) {
    // The file is neither refreshed nor checked for age here, and the first version of the run is
    // not noted again. After a failed read the connection stays open.
    Connection* file = db.Files().matl.get();
    if (!file)
        return OpenMaterialDatabase(db);
    const Context& context = db.context;
    try {
        const Row system = SystemRow(*file);
        TakeVersion(context, system[Sys::AdminVersion]);
        db.Tables().Load(*file, context.roles.adminMode || context.roles.managerMode);
        ReadMaterialSettings(db.Material(), system, db.Tables());
    } catch (const Error& error) {
        TellUnusable(context, file->Path(), error);
        return false;
    }
    return true;
}

bool OpenMaterialConnection(const TModDB& db) {
    const Context& context = db.context;
    if (!IsInstalled(context, kMaterialFileName))
        return false;
    RefreshMaterialFile(context);
    // Being an optional, it shows in the handler which step failed. Empty means that the file
    // could not be opened: the version becomes 999999 and the user is told. If it opened but its
    // System row could not be read, the version stays as it was and no message is shown.
    std::optional<Connection> file;
    try {
        file.emplace(SharedPath(context), OpenMode::ReadOnly);
        TakeVersion(context, SystemRow(*file)[Sys::AdminVersion]);
        return true;
    } catch (const Error&) {
        if (!file) {
            context.program.matlAdminVersion = kUnknownVersion;
            TellCannotOpen(context, {});
        }
        return false;
    }
}

void CloseMaterialDatasets(const TModDB& db) {
    db.Tables().Clear();
    // Once this is null, `RefreshCatalogue` does nothing and `ReloadMaterialDatabase` makes a full
    // open.
    db.Files().matl.reset();
    db.Files().locFolders.reset();
}

void OpenMatlForBranch(const TModDB& db) {
    // Loads all tables again, with the same rule for test branches as the full open.
    db.Tables().Load(*db.Files().matl, db.context.roles.adminMode || db.context.roles.managerMode);
}

void ReloadCatalogueTable(const TModDB& db, ColumnName table) {
    db.Tables().Reload(*db.Files().matl, table);
}

void RefreshCatalogue(const TModDB& db) {
    if (db.Files().matl)
        db.Tables().Refresh(*db.Files().matl);
}

void BumpMatlAdminVersion(const TModDB& db) {
    if (!db.context.roles.adminMode)
        return;
    int& version = db.context.program.matlAdminVersion;
    // The number from the start of the run decides. Started at 3400, the first edit writes 3401;
    // at the next, 3401 > 3400 holds and 3401 is written again.
    const int raised = version > db.Material().startMatlAdminVersion ? version : version + 1;
    db.Files().matl->Execute("UPDATE System SET AdminVersion = ?", {raised});
    // Set after the UPDATE, so that if it throws, the number in memory does not run ahead of the
    // file.
    version = raised;
}

}  // namespace korvel

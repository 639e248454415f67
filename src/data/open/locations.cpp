/*
 * Opens the user's file of branches, hands out the branches with readable passwords, and copies
 * two scheduler switches into the settings. Opening stores the connection in
 * `db.Files().locations`, and later lookups read from it unless the target's folders are set by
 * the maker. Whether the file needs an upgrade depends partly on `db.Material()`, so the material
 * settings have to be read before the file is opened.
 */
#include "data/open/locations.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/options/option_table.h"
#include "core/outside_databases.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "data/open/own_file.h"
#include "data/open/working_copy.h"
#include "data/upgrade/upgrades.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/secrets.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// In the order of `LocationTarget`.
constexpr bool OutsideDatabases::*kSetByMaker[] = {
    &OutsideDatabases::folderLocationsZazAdizi, &OutsideDatabases::folderLocationsRezUre,
    &OutsideDatabases::folderLocationsVelmost,  &OutsideDatabases::folderLocationsJobs,
    &OutsideDatabases::folderLocationsXLS,
};

Rows ReadBranches(Connection& file) {
    return file.Query("SELECT * FROM Branches ORDER BY SortOrder");
}

/// The version to stamp, when the file needs an upgrade.
std::optional<int> UpgradeDue(const TModDB& db, const WorkingCopy& copy, bool isNew) {
    // This connection ends with the function, so it is closed before `UpdateLocations` is called.
    const auto file = OpenOwnFile(db.context.prompts, copy.path);
    const int agreesWith = SystemNumber(*file, "AdminVersion", kNoVersion);
    const int version = agreesWith == kNoVersion ? kNoVersion : SystemNumber(*file, "Version", kNoVersion);

    // A new file follows the template's number, and so does an old one while
    // `FolderLocationsAny()` is false. Otherwise 0 is wanted, and an old file is upgraded for the
    // other reasons below.
    const bool followsTemplate = isNew || !db.context.outside.FolderLocationsAny();
    int wanted = followsTemplate ? copy.TemplateNumber().value_or(-1) : 0;
    // A file at version 0 is taken to 1 whatever the template says: with a template at 7, 0 < 1
    // makes it due and 1 is returned.
    if (version == 0)
        wanted = 1;
    // The last test is separate from the file's own version. A file that agrees with catalogue
    // version 8 is due once `matlLocationsVersion` is 9, even if its layout is current.
    const bool due =
        isNew || version < wanted || ReadBranches(*file).empty() || agreesWith < db.Material().matlLocationsVersion;
    return due ? std::optional(wanted) : std::nullopt;
}

// The switches are read through the men-per-area database, so without SQL the scheduler's folder
// must be that same folder, and not the program's own data folder.
bool SchedulerHoldsTheCrews(const Context& context) {
    const OutsideDbLocation& scheduler = context.outside.schedulerLocation;
    return scheduler.useSql || (!scheduler.folder.isEmpty() && scheduler.folder != context.folders.dataFolder &&
                                IncludeTrailingBackslash(scheduler.folder) == context.outside.menPerAreaFolder);
}

}  // namespace

bool OpenLocations(const TModDB& db) {
    // Dropped first, so that the file is free for the work below, and a failed open leaves null
    // rather than a stale connection.
    db.Files().locations.reset();
    return OpenOrTell(db.context, "Locations data", [&] {
        const WorkingCopy copy(db.context, "Locations");
        copy.RefreshTemplate();
        // Has to be asked before `Provide`, because afterwards the file is there in either case.
        const bool isNew = !FileExists(copy.path);
        if (!copy.Provide("Locations"))
            return false;
        if (const auto version = UpgradeDue(db, copy, isNew))
            UpdateLocations(db, *version);
        auto file = std::make_unique<Connection>(copy.path);
        // The rows are not kept. If the Branches table cannot be read, this throws and the
        // connection is never stored.
        ReadBranches(*file);
        db.Files().locations = std::move(file);
        return true;
    });
}

Rows ConnectLocations(const TModDB& db, LocationTarget target) {
    const Context& context = db.context;
    Rows branches;
    // The target's number is the index into `kSetByMaker`, so a new target needs its entry at the
    // same position. If the folders are not set by the maker and no user file is open, the result
    // is empty.
    if (context.outside.*kSetByMaker[static_cast<int>(target)]) {
        Connection shared(context.folders.dataFolder + kMaterialFileName, OpenMode::ReadOnly);
        branches = ReadBranches(shared);
    } else if (db.Files().locations) {
        branches = ReadBranches(*db.Files().locations);
    }
    for (Row& branch : branches) {
        // A column may be absent, and a clear text from an old file fails `IsProtected` and passes
        // through unchanged.
        for (const ColumnName password : kLocationPasswords) {
            if (branch.Has(password) && Secrets::IsProtected(branch.Get(password).ToText()))
                branch.Set(password, context.secrets.Reveal(branch.Get(password).ToText()));
        }
        // Should such a row ever be saved, its passwords must not go back in clear.
        branch.ClearAssigned();
    }
    return branches;
}

void LoadSchedulerSettings(const Context& context, const std::function<std::optional<Row>(const QString&)>& firstRow) {
    if (!SchedulerHoldsTheCrews(context) || !firstRow)
        return;
    OutsideDbLocation& scheduler = context.outside.schedulerLocation;
    try {
        // A query without a result becomes an empty row, which turns both switches off. If the
        // query throws, they keep their earlier values.
        const Row row =
            firstRow(scheduler.useSql ? "SELECT * FROM Warehouses" : "SELECT * FROM System").value_or(Row());
        const auto isOn = [&](ColumnName column) { return row.Has(column) && row.Get(column).ToBool(); };
        context.settings.WriteBool(kSettingsSection, "SchedCombineLinesNipples", isOn("CombineLineNipple"));
        context.settings.WriteBool(kSettingsSection, "SchedCombineWeldMains", isOn("CombineWeldNonWeld"));
    } catch (const Error&) {
        ShowInfo(context.prompts,
                 "There is a problem with a Database file at " +
                     (scheduler.useSql ? scheduler.sqlServer : ShownPath(scheduler.folder)) +
                     "\r\nPlease check that the ZazAdizi program at that location is running the current version.",
                 "Database Error");
        // `scheduler` is a reference, so this changes `context.outside` for all that read the
        // folder later.
        scheduler.folder = context.folders.userDataFolder;
    }
}

}  // namespace korvel

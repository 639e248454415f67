// Upgrading the user's folders and servers, and keeping their branches those of the catalogue.
#include "core/context.h"
#include "core/folders.h"
#include "core/site_settings.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/locations.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "data/open/working_copy.h"
#include "data/upgrade/rebuild.h"
#include "data/upgrade/upgrades.h"
#include "platform/system/secrets.h"
#include "schema/locations.h"

namespace korvel {
namespace {

using namespace loc::Branches;

// The colour of a branch whose warehouse the template does not have.
constexpr int kWhite = 16777215;

// Replaces the template's branches with one for each catalogue row, matched by trimmed warehouse.
// The template's rows are read and indexed before the delete, because a known branch starts as a
// copy of its old row. A warehouse that the catalogue lacks is dropped.
void TakeBranches(const Rows& catalogue, Connection& fresh) {
    const Rows shipped = fresh.ReadTable(kTable);
    const auto shippedByWarehouse = ExactIndex(shipped, Warehouse);
    fresh.Execute("DELETE FROM Branches");
    for (const Row& source : catalogue) {
        Row branch = fresh.NewRow(kTable);
        // White goes in first, so that the template's row, copied over it, can bring its own
        // colour.
        branch.Set(MainColor, kWhite);
        if (const Row* known = shippedByWarehouse.value(source.Trimmed(Warehouse)))
            branch.CopyFrom(*known);
        branch.Set(Warehouse, source.Trimmed(Warehouse));
        branch.Set(Name, source.Trimmed(Name));
        CopyLeadingColumns(source, branch, {SortOrder, Satellite, BranchCode});
        fresh.Insert(kTable, branch);
    }
}

/// Each group came with some version, and grew at its end.
void CarrySettings(const Row& mine, Row& branch) {
    // The folders are trimmed on the way, so this loop keeps by hand the rule of
    // `CopyLeadingColumns`: it stops at the first column that is missing.
    for (const ColumnName folder : {JobSchFolder, VelmostFolder}) {
        if (!mine.Has(folder))
            break;
        branch.Set(folder, mine.Trimmed(folder));
    }
    // A missing column ends its own group alone, which is why the groups are separate calls.
    // Joined into one, a file without `XLSColors` would lose its servers too.
    CopyLeadingColumns(mine, branch, {XLS, XLSColors, XLSworksheet});
    CopyLeadingColumns(mine, branch,
                       {FolderCopySource, FolderCopyTarget, NameSuffix, ActiveCopy, CopyFailure, CopyComment});
    CopyLeadingColumns(mine, branch,
                       {MissingInOtherTable, JSSqlSvr, JSSQLPassword, JSSQLUser, JSSQLDatabase, JSSQLServer});
    CopyLeadingColumns(mine, branch,
                       {VelmostSqlSvr, VelmostSQLPassword, VelmostSQLUser, VelmostSQLDatabase, VelmostSQLServer});
    CopyLeadingColumns(mine, branch, {RezUreFolder, JLSqlSvr, JLSQLPassword, JLSQLUser, JLSQLDatabase, JLSQLServer});
    CopyLeadingColumns(mine, branch, {DefaultJobsFolder});
}

// An entry counts wherever it stands in the server's name, in upper or lower case: "sql1" matches
// "SHOP-SQL1". Blank entries are passed over, since every name contains the empty text.
bool KeepsItsOwnServers(const SiteSettings& site, const Row& branch) {
    return std::ranges::any_of(site.excludedSqlServers.split(','), [&](const QString& name) {
        return !name.trimmed().isEmpty() && branch[VelmostSQLServer].contains(name.trimmed(), Qt::CaseInsensitive);
    });
}

// The prefixes build the column names, as "JS" and "SqlSvr" give `JSSqlSvr`. A group is copied
// only where `source` has its `SqlSvr` on.
void MigrateLocationServers(const SiteSettings& site, const Row& source, Row& branch) {
    for (const QString prefix : {"JS", "Velmost", "JL"}) {
        if (!source.Get(prefix + "SqlSvr").ToBool() || KeepsItsOwnServers(site, branch))
            continue;
        for (const char* setting : {"SqlSvr", "SQLPassword", "SQLUser", "SQLDatabase", "SQLServer"})
            branch.Set(prefix + setting, source.Get(prefix + setting));
    }
}

// Has to follow both copies, since passwords can come in with either. A null one stays null.
void ProtectPasswords(const Secrets& secrets, Row& branch) {
    for (const ColumnName password : kLocationPasswords) {
        if (!branch.IsNull(password))
            branch.Set(password, secrets.Protect(branch.Get(password).ToText()));
    }
}

void CarryLocations(const TModDB& db, Connection& old, Connection& fresh) {
    const Context& context = db.context;
    if (!db.Files().matl)
        throw Error("The catalogue is not open.");
    // The branches must be in place first: the loop below updates the rows that this stores.
    TakeBranches(db.Files().matl->ReadTable(kTable), fresh);

    // An old file without warehouses is matched by branch code, and the shared file is then
    // matched the same way.
    const ColumnName key = old.HasColumn(kTable, Warehouse) ? Warehouse : BranchCode;
    const Rows mine = old.ReadTable(kTable);
    const Rows shared =
        Connection(context.folders.dataFolder + kMaterialFileName, OpenMode::ReadOnly).ReadTable(kTable);
    const auto mineByKey = ExactIndex(mine, key);
    const auto sharedByKey = ExactIndex(shared, key);
    for (Row& branch : fresh.ReadTable(kTable)) {
        // The user's settings go in before the shared servers, which replace them where both are
        // present.
        if (const Row* settings = mineByKey.value(branch.Trimmed(key)))
            CarrySettings(*settings, branch);
        if (const Row* servers = sharedByKey.value(branch.Trimmed(key)))
            MigrateLocationServers(context.site, *servers, branch);
        ProtectPasswords(context.secrets, branch);
        fresh.Update(kTable, branch);
    }
}

}  // namespace

void UpdateLocations(const TModDB& db, int newVersion) {
    // The rebuild refuses a database that is open, so this connection has to go first.
    db.Files().locations.reset();
    const WorkingCopy copy(db.context, "Locations");
    const auto carryOver = [&](Connection& old, Connection& fresh) {
        CarryLocations(db, old, fresh);
        // Zero or less leaves the version that came with the template.
        if (newVersion > 0)
            fresh.Execute("UPDATE System SET Version = ?", {newVersion});
        fresh.Execute("UPDATE System SET AdminVersion = ?", {db.Material().matlLocationsVersion});
    };
    const Rebuild rebuild{
        copy.path, copy.templatePath, {db.context.folders.userDataFolder + "Locations.OLD"}, carryOver};
    RebuildStructure(db.context, rebuild, "Locations structure", "Locations");
}

}  // namespace korvel

/*
 * Looks up a warehouse's row in the locations data and turns it into a folder, a path or server
 * settings. LocationRow finds the row, TextOf reads its columns, and ReadServer passes the server
 * part into the shared context.outside, which peer connections read later. Although db is const,
 * the scheduler, Velmost and RezUre lookups can change that shared state. A missing row gives
 * empty text, not an error.
 */
#include "data/transfer/outside_locations.h"

#include "core/context.h"
#include "core/outside_databases.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/open/databases.h"
#include "data/open/locations.h"
#include "data/transfer/peers.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The first row whose trimmed Warehouse equals the name wins; the comparison is exact, case
// included. Callers cannot tell a missing role, a missing row and a failed read apart, since all
// come back empty.
std::optional<Row> LocationRow(const TModDB& db, LocationTarget target, const QString& warehouse) {
    if (!db.context.roles.HasRole() || db.Branches().BranchOfWarehouseUnmapped(warehouse))
        return std::nullopt;
    try {
        for (const Row& row : ConnectLocations(db, target)) {
            if (row.Trimmed("Warehouse") == warehouse)
                return row;
        }
    } catch (const DatabaseError&) {
        // Locations that cannot be read are as good as none.
    }
    return std::nullopt;
}

// An old file lacks some of the columns.
QString TextOf(const std::optional<Row>& row, const QString& column) {
    return row && row->Has(column) ? row->Trimmed(column) : QString();
}

// A row without the prefix's SqlSvr column leaves the location as it was. With the prefix JS the
// flag comes from JSSqlSvr and the server name from JSSQLServer.
void ReadServer(const Row& row, const QString& prefix, OutsideDbLocation& location) {
    if (!row.Has(prefix + "SqlSvr"))
        return;
    location.useSql = row.Get(prefix + "SqlSvr").ToBool();
    location.sqlServer = TextOf(row, prefix + "SQLServer");
    location.sqlDatabase = TextOf(row, prefix + "SQLDatabase");
    location.sqlUser = TextOf(row, prefix + "SQLUser");
    location.sqlPassword = TextOf(row, prefix + "SQLPassword");
}

QString FolderHolding(const QString& folder, const Peer& peer) {
    const QString path = IncludeTrailingBackslash(folder);
    // Without the empty test, a blank folder would leave the bare file name, which is looked for
    // in the current directory.
    return !path.isEmpty() && FileExists(path + peer.fileName) ? path : QString();
}

void RememberRezUreFolder(const TModDB& db, const QString& warehouse) {
    const OutsideDatabases& outside = db.context.outside;
    if (outside.folderLocationsRezUre || outside.rezUreDefaultFolder.isEmpty())
        return;
    try {
        // The WHERE clause tests for an empty folder again in the database, so a folder stored
        // since the row was read is not overwritten.
        db.Files().locations->Execute(
            "UPDATE Branches SET RezUreFolder=? WHERE Warehouse=? AND (RezUreFolder IS NULL OR RezUreFolder='')",
            {outside.rezUreDefaultFolder, warehouse});
    } catch (const DatabaseError&) {
        // The default serves all the same.
    }
}

}  // namespace

QString GetSchedulerLocation(const TModDB& db, const QString& warehouse) {
    OutsideDbLocation& location = db.context.outside.schedulerLocation;
    // Reset first, so that a missing row or one without JSSqlSvr counts as a folder and not as the
    // server of an earlier lookup.
    location.useSql = false;
    const auto row = LocationRow(db, LocationTarget::ZazAdizi, warehouse);
    if (row)
        ReadServer(*row, "JS", location);
    return location.useSql ? QString() : IncludeTrailingBackslash(TextOf(row, "JobSchFolder"));
}

QString CheckJobSchFile(const TModDB& db, const QString& warehouse, bool warn) {
    const QString folder = GetSchedulerLocation(db, warehouse);
    if (warn && !folder.isEmpty() && !FileExists(folder + kScheduler.fileName))
        ShowInfo(db.context.prompts,
                 "The JOB.SCH file at: " + ShownPath(folder) +
                     " could not be found.\r\nThe path may be incorrect or the Network may be having a problem.\r\n"
                     "Also, the computer this file is on my be turned off.",
                 "ZazAdizi database unavailable");
    // Stored even when the file was not found; the warning does not change the result.
    db.context.outside.schedulerLocation.folder = folder;
    return folder;
}

// The folder S:\Shop gives S:\Shop\job.sch. A scheduler on a server also gives the bare job.sch,
// because its folder comes back empty.
QString JobSchPath(const TModDB& db, const QString& warehouse) {
    return CheckJobSchFile(db, warehouse, false) + "job.sch";
}

bool JobSchFileFound(const QString& path) {
    return !ExtractPathPart(path).isEmpty() && FileExists(path);
}

QString GetQuoteTrackingLocation(const TModDB& db, const QString& warehouse) {
    const auto row = LocationRow(db, LocationTarget::Velmost, warehouse);
    if (row)
        ReadServer(*row, "Velmost", db.context.outside.velmostLocation);
    return FolderHolding(TextOf(row, "VelmostFolder"), kVelmost);
}

QString GetRezUreLocation(const TModDB& db, const QString& warehouse) {
    OutsideDatabases& outside = db.context.outside;
    const auto row = LocationRow(db, LocationTarget::RezUre, warehouse);
    if (!row)
        return {};
    ReadServer(*row, "JL", outside.rezUreLocation);
    const QString stored = TextOf(row, "RezUreFolder");
    const QString folder = FolderHolding(stored, kRezUre);
    // On a server the default folder is not used, even when this result is empty. Otherwise a
    // stored X:\Log that is out of reach falls through to the default for this call, while the row
    // keeps X:\Log.
    if (outside.rezUreLocation.useSql || !folder.isEmpty())
        return folder;
    // A folder that is only out of reach for the moment must not be forgotten.
    if (stored.isEmpty())
        RememberRezUreFolder(db, warehouse);
    return IncludeTrailingBackslash(outside.rezUreDefaultFolder);
}

QString GetXLSFolder(const TModDB& db, const QString& warehouse) {
    return IncludeTrailingBackslash(TextOf(LocationRow(db, LocationTarget::XLS, warehouse), "XLS"));
}

QString GetXLSWorksheet(const TModDB& db, const QString& warehouse) {
    return TextOf(LocationRow(db, LocationTarget::XLS, warehouse), "XLSworksheet");
}

}  // namespace korvel

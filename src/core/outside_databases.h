// Where the shop's other programs keep their data: the job scheduler, quote tracking and the job log.
#pragma once

#include <QString>
#include <vector>

#include "platform/db/value.h"

namespace korvel {

struct Context;

struct OutsideDbLocation {
    QString folder;  ///< Of the database file; empty when none is known.
    bool useSql = false;
    QString sqlServer;
    QString sqlDatabase;
    QString sqlUser;
    QString sqlPassword;
};

/// A server holds the rows of every warehouse, so queries name theirs. A file needs no filter, and has no column.
struct WarehouseFilter {
    QString column;
    QString warehouse;

    QString And() const { return column.isEmpty() ? "" : " AND " + column + "=?"; }
    QString Where() const { return column.isEmpty() ? "" : " WHERE " + column + "=?"; }
    /// The value for the mark of `And` or `Where`.
    std::vector<Value> Params() const { return std::vector<Value>(column.isEmpty() ? 0 : 1, warehouse); }
};

struct OutsideDatabases {
    OutsideDbLocation schedulerLocation;
    OutsideDbLocation velmostLocation;
    OutsideDbLocation rezUreLocation;
    QString rezUreDefaultFolder;  ///< For a warehouse that names no job-log folder.
    QString menPerAreaFolder;
    bool schedOutletsGroupsShow = false;
    bool networkSearchDone = false;           ///< The user has been asked for this computer's network name in this run.
    bool schedulerAssignmentChanged = false;  ///< The settings still name a scheduler folder the old way.

    WarehouseFilter zazAdiziWhse;
    WarehouseFilter velmostWhse;
    WarehouseFilter rezUreWhse;

    // The catalogue's location table decides these folders, and not the user's own.
    bool folderLocationsZazAdizi = false;
    bool folderLocationsRezUre = false;
    bool folderLocationsVelmost = false;
    bool folderLocationsJobs = false;
    bool folderLocationsXLS = false;

    bool FolderLocationsAny() const {
        return folderLocationsZazAdizi || folderLocationsRezUre || folderLocationsVelmost || folderLocationsJobs ||
               folderLocationsXLS;
    }
};

void SetWarehouseFilters(OutsideDatabases& outside, const QString& warehouse);

/// Whether the user may use the database, and it is there.
bool ZazAdiziAvailable(const Context& context);
bool VelmostDatabaseAvailable(const Context& context);
bool RezUreDatabaseAvailable(const Context& context);

}  // namespace korvel

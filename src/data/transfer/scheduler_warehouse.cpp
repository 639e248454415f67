/*
 * Fetches a warehouse's switch, PLC numbers and crews from the scheduler, which is either an SQL
 * server or a set of files; schedulerLocation.useSql decides at each step. LoadSchedulerWarehouse
 * has to settle the location and the warehouse filter before the crews are read, because ReadMen
 * depends on both. Crews end up in the table db.Files().men, and LoadSchedulerSettings takes an
 * empty table to mean that there is nothing to ask. Most database errors are turned into a message
 * by TryOrTell, so that callers get a plain true or false.
 */
#include "data/transfer/scheduler_warehouse.h"

#include "core/context.h"
#include "core/folders.h"
#include "core/roles.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/locations.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kMenFile[] = "MenPerArea.mdb";
constexpr char kCannotConnect[] = "Could not connect to SQL database to gather info";
constexpr char kOutOfDate[] = "\r\n\r\nPlease open in ZazAdizi and make sure it is up to date";

// True when the work ran to its end. Exceptions other than DatabaseError pass through to the
// caller.
bool TryOrTell(const Context& context, const QString& problem, const QString& advice,
               const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const DatabaseError&) {
        const OutsideDbLocation& location = context.outside.schedulerLocation;
        ShowInfo(context.prompts,
                 problem + "\r\nSQL Server: " + location.sqlServer + "\r\nDatabase: " + location.sqlDatabase + advice,
                 "Problem with SQL connection");
        return false;
    }
}

// Raises the counter before reading it, in one transaction, so that two users asking at once do
// not get the same number.
int TakePlcNumber(PeerDatabase& scheduler) {
    int number = 0;
    scheduler.Transact([&] {
        scheduler.Raise("JobSystem", "PlcNumber");
        const auto system = FirstOf(scheduler.Query("SELECT PlcNumber FROM JobSystem"));
        // With no row there is no counter to take from; throwing keeps the job from getting 0,
        // which means "no number".
        if (!system)
            throw RowGoneError("JobSystem is empty.");
        // The counter holds the next free number. If it was 41, it is raised to 42, read as 42,
        // and the job gets 41; the next job gets 42.
        number = system->At(0).ToInt() - 1;
    });
    return number;
}

// For a file, menPerAreaFolder must have been set before, as OpenMenPerArea and CheckMenPerArea
// do.
std::unique_ptr<PeerDatabase> ConnectMen(const Context& context) {
    return context.outside.schedulerLocation.useSql
               ? ConnectPeer(context, kScheduler)
               : PeerDatabase::OpenFile(context.outside.menPerAreaFolder + kMenFile, OpenMode::ReadOnly);
}

void ReadMen(const TModDB& db) {
    const OutsideDatabases& outside = db.context.outside;
    // The server holds crews of several warehouses and is filtered; a file is read whole.
    const WarehouseFilter filter = outside.schedulerLocation.useSql ? outside.zazAdiziWhse : WarehouseFilter();
    // The table is replaced after the query has succeeded, so an exception leaves the former crews
    // in place.
    db.Files().men = KeptTable(
        ConnectMen(db.context)->Query("SELECT * FROM Men" + filter.Where() + " ORDER BY SortOrder", filter.Params()),
        "Area");
}

bool MenFileExistsOrTell(const Context& context) {
    const QString path = context.outside.menPerAreaFolder + kMenFile;
    if (FileExists(path))
        return true;
    ShowInfo(context.prompts, "Please run an install to correct this problem.", "Missing File: " + ShownPath(path));
    return false;
}

// Never replaces a file that is already there, so a user's own crews survive.
void ProvideMenFile(const Context& context, const QString& from, const QString& to) {
    if (FileExists(from + kMenFile) && !FileExists(to + kMenFile))
        CopyFileChecked(context.prompts, from + kMenFile, to + kMenFile);
}

}  // namespace

bool LoadSchedulerWarehouse(const TModDB& db, const QString& warehouse, DataSet& jobOther) {
    const Context& context = db.context;
    OutsideDatabases& outside = context.outside;
    // Cleared first, so that nothing of the previous warehouse remains when a step below fails.
    outside.schedOutletsGroupsShow = false;
    outside.zazAdiziWhse = {};
    GetSchedulerLocation(db, warehouse);
    if (outside.schedulerLocation.useSql) {
        std::unique_ptr<PeerDatabase> scheduler;
        if (!TryOrTell(context, kCannotConnect, {}, [&] { scheduler = ConnectPeer(context, kScheduler); }))
            return false;
        // The result is ignored on purpose: if the table cannot be read, or has no row for the
        // warehouse, the switch stays false and loading goes on.
        TryOrTell(context, "Could not open Warehouses table in SQL database to gather info", kOutOfDate, [&] {
            const auto row = FirstOf(scheduler->Query("SELECT * FROM Warehouses WHERE Warehouse=?", {warehouse}));
            outside.schedOutletsGroupsShow = row && row->Get("OutletsGroupsShow").ToBool();
        });
        // A job that already has a number keeps it, so loading the warehouse again does not use up
        // another one.
        if (jobOther[JobOther::PlcNumber] == 0)
            TryOrTell(context, "Could not open PlcNumber table in SQL database to gather info", kOutOfDate,
                      [&] { PostValue(jobOther, JobOther::PlcNumber, TakePlcNumber(*scheduler)); });
        // Needed before OpenMenPerArea, which would otherwise read the crews of all warehouses.
        outside.zazAdiziWhse = {"Warehouse", warehouse};
    }
    OpenMenPerArea(db);
    return true;
}

// Unlike LoadSchedulerWarehouse, takes a new number even when the job has one.
bool TakeNextPlcNumber(const TModDB& db, DataSet& jobOther) {
    const Context& context = db.context;
    std::unique_ptr<PeerDatabase> scheduler;
    if (!TryOrTell(context, kCannotConnect, {}, [&] { scheduler = ConnectPeer(context, kScheduler); }))
        return false;
    return TryOrTell(context, "Could not open PlcNumber table in SQL database to gather info", kOutOfDate,
                     [&] { PostValue(jobOther, JobOther::PlcNumber, TakePlcNumber(*scheduler)); });
}

void OpenMenPerArea(const TModDB& db) {
    const Context& context = db.context;
    // Emptied first, so that after a failure there are no crews rather than another warehouse's.
    db.Files().men = {};
    if (!context.outside.schedulerLocation.useSql) {
        const Folders& folders = context.folders;
        // The order lets a file found just in the program's folder reach the data folder and then
        // the user's folder in one go.
        ProvideMenFile(context, folders.exeFolder, folders.dataFolder);
        ProvideMenFile(context, folders.dataFolder, folders.userDataFolder);
        context.outside.menPerAreaFolder = folders.userDataFolder;
        if (!MenFileExistsOrTell(context))
            return;
    }
    TryOrTell(context, kCannotConnect, {}, [&] { ReadMen(db); });
}

void CheckMenPerArea(const TModDB& db, const QString& folder) {
    const Context& context = db.context;
    QString& current = context.outside.menPerAreaFolder;
    // A server's crews do not depend on a folder, and a user with a role but no folder given keeps
    // the present one.
    if (context.outside.schedulerLocation.useSql || (context.roles.HasRole() && folder.isEmpty()))
        return;
    if (!context.roles.HasRole() || !FileExists(folder + kMenFile)) {
        current = context.folders.dataFolder;
        // A user without a role falls back to the data folder without a message.
        if (context.roles.HasRole())
            MenFileExistsOrTell(context);
        return;
    }
    // Takes over the new folder and compares the old one in a single step; the same folder as
    // before needs no second reading.
    if (std::exchange(current, folder) == folder)
        return;
    try {
        ReadMen(db);
    } catch (const DatabaseError&) {
        ShowInfo(context.prompts,
                 "There is a problem with the MenPerArea file at " + ShownPath(folder) +
                     "\r\nPlease check that the ZazAdizi program at that location is running the current version.",
                 "Database Error");
        current = context.folders.dataFolder;
        // This reading is outside the try block, so an error in it goes on to the caller.
        if (MenFileExistsOrTell(context))
            ReadMen(db);
    }
}

void LoadSchedulerSettings(const TModDB& db) {
    // Without crews no query is made. Otherwise each query opens its own connection to the place
    // the crews came from.
    if (!db.Files().men.All().empty())
        LoadSchedulerSettings(db.context,
                              [&](const QString& sql) { return FirstOf(ConnectMen(db.context)->Query(sql)); });
}

}  // namespace korvel

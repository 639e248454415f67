// What labels and reports need from the job scheduler: a warehouse's switches, a PLC number and the crews.
#pragma once

#include <QString>

namespace korvel {

class DataSet;
class TModDB;

/// Gives the job a PLC number if it has none. False only when the scheduler's server cannot be reached.
bool LoadSchedulerWarehouse(const TModDB& db, const QString& warehouse, DataSet& jobOther);

/// Gives the job the scheduler's next PLC number, which the scheduler then counts as taken. False, after telling
/// the user, when the server cannot be reached or its counter cannot be read.
bool TakeNextPlcNumber(const TModDB& db, DataSet& jobOther);

/// Reads the crews into `db.Files().men`: from the scheduler's server, or else from the user's own file.
void OpenMenPerArea(const TModDB& db);
/// Reads them from the scheduler's folder instead, when it has them.
void CheckMenPerArea(const TModDB& db, const QString& folder);
/// Takes the scheduler's "combine" switches from where the crews were last read.
void LoadSchedulerSettings(const TModDB& db);

}  // namespace korvel

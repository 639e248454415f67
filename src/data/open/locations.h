// Where each branch keeps its jobs and the data of the shop's other programs.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class TModDB;
struct Context;

/// The scheduler, the job log, quote tracking, new jobs and the spreadsheet transfers.
enum class LocationTarget { ZazAdizi, RezUre, Velmost, Jobs, XLS };

/// In the user's file these hold `Secrets::Protect`ed texts, or clear ones if it is old.
inline constexpr ColumnName kLocationPasswords[] = {"JSSQLPassword", "VelmostSQLPassword", "JLSQLPassword"};

/// Opens the user's file, after bringing it into line with its template and the catalogue's branches.
bool OpenLocations(const TModDB& db);

/// The branches in their order, with the passwords revealed. They are the shared catalogue's when the target's
/// folders are set by the maker, else the user's. To edit them, use `db.Files().locations`.
Rows ConnectLocations(const TModDB& db, LocationTarget target);

/// Copies the scheduler's two "combine" switches into the settings. `firstRow` runs a query on the men-per-area
/// database, and is empty while that is not connected.
void LoadSchedulerSettings(const Context& context, const std::function<std::optional<Row>(const QString&)>& firstRow);

}  // namespace korvel

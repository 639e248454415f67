// Finding, for a warehouse, where the shop's other programs keep their data.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

// Each gives an empty text to a user without a role, and for a warehouse that is unmapped or has no location.
// The first five also put the warehouse's server and login into `context.outside`.

/// Empty when the scheduler is on a server.
QString GetSchedulerLocation(const TModDB& db, const QString& warehouse);
/// The same, and stores the folder. With `warn`, the user is told when the file is not there.
QString CheckJobSchFile(const TModDB& db, const QString& warehouse, bool warn);
QString JobSchPath(const TModDB& db, const QString& warehouse);
/// Whether the scheduler file that `JobSchPath` names is there. A bare "job.sch" is a branch without a scheduler
/// folder, never the file of whatever folder the program was started from.
bool JobSchFileFound(const QString& path);
/// A folder that does not hold the database counts as none. The caller stores the folder.
QString GetQuoteTrackingLocation(const TModDB& db, const QString& warehouse);
QString GetRezUreLocation(const TModDB& db, const QString& warehouse);

/// The order-list workbook.
QString GetXLSFolder(const TModDB& db, const QString& warehouse);
QString GetXLSWorksheet(const TModDB& db, const QString& warehouse);

}  // namespace korvel

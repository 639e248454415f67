// What the lists of the change dialogs offer.
#pragma once

#include <QStringList>

#include "listing/job/pick_lists.h"

namespace korvel {

/// Outlet types read "P   : Threaded Outlet".
QStringList OutletTypesInJob(const JobSession& job);
QStringList OutletTypesAtBranch(const JobSession& job);
QString OutletCodeOf(const QString& item);

enum class StdSizeUse { Pipe, Hole, PipeOrHole, PipeOrMisc };
QStringList StdSizesFor(const TModDB& db, StdSizeUse use);

QStringList HangerAbbrsInJob(const JobSession& job);
/// Every item but the end operations, by Brennic name.
PickRows BrennicParts(const TModDB& db);
/// The values that the branch stocks of size `index` (from 0), among the items whose first sizes are `chosen`.
QStringList SizesOfAbbr(const JobSession& job, const QString& abbr, int index, const QStringList& chosen);

}  // namespace korvel

// The lists that follow the row being entered: its ends, its orientations and its kinds of outlet.
#pragma once

#include "listing/job/pick_lists.h"
#include "platform/db/column.h"

namespace korvel {

/// The end operations that the pipe can take at the job's branch.
PickRows LoadEndOpList(const JobSession& job, const QString& pipeCode);
/// A fitting that is combined with another has orientations of its own.
ColumnName LineOrienTable(const JobSession& job);

/// "1 : P : Threaded outlet", and "P   : Threaded outlet".
QStringList OutletTenKeyList(const JobSession& job);
QStringList OutletAbbrList(const JobSession& job);
/// These give the current outlet the type that an entry names. The first refuses a text that is no entry.
bool ApplyOutletTenKey(JobSession& job, const QString& entry);
bool ApplyOutletAbbr(JobSession& job, const QString& entry);

}  // namespace korvel

// The columns of a job's entry in the scheduler.
#pragma once

#include "data/transfer/scheduler_transfer.h"

namespace korvel {

void WriteNewSchedulerHeader(const Row& header, Row& entry);
void RewriteSchedulerHeader(const Row& header, Row& entry);
void WriteSchedulerBulk(const TModDB& db, const JobToSend& job, SchedulerPriority priority, Row& entry);
void WriteSchedulerCounts(const Row& other, Row& entry);
/// Spreads the hours that were worked out for the job's crews over the scheduler's.
void RescaleHours(const Row& header, Row& entry);
int TotalPieces(const Row& entry);

}  // namespace korvel

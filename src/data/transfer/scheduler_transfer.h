// Sending a job to the job scheduler.
#pragma once

#include "data/transfer/peers.h"

namespace korvel {

/// Hours, crews, weight, prices and piece counts are sent only for a job that has its pick ticket or its labels.
enum class SchedulerPriority { Ticketed = 999, Unticketed = 1010 };

/// True when the job's entry was posted; of most failures the user has been told. The entry, its scrap and its
/// labour are stored together or not at all. The caller hides the "Updating" notice.
bool TransferToScheduler(const TModDB& db, const JobToSend& job, SchedulerPriority priority, bool rescale = false);

}  // namespace korvel

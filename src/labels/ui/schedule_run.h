// The job schedule of the tallies, run for the job schedule window without the labels window being shown.
#pragma once

#include "core/requests/job_schedule.h"

namespace korvel {

class TModDB;
struct Context;

RunJobSchedule::Result RunJobScheduleQuietly(const TModDB& db, const RunJobSchedule& request);

/// The items that the job's weighing found without a weight, listed in `file` and shown in the text editor.
void ShowMissingWeights(const Context& context, const QString& file, const std::function<void(const QString&)>& status);

}  // namespace korvel

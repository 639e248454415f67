// The order of a job's lines, in which an added fitting comes directly after what carries it.
#pragma once

#include <vector>

#include "platform/db/data_set.h"

namespace korvel {

class JobSession;

/// Takes away every combined link that is not answered by the other line, or that runs in a circle.
void MendCombinedLinks(JobSession& job);
/// The lines in the dataset's order, but each chain together. The links must be sound.
std::vector<RowId> LinesInChainOrder(const JobSession& job);

}  // namespace korvel

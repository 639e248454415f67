// Clearing a job of lines that the shop will not make, and repairing its order. Each is one command.
#pragma once

#include <optional>

#include "listing/structure/bulk_frame.h"

namespace korvel {

struct RedDeletion {
    std::optional<int> most = {};  ///< Without it, all go.
    int startLineId = 0;           ///< Earlier lines are spared.
};
/// Deletes the loose items without length whose item, length or quantity is flagged, and returns their number.
/// The line after the last of them gets the focus.
int DeleteRedLines(JobSession& job, const Scope& scope, const RedDeletion& deletion);

/// Deletes pipe and nipples of six inches and less, with what is made on to them, and tells the user the outcome.
/// True when any went; the job should then be resynchronised.
bool DeleteShortNipples(JobSession& job);

/// Numbers the lines from 1 through the whole job, in the order they stand in.
void RepairSorting(JobSession& job);

}  // namespace korvel

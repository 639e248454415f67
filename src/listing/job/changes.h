// How editors and commands tell the checks what they changed.
#pragma once

#include "listing/job/change_set.h"

namespace korvel {

class JobSession;
class Row;

/// Also asks for the line to be posted at the next idle moment. `Whole` cancels `SkipChecks`.
void MarkLineChanged(JobSession& job, LineColumn kind);
void MarkOutletChanged(JobSession& job, OutletColumn kind);

bool LineSizesChanged(const JobSession& job);
/// A size that stands for a length counts as a length.
bool LineLengthChanged(const JobSession& job, const Row& line);

/// Posts the current line with every check.
void PostWholeLine(JobSession& job);
/// Posts the pipe group, the line and the outlet, as far as they are being edited.
void PostPendingEdits(JobSession& job);

}  // namespace korvel

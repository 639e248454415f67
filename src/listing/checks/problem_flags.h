// Whether a row has a problem, and how a pipe group comes to show those of its lines.
#pragma once

#include "platform/db/column.h"

namespace korvel {

class JobSession;
class Row;

/// The item of a line, or of an outlet, is not in the catalogue as entered.
bool LineHasSizeProblem(const Row& row);
bool OutletHasProblem(const Row& outlet);

/// Gathers the flags that `Entry().rollUp` asks for, for the current group and for `Entry().problemPipeIds`.
void SetPipeGroupProblemFlags(JobSession& job);
/// The same with all flags, for one group. No cursor ends up moved.
void CheckPipeGroupStatus(JobSession& job, int pipeId);

/// Stores one flag of any line, without its check. When that changes it, raises `recheck` and answers true.
bool SetLineFlag(JobSession& job, int lineId, const Column<bool>& flag, bool bad, bool& recheck);
/// Stores what the outlet calculation found.
void SetLineBadOutlets(JobSession& job, int lineId, bool badOutlets);

}  // namespace korvel

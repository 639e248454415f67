// Whether a row has a problem, and how a pipe group comes to show those of its lines.
#pragma once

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

/// Stores what the outlet calculation found.
void SetLineBadOutlets(JobSession& job, int lineId, bool badOutlets);

}  // namespace korvel

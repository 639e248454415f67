// The check that every post of a line passes. It completes the line and flags what is wrong; it never refuses.
#pragma once

namespace korvel {

class JobSession;
class Row;

/// Runs the rules that `job.lineChanges` calls for, and empties that set.
void CheckLine(JobSession& job, Row& line);

/// The shop may place the outlets first and learn the pipe's length later.
bool IsZeroLenOK(const JobSession& job, const Row& line);
/// Decides again whether the current line may carry outlets without having a length.
void SetZeroLenOK(JobSession& job);

}  // namespace korvel

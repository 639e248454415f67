// The branch that makes a job: what follows from it, and checking the job again when it changes.
#pragma once

#include <QString>

namespace korvel {

class JobSession;

/// Takes the branch, the loose-material branch and the job's other settings from the header into `Marks()`.
void ReadHeaderSettings(JobSession& job);
/// Makes this the job that lookups and outputs go by. For a listing that becomes active, and after the header window.
void SetBranchVariables(JobSession& job);
/// Finds the scheduler and the crews of the job's warehouse. With `warn`, a missing scheduler file is reported.
void LocateScheduler(const JobSession& job, bool warn);

/// "Limit material choices": whether it may be chosen, choosing it, and its caption.
bool LimitMaterialEnabled(const JobSession& job);
void SetLimitMaterial(JobSession& job, bool limit);
QString LimitMaterialCaption(const JobSession& job);
/// Whether there is anybody to mail the job to, or the user may name somebody.
bool CanEmailJob(const JobSession& job);

/// After the header was edited; a branch of 0 is none given. When either branch changed, it verifies the job and
/// answers true: the window's lists must then be filled again.
bool CheckBranchMaterial(JobSession& job, int branch, int looseBranch);
/// Checks every outlet and line against the branch. If that fails, the whole job is resynchronised.
void VerifyBranch(JobSession& job);

}  // namespace korvel

// The check that every post of a weld outlet passes. It completes the outlet and flags what is wrong; it never refuses.
#pragma once

namespace korvel {

class JobSession;
class Row;

/// Runs the rules that `job.outletChanges` calls for, and empties that set.
void CheckOutlet(JobSession& job, Row& outlet);

/// Posts the current outlet with every check.
void PostWholeOutlet(JobSession& job);

}  // namespace korvel

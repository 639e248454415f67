// The running dimensions that wait for a pause in the user's typing: `EntryState::pendingOutletRuns`.
#pragma once

namespace korvel {

class JobSession;

void QueuePendingOutlet(JobSession& job, int outletId, int lineId);
/// The outlet was reached by another run.
void ClearPendingOutlet(JobSession& job, int outletId, int lineId);
/// Empties the queue into `JobSession::Later`. A line that waits as a whole is calculated only once.
void ProcessPendingIds(JobSession& job);
/// With "Fast Weld Entry" on: posts the group, line and outlet being edited, and ends the delay.
void PostAllIfFastEntry(JobSession& job);

}  // namespace korvel

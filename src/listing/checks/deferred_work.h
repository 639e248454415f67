// Editors only raise flags in `EntryState`. This is the work on the job that follows when the user pauses.
#pragma once

namespace korvel {

class JobSession;

/// Drops what is being edited and reads the pipe groups, lines and outlets again, as another user may have left them.
void ShowStoredRows(JobSession& job);
/// A row is being edited, and nobody has asked for it to be posted.
bool IsUserTyping(const JobSession& job);
/// Posts the waiting pipe group, line and outlet, and does all that follows from it, as one transaction.
/// Does nothing while the user types, an editor is open, or the job is closing or inside a transaction.
void RunDeferredWork(JobSession& job);

/// Checks `count` lines afresh, with their outlets, from this one on through its group.
void RePostLines(JobSession& job, int firstLineId, int count);
/// After a take-out changed: the outlets' centre-to-centre and running dimensions follow.
void CheckLineInternals(JobSession& job, int lineId);

/// Sets or clears "BULL" on the current line, which then waits to be posted.
void SetBull(JobSession& job, bool bull);

}  // namespace korvel

// Checks that concern two lines, and so run after a post, through `JobSession::Later`. A line that is gone is skipped.
#pragma once

namespace korvel {

class JobSession;

/// Makes the far end of a pipe plain, to take a slip-on flange.
void SetBaseEndPlain(JobSession& job, int baseId);
/// Asks for the above when this added fitting is such a flange.
void PassEndOpToBase(JobSession& job, int fittingId);
/// Whether the far end suits the fitting that is added there.
void CheckCombinedEndOp(JobSession& job, int baseId);
void ClearBadEndOp(JobSession& job, int lineId);
/// Whether the added fitting has a size that goes on what carries it.
void CheckMadeOnSize(JobSession& job, int fittingId);

/// Each piece must get a whole number of the fittings that are added to it.
void CkAddFitQty(JobSession& job, int lineId);

}  // namespace korvel

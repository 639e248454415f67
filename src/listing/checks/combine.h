// Adding a fitting on to the line before it. The fitting holds `AddFitToID`, the line that carries it `AddFitFromID`.
#pragma once

namespace korvel {

class JobSession;

/// Combines the current line with the one before it, or detaches it and every fitting after it.
/// Answers whether the line is combined now. A refusal is explained to the user and changes nothing.
bool SetCombined(JobSession& job, bool combine);

/// The line no longer carries a fitting.
void FixCombinedFromIDs(JobSession& job, int lineId);
/// The line is no longer added to another, and the fittings on it come off too.
void FixCombinedToIDs(JobSession& job, int lineId);
/// Adds to the group's count of combined lines.
void AddLineCombined(JobSession& job, int pipeId, int count);

}  // namespace korvel

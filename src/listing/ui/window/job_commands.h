// The listing's commands on its job as a whole: the header, the reports, and bringing it up to date.
#pragma once

#include "listing/ui/window/listing.h"

namespace korvel {

void ShowHeader(Listing& listing);
/// The header that opens by itself; a new job shows the customer's instructions first.
void MsgShowHeader(Listing& listing);
void HeaderClosed(Listing& listing);
void ShowReports(Listing& listing);

/// Folds every pipe group and goes to the last, where entry continues; into it, if it has no lines yet.
void OpenLastPipeGroup(Listing& listing);
void ResynchAtRequest(Listing& listing);
void SynchronizeData(Listing& listing);
/// Those of the current line's outlets, from its first.
void RecalculateOutletRunningLengths(Listing& listing);
void RequeryListing(Listing& listing);
/// Makes the controls and columns follow the job's header and branch.
void ShowJobSettings(Listing& listing);

/// Writes where the window is, for one that the user cannot find.
void ShowWindowDiagnostics(const Context& context, ToolWindow& window, const QString& caption);

}  // namespace korvel

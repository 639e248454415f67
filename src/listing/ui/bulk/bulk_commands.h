// The commands over many lines, as the listing's menus and messages reach them.
#pragma once

#include "listing/bulk/find_problem.h"
#include "listing/ui/window/listing.h"
#include "platform/ui/menus.h"

namespace korvel {

MenuItems BulkOptionItems(Listing& listing);

void AdjustCadJob(Listing& listing);
void ToggleAbbrAsPhantom(Listing& listing);
void ShowNextProblem(Listing& listing, ProblemKind kind, bool fromTop);
/// (a `ProblemKind`, 1 to search from the top)
void OnFindNextProblem(Listing& listing, const MessageArgs& args);

}  // namespace korvel

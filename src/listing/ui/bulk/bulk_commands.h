// The commands over many lines, as the listing's menus and messages reach them.
#pragma once

#include "listing/ui/window/listing.h"
#include "platform/ui/menus.h"

namespace korvel {

MenuItems BulkGridItems(Listing& listing);
MenuItems BulkOptionItems(Listing& listing);

void AdjustCadJob(Listing& listing);
void ToggleAbbrAsPhantom(Listing& listing);
/// (a `ProblemKind`, 1 to search from the top)
void OnFindNextProblem(Listing& listing, const MessageArgs& args);

}  // namespace korvel

// Looking an item up in the material table, and adding the one that is chosen there.
#pragma once

#include "listing/ui/window/listing.h"

namespace korvel {

bool OffersMaterialTable(const Listing& listing);
/// Opens it on the focused line's item; for a pipe with only outlets, on the outlet.
void ShowMaterialTable(Listing& listing);
/// (quantity, 1 for a loose item; text: the list number)
void AddLineFromMaterialTable(Listing& listing, const MessageArgs& args);

}  // namespace korvel

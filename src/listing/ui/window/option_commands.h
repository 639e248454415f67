// Keeping a listing's options: in the settings, alike in all listings, and in force on the grid.
#pragma once

#include "listing/ui/window/listing.h"

namespace korvel {

/// Two listings side by side may differ in the kind of length, the branch limit and the default quantity.
enum class OptionReload {
    Shared,  ///< Leaves all three alone.
    All,
};

void LoadListingOptions(Listing& listing, OptionReload which);
void SaveListingOptions(Listing& listing);
/// Saves the options, shows them, and has every other listing follow.
void ShareListingOptions(Listing& listing);
/// The options that this job was last closed with.
void RetrieveJobOptions(Listing& listing);
/// Labels and reports take outlets from left to right, and loose items as they were entered.
void WriteWeldEntrySettings(const Context& context);

void ToggleMetric(Listing& listing);
void ToggleLengthCC(Listing& listing);
void ToggleLimitMaterial(Listing& listing);
void ToggleFastWeldEntry(Listing& listing);
void ToggleZeroLengthOutlets(Listing& listing);
void ToggleCreatePipeGroup(Listing& listing);

}  // namespace korvel

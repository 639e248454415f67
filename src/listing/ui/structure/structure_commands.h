// The listing's commands that move, cut, combine and import lines and pipe groups.
#pragma once

#include "listing/ui/window/listing.h"

namespace korvel {

void DropRows(Listing& listing, const DroppedRows& dropped);
void MoveToPipeGroup(Listing& listing);
void CutSelectedPipe(Listing& listing);
void AddFittingsToLines(Listing& listing);
void ImportOtherJobs(Listing& listing);

/// These two ask, and post the message whose handler follows each.
void AskToCombinePipeGroups(Listing& listing);
/// `first` is 1 to sort the combined groups by label.
void MsgCombinePipeGroups(Listing& listing, const MessageArgs& args);
void AskToBreakUpPipeGroups(Listing& listing);
void MsgBreakUpPipeGroups(Listing& listing);

void CombineAdjoiningItems(Listing& listing);
void CombineSameItems(Listing& listing);
void OrderLinesByLabel(Listing& listing);
void MsgCombineImportedItems(Listing& listing);

}  // namespace korvel

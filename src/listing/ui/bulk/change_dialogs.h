// The commands that ask in a small dialog what to change, and in which lines.
#pragma once

namespace korvel {

struct Listing;

void AskKindChange(Listing& listing);
void AskFinishChange(Listing& listing);
void AskOutletChange(Listing& listing);
void AskOutletSizeChange(Listing& listing);
void AskLabelChange(Listing& listing);
void AskPipeCodeSet(Listing& listing);
void AskDeleteRed(Listing& listing);

}  // namespace korvel

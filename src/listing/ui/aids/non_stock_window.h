// The modeless window for material that is not stocked, and its views of earlier entries.
#pragma once

namespace korvel {

struct Listing;

/// There is one at a time: another listing's is closed first.
void ShowNonStock(Listing& listing);
/// Saves what is typed. Call it before the job closes.
void CloseNonStock(Listing& listing);

}  // namespace korvel

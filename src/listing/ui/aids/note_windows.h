// Writing a line's note, and showing it while the mouse rests on the line's label.
#pragma once

namespace korvel {

struct Listing;

void EditNote(Listing& listing);
/// For as long as the listing's grid lives.
void ShowNotesOnHover(Listing& listing);

}  // namespace korvel

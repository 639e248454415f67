// The windows that replace the current line's item with an assembly.
#pragma once

namespace korvel {

struct Listing;

/// From a board of pictures.
void SelectHangerAssembly(Listing& listing);
/// From a list that shows each assembly's components.
void SelectNonHangerAssembly(Listing& listing);

}  // namespace korvel

// The small floating drawing of the focused pipe and its weld outlets.
#pragma once

namespace korvel {

struct Listing;

/// Shows the focused line if it has welds and the option is on, and else hides the sketch.
void RefreshSketch(Listing& listing);
void ToggleWeldSketch(Listing& listing);

}  // namespace korvel

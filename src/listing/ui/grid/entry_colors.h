// Paints the entry grid in the user's colour scheme.
#pragma once

#include "listing/entry/cell_looks.h"
#include "platform/ui/grid/grid_column.h"

namespace korvel {

class Grid;
struct LegendColors;

CellStyle StyleOfLook(Look look, const LegendColors& legend);
void ColorEntryGrid(Grid& grid, const JobSession& job);

}  // namespace korvel

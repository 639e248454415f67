// The grid in which lines are ticked for a reprint, and what its colours mean.
#pragma once

class QLayout;

namespace korvel {

class Grid;
class LineSelection;
struct Context;

/// Only "Print" and "Print Qty" can be edited.
Grid* NewLineSelectGrid(const Context& context, LineSelection& selection, bool metric);
QLayout* NewLineSelectLegend();

}  // namespace korvel

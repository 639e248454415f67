// The scheme's colours as a grid takes them, and the gold of a grid's focused row.
#pragma once

#include <optional>

#include "core/colors.h"
#include "platform/ui/grid/grid_column.h"

namespace korvel {

class GridView;

/// A line that the lister has marked, and its pipe group.
inline constexpr CellColors kMarkedColors{ColorOf(50, 252, 222)};

constexpr CellStyle StyleOf(CellColors colors) {
    const auto color = [](ColorRef stored) { return QColor(stored & 0xFF, stored >> 8 & 0xFF, stored >> 16 & 0xFF); };
    return {color(colors.background), color(colors.text)};
}

/// The program's highlight, gold with black text unless the user's legend gives the focused row another colour,
/// for the cells of a grid's focused row: every grid shows the one colour, and follows the legend when it changes.
CellStyle HighlightStyle();

/// The highlight for a cell of the focused row other than the focused cell; nothing for the other cells.
std::optional<CellStyle> FocusedRowHighlight(const GridCell& cell);

/// The cells of the view's focused row other than the focused one are gold, so that the user sees which row a cell
/// belongs to; a column that colours its own cells keeps its colours.
void HighlightFocusedRow(GridView& view);

}  // namespace korvel

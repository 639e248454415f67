#include "core/ui/cell_styles.h"

#include "platform/ui/grid/grid_view.h"

namespace korvel {

std::optional<CellStyle> FocusedRowHighlight(const GridCell& cell) {
    if (cell.focusedRow && !cell.focused)
        return kHighlightStyle;
    return std::nullopt;
}

void HighlightFocusedRow(GridView& view) {
    view.rowStyle = FocusedRowHighlight;
}

}  // namespace korvel

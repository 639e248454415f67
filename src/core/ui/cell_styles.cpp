#include "core/ui/cell_styles.h"

#include "platform/ui/grid/grid_view.h"
#include "platform/ui/theme.h"

namespace korvel {

CellStyle HighlightStyle() {
    const Theme& theme = CurrentTheme();
    return {theme.highlight, theme.highlightText};
}

std::optional<CellStyle> FocusedRowHighlight(const GridCell& cell) {
    if (cell.focusedRow && !cell.focused)
        return HighlightStyle();
    return std::nullopt;
}

void HighlightFocusedRow(GridView& view) {
    view.rowStyle = FocusedRowHighlight;
}

}  // namespace korvel

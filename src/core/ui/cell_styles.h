// The scheme's colours as a grid takes them.
#pragma once

#include "core/colors.h"
#include "platform/ui/grid/grid_column.h"

namespace korvel {

/// A line that the lister has marked, and its pipe group.
inline constexpr CellColors kMarkedColors{ColorOf(50, 252, 222)};

constexpr CellStyle StyleOf(CellColors colors) {
    const auto color = [](ColorRef stored) { return QColor(stored & 0xFF, stored >> 8 & 0xFF, stored >> 16 & 0xFF); };
    return {color(colors.background), color(colors.text)};
}

}  // namespace korvel

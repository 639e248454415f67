// Remembering the user's place in a grid, and the arrangement of its columns.
#pragma once

#include <QString>
#include <vector>

#include "platform/db/value.h"

namespace korvel {

class Grid;
class GridView;

/// By key fields, so it holds across requeries and reopenings.
struct GridPlace {
    std::vector<Value> keys;  ///< Of the focused row's masters, from the top, and then its own.
    QString column;
    bool expanded = false;
    int linesBelowTop = 0;
};

GridPlace SaveGridPlace(Grid& grid);
/// Where a row is gone, the focus lands on the first of its siblings, or else on its master.
void RestoreGridPlace(Grid& grid, const GridPlace& state);

/// The order and widths of the columns and the sorting, as one line of text for the settings.
QString SaveGridColumns(const GridView& level);
/// Passes over the columns that the level no longer has. False when the text is not an arrangement.
bool RestoreGridColumns(GridView& level, const QString& text);

}  // namespace korvel

// What a grid tells its window about keys, the mouse and dragged rows.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

#include "platform/ui/grid/grid_row.h"

namespace korvel {

class Grid;
struct GridColumn;

struct GridKey {
    int key = 0;  ///< A `Qt::Key`. The keypad's Enter arrives as `Qt::Key_Return`.
    QChar character;
    bool shift = false;
    bool control = false;
    bool keypad = false;
    bool editing = false;  ///< A cell editor is open.
};

/// What lies under a point of the grid's viewport.
struct GridHit {
    enum class Area { Nothing, Band, Header, HeaderEdge, Indicator, ExpandButton, Cell };

    Area area = Area::Nothing;
    int level = -1;
    GridRow row;                         ///< None on a header.
    const GridColumn* column = nullptr;  ///< Set on cells and headers.
};

struct GridClick {
    GridHit hit;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers modifiers;
    QPoint screenPoint;
};

/// Rows on their way from one grid to another, or to another place in the same.
struct GridDrag {
    Grid* source = nullptr;
    int level = 0;
    std::vector<RowId> rows;  ///< In the order they were selected.
    Qt::KeyboardModifiers modifiers;
};

/// The handlers of one level. Each may be left empty.
struct GridEvents {
    /// These run before the grid and an open editor see the key, and answer true to swallow it. `keyPress`
    /// follows `keyDown` for printable characters. A list that is dropped down keeps its arrows, Enter and Escape.
    std::function<bool(const GridKey&)> keyDown, keyPress, keyUp;

    std::function<bool(GridRow)> canFocus;
    /// Also told when the focus moves to a detail of another of this level's rows, and when no row is left.
    std::function<void()> focusedRowChanged;
    std::function<void()> focusedColumnChanged;
    /// After any cell of the level stored a value in the pending row.
    std::function<void(const GridColumn&)> edited;

    /// These run after the grid has moved the focus, or expanded the row. Clicks beside all rows go to the top level.
    std::function<void(const GridClick&)> mouseDown, mouseUp, doubleClick;
    /// The right button or the menu key asks for a menu.
    std::function<void(const GridClick&)> contextMenu;
    /// After the click has changed the sorting.
    std::function<void(const GridColumn&)> headerClick;

    std::function<void(const GridDrag&)> dragStart;
    /// Answers whether the rows may be dropped there. Without it, a level with `drop` takes its own rows on any row.
    std::function<bool(const GridDrag&, const GridHit&)> dragOver;
    std::function<void(const GridDrag&, const GridHit&)> drop;
};

}  // namespace korvel

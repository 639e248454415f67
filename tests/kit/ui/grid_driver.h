// Reads a grid as the user sees it, and works it with the mouse. Rows are named by level and key.
#pragma once

#include "kit/ui/driver.h"
#include "platform/ui/grid/grid.h"

namespace korvel {

/// Throws, and so fails the test, when there is no such row.
GridRow RowOf(Grid& grid, int level, const Value& key);
/// What a column shows in every row that is not folded away, from the top.
QStringList ColumnTexts(Grid& grid, const QString& column);
/// The focused row's key and the focused column: "12 colLQty".
QString FocusedCell(Grid& grid);
CellStyle StyleOf(Grid& grid, const Value& key, const QString& column);

/// The middle of a cell in the viewport, scrolled into sight first.
QPoint PointOfCell(Grid& grid, const Value& key, const QString& column);
void ClickCell(Grid& grid, const Value& key, const QString& column, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton);
void ClickHeader(Grid& grid, const QString& column, Qt::KeyboardModifiers modifiers = {},
                 Qt::MouseButton button = Qt::LeftButton);
void ClickExpandButton(Grid& grid, int level, const Value& key);

/// Presses at a point of one grid's viewport and lets go at a point of another's, or of the same.
/// `hovering` runs while the button is still down over the target.
void DragBetween(Grid& source, QPoint from, Grid& target, QPoint to, const std::function<void()>& hovering = {});

}  // namespace korvel

/*
 * Finds the rows, cells and headers of a grid by key and column name, and turns them into points
 * for mouse events. The column name picks the level, and RowOf then searches that level's key
 * field. Points are worked out only after pending events have run and, for rows and cells, after
 * the row has been revealed. A row or column that cannot be found throws.
 */
#include "kit/ui/grid_driver.h"

#include <QTest>
#include <QWindow>

#include "platform/ui/grid/grid_painter.h"

namespace korvel {
namespace {

// When several levels have a column of that name, the lowest level number wins.
const GridView& LevelWith(const Grid& grid, const QString& column) {
    for (int level = 0; level < grid.LevelCount(); ++level) {
        if (grid.Level(level).FindColumn(column))
            return grid.Level(level);
    }
    throw std::runtime_error("No such column: " + column.toStdString());
}

}  // namespace

GridRow RowOf(Grid& grid, int level, const Value& key) {
    const GridView& view = grid.Level(level);
    // A level without data counts as having no rows, so it throws just as an unknown key does. If
    // several rows match, the first one found is used.
    const std::vector<RowId> rows = view.Data() ? view.Data()->FindAll({view.KeyField()}, {key}) : std::vector<RowId>{};
    if (rows.empty())
        throw std::runtime_error("No such row: " + key.ToText().toStdString());
    return {level, rows.front()};
}

QStringList ColumnTexts(Grid& grid, const QString& column) {
    Settle();
    const GridView& view = LevelWith(grid, column);
    QStringList texts;
    for (int index = 0; index < grid.Tree().LineCount(); ++index) {
        const GridLine line = grid.Tree().LineAt(index);
        if (line.kind == GridLine::Kind::Data && line.row.level == view.Index())
            texts << view.TextOf(*grid.Record(line.row), *view.FindColumn(column));
    }
    return texts;
}

// A row whose key reads 12, focused in column Qty, gives "12 Qty". Without a current row or a
// focused column the answer is empty.
QString FocusedCell(Grid& grid) {
    Settle();
    const GridFocus& focus = grid.Focus();
    const Row* record = grid.Record(focus.CurrentRow());
    if (!record || !focus.Column())
        return {};
    return record->Get(grid.Level(focus.Level()).KeyField()).ToText() + " " + focus.Column()->name;
}

CellStyle StyleOf(Grid& grid, const Value& key, const QString& column) {
    Settle();
    const GridView& view = LevelWith(grid, column);
    return StyleOfCell(grid, RowOf(grid, view.Index(), key), *view.FindColumn(column));
}

QPoint PointOfCell(Grid& grid, const Value& key, const QString& column) {
    Settle();
    const GridView& view = LevelWith(grid, column);
    const GridRow row = RowOf(grid, view.Index(), key);
    grid.Layout().Reveal(row, view.FindColumn(column));
    const QRect cell = grid.Layout().CellRect(row, *view.FindColumn(column));
    if (cell.isNull())
        throw std::runtime_error("The cell is not shown: " + column.toStdString());
    return cell.center();
}

void ClickCell(Grid& grid, const Value& key, const QString& column, Qt::KeyboardModifiers modifiers,
               Qt::MouseButton button) {
    ClickAt(*grid.viewport(), PointOfCell(grid, key, column), modifiers, button);
}

void ClickHeader(Grid& grid, const QString& column, Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    Settle();
    const GridView& view = LevelWith(grid, column);
    const GridLayout& layout = grid.Layout();
    const std::vector<ColumnSpan> spans = layout.Spans(view.Index());
    const auto span = std::ranges::find(spans, view.FindColumn(column), &ColumnSpan::column);
    // Tries each slot from -1, the one above slot 0, down to the last of the page: with 20 lines,
    // -1 to 19. A column without a span skips the loop and ends at the throw.
    for (int slot = -1; span != spans.end() && slot < layout.PageLines(); ++slot) {
        const QPoint point(span->left + span->width / 2, layout.LineTop(slot) + layout.LineHeight() / 2);
        if (const GridHit hit = layout.HitTest(point); hit.area == GridHit::Area::Header && hit.column == span->column)
            return ClickAt(*grid.viewport(), point, modifiers, button);
    }
    throw std::runtime_error("The header is not shown: " + column.toStdString());
}

void ClickExpandButton(Grid& grid, int level, const Value& key) {
    Settle();
    const GridRow row = RowOf(grid, level, key);
    GridLayout& layout = grid.Layout();
    layout.Reveal(row);
    // The button belongs to no column, so the point is taken half an indent to the left of the
    // level's cells.
    ClickAt(*grid.viewport(), {layout.CellsLeft(level) - GridLayout::kIndent / 2, layout.RowRect(row).center().y()});
}

void DragBetween(Grid& source, QPoint from, Grid& target, QPoint to, const std::function<void()>& hovering) {
    // Both ends are mapped into the source's window, which gets all the events, even when the
    // target is another grid.
    QWindow* window = source.window()->windowHandle();
    const QPoint start = window->mapFromGlobal(source.viewport()->mapToGlobal(from));
    const QPoint end = window->mapFromGlobal(target.viewport()->mapToGlobal(to));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // The pointer stops halfway first: from (10, 10) to (110, 50) it passes (60, 30).
    QTest::mouseMove(window, (start + end) / 2);
    QTest::mouseMove(window, end);
    // Called while the button is still down, so a test can look at the grids in mid-drag.
    if (hovering)
        hovering();
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    Settle();
}

}  // namespace korvel

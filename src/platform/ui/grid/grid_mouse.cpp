/*
 * Turns mouse events into focus, selection, editing, sorting, column sizing and row drags. Press
 * commits the open editor, moves the focus and remembers the hit in pressed_; Move uses that to
 * size a column or hand a row to the dragger; Release takes it and carries out the click. A cell
 * click is judged by where the button went down, a header click also by where it came up.
 */
#include "platform/ui/grid/grid_mouse.h"

#include <QApplication>
#include <QMouseEvent>

#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_keys.h"

namespace korvel {
namespace {

using Area = GridHit::Area;

// Pixels: the floor for a dragged column, and for those that give way to it in a fitted grid.
constexpr int kNarrowestDrag = 16;
constexpr int kCheckBoxReach = 12;

// A click sorts by the column alone, and again turns it round; Shift adds the column and Ctrl takes it out.
std::vector<GridSort> SortAfterClick(std::vector<GridSort> sort, ColumnName field, Qt::KeyboardModifiers modifiers) {
    const auto present = std::ranges::find(sort, field, &GridSort::field);
    // Worked out before the list changes, since present points into it. A new field starts
    // ascending, and an ascending one turns descending.
    const GridSort clicked{field, present != sort.end() && !present->descending};
    if (modifiers.testFlag(Qt::ControlModifier))
        std::erase_if(sort, [&](const GridSort& by) { return by.field == field; });
    else if (!modifiers.testFlag(Qt::ShiftModifier))
        sort = {clicked};
    else if (present != sort.end())
        *present = clicked;
    else
        sort.push_back(clicked);
    return sort;
}

}  // namespace

void GridMouse::Tell(std::function<void(const GridClick&)> GridEvents::*handler, const GridClick& click) {
    if (const auto& run = grid_.Level(std::max(click.hit.level, 0)).events.*handler)
        run(click);
}

void GridMouse::Press(const QMouseEvent& event) {
    pressed_.reset();
    dragger_.Cancel();
    grid_.Settle();
    const GridClick click{grid_.Layout().HitTest(event.pos()), event.button(), event.modifiers(),
                          event.globalPosition().toPoint()};
    const GridHit& hit = click.hit;
    // Compared before FocusOn moves the focus; afterwards every pressed cell would look like the
    // focused one, and its first click would open the editor.
    Pressed pressed{click, event.pos(), hit.row == grid_.Focus().CurrentRow() && hit.column == grid_.Focus().Column()};
    // When the editor refuses to commit or the focus cannot move, pressed_ stays empty, so neither
    // mouseDown nor mouseUp is raised.
    if (!grid_.Editor().Commit() || (hit.row && !FocusOn(click)))
        return;

    if (hit.area == Area::ExpandButton && click.button == Qt::LeftButton) {
        grid_.SetExpanded(hit.row, !grid_.Tree().IsExpanded(hit.row));
    } else if (hit.area == Area::HeaderEdge) {
        const std::vector<ColumnSpan> spans = grid_.Layout().Spans(hit.level);
        if (const auto span = std::ranges::find(spans, hit.column, &ColumnSpan::column); span != spans.end())
            pressed.columnWidth = span->width;
    }
    // A handled double click leaves pressed_ empty, so its release does not open the editor as
    // well. Without a handler it counts as one more press.
    const bool isDouble = event.type() == QEvent::MouseButtonDblClick && click.button == Qt::LeftButton &&
                          hit.area == Area::Cell && grid_.Level(hit.level).events.doubleClick;
    if (!isDouble)
        pressed_ = pressed;
    Tell(isDouble ? &GridEvents::doubleClick : &GridEvents::mouseDown, click);
}

// A press on a selected row keeps the selection, which may be about to be dragged or given a menu.
bool GridMouse::FocusOn(const GridClick& click) {
    // A plain left click goes through as Keep; ClickCell narrows the selection once the button is
    // up without a drag. Shift and Ctrl act here at once, for the left button alone.
    const GridSelect select = SelectFor(click.modifiers | grid_.Selection().heldModifiers);
    const bool keeps = select == GridSelect::Only || click.button != Qt::LeftButton;
    return grid_.Focus().MoveTo(click.hit.row, keeps ? GridSelect::Keep : select, click.hit.column);
}

void GridMouse::Move(const QMouseEvent& event) {
    if (dragger_.IsDragging()) {
        dragger_.MoveTo(event.globalPosition().toPoint(), event.modifiers());
        return;
    }
    if (!pressed_ || event.buttons() == Qt::NoButton) {
        const bool onEdge = grid_.Layout().HitTest(event.pos()).area == Area::HeaderEdge;
        grid_.viewport()->setCursor(onEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    // A copy, because pressed_ is emptied before the dragger is given the row. Emptying it also
    // keeps the release from counting as a click.
    const GridHit hit = pressed_->click.hit;
    if (hit.area == Area::HeaderEdge) {
        SizeColumn(*pressed_, event.pos().x());
    } else if (hit.row && hit.area != Area::ExpandButton && pressed_->click.button != Qt::RightButton &&
               grid_.Level(hit.level).options.draggable &&
               (event.pos() - pressed_->point).manhattanLength() >= QApplication::startDragDistance()) {
        pressed_.reset();
        dragger_.Start(hit.row);
        dragger_.MoveTo(event.globalPosition().toPoint(), event.modifiers());
    }
}

// Every column is first given the width it shows, so that in a stretched grid the edge stays under the mouse.
void GridMouse::SizeColumn(const Pressed& pressed, int x) {
    GridView& level = grid_.Level(pressed.click.hit.level);
    const std::vector<ColumnSpan> spans = grid_.Layout().Spans(level.Index());
    // Measured from the width at the press: 80 pressed at x 200 is 110 at x 230.
    const int width =
        std::max({pressed.columnWidth + x - pressed.point.x(), pressed.click.hit.column->minWidth, kNarrowestDrag});
    int gained = 0;
    for (const ColumnSpan& span : spans) {
        GridColumn& column = level.Column(span.column->name);
        // Columns to the right absorb the change in a fitted grid. After a gain of 30, a neighbour
        // 40 wide gives 24 and stops at 16, and the next gives the other 6. A narrowing makes
        // gained negative, so the neighbour grows.
        const int given = level.options.fitWidth ? std::min(gained, span.width - kNarrowestDrag) : 0;
        column.width = &column == pressed.click.hit.column ? width : span.width - given;
        gained += column.width - span.width;
    }
}

void GridMouse::Release(const QMouseEvent& event) {
    if (dragger_.IsDragging()) {
        dragger_.Drop(event.globalPosition().toPoint(), event.modifiers());
        return;
    }
    // Emptied before the handlers run, so that none of them finds a press still pending.
    const std::optional<Pressed> pressed = std::exchange(pressed_, std::nullopt);
    if (!pressed)
        return;
    const GridClick& click = pressed->click;
    if (click.button == Qt::LeftButton && click.hit.area == Area::Header)
        ClickHeader(*pressed, grid_.Layout().HitTest(event.pos()));
    else if (click.button == Qt::LeftButton && click.hit.row)
        ClickCell(*pressed);
    Tell(&GridEvents::mouseUp, click);
    if (click.button == Qt::RightButton)
        Tell(&GridEvents::contextMenu, click);
}

void GridMouse::ClickCell(const Pressed& pressed) {
    const GridHit& hit = pressed.click.hit;
    if (SelectFor(pressed.click.modifiers | grid_.Selection().heldModifiers) != GridSelect::Only)
        return;
    // Read first, as SelectOnlyFocused leaves at most one row selected.
    const bool narrowed = grid_.Selection().IsSeveral();
    grid_.Selection().SelectOnlyFocused();
    if (hit.area != Area::Cell || hit.row != grid_.Focus().CurrentRow() || hit.column != grid_.Focus().Column())
        return;

    GridEditor& editor = grid_.Editor();
    const QRect cell = grid_.Layout().CellRect(hit.row, *hit.column);
    if (std::abs(pressed.point.x() - cell.center().x()) <= kCheckBoxReach && editor.Toggle())
        return;
    // The editor opens on a second click, and a click that has just narrowed the selection does
    // not count as one.
    if (!(pressed.onFocusedCell && !narrowed) && !grid_.Level(hit.level).options.editOnFirstClick)
        return;
    // The arrow is drawn in the focused cell alone, so a press elsewhere cannot have aimed at it.
    // With right() at 199, x from 182 counts.
    const bool onArrow = pressed.onFocusedCell && pressed.point.x() > cell.right() - GridLayout::kIndent;
    if (hit.column->dropsDownAtOnce || onArrow)
        editor.DropDown();
    else
        editor.Open();
}

void GridMouse::ClickHeader(const Pressed& pressed, const GridHit& released) {
    const GridHit& hit = pressed.click.hit;
    GridView& level = grid_.Level(hit.level);
    if (!released.column || released.level != hit.level || released.row)
        return;
    // A header let go over another one is a move, which stays within the band and raises no
    // headerClick.
    if (released.column != hit.column) {
        if (level.options.movableColumns && released.column->band == hit.column->band)
            level.MoveColumn(hit.column->name, released.column->name);
        return;
    }
    if (level.options.headerSort && level.Data() && level.Data()->Columns()->Find(hit.column->field) >= 0) {
        level.SortBy(SortAfterClick(level.Sort(), hit.column->field, pressed.click.modifiers));
        // Sorting may have carried the focused row off the screen.
        grid_.Layout().Reveal(grid_.Focus().CurrentRow());
    }
    if (level.events.headerClick)
        level.events.headerClick(*hit.column);
}

void GridMouse::MenuKey() {
    const QRect cell = grid_.Layout().ScreenRectOfFocus();
    const GridFocus& focus = grid_.Focus();
    const GridRow row = focus.CurrentRow();
    Tell(&GridEvents::contextMenu, {.hit = {row ? Area::Cell : Area::Nothing, focus.Level(), row, focus.Column()},
                                    .screenPoint = cell.bottomLeft()});
}

}  // namespace korvel

/*
 * Runs one drag at a time for its grid. Each move finds the grid under the pointer, asks the level
 * there whether it takes the rows, and shows the answer in the cursor and the marked row. A timer
 * started with the drag scrolls the target near its edges and repeats that reading. A drop takes
 * one last reading, ends the drag and only then calls the target's handler.
 */
#include "platform/ui/grid/grid_dragger.h"

#include <QApplication>

#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

constexpr int kTopZone = 40;
constexpr int kBottomZone = 20;
// A row at a time, slow enough to stop on the row that is wanted.
constexpr int kScrollMilliseconds = 200;

Grid* GridAt(QPoint screenPoint) {
    // The widget under the pointer is usually a child, such as the viewport or an open editor, so
    // the search climbs to the grid around it.
    for (QWidget* widget = QApplication::widgetAt(screenPoint); widget; widget = widget->parentWidget()) {
        if (auto* grid = dynamic_cast<Grid*>(widget))
            return grid->isEnabled() && grid->LevelCount() > 0 ? grid : nullptr;
    }
    return nullptr;
}

// While a dialog is up, the windows behind it take nothing.
bool IsBehindDialog(const Grid& grid) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != grid.window();
}

}  // namespace

GridDragger::GridDragger(Grid& grid) : grid_(grid) {
    scrolling_.setInterval(kScrollMilliseconds);
    QObject::connect(&scrolling_, &QTimer::timeout, [this] { RunGuarded([this] { ScrollAtEdge(); }); });
}

GridDragger::~GridDragger() {
    // With the target forgotten, `Cancel` makes no call to the dragger's own grid, while a mark on
    // another grid is still cleared.
    if (target_ == &grid_)
        target_ = nullptr;
    Cancel();
}

void GridDragger::Start(GridRow pressed) {
    // Ctrl is held to copy, and its press took the row out of the selection.
    grid_.Selection().Set(pressed, true);
    const GridDrag drag{.source = &grid_, .level = pressed.level, .rows = grid_.Selection().Rows()};
    if (const auto& started = grid_.Level(pressed.level).events.dragStart)
        started(drag);
    drag_ = drag;
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    scrolling_.start();
}

bool GridDragger::Accepts(Grid& target, const GridHit& hit) const {
    // A hit beside all rows has level -1 and is put to the top level.
    const GridEvents& events = target.Level(std::max(hit.level, 0)).events;
    if (!events.drop || IsBehindDialog(target))
        return false;
    return events.dragOver ? events.dragOver(*drag_, hit) : &target == &grid_ && hit.row.level == drag_->level;
}

void GridDragger::Aim(Grid* target, const GridHit& hit, bool accepted) {
    if (target_ && target_ != target)
        target_->MarkDropRow({});
    target_ = target;
    hit_ = hit;
    accepted_ = accepted;
    if (target)
        target->MarkDropRow(accepted ? hit.row : GridRow{});
}

void GridDragger::MoveTo(QPoint screenPoint, Qt::KeyboardModifiers modifiers) {
    screenPoint_ = screenPoint;
    drag_->modifiers = modifiers;
    Grid* target = GridAt(screenPoint);
    const GridHit hit = target ? target->Layout().HitTest(target->viewport()->mapFromGlobal(screenPoint)) : GridHit{};
    Aim(target, hit, target && Accepts(*target, hit));
    QApplication::changeOverrideCursor(accepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void GridDragger::ScrollAtEdge() {
    if (!target_)
        return;
    GridLayout& layout = target_->Layout();
    const int y = target_->viewport()->mapFromGlobal(screenPoint_).y();
    // In a viewport 300 high, y up to 39 scrolls up, 280 and beyond scrolls down, and 40 to 279
    // rests.
    const int step = y < kTopZone ? -1 : y >= target_->viewport()->height() - kBottomZone ? 1 : 0;
    if (step == 0)
        return;
    layout.SetTopLine(layout.TopLine() + step);
    // The pointer stood still but another row is under it now, so the hit is read again.
    MoveTo(screenPoint_, drag_->modifiers);
}

void GridDragger::Drop(QPoint screenPoint, Qt::KeyboardModifiers modifiers) {
    MoveTo(screenPoint, modifiers);
    // Copies, because `Cancel` clears both members; the handler then runs with the drag over and
    // the cursor restored.
    const GridDrag drag = *drag_;
    const GridHit hit = hit_;
    Grid* target = accepted_ ? target_.data() : nullptr;
    Cancel();
    if (target)
        target->Level(std::max(hit.level, 0)).events.drop(drag, hit);
}

void GridDragger::Cancel() {
    // The override cursor is pushed once by `Start`, so it may be popped only once however often
    // this is called.
    if (!drag_)
        return;
    drag_.reset();
    scrolling_.stop();
    Aim(nullptr, {}, false);
    QApplication::restoreOverrideCursor();
}

}  // namespace korvel

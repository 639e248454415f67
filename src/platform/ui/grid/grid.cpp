/*
 * Owns the parts of a grid, hands Qt's events to the part concerned and brings the parts into line
 * after a change. Mouse events go through viewportEvent to GridMouse, keys through keyPressEvent
 * to GridKeys, and painting to GridPainter. Refresh queues one Settle for when control is back in
 * the event loop, however often it is called before then. A Freeze holds back painting and
 * settling until the outermost one ends. While there are no levels, Settle does nothing and mouse
 * events go to the base class.
 */
#include "platform/ui/grid/grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include "platform/ui/application.h"
#include "platform/ui/grid/grid_keys.h"
#include "platform/ui/grid/grid_mouse.h"
#include "platform/ui/grid/grid_painter.h"

namespace korvel {

struct Grid::Members {
    explicit Members(Grid& grid) : focus(grid), selection(grid), layout(grid), editor(grid), keys(grid), mouse(grid) {}

    // Held by pointer, since AddLevel gives out references that must survive the vector's growth.
    // As the first member it is destroyed last, after the parts that work on the levels.
    std::vector<std::unique_ptr<GridView>> levels;
    RowTree tree;
    GridFocus focus;
    GridSelection selection;
    GridLayout layout;
    GridEditor editor;
    GridKeys keys;
    GridMouse mouse;
};

Grid::Grid(const QString& name, QWidget* parent)
    : QAbstractScrollArea(parent), members_(std::make_unique<Members>(*this)) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { RunGuarded([&] { OnFocusMoved(now); }); });
}

Grid::~Grid() {
    // The members are gone before QObject drops its connections, so a focus change in between
    // would reach OnFocusMoved without them.
    disconnect(qApp, nullptr, this, nullptr);
}

GridView& Grid::AddLevel(GridViewSpec spec) {
    // The count before adding is the new level's index, 0 for the first. Tree and focus get their
    // entry for it below, to stay in step with the levels.
    GridView& level = *members_->levels.emplace_back(std::make_unique<GridView>(*this, LevelCount(), std::move(spec)));
    Tree().AddLevel(level);
    Focus().levels_.emplace_back();
    return level;
}

GridView& Grid::Level(int index) const {
    return *members_->levels.at(index);
}

int Grid::LevelCount() const {
    return static_cast<int>(members_->levels.size());
}

const Row* Grid::Record(GridRow row) const {
    return row ? Level(row.level).Record(row.id) : nullptr;
}

RowTree& Grid::Tree() const {
    return members_->tree;
}

GridFocus& Grid::Focus() const {
    return members_->focus;
}

GridSelection& Grid::Selection() const {
    return members_->selection;
}

GridEditor& Grid::Editor() const {
    return members_->editor;
}

GridLayout& Grid::Layout() const {
    return members_->layout;
}

GridKeys& Grid::Keys() const {
    return members_->keys;
}

void Grid::SetExpanded(GridRow row, bool expanded) {
    const GridRow focused = Focus().CurrentRow();
    // If the focus is on level 2 below a row of level 0, closing that row would hide it, so the
    // focus first moves up to the closing row. If MoveTo refuses, the row stays open.
    const bool hidesFocus = !expanded && row && focused.level > row.level && Tree().Ancestor(focused, row.level) == row;
    if (hidesFocus && !Focus().MoveTo(row))
        return;
    Tree().SetExpanded(row, expanded);
    if (row == Focus().CurrentRow())
        Layout().Reveal(row);
    Refresh();
}

bool Grid::Post() {
    // The editor's text has to be in before the data sets are posted; if it is refused, none is.
    // With three levels the order is 2, 1, 0.
    if (!Editor().Commit())
        return false;
    for (int level = LevelCount() - 1; level >= 0; --level) {
        if (DataSet* data = Level(level).Data())
            data->Post();
    }
    return true;
}

void Grid::SetEmptyText(const QString& text) {
    emptyText_ = text;
    Refresh();
}

void Grid::MarkDropRow(GridRow row) {
    if (std::exchange(dropRow_, row) != row)
        viewport()->update();
}

void Grid::Refresh() {
    if (std::exchange(settleQueued_, true))
        return;
    const auto settle = [this] {
        // Cleared first, so that a Refresh called during Settle queues another round and is not
        // lost.
        settleQueued_ = false;
        RunGuarded([this] { Settle(); });
        viewport()->update();
    };
    QMetaObject::invokeMethod(this, settle, Qt::QueuedConnection);
}

void Grid::Settle() {
    if (frozen_ > 0 || LevelCount() == 0)
        return;
    // The focus comes first because the editor is checked against its column below: an editor open
    // on another column is left.
    Focus().FollowCursors();
    Layout().UpdateScrollBars();
    if (Editor().IsOpen() && Editor().column_ != Focus().Column())
        Editor().Leave();
    Editor().FollowCell();
}

Grid::Freeze::Freeze(Grid& grid) : grid_(grid) {
    // Freezes nest: the first turns painting off, and the last to end turns it on again and calls
    // Refresh for what Settle skipped meanwhile.
    if (grid_.frozen_++ == 0)
        grid_.viewport()->setUpdatesEnabled(false);
}

Grid::Freeze::~Freeze() {
    if (--grid_.frozen_ > 0)
        return;
    grid_.viewport()->setUpdatesEnabled(true);
    grid_.Refresh();
}

QSize Grid::sizeHint() const {
    return {480, Layout().HeadingHeight() + 12 * Layout().LineHeight() + 2 * frameWidth()};
}

// A message box or another window takes the keyboard for a while only: what is typed stays in the editor.
void Grid::OnFocusMoved(const QWidget* now) {
    if (!now || now->window() != window())
        return;
    // A widget inside the grid counts as the grid, so moving between the two calls neither entered
    // nor exited.
    const bool holds = now == this || isAncestorOf(now);
    if (std::exchange(holdsFocus_, holds) == holds)
        return;
    Refresh();
    if (!holds)
        Editor().Commit();
    if (const auto& handler = holds ? entered : exited)
        handler();
}

void Grid::ShowHint(QPoint point) {
    const GridHit hit = Layout().HitTest(point);
    const Row* record = Record(hit.row);
    QString hint;
    // A heading gives its column's caption, a cell its column's own hint if it has one, and
    // otherwise its text when that is too wide or has several lines. An empty hint makes QToolTip
    // take down the one on show.
    if (hit.column && !record) {
        hint = hit.column->Caption();
    } else if (hit.column && hit.column->hint) {
        hint = hit.column->hint(*record);
    } else if (hit.column && !hit.column->IsCheckBoxIn(*record)) {
        const QString text = Level(hit.level).TextOf(*record, *hit.column);
        const int room = Layout().CellRect(hit.row, *hit.column).width() - 2 * GridLayout::kPadding;
        if (fontMetrics().horizontalAdvance(text) > room || text.contains('\n'))
            hint = text;
    }
    // A hint is shown letter for letter, whatever markup a description may hold.
    const QString plain = "<p style='white-space:pre'>" + hint.toHtmlEscaped() + "</p>";
    QToolTip::showText(viewport()->mapToGlobal(point), hint.isEmpty() ? hint : plain, viewport());
}

bool Grid::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Tab is looked at before Qt moves the focus with it.
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            // A Tab that the grid has no use for moves the focus as usual, backwards with Shift.
            // Answering true keeps the base class from moving it a second time.
            if (!event->isAccepted())
                event->setAccepted(
                    focusNextPrevChild(key.key() == Qt::Key_Tab && key.modifiers() != Qt::ShiftModifier));
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu && LevelCount() > 0 && Level(Focus().Level()).events.contextMenu) {
        // A menu event from the mouse is just accepted, which keeps it from going on to the
        // parent.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            RunGuarded([this] { members_->mouse.MenuKey(); });
        event->accept();
        return true;
    } else if (event->type() == QEvent::FontChange) {
        Refresh();
    } else if (event->type() == QEvent::Show) {
        Layout().Reveal(Focus().CurrentRow(), Focus().Column());
    } else if (event->type() == QEvent::FocusIn) {
        // Whoever comes back to the list starts a new search: an old prefix would find the wrong job.
        members_->keys.ForgetSearch();
        viewport()->update();
    }
    return QAbstractScrollArea::event(event);
}

bool Grid::viewportEvent(QEvent* event) {
    if (LevelCount() == 0)
        return QAbstractScrollArea::viewportEvent(event);
    const auto handle = [&](void (GridMouse::*handler)(const QMouseEvent&)) {
        RunGuarded([&] { (members_->mouse.*handler)(static_cast<const QMouseEvent&>(*event)); });
        return true;
    };
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press, so Press gets both.
        case QEvent::MouseButtonDblClick: return handle(&GridMouse::Press);
        case QEvent::MouseMove: return handle(&GridMouse::Move);
        case QEvent::MouseButtonRelease: return handle(&GridMouse::Release);
        case QEvent::ToolTip: RunGuarded([&] { ShowHint(static_cast<QHelpEvent*>(event)->pos()); }); return true;
        case QEvent::Resize: Refresh(); break;
        default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void Grid::paintEvent(QPaintEvent*) {
    GridPainter(*this).Paint();
}

void Grid::keyPressEvent(QKeyEvent* event) {
    // Stays true if Press throws, so that the failed key does not go on to the parent as well.
    // During a drag Escape cancels it and other keys are swallowed.
    bool handled = true;
    if (GridDragger& dragger = members_->mouse.Dragger(); !dragger.IsDragging())
        RunGuarded([&] { handled = Keys().Press(*event); });
    else if (event->key() == Qt::Key_Escape)
        dragger.Cancel();
    event->setAccepted(handled);
}

void Grid::keyReleaseEvent(QKeyEvent* event) {
    bool handled = true;
    RunGuarded([&] { handled = Keys().Release(*event); });
    event->setAccepted(handled);
}

void Grid::scrollContentsBy(int, int) {
    // The distances are not used: the editor is told to follow its cell and the whole viewport is
    // painted anew.
    Editor().FollowCell();
    viewport()->update();
}

}  // namespace korvel

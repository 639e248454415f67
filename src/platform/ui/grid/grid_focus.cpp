/*
 * Keeps the focused row and column in step with the cursors of the levels' datasets. The user's
 * moves go through `MoveTo`, which may be refused: it commits the editor, asks `canFocus` and
 * posts the rows being left. The program's moves are only noted, and `FollowCursors` catches up
 * with them later without asking. Both ways end in `Arrive`, which sets cursors, selection and
 * level and then tells the handlers. `moving_` keeps `FollowCursors` out while cursors are moved
 * or rows posted here.
 */
#include "platform/ui/grid/grid_focus.h"

#include "platform/system/scoped.h"
#include "platform/ui/grid/grid.h"

namespace korvel {

GridRow GridFocus::CursorOf(int level) const {
    const DataSet* data = level < grid_.LevelCount() ? grid_.Level(level).Data() : nullptr;
    return data && !data->IsEmpty() ? GridRow{level, data->CurrentId()} : GridRow{};
}

std::vector<const GridColumn*> GridFocus::FocusableColumns(int level) const {
    if (level >= grid_.LevelCount())
        return {};
    std::vector<const GridColumn*> columns = grid_.Level(level).VisibleColumns();
    std::erase_if(columns, [](const GridColumn* column) { return !column->focusable; });
    return columns;
}

const GridColumn* GridFocus::ColumnOf(int level) const {
    const std::vector<const GridColumn*> columns = FocusableColumns(level);
    if (columns.empty())
        return nullptr;
    // The column is remembered by name. While it is hidden the first one stands in, and it gets
    // the focus back once it is visible again.
    const auto found = std::ranges::find(columns, levels_[level].column, &GridColumn::name);
    return found == columns.end() ? columns.front() : *found;
}

bool GridFocus::IsIn(const QString& columnName) const {
    const GridColumn* column = Column();
    return column && column->name == columnName;
}

bool GridFocus::MoveTo(GridRow row, GridSelect select, const GridColumn* column) {
    if (!grid_.Tree().Contains(row))
        return false;
    // A column that takes no focus does not stop the move to its row; the level keeps the column
    // it had.
    if (column && !column->focusable)
        column = nullptr;
    const bool otherRow = row != settled_;
    // Within the same row and column the editor stays open. Any other move needs its text accepted
    // first.
    if ((otherRow || (column && column != Column())) && !grid_.Editor().Commit())
        return false;
    if (const auto& canFocus = grid_.Level(row.level).events.canFocus; otherRow && canFocus && !canFocus(row))
        return false;

    PostRowsLeftFor(row);
    // Posting can take the row out of the tree, so it is looked up again.
    if (!grid_.Tree().Contains(row))
        return false;
    Arrive(row, select, column);
    grid_.Layout().Reveal(CurrentRow(), Column());
    return true;
}

// Details go first, since their checks read the master that they are still under.
void GridFocus::PostRowsLeftFor(GridRow row) {
    const Scoped moving(moving_, true);
    for (int level = grid_.LevelCount() - 1; level >= 0; --level) {
        // From detail D1 of master M1 to a row under M2, D1 is posted and then M1. To D2 under M1,
        // only D1 is posted and M1 stays pending.
        if (const GridRow cursor = CursorOf(level); cursor && cursor != grid_.Tree().Ancestor(row, level))
            grid_.Level(level).Data()->Post();
    }
}

void GridFocus::Arrive(GridRow row, GridSelect select, const GridColumn* column) {
    RowTree& tree = grid_.Tree();
    for (int level = 0; level <= row.level; ++level) {
        // Held only for this loop, from the top level down, and released before the handlers below
        // run.
        const Scoped moving(moving_, true);
        const GridRow step = tree.Ancestor(row, level);
        if (step && CursorOf(level) != step)
            grid_.Level(level).Data()->GoTo(step.id);
        if (level < row.level)
            tree.SetExpanded(step, true);
    }
    // The moves just made were noted like the program's own. The marks are cleared before any
    // handler runs, so that a cursor moved by a handler is still followed.
    behind_ = false;
    gap_.reset();
    level_ = std::max(row.level, 0);
    // Compared after `level_` is set and before the name is stored, so it tells whether the new
    // level's own column changes.
    const bool otherColumn = column && column != Column();
    if (column)
        levels_[level_].column = column->name;
    grid_.Selection().Follow(row, select);
    grid_.Refresh();

    // `settled_` already holds the new row when the handlers run, so a handler that moves on
    // starts from there.
    Announce(row, std::exchange(settled_, row));
    if (const auto& changed = grid_.Level(level_).events.focusedColumnChanged; otherColumn && changed)
        changed();
}

void GridFocus::Announce(GridRow row, GridRow previous) {
    const int focusedLevel = level_;
    // After a reload the same row counts as moved, since its contents may differ.
    const bool moved = std::exchange(reloaded_, false) || row != previous;
    if (focusedLevel != std::max(previous.level, 0) && grid_.focusedLevelChanged)
        grid_.focusedLevelChanged();
    // A handler that moves the focus on has had the rest announced.
    for (int level = 0; level <= focusedLevel && settled_ == row; ++level) {
        const GridRow step = grid_.Tree().Ancestor(row, level);
        // From D1 to D2 under M1, only the detail level is told. From D1 up to M1 the master's
        // step is unchanged, but its level is told because the focus arrived there.
        const bool other = std::exchange(levels_[level].announced, step) != step;
        const auto& changed = grid_.Level(level).events.focusedRowChanged;
        if (changed && (other || (moved && level == focusedLevel)))
            changed();
    }
}

bool GridFocus::MoveToMaster() {
    return MoveTo(grid_.Tree().Master(CurrentRow()));
}

bool GridFocus::MoveToFirstDetail() {
    const GridRow row = CurrentRow();
    return row && MoveTo(grid_.Tree().Detail(row, 0));
}

bool GridFocus::MoveByLines(int lines, GridSelect select) {
    grid_.Settle();
    RowTree& tree = grid_.Tree();
    const int from = tree.LineOf(CurrentRow());
    if (from < 0 || lines == 0)
        return false;
    int line = std::clamp(from + lines, 0, tree.LineCount() - 1);
    // A heading has its master above it and a detail below.
    while (tree.LineAt(line).kind != GridLine::Kind::Data)
        line += lines < 0 ? -1 : 1;
    return line != from && MoveTo(tree.LineAt(line).row, select);
}

bool GridFocus::MoveToColumn(const QString& name) {
    for (int step = 0; step < grid_.LevelCount(); ++step) {
        // The search starts at the focused level and wraps: of three levels with the middle one
        // focused, the order is 1, 2, 0.
        if (const GridColumn* column = grid_.Level((level_ + step) % grid_.LevelCount()).FindColumn(name))
            return MoveToColumn(*column);
    }
    return false;
}

bool GridFocus::MoveToColumn(const GridColumn& column) {
    for (int level = 0; level < grid_.LevelCount(); ++level) {
        if (std::ranges::count(FocusableColumns(level), &column) == 0)
            continue;
        // A column of another level is only remembered for when the focus gets there: nothing is
        // committed or announced, and the answer is true.
        const bool moves = level == level_ && &column != Column();
        if (moves && !grid_.Editor().Commit())
            return false;
        levels_[level].column = column.name;
        if (!moves)
            return true;
        grid_.Layout().Reveal(CurrentRow(), &column);
        if (const auto& changed = grid_.Level(level).events.focusedColumnChanged)
            changed();
        return true;
    }
    return false;
}

bool GridFocus::MoveByColumns(int columns) {
    const std::vector<const GridColumn*> all = FocusableColumns(level_);
    if (all.empty())
        return false;
    const auto from = std::ranges::find(all, Column()) - all.begin();
    const auto to = std::clamp<std::ptrdiff_t>(from + columns, 0, std::ssize(all) - 1);
    return to != from && MoveToColumn(*all[to]);
}

bool GridFocus::MoveToFirstColumn() {
    const std::vector<const GridColumn*> all = FocusableColumns(level_);
    return !all.empty() && MoveToColumn(*all.front());
}

bool GridFocus::MoveToLastColumn() {
    const std::vector<const GridColumn*> all = FocusableColumns(level_);
    return !all.empty() && MoveToColumn(*all.back());
}

void GridFocus::NoteCursorMoved(int level) {
    // The counter is shared by all levels, so the highest `movedAt` marks the cursor that moved
    // last.
    levels_[level].movedAt = ++moves_;
    behind_ = true;
}

void GridFocus::NoteReset(int level) {
    levels_[level].announced = {};
    // A reload below the focused level leaves the focused row as it was and does not count.
    reloaded_ = reloaded_ || level <= level_;
    NoteCursorMoved(level);
}

void GridFocus::NoteDeleting(GridRow row) {
    RowTree& tree = grid_.Tree();
    behind_ = true;
    // The index is taken while the row is still in the tree. If index 4 is deleted and then index
    // 1 under the same master, the gap moves to 3, where the row that followed now stands.
    if (row == settled_)
        gap_ = Gap{.master = tree.Master(row), .index = tree.IndexOf(row)};
    else if (gap_ && row.level == level_ && tree.Master(row) == gap_->master && tree.IndexOf(row) < gap_->index)
        --gap_->index;
    // If the current row differs from this one when the cursors are followed, it has moved since
    // the deletion and the gap is ignored.
    if (gap_ && row.level == level_)
        gap_->landing = CurrentRow();
}

void GridFocus::FollowCursors() {
    if (!behind_ || moving_)
        return;
    behind_ = false;
    const GridRow row = RowOfCursors();
    const bool moved = row != settled_;
    // The program's move cannot be refused, so the editor closes even when its text is not
    // accepted.
    if (moved)
        grid_.Editor().Leave();
    // Also done for an unchanged row, so that a reload is announced, but then without scrolling
    // the view.
    Arrive(row, GridSelect::Keep);
    if (moved)
        grid_.Layout().Reveal(CurrentRow(), Column());
}

// The cursor that moved last leads: the focus goes with it, and on down through the cursors that stand under it.
GridRow GridFocus::RowOfCursors() {
    RowTree& tree = grid_.Tree();
    const GridRow focused = CurrentRow();
    if (gap_ && gap_->landing == focused && (level_ == 0 || gap_->master == CursorOf(level_ - 1))) {
        if (const GridRow beside = RowBeside(*gap_))
            return beside;
    }

    int leader = level_;
    for (int level = 0; level < level_; ++level) {
        // A level above takes the lead only if its cursor left the focused row's master and did so
        // after the present leader moved.
        if (CursorOf(level) != tree.Ancestor(focused, level) && levels_[level].movedAt > levels_[leader].movedAt)
            leader = level;
    }
    while (leader > 0 && !tree.Contains(CursorOf(leader)))
        --leader;
    // When the program moves the master cursor from M1 to M2, the focus goes to the detail cursor
    // if that stands under M2, otherwise to M2. It never goes deeper than the level it was on.
    while (leader < level_ && CursorOf(leader) && tree.Master(CursorOf(leader + 1)) == CursorOf(leader))
        ++leader;
    return CursorOf(leader);
}

// The dataset's next row may belong to another master; the user expects the next one on the screen.
GridRow GridFocus::RowBeside(const Gap& gap) {
    RowTree& tree = grid_.Tree();
    if (gap.master && !tree.Contains(gap.master))
        return {};
    const int count = tree.DetailCount(gap.master);
    // Of five details, deleting index 2 lands on the new index 2, and deleting index 4 on index 3,
    // the new last. With none left the focus goes up to the master.
    return count == 0 ? gap.master : tree.Detail(gap.master, std::min(gap.index, count - 1));
}

}  // namespace korvel

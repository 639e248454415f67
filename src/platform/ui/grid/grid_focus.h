// The focused cell of a grid. The focused row is the cursor of the focused level's dataset.
#pragma once

#include <QString>
#include <optional>

#include "platform/ui/grid/grid_row.h"

namespace korvel {

class Grid;
struct GridColumn;

/// What a move does to the selection.
enum class GridSelect { Only, Extend, Toggle, Keep };

/// Every move first stores what is typed in the open editor, and answers false when that is refused or there is
/// nowhere to go. Moving to a row posts the rows that are left, expands its masters and puts their cursors on them.
class GridFocus {
public:
    explicit GridFocus(Grid& grid) : grid_(grid) {}

    int Level() const { return level_; }
    GridRow CurrentRow() const { return CursorOf(level_); }
    GridRow CursorOf(int level) const;
    /// Each level remembers a column of its own.
    const GridColumn* Column() const { return ColumnOf(level_); }
    const GridColumn* ColumnOf(int level) const;
    bool IsIn(const QString& columnName) const;

    bool MoveTo(GridRow row, GridSelect select = GridSelect::Only, const GridColumn* column = nullptr);
    /// To the row that the cursor of that level's dataset is on.
    bool MoveToLevel(int level) { return MoveTo(CursorOf(level)); }
    bool MoveToMaster();
    bool MoveToFirstDetail();
    /// Down or up so many lines of the screen, through all levels.
    bool MoveByLines(int lines, GridSelect select = GridSelect::Only);

    /// The column may be of any level: it then has the focus when that level next has.
    bool MoveToColumn(const QString& name);
    bool MoveToColumn(const GridColumn& column);
    /// Stops at the first and the last column.
    bool MoveByColumns(int columns);
    bool MoveToFirstColumn();
    bool MoveToLastColumn();

private:
    friend class Grid;
    friend class GridView;

    struct LevelState {
        QString column;
        int movedAt = 0;
        GridRow announced;
    };
    /// Where a deleted focused row stood, and where its dataset's cursor landed.
    struct Gap {
        GridRow master;
        int index = 0;
        GridRow landing;
    };

    void NoteChanged() { behind_ = true; }
    void NoteCursorMoved(int level);
    void NoteReset(int level);
    void NoteDeleting(GridRow row);
    void FollowCursors();
    GridRow RowOfCursors();
    GridRow RowBeside(const Gap& gap);
    void PostRowsLeftFor(GridRow row);
    void Arrive(GridRow row, GridSelect select, const GridColumn* column = nullptr);
    void Announce(GridRow row, GridRow previous);
    std::vector<const GridColumn*> FocusableColumns(int level) const;

    Grid& grid_;
    int level_ = 0;
    std::vector<LevelState> levels_;
    GridRow settled_;
    std::optional<Gap> gap_;
    int moves_ = 0;
    bool behind_ = false;
    bool moving_ = false;
    bool reloaded_ = false;
};

}  // namespace korvel

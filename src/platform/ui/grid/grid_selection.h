// The selected rows of a grid, which are always details of one master.
#pragma once

#include <unordered_set>

#include "platform/ui/grid/grid_focus.h"

namespace korvel {

class GridSelection {
public:
    explicit GridSelection(Grid& grid) : grid_(grid) {}

    /// Rows of the focused level, in the order they were selected. As a rule the focused row is among them.
    std::vector<RowId> Rows();
    /// Their key fields: none when nothing is selected, whichever row has the focus.
    std::vector<int> Keys();
    int Count() { return static_cast<int>(Rows().size()); }
    bool Contains(GridRow row) const { return row.level == level_ && members_.contains(row.id); }
    bool IsSeveral() const { return members_.size() > 1; }

    void Clear();
    /// Selecting a row of another master starts a new selection.
    void Set(GridRow row, bool selected);
    void SelectOnlyFocused();
    /// The focused row and all its siblings.
    void SelectAll();

    /// Acts as though Shift or Ctrl were held, for a touch screen.
    Qt::KeyboardModifiers heldModifiers;

private:
    friend class GridFocus;

    void Follow(GridRow focused, GridSelect select);
    void SelectRange(int from, int to);
    bool IsSibling(GridRow row) const;

    Grid& grid_;
    int level_ = -1;
    GridRow master_;
    GridRow anchor_;
    std::vector<RowId> order_;
    std::unordered_set<RowId> members_;
};

}  // namespace korvel

/*
 * Keeps the selected rows twice, as a list in the order of selection and as a set for lookup, and
 * changes both together. Follow turns a move of the focus into a selection; level_ and master_ say
 * whose details the rows are, and anchor_ where a range starts.
 */
#include "platform/ui/grid/grid_selection.h"

#include "platform/ui/grid/grid.h"

namespace korvel {

std::vector<RowId> GridSelection::Rows() {
    // Rows that have left the tree or moved to another master are dropped from both here, when
    // asked for.
    std::erase_if(order_, [&](RowId id) { return !IsSibling({level_, id}) && members_.erase(id) > 0; });
    return order_;
}

std::vector<int> GridSelection::Keys() {
    std::vector<int> keys;
    const auto add = [&](GridRow row) {
        if (const Row* record = grid_.Record(row))
            keys.push_back(record->Get(grid_.Level(row.level).KeyField()).ToInt());
    };
    for (const RowId id : Rows())
        add({level_, id});
    return keys;
}

bool GridSelection::IsSibling(GridRow row) const {
    return row.level == level_ && grid_.Tree().Contains(row) && grid_.Tree().Master(row) == master_;
}

void GridSelection::Clear() {
    order_.clear();
    members_ = {};
    grid_.Refresh();
}

void GridSelection::Set(GridRow row, bool selected) {
    if (!selected && Contains(row)) {
        members_.erase(row.id);
        std::erase(order_, row.id);
    } else if (selected && grid_.Tree().Contains(row)) {
        if (!IsSibling(row) || !grid_.Level(row.level).options.multiSelect) {
            Clear();
            level_ = row.level;
            master_ = grid_.Tree().Master(row);
            anchor_ = row;
        }
        // A row already selected keeps its place in order_.
        if (members_.insert(row.id).second)
            order_.push_back(row.id);
    }
    grid_.Refresh();
}

void GridSelection::SelectOnlyFocused() {
    Follow(grid_.Focus().CurrentRow(), GridSelect::Only);
}

void GridSelection::SelectAll() {
    const GridRow focused = grid_.Focus().CurrentRow();
    // Makes the focused row's master the current one, which SelectRange reads.
    Follow(focused, GridSelect::Only);
    if (IsSibling(focused) && grid_.Level(level_).options.multiSelect)
        SelectRange(0, grid_.Tree().DetailCount(master_) - 1);
}

void GridSelection::SelectRange(int from, int to) {
    Clear();
    const int step = from <= to ? 1 : -1;
    // Runs either way: from 5 to 3 it adds 5, 4, 3.
    for (int index = from; index != to + step; index += step)
        Set(grid_.Tree().Detail(master_, index), true);
}

void GridSelection::Follow(GridRow focused, GridSelect select) {
    RowTree& tree = grid_.Tree();
    const bool joins = IsSibling(focused) && grid_.Level(focused.level).options.multiSelect;
    if (joins && select == GridSelect::Keep && (Contains(focused) || focused == anchor_))
        return;
    // anchor_ stays put, so the next Shift click measures from the same row.
    if (joins && select == GridSelect::Extend && IsSibling(anchor_)) {
        SelectRange(tree.IndexOf(anchor_), tree.IndexOf(focused));
        return;
    }
    if (!joins || select != GridSelect::Toggle)
        Clear();
    // After Clear this selects; otherwise it toggles.
    Set(focused, !Contains(focused));
    anchor_ = focused;
}

}  // namespace korvel

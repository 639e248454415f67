// Grouping pieces into racks: carts that each take a run of labels of one kind of pipe.
#pragma once

#include "data/cutting/work_rows.h"

namespace korvel {

struct Context;

using StatusText = std::function<void(const QString&)>;

struct RackRules {
    ColumnName finish;
    ColumnName pipeCode;
    bool byColor = false;
    StatusText showStatus = {};
};

/// Gives `rows`, in their order, a LabelRackID, and returns the number of racks.
int TallyGroupByRack(const Context& context, const RowView& rows, const RackRules& rules);
/// `rows` by rack, each in the same order. Element 0 holds those that are on none.
std::vector<RowView> SplitByRack(const RowView& rows, int rackCount);

}  // namespace korvel

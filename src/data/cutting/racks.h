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

/// Gives `rows`, in their order, a LabelRackID, and returns the number of racks. As the labels count them: a
/// label is the text before its period, and a change of pipe starts a rack that goes on counting.
int TallyGroupByRack(const Context& context, const RowView& rows, const RackRules& rules);
/// The same for the tally's optimised pipe: a label is its whole text, a change of pipe after a rack's first label
/// starts a rack that counts its labels from one again, and a pipe takes one copy of the fitting added to it.
int GroupRacks(const Context& context, const RowView& rows, const RackRules& rules);
/// `rows` by rack, each in the same order. Element 0 holds those that are on none.
std::vector<RowView> SplitByRack(const RowView& rows, int rackCount);

}  // namespace korvel

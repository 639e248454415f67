// The row of a job in the order-list workbook that a branch keeps: the job's names, today's date and its
// fabrication counts, written into one row of the shop's own workbook, whose other cells, sheets and formats stay.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class Connection;
struct Context;

struct OrderListRow {
    QString path;   ///< Of the workbook, which exists.
    QString sheet;  ///< As asked for; empty or unknown gives the first, after asking.
    int row = 3;    ///< As the user counts them, from 1; one that the file cannot hold is refused.
};

/// Writes the job's row, as the job now holds its figures, and saves the workbook. The user is told of each
/// failure and of the success. `status` gets the progress line's texts.
bool TransferToOrderList(const Context& context, Connection& job, const OrderListRow& target,
                         const std::function<void(const QString&)>& status);

}  // namespace korvel

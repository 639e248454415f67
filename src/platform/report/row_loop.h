// The loop that prints a report's rows. It holds no data, so its events may change their source as it runs.
#pragma once

#include <functional>

namespace korvel {

struct RowLoop {
    std::function<void()> bodyBefore = {};
    /// Runs once even when there are no rows, which is where a report says so.
    std::function<void(bool firstRow)> rowPrint;
    /// Moves on, to the next row or to another source, and says whether there is a row to print.
    std::function<bool()> rowAfter;

    void Run() const {
        if (bodyBefore)
            bodyBefore();
        rowPrint(true);
        while (rowAfter())
            rowPrint(false);
    }
};

}  // namespace korvel

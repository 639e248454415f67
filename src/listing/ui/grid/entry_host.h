// What the entry grid asks of the window around it. Any of it may be left empty.
#pragma once

#include <QPoint>
#include <optional>
#include <vector>

#include "core/messages.h"
#include "listing/job/job_view.h"
#include "listing/structure/add_line.h"

namespace korvel {

/// Lines or pipe groups that were dragged on to a row, from this listing or from another.
struct DroppedRows {
    JobSession& source;
    GridLevel level;
    std::vector<int> ids;
    int targetPipeId = 0;
    int targetLineId = 0;  ///< 0 on a pipe group's own row.
};

struct EntryHost {
    /// Is passed `ShowSaving`, `ShowOutletsPending`, `ShowCalculating`, `RequestSketchRefresh` (also when the focus
    /// moves to another row) and `EnableEntryControls`.
    JobView* frame = nullptr;
    /// What the window's controls say about the next line. Without it the stored options count.
    std::function<LineEntry()> nextLine = {};
    std::function<QString()> labelPrefix = {};
    /// Runs at once the command of a key: `FindNextProblem`, `ShowMaterialTable`, `ShowPriceBookTable`, `MarkItem`,
    /// `AbbrAsPhantom` or `EditNote`.
    std::function<void(ListingMessage, const MessageArgs&)> command = {};
    /// No level: the click was on a heading, or beside the rows.
    std::function<void(std::optional<GridLevel> level, QPoint screenPoint)> showMenu = {};
    std::function<void()> sortedByHeader = {};
    /// Without it, rows cannot be dropped.
    std::function<void(const DroppedRows&)> dropRows = {};
};

}  // namespace korvel

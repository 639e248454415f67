// Adding a material line or a pipe group. Each is one command, and leaves the new row current.
#pragma once

#include <optional>

#include "data/catalogue/item_key.h"
#include "listing/structure/placement.h"

namespace korvel {

class JobSession;

/// An item sent over from the branch's material table.
struct BranchTableItem {
    ItemKey item;
    int qty = 1;
    bool loose = false;
};

/// What the window's controls say about the next line.
struct LineEntry {
    Placement placement = Placement::Append;
    int qty = 0;         ///< A picked quantity; 0 takes the default.
    int defaultQty = 0;  ///< The default-quantity box.
    bool copy = false;   ///< "Copy"
    /// "Auto Increment", already inverted when Ctrl was held.
    bool nextLabel = false;
    QString finishFilter = "All";

    /// The item selection's text ("EC      : Elbow"), when the line is added from there.
    std::optional<QString> pickedItem = {};
    QString pickedSizes = {};  ///< "2 x 1.2", when the line is added with the selected sizes.
    bool withSizes = true;
    std::optional<BranchTableItem> fromBranchTable = {};

    /// From the stored options, which is what the controls start with.
    static LineEntry FromOptions(const JobSession& job, Placement placement = Placement::Append);
};

/// Adds a line to the current pipe group, or to a new one when that is full. Returns its `ID`; 0 while closing.
int AddLine(JobSession& job, const LineEntry& entry);

/// Adds a group like the current one, unless that has no lines yet and can be used itself.
/// Returns its `ID`; 0 while closing.
int AddPipeGroup(JobSession& job, Placement placement, const std::optional<LineEntry>& firstLine = {});

bool PipeGroupIsEmpty(const JobSession& job, int pipeId);

}  // namespace korvel

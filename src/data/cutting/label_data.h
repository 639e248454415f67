// The work data of the branch-line labels: one row for each piece, on racks and in the order of the cuts.
#pragma once

#include "data/cutting/racks.h"
#include "data/ordering/orderings.h"

namespace korvel {

class Connection;

struct LabelRequest {
    OrderingType type = OrderingType::LabelLine;
    bool onePiecePerLine = false;
    bool bundlingTags = false;
    StatusText showStatus = {};
};

struct LabelData {
    Rows rows;  ///< In the order of their IDs. OptSortOrder is the cut order, and LabelRackID the rack.
    int pieces = 0;
    int rackCount = 0;
};

/// The job's lines must have their own ID in OldID, by which a piece finds its combined fittings.
LabelData LineOptSortOrder(const TModDB& db, Connection& job, const LabelRequest& request);
/// The same, never with bundling tags.
LabelData PrepareLabelsData(const TModDB& db, Connection& job, LabelRequest request);

}  // namespace korvel

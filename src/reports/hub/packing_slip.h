// Every item that ships for a job, fabricated and loose together, those with a part name of the ordering system
// first, without weights or prices: the packing slip, and the branch's list of its ordering system's codes.
#pragma once

#include "platform/db/row.h"
#include "reports/hub/item_stages.h"

namespace korvel {

class Connection;
class TModDB;

enum class ShippingList {
    PackingSlip,  ///< No labour, nor end operations; the percentage of scrap on top of any other.
    BranchCodes,  ///< The branch's ordering system: scrap as its own options say.
};

struct PackingSlipData {
    std::vector<ItemColumns> rows;
    Row header;
    Row other;
    QString scrapPercent;  ///< Whole per cent.
    ScrapOptimization optimization;
};

/// Rebuilds the work table, clearing the job lines' label marks.
/// Throws `Error` when the job cannot be marked or the build is stopped.
PackingSlipData GatherShippingList(const TModDB& db, Connection& job, ShippingList list);

}  // namespace korvel

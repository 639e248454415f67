// Every item that ships for a job, fabricated and loose together, those with a part name of the ordering system
// first. No labour, no weights, no prices.
#pragma once

#include "platform/db/row.h"
#include "reports/hub/item_stages.h"

namespace korvel {

class Connection;
class TModDB;

struct PackingSlipData {
    std::vector<ItemColumns> rows;
    Row header;
};

/// Rebuilds the work table, clearing the job lines' label marks, and keeps the report's optimising options.
/// Throws `Error` when the job cannot be marked or the build is stopped.
PackingSlipData GatherPackingSlip(const TModDB& db, Connection& job);

}  // namespace korvel

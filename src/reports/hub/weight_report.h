// What a job weighs item by item: its fabricated material, then its loose material, each with its total.
#pragma once

#include "platform/db/row.h"
#include "reports/hub/item_stages.h"

namespace korvel {

class Connection;
class TModDB;

struct WeightRow {
    ItemColumns columns;
    double unitWeight = 0;  ///< Pounds a piece or a foot, to two places; 0 when the catalogue has none.
    double weight = 0;
    QString binLoc;
};

struct WeightSection {
    std::vector<WeightRow> rows;
    double total = 0;
};

struct WeightReportData {
    WeightSection fab;
    WeightSection loose;
    double total = 0;
    int missingWeights = 0;  ///< Rows without a weight, which are left to be filled in.
    bool sortedByBin = false;
    bool binColumn = false;
    Row header;
    Row other;
};

/// Rebuilds the work table, clearing the job lines' label marks. Throws `Error` when the job cannot be marked or
/// the build is stopped; nothing is then to be printed.
WeightReportData GatherWeightReport(const TModDB& db, Connection& job, bool sortByBin);

}  // namespace korvel

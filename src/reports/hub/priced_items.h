// Everything a job consumes as orderable items, priced from a customer's price book or the branch's labour rates.
#pragma once

#include <QHash>

#include "platform/db/row.h"
#include "reports/hub/item_stages.h"

namespace korvel {

class Connection;
class TModDB;

/// A book's prices by its key: the ordering system's part name, or the part number.
struct PriceBook {
    struct Part {
        double price = 0;
        QString finish;
    };
    bool byPartName = false;
    int version = 10300;
    QHash<QString, Part> parts;  ///< By the column that the version searches.

    /// Throws `Error` when the book cannot be read.
    static PriceBook Read(const QString& path);
};

enum class PriceGroup { All, Fabricated, Loose, Labor };

struct PricedRow {
    ItemColumns columns;
    double price = 0;   ///< Selling price, or the burden price of labour.
    double price2 = 0;  ///< Labour base cost, or the second price beside the burden price.
    bool labor = false;
    PriceGroup group = PriceGroup::All;
};

struct PricedItems {
    std::vector<PricedRow> rows;  ///< Priced above unpriced, group by group when grouped.
    bool grouped = false;
    bool simplifiedPipeCodes = false;
    QString scrapPercent;  ///< Whole per cent.
    ScrapOptimization optimization;
    Row header;
    Row other;
};

struct PricingRun {
    bool noPrices = false;
    bool grouped = false;
    const PriceBook* book = nullptr;
};

/// Rebuilds the work table, clearing the job lines' label marks, and prices it. Throws `Error` when the job cannot
/// be marked or the build is stopped.
PricedItems GatherPricedItems(const TModDB& db, Connection& job, const PricingRun& run);

}  // namespace korvel

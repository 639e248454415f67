// The fab export of the large job, from Proceed to the saved quote; the post itself is left out.
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "reports/export/quote_export.h"

namespace korvel {
namespace {

// Building the quote and saving it are both measured, while the shop and its job are made ready
// beforehand.
void ExportLargeJob(Trial& trial) {
    LargeJobShop shop(trial);
    Connection& job = shop.job;
    const ExportChoices choices{.jobFileName = "Large.job",
                                .fab = true,
                                .loose = true,
                                .fabWarehouse = "2567",
                                .activeWarehouse = "2567",
                                .laborCode = "2567",
                                .customerId = "100001",
                                .scrapText = "6"};
    // Keeps the last run's quote for the check below, which counts opening tags. A quote that is
    // well formed but has fewer lines than `trial.Size(50)` therefore still fails.
    QByteArray document;
    trial.Measure([&] {
        const BuiltQuote quote = BuildQuote(shop.db, job, choices);
        SaveQuote(shop.folder.Path(), "Large", quote.document);
        document = quote.document;
    });
    if (document.count("<QuoteLine>") < trial.Size(50))
        throw Error(QString("Only %1 quote lines.").arg(document.count("<QuoteLine>")));
}

const Benchmark kQuoteExport{"quote-export", {.ratio = 15, .growth = 12}, ExportLargeJob, LargeJobFloor};

}  // namespace
}  // namespace korvel

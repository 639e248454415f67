// The hub's weight report and priced itemization of the large job, to PDF.
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/open/databases.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/report/outputs.h"
#include "platform/system/error.h"
#include "platform/system/paths.h"
#include "reports/hub/priced_items.h"
#include "reports/hub/weight_report.h"
#include "reports/ui/item_reports.h"

namespace korvel {
namespace {

/// The large job, its internal values set as the hub sets them.
QString PreparedJob(Shop& shop, Trial& trial) {
    // The user is set up before the job is copied and prepared. The connection used for preparing
    // closes on return, so callers get a path and open their own.
    ActAsBranchUser(shop);
    const QString path = CopyLargeJob(shop, trial);
    Connection job(path);
    PrepareForOutput(shop, job);
    return path;
}

// Gathering the data, composing the pages and writing the PDF are measured together, while
// preparing the job is not.
void WeighLargeJob(Trial& trial) {
    Shop shop;
    Connection job(PreparedJob(shop, trial));
    const QString pdf = shop.folder.Path("Large_Weights.pdf");
    std::size_t pages = 0;
    trial.Measure([&] {
        const WeightReportData data = GatherWeightReport(shop.db, job, false);
        const ReportDocument document = ComposeReport(WeightReport(shop.db, data));
        WritePdf(document, pdf);
        pages = document.pages.size();
    });
    // A job of this size must fill more than one page, so a single page means that the data did
    // not arrive.
    if (pages < 2)
        throw Error(QString("Only %1 pages.").arg(pages));
}

/// A book of `parts` parts, keyed by the ordering system's names; the catalogue's items are among them.
QString WriteLargeBook(Shop& shop, int parts) {
    const QString path = shop.folder.Path("Large.PRB");
    Connection example(ShippedFolder() + "examples\\Defprices.prb", OpenMode::ReadOnly);
    CopyDatabase(example, path);
    Connection book(path);
    // One transaction for the whole book, so that thousands of inserts do not each wait for a
    // commit.
    Transaction transaction(book);
    // Only the example's parts are replaced. Its other tables stay as they were copied.
    book.Execute("DELETE FROM Parts");
    book.Execute("UPDATE System SET Brennic=True, Version=10400");
    QStringList names;
    for (const Row& row : shop.db.Files().matl->Query("SELECT DISTINCT BrennicPartName FROM Matl"))
        names << row.Get("BrennicPartName").ToText().trimmed();
    // The catalogue's names come first and invented ones fill the rest, such as X-000012 for part
    // 12 where the names have run out. With fewer parts than names, the remaining names are left
    // out.
    for (int part = 0; part < parts; ++part) {
        const QString name = part < names.size() ? names[part] : QString("X-%1").arg(part, 6, 10, QChar('0'));
        // Prices run from 1.0 for part 0 to 10.6 for part 96, and part 97 starts again at 1.0.
        book.Execute("INSERT INTO Parts (PartNo, BrennicPartName, Price) VALUES (?, ?, ?)",
                     {name, name, 1 + part % 97 / 10.0});
    }
    transaction.Commit();
    return path;
}

// The book is written beforehand, but reading it belongs to the measured work, along with pricing
// the items and producing the PDF.
void PriceLargeJob(Trial& trial) {
    Shop shop;
    Context& context = shop.context;
    Connection job(PreparedJob(shop, trial));
    context.report.pricingActualScrap = true;
    const QString bookPath = WriteLargeBook(shop, trial.Size(20000));
    const QString pdf = shop.folder.Path("Large_Pricing.pdf");
    std::size_t pages = 0;
    trial.Measure([&] {
        const PriceBook book = PriceBook::Read(bookPath);
        // The items are given a pointer to the book, which lives until the end of the run and so
        // outlasts the composing too.
        const PricedItems items = GatherPricedItems(shop.db, job, {.book = &book});
        const ReportDocument document = ComposeReport(PricedItemization(shop.db, items, "Large.job", false));
        WritePdf(document, pdf);
        pages = document.pages.size();
    });
    if (pages < 2)
        throw Error(QString("Only %1 pages.").arg(pages));
}

const Benchmark kWeights{"weight-report", {.ratio = 10, .growth = 12}, WeighLargeJob, LargeJobFloor};
const Limits kPricingLimits{.ratio = 20, .growth = 12, .peakMb = 500};
const Benchmark kPricing{"priced-itemization", kPricingLimits, PriceLargeJob, LargeJobFloor};

}  // namespace
}  // namespace korvel

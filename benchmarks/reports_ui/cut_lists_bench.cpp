// The labels window's two cut lists of a very large job, with their barcodes, to PDF.
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/report/outputs.h"
#include "platform/system/error.h"
#include "reports/ui/fab_report.h"
#include "reports_ui/fab_pdf.h"

namespace korvel {
namespace {

// The two label options are switched on through the callback given to the shop, and the request
// selects just the two sections that make up the cut lists. The shop is built outside the measured
// part.
void PrintCutLists(Trial& trial) {
    LargeJobShop shop(
        trial, [](Context& context) { context.report.cutListLabelOrdering = context.report.fabOptimizeWelds = true; });
    Connection& job = shop.job;
    const FabReportRequest request{.sections = {.lines = true, .weldsAndMains = true},
                                   .cutlistJobNoBarcodes = true,
                                   .jobNumber = "4711",
                                   .pdfPath = shop.folder.Path("Large.pdf")};
    // Besides timing the report, this throws when it has fewer pages than `trial.Size(40)`, so a
    // nearly empty PDF cannot pass as a fast one.
    MeasureFabPdf(trial, shop.db, job, request);
}

const Benchmark kCutLists{"cut-lists", {.ratio = 10, .growth = 12}, PrintCutLists, LargeJobFloor};

}  // namespace
}  // namespace korvel

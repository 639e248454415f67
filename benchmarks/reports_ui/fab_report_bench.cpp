// The whole fabrication report of a very large job: every section, with its pages tracked and its welded mains
// sketched, to PDF.
#include "core/report_options.h"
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

// Plants awkward links in the job before measuring, so that the report has to cope with them, and
// afterwards checks that page tracking reached the database.
void PrintFabReport(Trial& trial) {
    LargeJobShop shop(trial);
    Connection& job = shop.job;
    // A chain of combined fittings that loops back on its piece, and one whose link leads nowhere.
    const int first = job.Scalar("SELECT MIN(ID) FROM Line WHERE SecType=3").ToInt();
    job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {first + 1, first});
    job.Execute("UPDATE Line SET AddFitToID=?, AddFitFromID=? WHERE ID=?", {first, first, first + 1});
    job.Execute("UPDATE Line SET AddFitFromID=999999 WHERE ID=?", {first + 2});
    const FabReportRequest request{.sections = {.header = true,
                                                .fabLines = true,
                                                .lines = true,
                                                .nipple = true,
                                                .nip25 = true,
                                                .welded = true,
                                                .outletDetail = true,
                                                .outlet = true,
                                                .loose = true,
                                                .hanger = true,
                                                .assembly = true,
                                                .nonStock = true,
                                                .weldsAndMains = true,
                                                .mainsNonWelded = true},
                                   .jobNumber = "4711",
                                   .trackPages = true,
                                   .pdfPath = shop.folder.Path("Large.pdf")};
    MeasureFabPdf(trial, shop.db, job, request);
    // The page count checked by `MeasureFabPdf` would not reveal missing tracking, so the rows
    // themselves are asked for a page number.
    if (job.Scalar("SELECT COUNT(*) FROM Line WHERE FabPage>0").ToInt() == 0)
        throw Error("No page was tracked.");
}

// The three benchmarks run the same function and differ in the size of the job, with the same
// ratio and growth limits. Only the first and the largest also limit peak memory, at 500 and 1000.
const Benchmark kFabReport{"fab-report", {.ratio = 25, .growth = 12, .peakMb = 500}, PrintFabReport, LargeJobFloor};
const Benchmark kFabReport20k{
    "fab-report-20k", {.ratio = 25, .growth = 12}, PrintFabReport, LargeJobFloor, kTwentyThousandLines};
const Benchmark kFabReport100k{"fab-report-100k",
                               {.ratio = 25, .growth = 12, .peakMb = 1000},
                               PrintFabReport,
                               LargeJobFloor,
                               kHundredThousandLines};

}  // namespace
}  // namespace korvel

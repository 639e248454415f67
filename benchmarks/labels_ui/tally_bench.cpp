// Every tally section of a very large job, optimised with racks and scrap, to a PDF.
#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "labels/ui/tally_report.h"
#include "platform/db/connection.h"
#include "platform/report/outputs.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

void MakeTallies(Trial& trial) {
    Shop shop;
    Context& context = shop.context;
    ReportOptions& report = context.report;
    ActAsBranchUser(shop);
    // The check at the end wants scrap groups, so optimising and scrap are switched on before the
    // job is prepared and the tally made.
    report.labelOptimize = report.fabOptimizeWelds = report.labelRack = report.includeOptimizedScrap = true;

    Connection job(CopyLargeJob(shop, trial));
    PrepareForOutput(shop, job);
    TallySetup setup{.settings = TallySettings::Of(shop.db, false, false, context.job.currentBranchIndex)};
    // The loop relies on the kinds being numbered without gaps from zero. A kind placed after
    // MainFittings would be left out until this bound is moved. WeldMainPipe is passed over.
    for (int kind = 0; kind <= static_cast<int>(TallyKind::MainFittings); ++kind) {
        if (static_cast<TallyKind>(kind) != TallyKind::WeldMainPipe)
            setup.kinds.push_back({static_cast<TallyKind>(kind), false});
    }
    const QString pdf = shop.folder.Path("Large_Tally.pdf");
    std::size_t scrapGroups = 0;
    trial.Measure([&] {
        job.Execute("UPDATE Line SET OldID=ID");
        // A new report in each run supplies both the definition for the PDF and the scrap to be
        // saved, so the two agree. The PDF is composed and written before the scrap is asked for.
        TallyReport tally(shop.db, job, setup);
        ReportDefinition definition = tally.Definition();
        definition.margins = tally.Margins(true);
        WritePdf(ComposeReport(definition), pdf);
        SaveScrap(shop.db, job, tally.ScrapGroups());
        // The count is carried out of the measurement because the report itself ends with the run.
        scrapGroups = tally.ScrapGroups().size();
    });
    if (!FileExists(pdf) || scrapGroups == 0)
        throw Error("No tally came out.");
}

const Benchmark kTallies{"tallies", {.ratio = 15, .growth = 12, .peakMb = 500}, MakeTallies, LargeJobFloor};
const Benchmark kTallies20k{
    "tallies-20k", {.ratio = 15, .growth = 12}, MakeTallies, LargeJobFloor, kTwentyThousandLines};
const Benchmark kTallies100k{
    "tallies-100k", {.ratio = 15, .growth = 12, .peakMb = 1000}, MakeTallies, LargeJobFloor, kHundredThousandLines};

}  // namespace
}  // namespace korvel

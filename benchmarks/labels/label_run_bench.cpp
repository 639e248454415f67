// Every kind of label of a very large job: optimised, with cut labels and NAP codes, and reversed.
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "labels/zpl/create_labels.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"

namespace korvel {
namespace {

void MakeLabels(Trial& trial) {
    Shop shop;
    Context& context = shop.context;
    ReportOptions& report = context.report;
    // User and report options are set before the job is copied and prepared, the same order that
    // LargeJobShop keeps.
    ActAsBranchUser(shop);
    report.labelOptimize = report.fabOptimizeWelds = report.chopSawInclude = report.labelLBLNap = true;
    report.barcodeInclude = report.autoRoll = true;

    Connection job(CopyLargeJob(shop, trial));
    PrepareForOutput(shop, job);
    const LabelOptions options{.workFolder = shop.folder.Path(),
                               .jobFolder = shop.folder.Path(),
                               .jobFileName = "Large.job",
                               .branch = context.job.currentBranchIndex,
                               .kinds = {true, true, true, true, true, true, true, true},
                               .showFile = true,
                               .combineWeldMain = true,
                               .weldArrow = true,
                               .outletDetail = true};
    QString file;
    trial.Measure([&] {
        // This is part of the measured time: each pass starts with every line's OldID equal to its
        // own ID.
        job.Execute("UPDATE Line SET OldID=ID");
        // The reminders are made anew for each run, so that none carries over from the one before.
        DepthReminders reminders(report);
        file = CreateLabels(shop.db, job, options, reminders, {}).value_or("");
    });
    // The labels are counted after the measurement, so reading the file costs no measured time.
    // The least count grows with the job: at 100 groups it is 10,000, the number of pieces of pipe
    // in it.
    if (const auto labels = ReadFileBytes(file).count("^POI"); labels < trial.Size(10000))
        throw Error(QString("Only %1 labels.").arg(labels));
}

// One function serves all three sizes, since it takes both the job's size and the least number of
// labels from the trial.
const Benchmark kLabels{"labels", {.ratio = 30, .growth = 13, .peakMb = 500}, MakeLabels, LargeJobFloor};
const Benchmark kLabels20k{"labels-20k", {.ratio = 30, .growth = 13}, MakeLabels, LargeJobFloor, kTwentyThousandLines};
const Benchmark kLabels100k{
    "labels-100k", {.ratio = 30, .growth = 13, .peakMb = 1000}, MakeLabels, LargeJobFloor, kHundredThousandLines};

}  // namespace
}  // namespace korvel

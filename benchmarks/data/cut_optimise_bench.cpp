// The work data of the branch-line labels of a very large job, on racks and in cut order.
#include "core/report_options.h"
#include "core/roles.h"
#include "data/cutting/label_data.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

void OptimiseCuts(Trial& trial) {
    Shop shop;
    shop.context.roles.branchUserMode = true;
    shop.context.report.labelRack = true;
    Connection job(CopyLargeJob(shop, trial));
    // The worst case: every piece is a branch line.
    job.Execute("UPDATE Line SET OldID=ID, SecType=1, SizePInternal=SizeP, SortedLabel=Label WHERE Inches>0");
    trial.Measure([&] {
        const LabelData data = PrepareLabelsData(shop.db, job, {});
        if (data.rackCount < 2 || data.pieces < trial.Size(8000))
            throw Error(QString("Only %1 pieces on %2 racks.").arg(data.pieces).arg(data.rackCount));
    });
}

const Benchmark kOptimise{"cut-optimise", {.ratio = 15, .growth = 13}, OptimiseCuts, LargeJobFloor};

}  // namespace
}  // namespace korvel

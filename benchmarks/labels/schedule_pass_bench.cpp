// The silent job schedule pass of a very large job: its hours, counts and weight, sent to a Job.sch file.
#include "core/current_job.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/open/databases.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "labels/tally/job_schedule.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

void SchedulePass(Trial& trial) {
    Shop shop;
    Context& context = shop.context;
    ActAsBranchUser(shop);
    const int branch = context.job.currentBranchIndex;
    // A starter scheduler file goes into the shop's own folder and every branch row is pointed
    // there. Both come before the check for warehouse 2567 and the transfer, so that these work on
    // this file.
    CopyDatabase(ShippedFolder() + "starters\\" + kScheduler.fileName, shop.folder.Path(kScheduler.fileName));
    shop.db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {shop.folder.Path()});
    CheckJobSchFile(shop.db, "2567", false);
    Connection job(CopyLargeJob(shop, trial));
    PrepareForOutput(shop, job);
    // Done once, outside the measurement, as the passes here share one prepared job.
    job.Execute("UPDATE Line SET OldID=ID");
    bool sent = false;
    // Both prompts are allowed in advance, so that a question from the measured pass does not stop
    // it.
    shop.prompts.Allow("Job Scheduling database").Allow("already matches", Answer::Yes);
    trial.Measure([&] {
        // The transfer sends the figures that this count returns, so the two are measured
        // together; `sent` keeps the result of the last run.
        const ScheduleResult pass = CountJobSchedule(shop.db, job, branch, {});
        sent = TransferJobSchedule(shop.db, job, pass.figures,
                                   {.folder = "\\\\server\\jobs", .fileName = "Large.job", .branch = branch})
                   .sent;
    });
    if (!sent)
        throw Error("The job was not sent.");
}

const Benchmark kSchedulePass{"schedule-pass", {.ratio = 10, .growth = 12}, SchedulePass, LargeJobFloor};

}  // namespace
}  // namespace korvel

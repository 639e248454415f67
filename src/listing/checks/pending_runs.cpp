/*
 * Collects outlet runs that still need calculating while the user types, and later hands them to
 * the calculation in one batch. A run is a pair of outlet and line, where outlet 0 stands for the
 * whole line. The queue lives in the job's entry state, and the view's pending sign is set from it
 * after each change.
 */
#include "listing/checks/pending_runs.h"

#include <set>

#include "core/context.h"
#include "core/listing_options.h"
#include "listing/checks/outlet_run.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/step_log.h"

namespace korvel {
namespace {

void AfterPendingOutletCalcs(JobSession& job) {
    job.Entry().weldChecksDelayed |= job.context.listing.fastWeldEntryChkd;
    job.View().ShowOutletsPending(!job.Entry().pendingOutletRuns.empty());
}

}  // namespace

void QueuePendingOutlet(JobSession& job, int outletId, int lineId) {
    auto& queue = job.Entry().pendingOutletRuns;
    const PendingOutletRun run{outletId, lineId};
    // Only the newest entry is compared, so 3/7, 4/7, 3/7 stays three entries.
    if (queue.empty() || queue.back() != run)
        queue.push_back(run);
    job.View().ShowOutletsPending(true);
}

void ClearPendingOutlet(JobSession& job, int outletId, int lineId) {
    auto& queue = job.Entry().pendingOutletRuns;
    if (std::erase(queue, PendingOutletRun{outletId, lineId}) == 0)
        return;
    StepLog(job).Note(QString("  Cleared outlets:   OutletID: %1 LineID: %2").arg(outletId).arg(lineId));
    job.View().ShowOutletsPending(!queue.empty());
}

void ProcessPendingIds(JobSession& job) {
    // The queue is emptied before it is walked, so a run queued from here on waits for the next
    // call.
    const std::vector<PendingOutletRun> queue = std::exchange(job.Entry().pendingOutletRuns, {});
    if (queue.empty())
        return;
    std::set<int> wholeLines;
    for (const PendingOutletRun& run : queue) {
        if (run.outletId == 0)
            wholeLines.insert(run.lineId);
    }
    std::set<int> linesDone;
    PendingOutletRun last;
    for (const PendingOutletRun& run : queue) {
        const bool needed = run.outletId == 0 ? linesDone.insert(run.lineId).second : !wholeLines.contains(run.lineId);
        if (needed && run.lineId > 0 && std::exchange(last, run) != run)
            CalcOutletRunLater(job, run.outletId, run.lineId);
    }
    if (!job.Marks().cuttingPipe)
        job.Later([&job] { AfterPendingOutletCalcs(job); });
}

void PostAllIfFastEntry(JobSession& job) {
    if (!job.context.listing.fastWeldEntryChkd)
        return;
    job.Command([&] { PostPendingEdits(job); });
    job.Entry().weldChecksDelayed = false;
}

}  // namespace korvel

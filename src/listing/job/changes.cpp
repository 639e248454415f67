/*
 * Records which fields an editor or command touched, answers the checks' questions about those
 * marks, and posts rows that are still being edited.
 */
#include "listing/job/changes.h"

#include "listing/job/entry_state.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "schema/job.h"

namespace korvel {

void MarkLineChanged(JobSession& job, LineColumn kind) {
    job.lineChanges.Add(kind);
    // This works in one direction only: `SkipChecks` added after `Whole` stays set beside it.
    if (kind == LineColumn::Whole)
        job.lineChanges.Remove(LineColumn::SkipChecks);
    job.Entry().setLineFields = true;
    job.View().StartFastEntryTimer();
}

void MarkOutletChanged(JobSession& job, OutletColumn kind) {
    job.outletChanges.Add(kind);
    job.View().StartFastEntryTimer();
}

bool LineSizesChanged(const JobSession& job) {
    using enum LineColumn;
    return job.lineChanges.HasAny({Size1, Size2, Size3, Size4});
}

// A changed `Size1` counts only on a line whose `FtInchEqualSize1` is set, and `Size2` likewise
// with its own flag; `Length` and `Inch` count on any line.
bool LineLengthChanged(const JobSession& job, const Row& line) {
    using enum LineColumn;
    const auto& changes = job.lineChanges;
    return changes.HasAny({Length, Inch}) || (changes.Has(Size1) && line[Line::FtInchEqualSize1]) ||
           (changes.Has(Size2) && line[Line::FtInchEqualSize2]);
}

void PostWholeLine(JobSession& job) {
    job.lines.Edit();
    // Replaces whatever was marked before, `SkipChecks` included, so that no earlier mark narrows
    // the check.
    job.lineChanges.SetOnly(LineColumn::Whole);
    job.lines.Post();
}

void PostPendingEdits(JobSession& job) {
    // Parents go before their children: group, line, outlet.
    job.groups.Post();
    job.lines.Post();
    job.outlets.Post();
}

}  // namespace korvel

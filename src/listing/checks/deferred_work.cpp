/*
 * Carries out the posting that editors have asked for through flags in EntryState. RunDeferredWork
 * makes sure that nothing stands in the way, then posts the group, the line and the outlet, in
 * that order, within one job command. If that throws, the waiting requests are dropped, and a line
 * that was being saved is cancelled and the stored rows are read again. The other functions repost
 * lines on request or queue an outlet run.
 */
#include "listing/checks/deferred_work.h"

#include <algorithm>

#include "core/context.h"
#include "data/catalogue/item_key.h"
#include "listing/checks/outlet_check.h"
#include "listing/checks/outlet_run.h"
#include "listing/checks/pending_runs.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/structure/group_summary.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// A raised roll-up counts as work even when no row waits to be posted.
bool HasDeferredWork(const EntryState& entry) {
    return entry.setPipeGroupFields || entry.setLineFields || entry.setFirstLast || entry.setOutletFields ||
           entry.rollUp.Any() || !entry.pendingOutletRuns.empty();
}

void PostIfAsked(JobSession& job, DataSet& rows, bool& asked, const char* who) {
    // The request is taken back even if the row is no longer being edited, so that it does not
    // call for work at every idle moment. When Post throws, it stays raised until DropWaitingWork
    // clears it.
    if (asked && rows.IsEditing()) {
        SaveViewState(job, who);
        rows.Post();
    }
    asked = false;
}

void PostWaitingRows(JobSession& job) {
    EntryState& entry = job.Entry();
    PostIfAsked(job, job.groups, entry.setPipeGroupFields, "ListingIdleHandler(fSetPipeGroupFields)");
    PostIfAsked(job, job.lines, entry.setLineFields, "ListingIdleHandler(fSetLineFields)");
    if (entry.setFirstLast) {
        SaveViewState(job, "ListingIdleHandler(fSetFirstLast)");
        FirstLastSet(job);
    }
    if (entry.setOutletFields)
        job.outlets.Post();
    // Lowered only after the post, because CheckLine reads it: with the flag down and an outlet
    // still in edit, CheckLine returns before its rules.
    entry.setOutletFields = false;
    if (!entry.pendingOutletRuns.empty())
        ProcessPendingIds(job);
}

/// Trying again at every idle moment would bury the user in messages.
void DropWaitingWork(JobSession& job) {
    // Covers everything that HasDeferredWork looks at, so the next idle moment finds nothing to
    // do.
    EntryState& entry = job.Entry();
    entry.setPipeGroupFields = entry.setLineFields = entry.setFirstLast = entry.setOutletFields = false;
    entry.rollUp = {};
    entry.pendingOutletRuns.clear();
    for (const GridLevel level : {GridLevel::PipeGroup, GridLevel::Line, GridLevel::Outlets})
        job.View().ShowSaving(level, false);
}

}  // namespace

void ShowStoredRows(JobSession& job) {
    for (DataSet* rows : {&job.outlets, &job.lines, &job.groups}) {
        rows->Cancel();
        // Taken after Cancel and released at the end of each turn, so the place is found again
        // once the rows have been read.
        const KeepRow place(*rows);
        rows->Requery();
    }
}

bool IsUserTyping(const JobSession& job) {
    const EntryState& entry = job.Entry();
    // An edited row whose posting was requested does not count as typing. Without that exception,
    // the request itself would block RunDeferredWork.
    return (job.groups.IsEditing() && !entry.setPipeGroupFields) || (job.lines.IsEditing() && !entry.setLineFields);
}

void RunDeferredWork(JobSession& job) {
    const EntryState& entry = job.Entry();
    if (!HasDeferredWork(entry) || entry.editorOpen || job.Marks().closing || job.Marks().structuralEdit ||
        job.file.InTransaction() || IsUserTyping(job))
        return;
    const GridLevel level = job.View().FocusedLevel();
    // Noted before the command runs, since a failed post may change the edit state that the
    // handler needs to know about.
    const bool savesLine = job.lines.IsEditing();
    try {
        job.Command([&] { PostWaitingRows(job); });
    } catch (const std::exception& error) {
        // Comes before the message and the rethrow, so the failed work is gone on either path.
        DropWaitingWork(job);
        if (!savesLine)
            throw;
        job.lines.Cancel();
        ShowInfo(job.context.prompts, "The line was not saved.\n\n" + MessageOf(error), "Line not saved");
        ShowStoredRows(job);
    }
    if (job.View().FocusedLevel() != level)
        RestoreViewState(job);
}

void RePostLines(JobSession& job, int firstLineId, int count) {
    job.Command([&] {
        if (!GoToId(job.lines, firstLineId))
            return;
        SaveViewState(job, "RePostLines");
        const KeepRow first(job.lines);
        // The row IDs are listed up front, so posting and moving about do not disturb the loop. It
        // ends at the group's last line: from the second of three lines, a count of 5 reposts two.
        const std::vector<RowId> lines = job.LinesOf(job.lines[Line::PipeID]);
        for (auto line = std::ranges::find(lines, job.lines.CurrentId()); line != lines.end() && count-- > 0; ++line) {
            job.lines.GoTo(*line);
            if (job.lines[Line::Welds])
                CalcOutletRun(job, 0, job.lines[Line::ID]);
            // Goes back to the line, because the outlet run may have moved the current row and the
            // post must hit this one.
            job.lines.GoTo(*line);
            PostWholeLine(job);
        }
    });
    RestoreViewState(job);
}

void CheckLineInternals(JobSession& job, int lineId) {
    const KeepRow linePlace(job.lines);
    const KeepRow outletPlace(job.outlets);
    if (!GoToId(job.lines, lineId))
        return;
    Progress& progress = job.context.progress;
    const ProgressScope notice(progress, "Checking internals");
    const std::vector<RowId> outlets = job.OutletsOf(lineId);
    // Only the first outlet is reposted, and only if its sort order is 1. The outlet run is queued
    // below in either case.
    if (job.lines[Line::Welds] && !outlets.empty() &&
        (*job.outlets.RowById(outlets.front()))[Outlets::SortOrder] == 1) {
        progress.SetStatus("Checking Outlet CC dimensions");
        progress.SetStatus("Line " + job.lines[Line::Label], 2);
        job.outlets.GoTo(outlets.front());
        PostWholeOutlet(job);
        progress.SetStatus({});
        progress.SetStatus({}, 2);
    }
    CalcOutletRunLater(job, 0, lineId);
}

void SetBull(JobSession& job, bool bull) {
    if (job.lines.IsEmpty())
        return;
    // A bull needs an item with three sizes or one marked as available in bull form. For anything
    // else Size4 is emptied, even when a bull was asked for.
    const bool possible = job.lines[Line::NoSizes] == 3 || job.lines[Line::BullAvail];
    job.lines.Set(Line::Size4, bull && possible ? kBull : "");
    MarkLineChanged(job, LineColumn::Size4);
}

}  // namespace korvel

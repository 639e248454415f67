/*
 * Frames commands that change many lines at once: it settles which lines are meant, runs the
 * change as a single command under a progress notice, and walks the lines one at a time. A caller
 * usually nests the walk inside the work it hands to the command. The list of lines is fixed
 * before the first one is touched, so the work may add, delete and move freely. Batch marks are
 * held by scoped objects and so are restored on failure too.
 */
#include "listing/structure/bulk_frame.h"

#include "core/context.h"
#include "listing/checks/deferred_work.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "platform/db/errors.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {

Scope Scope::Named(const QString& name, std::vector<int> selectedIds) {
    if (name == "Selected")
        return Selected(std::move(selectedIds));
    return name == "CurrentPG" ? CurrentGroup() : All();
}

// The result is empty only when nothing is selected and the job has no lines.
std::vector<int> CollectSelectedLineIds(const JobSession& job, std::vector<int> selectedInGrid) {
    if (selectedInGrid.empty() && !job.lines.IsEmpty())
        return {job.lines[Line::ID]};
    return selectedInGrid;
}

std::vector<int> LineIdsInScope(const JobSession& job, const Scope& scope) {
    if (scope.kind == Scope::Kind::Selected)
        return scope.selectedIds;
    std::vector<std::tuple<int, int, int>> ordered;
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        const Row& line = job.lines.RowAt(position);
        if (scope.kind == Scope::Kind::All || line[Line::PipeID] == job.groups[PipeGroup::ID])
            ordered.emplace_back(line[Line::PipeID], line[Line::SortOrder], line[Line::ID]);
    }
    std::ranges::sort(ordered);
    std::vector<int> ids;
    for (const auto& key : ordered)
        ids.push_back(std::get<2>(key));
    return ids;
}

bool RunBulkCommand(JobSession& job, const QString& title, const char* who, const std::function<void()>& work) {
    QString refusal;
    {
        const ProgressScope notice(job.context.progress, title);
        // What the user was typing is checked as theirs, not as part of the batch.
        job.Command([&] { PostPendingEdits(job); });
        SaveViewState(job, who);
        // Only a conflict with another user is turned into a refusal; other errors pass through to
        // the caller. The kept rows and marks are released before the handler runs, so the stored
        // rows are shown with the batch already over.
        try {
            const KeepRow group(job.groups);
            const KeepRow line(job.lines);
            const KeepRow outlet(job.outlets);
            const Scoped batch(job.Marks().batchUpdate, true);
            const Scoped warnOnce(job.Marks().hangerCombineWarnCount, 0);
            job.Command(work);
        } catch (const ChangedElsewhereError& error) {
            // Another user wrote to a line in scope meanwhile: half a change would mix theirs and ours. Nothing was
            // written, and the lister sees their lines before running the change again.
            refusal = MessageOf(error);
            ShowStoredRows(job);
        }
        if (refusal.isEmpty())
            job.context.progress.SetStatus("Completed", 2);
        RestoreViewState(job);
    }
    // The message waits until the block above has closed, so that the progress notice is gone
    // before the user has to answer.
    if (refusal.isEmpty())
        return true;
    ShowInfo(job.context.prompts, "Nothing was changed.\n\n" + refusal, title);
    return false;
}

void ForEachLineInScope(JobSession& job, const Scope& scope, const std::function<void()>& rule, const QString& doing) {
    const std::vector<int> lineIds = LineIdsInScope(job, scope);
    // Held for a group or the whole job, but not for a selection, where each line is posted
    // without this mark.
    const Scoped walking(job.Marks().batchRepost, scope.kind != Scope::Kind::Selected);
    const QString ofAll = " of " + QString::number(lineIds.size());
    int count = 0;
    for (const int lineId : lineIds) {
        job.context.progress.SetStatus(doing + QString::number(++count) + ofAll, 2);
        // A line that the rule deleted on an earlier turn is skipped, though it still counts in
        // the progress shown.
        if (!GoToId(job.lines, lineId))
            continue;
        rule();
        // Posted before the next turn moves the cursor, so that each line's changes are finished
        // while it is current.
        PostPendingEdits(job);
    }
}

}  // namespace korvel

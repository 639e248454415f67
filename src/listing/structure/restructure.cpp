/*
 * Provides the frame in which larger changes to a job run, and the row helpers used inside it.
 * Restructure silences the datasets, runs the work, and reads groups and lines again only if the
 * file changed. The helpers find rows by ID, append without checks, and renumber lines, so callers
 * add or move rows first, then place them, then have them checked.
 */
#include "listing/structure/restructure.h"

#include <unordered_set>

#include "core/context.h"
#include "listing/checks/group_check.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/structure/bulk_frame.h"
#include "listing/structure/group_summary.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"

namespace korvel {

void Restructure(JobSession& job, const QString& title, const char* who, const std::function<void()>& work) {
    RunBulkCommand(job, title, who, [&] {
        const DataSet::Quiet groups(job.groups), lines(job.lines), outlets(job.outlets);
        const Scoped unseen(job.Marks().skipSaveViewState, true);
        const std::int64_t changesBefore = job.file.ChangeCount();
        work();
        // Work that wrote nothing ends here, so the job is not marked as edited and no group is
        // recounted.
        if (job.file.ChangeCount() == changesBefore)
            return;
        job.context.progress.SetStatus("Refreshing data");
        job.groups.Requery();
        job.lines.Requery();
        // Needs the rows just read, as RefreshGroup counts the lines in the dataset.
        for (int position = 0; position < job.groups.RecordCount(); ++position)
            RefreshGroup(job, job.groups.RowAt(position)[PipeGroup::ID]);
        MarkJobEdited(job);
        job.Marks().checkTracking = job.Marks().internalSetNeeded = true;
    });
}

void ReadRowsAgain(JobSession& job) {
    for (DataSet* rows : {&job.groups, &job.lines, &job.outlets})
        rows->Requery();
}

void ReadOutletsAgain(JobSession& job, int lineId) {
    std::unordered_set<int> stored;
    for (const Row& outlet : job.file.Query("SELECT ID FROM Outlets WHERE LineID = ?", {lineId}))
        stored.insert(outlet[Outlets::ID]);
    // Outlets no longer in the file are forgotten one by one, and the reread then brings in those
    // that are stored.
    for (const RowId id : job.OutletsOf(lineId)) {
        if (!stored.contains((*job.outlets.RowById(id))[Outlets::ID]))
            job.outlets.Forget(id);
    }
    job.outlets.Reread("SELECT * FROM Outlets WHERE LineID = ?", {lineId});
}

void UpdateRow(DataSet& rows, int id, const std::function<void(Row&)>& change) {
    for (const RowId row : rows.FindAll({Line::ID}, {id}))
        rows.Update(row, change);
}

int AppendUnchecked(JobSession& job, DataSet& rows, const std::function<void(Row&)>& fill) {
    // Both kinds of check are held off through the Post, so a row that is not complete yet can be
    // stored.
    const Scoped records(job.Marks().suspendRecordChecks, true);
    const Scoped outlets(job.Marks().suspendOutletChecks, true);
    fill(rows.Append());
    rows.Post();
    return rows[Line::ID];
}

void CheckLinesAfresh(JobSession& job, const std::vector<int>& lineIds) {
    // Moves the line cursor to each line in turn and leaves it on the last one found; a line that
    // is gone is passed over.
    for (const int lineId : lineIds) {
        if (GoToId(job.lines, lineId))
            PostWholeLine(job);
    }
}

std::vector<int> LineIdsOf(const JobSession& job, int pipeId) {
    std::vector<int> ids;
    for (const RowId id : job.LinesOf(pipeId))
        ids.push_back((*job.lines.RowById(id))[Line::ID]);
    return ids;
}

void NumberLines(JobSession& job, const std::vector<int>& lineIds, int first) {
    for (int place = first; const int lineId : lineIds) {
        // Writes only the lines whose place differs, while the count goes on for every line. Each
        // ID has to be in the job, since the row found is used without a test.
        if ((*job.FindLine(lineId))[Line::SortOrder] != place)
            UpdateRow(job.lines, lineId, [&](Row& line) { line.Set(Line::SortOrder, place); });
        ++place;
    }
}

void PlaceLines(JobSession& job, const Followers& followers) {
    std::unordered_set<int> placed;
    for (const auto& [leader, ids] : followers)
        placed.insert(ids.begin(), ids.end());
    std::vector<std::pair<int, int>> present;
    for (int position = 0; position < job.lines.RecordCount(); ++position)
        present.emplace_back(job.lines.RowAt(position)[Line::SortOrder], job.lines.RowAt(position)[Line::ID]);
    std::ranges::sort(present);

    std::vector<int> order;
    const auto follow = [&](int leader) {
        if (const auto found = followers.find(leader); found != followers.end())
            order.insert(order.end(), found->second.begin(), found->second.end());
    };
    follow(0);
    for (const auto& [place, lineId] : present) {
        if (!placed.contains(lineId))
            order.push_back(lineId);
        follow(lineId);
    }
    NumberLines(job, order);
}

void ShowLine(JobSession& job, int pipeId, int lineId) {
    // A line ID of 0, or one that is gone, leaves the focus on the group; when the group is gone
    // nothing is focused.
    if (GoToId(job.groups, pipeId))
        job.View().FocusCurrent(GoToId(job.lines, lineId) ? GridLevel::Line : GridLevel::PipeGroup);
}

}  // namespace korvel

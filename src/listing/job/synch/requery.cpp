/*
 * Refreshes an open job in part or in whole. SynchSome posts some lines again so that they are
 * checked anew, while RequeryData reads six datasets from the file and derives the marks and
 * branch settings again. Both save the view state first, post pending edits before visiting or
 * rereading rows, and restore the view state at the end.
 */
#include "core/context.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/job_counts.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/bulk_frame.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"

namespace korvel {
namespace {

std::vector<int> RunOfLines(const JobSession& job, int firstId, int count) {
    std::vector<int> ids = LineIdsInScope(job, Scope::All());
    // Of the IDs 4, 7, 9, 12, a first ID of 7 and a count of 2 give 7 and 9; a count of 5 gives
    // the three that are left. An unknown first ID gives none.
    ids.erase(ids.begin(), std::ranges::find(ids, firstId));
    ids.resize(std::min<std::size_t>(ids.size(), count));
    return ids;
}

std::vector<int> LinesOfGroup(const JobSession& job, int pipeId) {
    std::vector<int> ids;
    for (const RowId id : job.LinesOf(pipeId))
        ids.push_back((*job.lines.RowById(id))[Line::ID]);
    return ids;
}

}  // namespace

void SynchSome(JobSession& job, int id, int count) {
    Progress& progress = job.context.progress;
    SaveViewState(job, "SynchSome");
    progress.SetStatus("Refreshing affected data", 2);
    job.Command([&] {
        PostPendingEdits(job);
        const KeepRow place(job.lines);
        const Scoped unseen(job.Marks().skipSaveViewState, true);
        // A count below 1 makes `id` a pipe group's, and all its lines are posted; otherwise `id`
        // is the first line of a run.
        for (const int lineId : count < 1 ? LinesOfGroup(job, id) : RunOfLines(job, id, count)) {
            GoToId(job.lines, lineId);
            progress.SetStatus("Label: " + job.lines[Line::Label], 3);
            PostWholeLine(job);
        }
        if (count < 1 && job.FindGroup(id)) {
            progress.SetStatus("Checking Pipe Group status");
            progress.SetStatus(QString::number((*job.FindGroup(id))[PipeGroup::SortOrder]), 2);
            CheckPipeGroupStatus(job, id);
            progress.SetStatus("");
        }
    });
    progress.SetStatus("", 2);
    progress.SetStatus("", 3);
    RestoreViewState(job);
}

void RequeryData(JobSession& job) {
    SaveViewState(job, "mnuOptionsRequerydataClick");
    job.Command([&] { PostPendingEdits(job); });
    for (DataSet* rows : {&job.header, &job.other, &job.system, &job.groups, &job.lines, &job.outlets}) {
        const KeepRow place(*rows);
        rows->Requery();
    }
    // After the reading, since the marks come from the header; SetBranchVariables in turn reads
    // the marks.
    ReadHeaderSettings(job);
    SetBranchVariables(job);
    LocateScheduler(job, false);
    job.context.progress.SetStatus("Setting PipeGroup child count", 2);
    CountPipeGroups(job);
    RestoreViewState(job);
}

}  // namespace korvel

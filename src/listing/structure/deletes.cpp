/*
 * Deletes lines, outlets and pipe groups, with the rows that depend on them and the links that
 * point to them. The three Del functions ask the user, save the view, delete inside a command and
 * then focus a neighbouring row; they return false when nothing was deleted. DeleteLines does the
 * work for lines without asking, so that other operations can use it too. The row to focus is
 * chosen before anything goes, because choosing it needs the doomed rows still in place.
 */
#include "listing/structure/deletes.h"

#include <climits>
#include <set>

#include "core/context.h"
#include "core/sizes.h"
#include "listing/checks/combine.h"
#include "listing/checks/combined_checks.h"
#include "listing/checks/group_check.h"
#include "listing/checks/outlet_run.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/job/step_log.h"
#include "listing/structure/group_summary.h"
#include "listing/structure/placement.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// No is the default: a Delete followed too soon by Enter must not cost the user their entries.
bool Confirm(const JobSession& job, const QString& question) {
    return MessageBoxTop(job.context.prompts, question, "Confirmation", Buttons::YesNo, BoxIcon::Question, 1) ==
           Answer::Yes;
}

QString DeleteQuestion(const Row& line) {
    const QString label = line.Trimmed(Line::Label);
    return "Delete line " + label + (label.isEmpty() ? " " : ", ") + line.Trimmed(Line::Abbr) + ": " +
           PipeDescription(line.Get(Line::Size1), line.Get(Line::Size2), line.Get(Line::Size3), line.Get(Line::Size4));
}

/// The row to focus afterwards: the one after the last that goes, else the last that stays; 0 when none does.
RowId Successor(const DataSet& rows, const std::vector<RowId>& siblings, const std::set<int>& goingIds) {
    const auto goes = [&](RowId id) { return goingIds.contains((*rows.RowById(id))[Line::ID]); };
    // Searching from the back finds the last row that goes, and base() turns that into the row
    // after it.
    const auto afterLast = std::find_if(siblings.rbegin(), siblings.rend(), goes).base();
    if (afterLast != siblings.end())
        return *afterLast;
    const auto lastStaying = std::find_if_not(siblings.rbegin(), siblings.rend(), goes);
    return lastStaying == siblings.rend() ? 0 : *lastStaying;
}

// Sorted here by SortOrder, with ID deciding ties, rather than relying on the order in which the
// table holds the groups.
std::vector<RowId> GroupsInOrder(const JobSession& job) {
    std::vector<RowId> groups;
    for (int position = 0; position < job.groups.RecordCount(); ++position)
        groups.push_back(job.groups.IdAt(position));
    std::ranges::sort(groups, {}, [&](RowId id) {
        const Row& group = *job.groups.RowById(id);
        return std::pair(group[PipeGroup::SortOrder], group[PipeGroup::ID]);
    });
    return groups;
}

void DeleteRow(DataSet& rows, RowId id) {
    // Without this check, a failed GoTo would leave some other row current, and that one would be
    // deleted.
    if (rows.GoTo(id))
        rows.Delete();
}

// A line can be linked both to a fitting added to it and to a line it is added to. Links between
// two lines that both go are left alone. Must run while the line still exists.
void DetachSurvivors(JobSession& job, int lineId, const std::set<int>& going) {
    const Row& line = *job.FindLine(lineId);
    const int fittingId = line[Line::AddFitFromID];
    const int baseId = line[Line::AddFitToID];
    const bool badQty = line[Line::BadQty];
    const auto detach = [&](int otherId, void (*unlink)(JobSession&, int)) {
        if (otherId <= 0 || going.contains(otherId))
            return;
        unlink(job, otherId);
        // The quantity check is put off until later, so it holds the ID by value: the locals here
        // are gone by the time it runs.
        if (badQty)
            job.Later([&job, otherId] { CkAddFitQty(job, otherId); });
    };
    detach(fittingId, FixCombinedToIDs);
    detach(baseId, FixCombinedFromIDs);
}

// For a line that has just lost its last outlet: the flags about welds and outlets no longer
// apply, and its group is noted among the problem pipes.
void MarkUnwelded(JobSession& job, int lineId) {
    for (const RowId id : job.lines.FindAll({Line::ID}, {lineId})) {
        job.lines.Update(id, [&](Row& line) {
            for (const auto& flag : {Line::Welds, Line::BadOutlets, Line::BadNCOutlets})
                line.Set(flag, false);
            job.Entry().problemPipeIds.insert(line[Line::PipeID]);
        });
    }
}

/// False when it was the line's only one.
bool DeleteCurrentOutlet(JobSession& job) {
    PostPendingEdits(job);
    const int lineId = job.outlets[Outlets::LineID];
    // Both the successor and the shift below read the current outlet, so they come before the
    // deletion.
    const RowId next = Successor(job.outlets, job.OutletsOf(lineId), {job.outlets[Outlets::ID]});
    // Closes the gap: when the second of four outlets goes, the third and fourth become second and
    // third.
    ShiftOutletsAfter(job, lineId, job.outlets[Outlets::SortOrder], -1);
    job.outlets.Delete();
    job.Entry().rollUp.outlets = true;
    MarkJobEdited(job);
    // Successor gave 0 when no other outlet stays, and then there is nothing to go to.
    if (!job.outlets.GoTo(next)) {
        MarkUnwelded(job, lineId);
        return false;
    }
    if (job.outlets[Outlets::SortOrder] == 1) {
        // Now it is the one whose centre-to-centre distance includes the fitting's take-out.
        const Scoped fromCut(job.Marks().forcedLengthCC, std::optional(false));
        job.outlets.Edit();
        // Marks the length as the one thing changed, so that posting works out the outlet's other
        // values from it.
        job.outletChanges.SetOnly(OutletColumn::Length);
        job.outlets.Post();
    }
    CalcOutletRunLater(job, job.outlets[Outlets::ID], lineId);
    return true;
}

void DeleteCurrentGroup(JobSession& job) {
    PostPendingEdits(job);
    const int pipeId = job.groups[PipeGroup::ID];
    const RowId doomed = job.groups.CurrentId();
    // The successor is taken from the groups in display order, while this group is still among
    // them.
    const RowId next = Successor(job.groups, GroupsInOrder(job), {pipeId});
    Progress& progress = job.context.progress;
    progress.SetStatus("Removing Outlets");
    std::vector<int> lineIds;
    for (const RowId id : job.LinesOf(pipeId)) {
        const Row& line = *job.lines.RowById(id);
        progress.SetStatus("Line: " + line.Trimmed(Line::Label), 2);
        lineIds.push_back(line[Line::ID]);
        for (const RowId outlet : job.OutletsOf(line[Line::ID]))
            DeleteRow(job.outlets, outlet);
    }
    progress.SetStatus("Removing Lines");
    DeleteLines(job, lineIds);

    progress.SetStatus("Shifting PipeGroups");
    // Looked up by row ID, so it does not matter which group is current once the lines are gone.
    const int sortOrder = (*job.groups.RowById(doomed))[PipeGroup::SortOrder];
    DeleteRow(job.groups, doomed);
    // Adding 1 to INT_MAX would overflow, and no group can come after that place anyway. Otherwise
    // later groups move up: with 1, 2 and 3, deleting 2 turns 3 into 2.
    if (sortOrder < INT_MAX)
        ShiftSortOrders(job.groups, sortOrder + 1, -1);
    MarkJobEdited(job);
    // DelPipeGroup refuses to delete the only group, so there is one to go to.
    job.groups.GoTo(next);
    if (const auto lines = job.LinesOf(job.groups[PipeGroup::ID]); !lines.empty())
        job.lines.GoTo(lines.front());
}

}  // namespace

// IDs may repeat or belong to lines already gone: the set drops repeats and missing lines are
// skipped. The lines may belong to different groups.
void DeleteLines(JobSession& job, const std::vector<int>& lineIds) {
    job.Command([&] {
        PostPendingEdits(job);
        // These hold the current group, line and outlet, since the loop below moves through the
        // tables.
        const KeepRow group(job.groups);
        const KeepRow line(job.lines);
        const KeepRow outlet(job.outlets);
        const std::set<int> going(lineIds.begin(), lineIds.end());
        std::set<int> pipeIds;
        for (const int lineId : going) {
            if (!job.FindLine(lineId))
                continue;
            // Other lines are unlinked first, then the outlets go, then the line itself; the first
            // two steps find their rows through the line.
            DetachSurvivors(job, lineId, going);
            for (const RowId id : job.OutletsOf(lineId))
                DeleteRow(job.outlets, id);
            GoToId(job.lines, lineId);
            job.context.progress.SetStatus("Line: " + job.lines[Line::Label], 2);
            pipeIds.insert(job.lines[Line::PipeID]);
            job.lines.Delete();
            MarkJobEdited(job);
        }
        // Refreshed after all deletions, so each group is handled once, however many of its lines
        // went.
        for (const int pipeId : pipeIds)
            RefreshGroup(job, pipeId);
    });
}

bool DelLine(JobSession& job, const std::vector<int>& selectedIds) {
    if (job.Marks().closing || job.lines[Line::ID] == 0)
        return false;
    const bool several = selectedIds.size() > 1;
    // A selection of one line or none means the current line, whatever ID was passed.
    const std::vector<int> lineIds = several ? selectedIds : std::vector{job.lines[Line::ID]};
    const int pipeId = job.lines[Line::PipeID];
    if (!Confirm(job, several ? QString("Delete %1 items").arg(lineIds.size()) : DeleteQuestion(job.lines.Current())))
        return false;

    const Scoped deleting(job.Marks().structuralEdit, true);
    const StepLog log(job);
    log.Note("  Delete Line: " + log.WeldDelay());
    SaveViewState(job, "DelLine");
    // Looks only in the current line's group, even when the selection reaches into others.
    const RowId next = Successor(job.lines, job.LinesOf(pipeId), {lineIds.begin(), lineIds.end()});
    DeleteLines(job, lineIds);
    log.Step("    deletion(s) done");
    GoToId(job.groups, pipeId);
    // When the group has no line left, the focus goes to the group itself.
    job.View().FocusCurrent(job.lines.GoTo(next) ? GridLevel::Line : GridLevel::PipeGroup);
    job.View().StartFastEntryTimer();
    log.End("  Line deleted");
    return true;
}

bool DelOutlet(JobSession& job) {
    // The ID is noted before the question and the outlet found again after it, so the one deleted
    // is the one that was current when the user was asked.
    const int outletId = job.outlets[Outlets::ID];
    if (job.Marks().closing || outletId == 0 || !Confirm(job, "Delete Outlet") || !GoToId(job.outlets, outletId))
        return false;
    const Scoped deleting(job.Marks().structuralEdit, true);
    const StepLog log(job);
    log.Note("  Delete Outlet: " + log.WeldDelay());
    SaveViewState(job, "DelOutlet");
    bool othersLeft = false;
    job.Command([&] { othersLeft = DeleteCurrentOutlet(job); });
    job.View().FocusCurrent(othersLeft ? GridLevel::Outlets : GridLevel::Line);
    log.End("  Deletion done");
    return true;
}

bool DelPipeGroup(JobSession& job) {
    const int pipeId = job.groups[PipeGroup::ID];
    if (job.Marks().closing || pipeId == 0)
        return false;
    // Checked before asking, so the user does not confirm something that is then refused.
    if (job.groups.RecordCount() == 1) {
        ShowInfo(job.context.prompts, "There must be at least ONE Pipe Group", "OPERATION NOT ALLOWED");
        return false;
    }
    if (!Confirm(job, "Are you sure you want to remove the current Pipe Group and all of it's items from the list") ||
        !GoToId(job.groups, pipeId))
        return false;
    const Scoped deleting(job.Marks().structuralEdit, true);
    const ProgressScope notice(job.context.progress, "Removing PipeGroup");
    SaveViewState(job, "DelPipeGroup");
    job.Command([&] { DeleteCurrentGroup(job); });
    job.View().FocusCurrent(GridLevel::PipeGroup);
    return true;
}

}  // namespace korvel

/*
 * Splits pipe groups whose pipe the branch cannot supply in every size. For each group the
 * branch's secondary pipe is looked up, the lines that only this pipe can supply are collected,
 * and they are moved into a new group placed right behind the old one. The old group then either
 * takes its end operation from its first remaining line or, when nothing is left in it, is
 * deleted. All of it runs within one restructuring, on rows that were read again at its start.
 */
#include "listing/structure/break_up_groups.h"

#include <set>

#include "core/context.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "listing/structure/placement.h"
#include "listing/structure/restructure.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

/// The pipes that only `secondary` can supply, each with the fittings that are added to it.
std::set<int> LinesToMove(const JobSession& job, const Row& group, const QString& secondary) {
    // The set keeps each line once, although a fitting can be reached both as a line of the group
    // and through the line that carries it.
    std::set<int> ids;
    for (int count = 0; const RowId id : job.LinesOf(group[PipeGroup::ID])) {
        job.context.progress.SetStatus("Material Line: " + QString::number(++count), 2);
        const Row* line = job.lines.RowById(id);
        const QString size = line->Trimmed(Line::SizeP);
        // A line with a blank finish takes the group's. The group row is read through the line's
        // column name, so this relies on both tables naming that column alike.
        const QString finish = (line->Trimmed(Line::Finish).isEmpty() ? group : *line).Trimmed(Line::Finish);
        const auto stocked = [&](const QString& pipeCode) {
            return job.db.Available().ItemUsableAtBranch(size, pipeCode, finish, job.Marks().branchIndex);
        };
        // A line stays if it has no size, if the present pipe is stocked in its size, or if the
        // secondary pipe is not stocked either, since moving it would then gain nothing.
        if (size.isEmpty() || stocked(group.Trimmed(PipeGroup::PipeCode)) || !stocked(secondary))
            continue;
        while (line && (*line)[Line::PipeID] == group[PipeGroup::ID] && ids.insert((*line)[Line::ID]).second)
            line = job.FindLine((*line)[Line::AddFitFromID]);
    }
    return ids;
}

// The new group inherits finish, end operation, colour and outlet settings, while the pipe's code
// and descriptions are looked up afresh. The order inside matters: Desc_Cust is derived from the
// PipeCode_Cust just set, and both metric sizes from the columns copied first.
int AddGroupAfter(JobSession& job, const Row& old, const QString& pipeCode) {
    using namespace PipeGroup;
    const int sortOrder = MakeRoomAfter(job.groups, old);
    return AppendUnchecked(job, job.groups, [&](Row& group) {
        for (const auto& column : {Finish, EndOp, Color, OutletType, OutletSize, TKtype, TKoutlet})
            group.Set(column, old.Trimmed(column));
        group.Set(SortOrder, sortOrder);
        group.Set(PipeCode, pipeCode);
        group.Set(PipeCode0, pipeCode);
        group.Set(PipeDesc, job.db.Pipes().GetPipeDesc(pipeCode));
        group.Set(PipeCode_Cust, job.db.Customers().GetCustPipeCode(pipeCode));
        group.Set(Desc_Cust, job.db.Customers().CustPipeShowDesc(group[PipeCode_Cust]));
        group.Set(MetOutletSize, VarInchSizeToMetric(group[OutletSize], job.context.fractionMode));
        group.Set(MetTKoutlet, VarInchSizeToMetric(group[TKoutlet], job.context.fractionMode));
    });
}

// Must run after the lines have moved, as it judges the group by what is left. A blank end
// operation on the first remaining line leaves the group's own value alone.
void SettleOldGroup(JobSession& job, int pipeId) {
    if (const std::vector<RowId> left = job.LinesOf(pipeId); !left.empty()) {
        if (const QString endOp = job.lines.RowById(left.front())->Trimmed(Line::EndOp); !endOp.isEmpty())
            UpdateRow(job.groups, pipeId, [&](Row& group) { group.Set(PipeGroup::EndOp, endOp); });
        return;
    }
    GoToId(job.groups, pipeId);
    // Taken before the deletion, after which the cursor no longer stands on this group. If the old
    // group was at 2 and the new one at 3, the new one moves up to 2.
    const int place = job.groups[PipeGroup::SortOrder];
    job.groups.Delete();
    ShiftSortOrders(job.groups, place + 1, -1);
}

bool BreakUp(JobSession& job, int pipeId) {
    // A copy, because the old values are still needed while groups are being renumbered and added.
    // The ID must belong to an existing group.
    const Row old = *job.FindGroup(pipeId);
    const QString secondary = job.db.Available().GetSecondaryPipe(
        old.Trimmed(PipeGroup::PipeCode), job.db.Branches().BranchColumnOf(job.Marks().branchIndex));
    // With no secondary pipe the set stays empty, so the group is left untouched and the answer is
    // false.
    const std::set<int> lineIds = secondary.isEmpty() ? std::set<int>() : LinesToMove(job, old, secondary);
    if (lineIds.empty())
        return false;
    const Row& group = *job.FindGroup(AddGroupAfter(job, old, secondary));
    for (const int lineId : lineIds) {
        UpdateRow(job.lines, lineId, [&](Row& line) {
            line.Set(Line::PipeID, group[PipeGroup::ID]);
            line.Set(Line::PipeCode, secondary);
            line.Set(Line::PipeCode_Cust, group[PipeGroup::PipeCode_Cust]);
        });
    }
    SettleOldGroup(job, pipeId);
    return true;
}

}  // namespace

bool BreakUpPipeGroups(JobSession& job) {
    bool created = false;
    Restructure(job, "Breaking up PipeGroups", "BreakUpPipeGroups", [&] {
        ReadRowsAgain(job);
        std::set<int> pipeIds;
        // The IDs are gathered before anything changes, so groups made on the way are not broken
        // up in turn. Each pass deletes at most its own group, which keeps the IDs still to come
        // valid. The set makes the order that of the IDs, not of SortOrder.
        for (int position = 0; position < job.groups.RecordCount(); ++position)
            pipeIds.insert(job.groups.RowAt(position)[PipeGroup::ID]);
        for (int count = 0; const int pipeId : pipeIds) {
            job.context.progress.SetStatus("PipeGroup " + QString::number(++count));
            created |= BreakUp(job, pipeId);
        }
    });
    return created;
}

}  // namespace korvel

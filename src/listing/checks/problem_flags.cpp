/*
 * Rolls the problem flags of the lines up into their pipe group, so that the group shows what is
 * wrong below it. Storing a line's flag through `SetLineFlag` notes the group's ID and raises a
 * part of `rollUp`; `SetPipeGroupProblemFlags` later works through the noted groups, gathers the
 * parts asked for and resets both. A group is written only when a flag differs.
 */
#include "listing/checks/problem_flags.h"

#include <algorithm>

#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/group_check.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "schema/job.h"

namespace korvel {
namespace {

using Flags = std::initializer_list<Column<bool>>;

bool HasAny(const Row& row, Flags flags) {
    return std::ranges::any_of(flags, [&](const auto& flag) { return row[flag]; });
}

using GroupFlags = std::vector<std::pair<Column<bool>, bool>>;

// Pairs each group flag that was asked for with its new value: true as soon as one line has one of
// the matching line flags. A group without lines therefore gets false, which clears flags left by
// lines since removed.
GroupFlags GatherFlags(const JobSession& job, const Row& group, const RollUp& asked) {
    const std::vector<RowId> lines = job.lines.FindAll({Line::PipeID}, {group[PipeGroup::ID]});
    const auto anyLine = [&](auto test) {
        return std::ranges::any_of(lines, [&](RowId id) { return test(*job.lines.RowById(id)); });
    };
    GroupFlags found;
    const auto gather = [&](bool wanted, const Column<bool>& groupFlag, Flags lineFlags) {
        if (wanted)
            found.emplace_back(groupFlag, anyLine([&](const Row& line) { return HasAny(line, lineFlags); }));
    };
    const QString pipeCode = group.Trimmed(PipeGroup::PipeCode);
    const bool extraItems = pipeCode == kExtraItems;

    gather(asked.abbr, PipeGroup::BadAbbr,
           {Line::BadAbbr, Line::BadSize1, Line::BadSize2, Line::BadSize3, Line::BadSize4, Line::BadFinish,
            Line::BadAbbrSizeCombo, Line::BadNippleLength, Line::BadSizeP});
    gather(asked.outlets, PipeGroup::BadOutlet, {Line::BadOutlets});
    gather(asked.outlets, PipeGroup::BadNCOutlets, {Line::BadNCOutlets});
    gather(asked.other, PipeGroup::BadOther, {Line::BadAbbrEndOp, Line::OtherBadSize1, Line::BadEndOp});
    gather(asked.branch, PipeGroup::BadBranch, {Line::BadBranch, Line::BadSize3Branch});
    gather(asked.branch, PipeGroup::BadBranchPipeSize, {Line::BadBranchPipeSize});
    // Extra items are left out here because their `BadLength` follows the opposite rule below;
    // gathering both would store two values for one column.
    gather(asked.length && !extraItems, PipeGroup::BadLength, {Line::BadLength, Line::BadNippleLength});
    gather(asked.qty, PipeGroup::BadQty, {Line::BadQty});
    // For extra items a length is itself the problem: 2 feet or a filled inch text raises the
    // flag, while 0 feet with blank inches does not. This is judged whether or not `asked.length`
    // is set.
    if (extraItems)
        found.emplace_back(PipeGroup::BadLength, anyLine([](const Row& line) {
                               return line[Line::Feet] > 0 || !line.Trimmed(Line::sInch).isEmpty();
                           }));

    // An assembly takes labour, which a "LOOSE ONLY" group never gets.
    const bool looseAssembly = pipeCode == kLooseOnly && anyLine([](const Row& line) { return line[Line::Assembly]; });
    found.emplace_back(PipeGroup::BadPipeCode, looseAssembly || job.db.Pipes().GetPipeDesc(pipeCode).isEmpty());
    return found;
}

void RollUpGroup(JobSession& job, int pipeId, const RollUp& asked) {
    const Row* group = job.FindGroup(pipeId);
    if (!group)
        return;
    const GroupFlags found = GatherFlags(job, *group, asked);
    // Comparing first leaves an unchanged group unedited and its cursor in place.
    if (std::ranges::all_of(found, [&](const auto& flag) { return (*group)[flag.first] == flag.second; }))
        return;
    // `Set` works on the current row, so the cursor has to go to the group; `KeepRow` notes the
    // user's place before that.
    const KeepRow place(job.groups);
    GoToId(job.groups, pipeId);
    for (const auto& [column, bad] : found)
        job.groups.Set(column, bad);
    job.groups.Post();
}

}  // namespace

bool LineHasSizeProblem(const Row& row) {
    return HasAny(row, {Line::BadAbbr, Line::BadSize1, Line::BadSize2, Line::BadSize3, Line::BadSize4, Line::BadFinish,
                        Line::BadAbbrSizeCombo});
}

bool OutletHasProblem(const Row& outlet) {
    const QString orien = outlet.Trimmed(Outlets::Orien);
    return orien.isEmpty() || orien == u"0" || LineHasSizeProblem(outlet) ||
           HasAny(outlet, {Outlets::BadSize, Outlets::BadTotLength, Outlets::BadTooClose, Outlets::BadBranchOutlet,
                           Outlets::BadBranchOutletSize, Outlets::BadOrien, Outlets::DupOrien});
}

void SetPipeGroupProblemFlags(JobSession& job) {
    // A pending line edit is posted first, since the roll-up reads the lines by searching the
    // table.
    job.lines.Post();
    EntryState& entry = job.Entry();
    const RollUp asked = entry.rollUp;
    // The set takes in the current group without doing it twice when it was already noted.
    std::set<int> pipeIds = entry.problemPipeIds;
    pipeIds.insert(job.groups[PipeGroup::ID]);
    for (const int pipeId : pipeIds)
        RollUpGroup(job, pipeId, asked);
    entry.rollUp = {};
    entry.problemPipeIds.clear();
}

void CheckPipeGroupStatus(JobSession& job, int pipeId) {
    job.Entry().rollUp = RollUp::All();
    job.Entry().problemPipeIds.insert(pipeId);
    SetPipeGroupProblemFlags(job);
}

// `recheck` is usually a member of `rollUp`, raised together with the group's ID so that the next
// roll-up knows both what to gather and where. An unknown line or an unchanged flag touches
// nothing, not even the job's edited mark.
bool SetLineFlag(JobSession& job, int lineId, const Column<bool>& flag, bool bad, bool& recheck) {
    const Row* line = job.FindLine(lineId);
    if (!line || (*line)[flag] == bad)
        return false;
    recheck = true;
    job.Entry().problemPipeIds.insert((*line)[Line::PipeID]);
    MarkJobEdited(job);
    job.lines.Update(job.lines.FindAll({Line::ID}, {lineId}).front(), [&](Row& row) { row.Set(flag, bad); });
    return true;
}

void SetLineBadOutlets(JobSession& job, int lineId, bool badOutlets) {
    // The delay ends only when the flag really changed; the same result again leaves it as it was.
    if (SetLineFlag(job, lineId, Line::BadOutlets, badOutlets, job.Entry().rollUp.outlets))
        job.Entry().weldChecksDelayed = false;
}

}  // namespace korvel

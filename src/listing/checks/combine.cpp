/*
 * Links the current line to the one above it as fitting and base, by writing each line's ID into
 * the other, and undoes such links. SetCombined decides whether the change may happen, then runs
 * Attach or Detach inside one job command, after the current line has been posted. Both keep three
 * things in step: the ID on the fitting, the ID on its base, and the group's count of combined
 * lines. Checks that need both lines are queued with job.Later.
 */
#include "listing/checks/combine.h"

#include <algorithm>

#include "core/context.h"
#include "listing/checks/combined_checks.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

const Row* LineBefore(const JobSession& job) {
    // The search covers the lines of the current line's own group, so the first line of a group
    // has no line before it, even when another group precedes it.
    const std::vector<RowId> lines = job.LinesOf(job.lines[Line::PipeID]);
    const auto current = std::ranges::find(lines, job.lines.CurrentId());
    return current == lines.begin() || current == lines.end() ? nullptr : job.lines.RowById(*(current - 1));
}

const char* RefusalOf(const Row* base) {
    // Null must be refused first, because the tests below read the row. A base without length
    // passes if it is itself added to something, which lets fittings chain: B may go on A, at 0
    // inches, when A sits on a pipe.
    if (!base)
        return "No prior item to add to";
    if ((*base)[Line::Hanger])
        return "Can't add a fitting to a Hanger Abbreviation";
    if ((*base)[Line::Inches] <= 0 && (*base)[Line::AddFitToID] <= 0)
        return "Can't add a fitting when no length exists on the prior item";
    return nullptr;
}

void SetLink(JobSession& job, int lineId, const Column<int>& link, int otherId) {
    if (!GoToId(job.lines, lineId))
        return;
    job.lines.Set(link, otherId);
    PostWholeLine(job);
}

void Attach(JobSession& job, int fittingId, int baseId) {
    const int pipeId = job.lines[Line::PipeID];
    // A line that moves to a new base first leaves its old one. If both are the same line, the
    // count goes down by 1 here and up by 1 below, so it ends unchanged.
    if (const int formerBase = job.lines[Line::AddFitToID]; formerBase > 0) {
        FixCombinedFromIDs(job, formerBase);
        AddLineCombined(job, pipeId, -1);
    }
    // A base carries one fitting. Whatever it held before comes off, along with the fittings that
    // follow on it.
    if (const int formerFitting = (*job.FindLine(baseId))[Line::AddFitFromID]; formerFitting > 0)
        FixCombinedToIDs(job, formerFitting);
    SetLink(job, baseId, Line::AddFitFromID, fittingId);
    SetLink(job, fittingId, Line::AddFitToID, baseId);
    AddLineCombined(job, pipeId, 1);
    job.Later([&job, fittingId, baseId] {
        CheckCombinedEndOp(job, baseId);
        PassEndOpToBase(job, fittingId);
        CkAddFitQty(job, fittingId);
    });
}

void Detach(JobSession& job, int fittingId, int baseId) {
    // Queued first, yet meant for after the links are cleared: the check then sees a base that
    // carries nothing and judges its end by the ordinary rule.
    job.Later([&job, baseId] { CheckCombinedEndOp(job, baseId); });
    job.lineChanges.SetOnly(LineColumn::Whole);
    FixCombinedFromIDs(job, baseId);
    FixCombinedToIDs(job, fittingId);
}

}  // namespace

bool SetCombined(JobSession& job, bool combine) {
    const int lineId = job.lines[Line::ID];
    const int formerBase = job.lines[Line::AddFitToID];
    const bool wasCombined = formerBase > 0;
    if (lineId == 0 || (!combine && !wasCombined))
        return false;
    const Scoped keepViewState(job.Marks().skipSaveViewState, true);
    // Answers the requested state, since a change that gets this far is carried out: true after
    // Attach, false after Detach.
    const auto run = [&](void (*change)(JobSession&, int, int), int baseId) {
        job.Command([&] {
            job.lines.Post();
            change(job, lineId, baseId);
        });
        return combine;
    };
    if (!combine)
        return run(Detach, formerBase);

    // The current line must belong to the current group. Otherwise nothing changes and the answer
    // is the state the line already had.
    if (job.lines[Line::PipeID] != job.groups[PipeGroup::ID])
        return wasCombined;
    const Row* base = LineBefore(job);
    if (const char* refusal = RefusalOf(base)) {
        ShowInfo(job.context.prompts, refusal, "Invalid choice");
        return wasCombined;
    }
    return run(Attach, (*base)[Line::ID]);
}

void FixCombinedFromIDs(JobSession& job, int lineId) {
    const KeepRow place(job.lines);
    if (!GoToId(job.lines, lineId) || job.lines[Line::AddFitFromID] == 0)
        return;
    job.lines.Set(Line::AddFitFromID, 0);
    job.lines.Post();
}

void FixCombinedToIDs(JobSession& job, int lineId) {
    const KeepRow place(job.lines);
    // Walks outward along the chain. With 2 added to 1 and 3 added to 2, a call for 2 clears 2,
    // then 3, and lowers the count by 2. A cleared line has no AddFitToID, so links that run in a
    // circle end the loop too.
    while (GoToId(job.lines, lineId) && job.lines[Line::AddFitToID] != 0) {
        // Must be read before the link is cleared below, or the walk would lose the next fitting.
        lineId = job.lines[Line::AddFitFromID];
        job.lines.Set(Line::AddFitToID, 0);
        job.lines.Set(Line::AddFitFromID, 0);
        PostWholeLine(job);
        AddLineCombined(job, job.lines[Line::PipeID], -1);
    }
}

void AddLineCombined(JobSession& job, int pipeId, int count) {
    for (const RowId id : job.groups.FindAll({PipeGroup::ID}, {pipeId}))
        job.groups.Update(
            id, [&](Row& group) { group.Set(PipeGroup::LineCombined, group[PipeGroup::LineCombined] + count); });
}

}  // namespace korvel

/*
 * Searches the lines in job order for one whose flags match the wanted kind, then makes its group
 * and the line current and gives it the focus. The flags must have been set beforehand; nothing is
 * checked anew here. When the search fails, the mode decides between a message, an offer to start
 * again and silence.
 */
#include "listing/bulk/find_problem.h"

#include "core/context.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/structure/bulk_frame.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// `BadOutlets` belongs to two sets, so it is found as a weld problem and as a critical one. `Any`
// and `FirstAfterLoading` share the default case.
bool HasProblem(const Row& line, ProblemKind kind) {
    using namespace Line;
    const auto any = [&](std::initializer_list<Column<bool>> flags) {
        return std::ranges::any_of(flags, [&](const auto& flag) { return line[flag]; });
    };
    const bool branch = any({BadBranch, BadBranchPipeSize});
    const bool weld = any({BadOutlets, BadNCOutlets});
    const bool grave = any({BadQty, BadOutlets, BadAbbr, BadSize1, BadSize2, BadSize3, BadSize4, BadFinish, BadEndOp,
                            BadAbbrEndOp, BadAbbrSizeCombo, BadNippleLength, BadSizeP, BadLength});
    switch (kind) {
        case ProblemKind::Critical: return grave || line[BadTakeoutSize];
        case ProblemKind::Branch: return branch;
        case ProblemKind::Weld: return weld;
        default: return grave || branch || weld;
    }
}

/// The lines after the focused one; on a pipe group's row, from that group's first line on.
std::vector<int> LinesAhead(const JobSession& job) {
    std::vector<int> ids = LineIdsInScope(job, Scope::All());
    auto next = std::ranges::find(ids, job.lines[Line::ID]);
    // Going by "at least this id" also serves a group without lines: the search then starts at the
    // first line of a later group. It counts on group ids rising through the job.
    if (job.View().FocusedLevel() == GridLevel::PipeGroup)
        next = std::ranges::find_if(
            ids, [&](int id) { return (*job.FindLine(id))[Line::PipeID] >= job.groups[PipeGroup::ID]; });
    else if (next != ids.end())
        ++next;
    // Empty when the current line is the last one or is not among the ids.
    return {next, ids.end()};
}

}  // namespace

bool FindNextProblem(JobSession& job, ProblemKind kind, bool fromTop) {
    if (job.groups.IsEmpty() || job.lines.IsEmpty())
        return false;
    const bool quietly = kind == ProblemKind::FirstAfterLoading;
    // The search after loading covers the whole job, whatever has the focus.
    for (const int id : fromTop || quietly ? LineIdsInScope(job, Scope::All()) : LinesAhead(job)) {
        const Row& line = *job.FindLine(id);
        // A line that cannot be made current is passed over, and the search goes on.
        if (HasProblem(line, kind) && GoToId(job.groups, line[Line::PipeID]) && GoToId(job.lines, id)) {
            job.View().FocusCurrent(GridLevel::Line);
            return true;
        }
    }
    const QString none = "No problems found from current item.";
    if (fromTop && !quietly)
        ShowInfo(job.context.prompts, none, "Clean");
    // The second search has `fromTop` set, so it cannot ask again and the recursion ends after one
    // step.
    return !fromTop && !quietly && job.context.prompts.Confirm(none + "\r\nSearch from the top?", "Clean") &&
           FindNextProblem(job, kind, true);
}

}  // namespace korvel

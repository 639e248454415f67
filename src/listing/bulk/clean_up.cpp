/*
 * Deletes flagged loose items or short nipples, and renumbers the lines of a job. Both deletions
 * gather the ids of their lines first and hand them over together, because the choice depends on
 * neighbours and links that are gone afterwards. `DeleteRedLines` also settles beforehand which
 * line gets the focus. `RepairSorting` leaves the lines in place and rewrites only their sort
 * order.
 */
#include "listing/bulk/clean_up.h"

#include <set>

#include "core/context.h"
#include "core/report_options.h"
#include "core/sec_type.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/header_flags.h"
#include "data/open/material_settings.h"
#include "listing/checks/checked_line.h"
#include "listing/checks/group_check.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/structure/deletes.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr double kLongestNipple = 6;

bool IsRedLooseItem(const Row& line) {
    return IsLoosePipeCode(line.Trimmed(Line::PipeCode)) && line[Line::Inches] < 0.01 &&
           (line[Line::BadAbbr] || line[Line::BadLength] || line[Line::BadQty]);
}

/// The line that stays after the last of `passed`, else the last that stays before it; 0 for none.
int FollowUpLine(const std::vector<int>& order, const std::vector<int>& passed) {
    // With the order 1 2 3 4 5, passing 2 and 3 gives 4, the line behind the last one passed.
    // Passing 4 and 5 leaves nothing behind them, so the search goes backwards and gives 3.
    const std::set<int> gone(passed.begin(), passed.end());
    const auto isGone = [&](int id) { return gone.contains(id); };
    const auto last = std::find_if(order.rbegin(), order.rend(), isGone);
    if (last != order.rbegin() && last != order.rend())
        return *last.base();
    const auto before = std::find_if_not(last, order.rend(), isGone);
    return before == order.rend() ? 0 : *before;
}

// A length of 0 does not count as short.
bool IsShortPipe(const Row& line) {
    return line[Line::NippleInches] > 0 && line[Line::NippleInches] <= kLongestNipple;
}

// A loose first test: a short length, a link to another line or the nipple section type is enough.
// Hangers, assemblies, rods and items ordered by the foot are ruled out whatever their length.
bool MayBeNipple(const Row& line) {
    using namespace Line;
    return (IsShortPipe(line) || line[AddFitToID] > 0 || line[Line::SecType] == korvel::SecType::Nipple) &&
           !line[Hanger] && !line[Assembly] && !line[IsOrderByFoot] && !line[Rod] && !line[CutRod];
}

// There are two ways to qualify. A catalogue nipple has its length in `Size2`, as the word for a
// close nipple or as inches. Otherwise the line must be a short pipe with the nipple end operation
// and a size below the header's weld size; the report option lifts that last limit. With a weld
// size of 2, a size of 1-1/2 passes either way, but 2 only with the option.
bool IsShortNipple(const JobSession& job, const Row& line) {
    if (job.db.Nipples().IsNippleKindAbbr(line.Trimmed(Line::Abbr))) {
        const QString length = line.Trimmed(Line::Size2);
        const double inches = TextToFloatParsed(length);
        if (length == kCloseNipple || (inches > 0 && inches <= kLongestNipple))
            return true;
    }
    const double size = VarToFloatParsed(line.Get(Line::SizeP));
    return IsShortPipe(line) && size > 0 && line.Trimmed(Line::EndOp) == job.db.Material().nippleEndop &&
           (job.context.report.nippleIfMainSize || size < TextToFloatParsed(WeldSizeOfHeader(job.header.Current())));
}

}  // namespace

int DeleteRedLines(JobSession& job, const Scope& scope, const RedDeletion& deletion) {
    const bool wholeJob = scope.kind == Scope::Kind::All;
    // Wider than the scope when that is only a selection, so that the focus can land on a line
    // beside the selected ones. It must be read before the deletion, while the doomed lines still
    // have a place in it.
    const std::vector<int> order = LineIdsInScope(job, wholeJob ? scope : Scope::CurrentGroup());
    std::vector<int> doomed = LineIdsInScope(job, scope);
    // A start line that is not in the scope spares nothing.
    if (const auto start = std::ranges::find(doomed, deletion.startLineId); start != doomed.end())
        doomed.erase(doomed.begin(), start);
    std::erase_if(doomed, [&](int id) { return !job.FindLine(id) || !IsRedLooseItem(*job.FindLine(id)); });
    // The first ones in order are kept on the list: a limit of 3 on five lines takes the first
    // three. A negative limit counts as 0.
    if (deletion.most && *deletion.most < std::ssize(doomed))
        doomed.resize(std::max(*deletion.most, 0));
    // With nothing to delete, the focus moves past the selected lines instead, so that repeated
    // use still goes forward.
    const int next = FollowUpLine(order, doomed.empty() ? CollectSelectedLineIds(job, scope.selectedIds) : doomed);

    RunBulkCommand(job, "Deleting Red", "mnuPopUpLineDeleteRedClick", [&] {
        job.context.progress.SetStatus("Checking data");
        DeleteLines(job, doomed);
    });
    if (GoToId(job.lines, next) && GoToId(job.groups, job.lines[Line::PipeID]))
        job.View().FocusCurrent(GridLevel::Line);
    return std::ssize(doomed);
}

bool DeleteShortNipples(JobSession& job) {
    std::set<int> doomed;
    qint64 nipples = 0;
    bool anyCandidate = false;
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        const Row& line = job.lines.RowAt(position);
        anyCandidate = anyCandidate || MayBeNipple(line);
        // A line that is made on to another is no starting point. It goes only if the chain below
        // reaches it.
        if (!MayBeNipple(line) || line[Line::AddFitToID] > 0 || !IsShortNipple(job, line))
            continue;
        nipples += line[Line::Qty];
        const Row* link = &line;
        // Follows the links from the nipple to what is made on to it. The walk ends at a line that
        // cannot be a nipple or is already in the set, so links that form a circle cannot hold it
        // for ever.
        while (link && MayBeNipple(*link) && doomed.insert((*link)[Line::ID]).second)
            link = job.FindLine((*link)[Line::AddFitFromID]);
    }
    if (!anyCandidate) {
        ShowInfo(job.context.prompts, "No 6\" or less nipples Found", "NOTHING DONE");
        return false;
    }
    DeleteLines(job, {doomed.begin(), doomed.end()});
    // The first number counts all deleted lines, the second only the quantities of the nipples
    // themselves. A nipple with quantity 10 and one linked line reads as 2 items and 10 nipples.
    ShowInfo(job.context.prompts,
             QString("%1 Items for a total of %2 Nipples were deleted").arg(doomed.size()).arg(nipples), "COMPLETED");
    return !doomed.empty();
}

void RepairSorting(JobSession& job) {
    Progress& progress = job.context.progress;
    RunBulkCommand(job, "Repairing sorting", "mnuOptionsRepairSortingClick", [&] {
        progress.SetStatus("Opening file");
        // The numbers come from the positions of the rows, so these are read afresh first. They
        // must also hold still while the loop changes the column they are ordered by.
        job.lines.Requery();
        progress.SetStatus("Setting ordering");
        const DataSet::Quiet quiet(job.lines);
        for (int position = 0; position < job.lines.RecordCount(); ++position) {
            progress.SetStatus("Item: " + QString::number(position + 1), 2);
            job.lines.Update(job.lines.IdAt(position), [&](Row& line) { line.Set(Line::SortOrder, position + 1); });
        }
        progress.SetStatus("Re-Opening file");
        progress.SetStatus("", 2);
        job.lines.Requery();
        MarkJobEdited(job);
    });
}

}  // namespace korvel

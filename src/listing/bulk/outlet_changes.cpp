/*
 * Changes the type or size of weld outlets over many lines, and turns pipe end for end. The two
 * changes pass an edit for a single outlet to CountOutletChanges, which walks the lines and has
 * ChangeLineOutlets visit, post and check each line's outlets. While an edit runs, `job.lines`
 * stands on the pipe and `job.outlets` on the outlet, and the edits rely on both. Turning pipe
 * rewrites the distances and order of the outlets directly, and leaves the running dimensions to a
 * later calculation.
 */
#include "listing/bulk/outlet_changes.h"

#include <cmath>

#include "core/context.h"
#include "data/catalogue/outlet_lookups.h"
#include "listing/bulk/line_changes.h"
#include "listing/checks/outlet_lengths.h"
#include "listing/checks/outlet_run.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Entries without bounds keep the defaults of 0 and -1, between which no number lies, so they pass
// by their code text alone. The ranges reach a little past their captions: "1 to 1.2" ends at
// 1.259 and so takes in 1.25 but not 1.5. "All" has to stay first, because OutletChange takes the
// front entry as its default.
constexpr OutletSizeFilter kFilters[] = {
    {"rdoSizeAll", "All", "All", -HUGE_VAL, HUGE_VAL},
    {"rdoSizesHalf", "1/2", ".5"},
    {"rdoSizes34", "3/4", ".7"},
    {"rdoSizes1", "1", "1"},
    {"rdoSizes12", "1.2", "1.2"},
    {"rdoSizes15", "1.5", "1.5"},
    {"rdoSizes2", "2", "2"},
    {"rdoSizes25", "2.5", "2.5"},
    {"rdoSizes3", "3", "3"},
    {"rdoSizes4", "4", "4"},
    {"rdoSizes34andLess", "3/4 and less", "3/4<", -HUGE_VAL, 0.76},
    {"rdoSizes1andLess", "1 and less", "1<", -HUGE_VAL, 1.1},
    {"rdoSizes1to12", "1 to 1.2", "1to1.2", 0.9, 1.259},
    {"rdoSizes1to15", "1 to 1.5", "1to1.5", 0.9, 1.509},
    {"rdoSizes1to2", "1 to 2", "1to2", 0.9, 2.099},
};

constexpr char kChangingOutlets[] = "Changing Outlets for pipe ";

bool IsAllOr(const QString& choice, const QString& text) {
    return CompareText(choice, u"All") == 0 || CompareText(choice, text) == 0;
}

/// Offers each outlet of the current line to `edit`, which says whether it changed it.
int ChangeLineOutlets(JobSession& job, const std::function<bool(const Row&)>& edit) {
    const int lineId = job.lines[Line::ID];
    // The ids are collected first and each outlet is then sought by its id, so the loop does not
    // depend on where a post leaves the cursor.
    const std::vector<RowId> outlets = job.OutletsOf(lineId);
    int changed = 0;
    bool bad = false;
    for (const RowId id : outlets) {
        job.outlets.GoTo(id);
        changed += edit(job.outlets.Current());
        job.outlets.Post();
        // Judged after the post, on the row as it then stands, and for unchanged outlets too,
        // since the line's flag speaks for all of them.
        bad = bad || OutletHasProblem(job.outlets.Current());
    }
    // A line without outlets keeps its flag as it is.
    if (!outlets.empty())
        SetLineBadOutlets(job, lineId, bad);
    return changed;
}

/// The lines' outlet flags are gathered into their groups' as the command ends.
int CountOutletChanges(JobSession& job, const Scope& scope, const char* who, const QString& doing,
                       const std::function<bool(const Row&)>& edit) {
    Progress& progress = job.context.progress;
    const ProgressScope notice(progress, "Outlet Change");
    int changed = 0;
    const bool done = RunBulkCommand(job, "Outlet Change", who, [&] {
        ForEachLineInScope(
            job, scope, [&] { changed += ChangeLineOutlets(job, edit); }, doing);
        progress.SetStatus(ChangedText(changed), 2);
        progress.SetStatus("Gathering changes . .", 3);
    });
    if (!done)
        changed = 0;
    progress.SetStatus("Setting changes . .", 3);
    // The count is shown again because it has gone back to 0 if the command did not go through,
    // while the text set inside the command was written before that was known.
    progress.SetStatus(ChangedText(changed), 2);
    return changed;
}

// The match is on the exact text. Anything outside the three pairs, such as "3", comes back
// unchanged.
QString Mirrored(const QString& orien) {
    for (const auto& [one, other] : {std::pair("2", "4"), {"1.5", "4.5"}, {"2.5", "3.5"}}) {
        if (orien == one || orien == other)
            return orien == one ? other : one;
    }
    return orien;
}

/// `distance` is in millimetres in a metric job, whose outlets are laid out by the millimetres typed, else in inches.
void SetCutDistance(JobSession& job, Row& outlet, double distance) {
    // A value set here takes precedence over the job's own choice of length, as it does in
    // CheckedLine. It holds until the function returns, and so through the SyncOutletLengths call
    // at the end.
    const Scoped cut(job.Marks().forcedLengthCC, std::optional(false));
    outlet.Set(Outlets::MetLenCC, "");
    if (job.Marks().metric) {
        outlet.Set(Outlets::MetLen, RoundToInt(distance));
    } else {
        // Rounding down keeps the inches from 0 to under 12: 30.5 becomes 2 feet 6.5 inches, and
        // -3 becomes -1 foot and 9 inches.
        const int feet = TruncToInt(std::floor(distance / 12));
        outlet.Set(Outlets::Feet, feet);
        outlet.Set(Outlets::sInch, InchesToText(static_cast<float>(distance - feet * 12), job.context.fractionMode));
    }
    SyncOutletLengths(job, outlet, job.lines[Line::AbbrTakeoutLength]);
}

// Swaps the two ends of the current line, then renumbers its outlets and gives them new distances.
// Each distance runs from the outlet before, or from the pipe's end for the first. The ends are
// swapped and posted even if the line has no welds.
void ReverseLineOutlets(JobSession& job, bool turnOrientation) {
    const QString ends = job.lines.Current().Trimmed(Line::EndOp);
    // "TG" becomes "GT", and a lone "T" stays as it is.
    job.lines.Set(Line::EndOp, ends.mid(1, 1) + ends.left(1));
    MarkLineChanged(job, LineColumn::EndOp);
    job.lines.Post();
    if (!job.lines[Line::Welds])
        return;

    // The last outlet's new distance is what was left of the pipe; each other one takes that of its old successor.
    // Millimetres turned into sixteenths and back would move a metric job's outlets each time it is turned.
    const bool metric = job.Marks().metric;
    const FractionMode mode = job.context.fractionMode;
    const std::vector<RowId> outlets = job.OutletsOf(job.lines[Line::ID]);
    // On a pipe of 120 inches with outlets at 24, 36 and 20, the gaps are 24, 36, 20 and the
    // remaining 40. The first outlet becomes number 3 with 36, the second number 2 with 20, and
    // the third number 1 with 40. Read from the other end that is 40, 20, 36, with 24 left over.
    std::vector<double> gaps;
    double rest = metric ? static_cast<double>(VarToIntParsed(job.lines[Line::MetLen])) : job.lines[Line::Inches];
    // All the distances are read before any is written, because each outlet needs the old value of
    // its successor.
    for (const RowId id : outlets) {
        const Row& outlet = *job.outlets.RowById(id);
        gaps.push_back(metric ? static_cast<double>(VarToIntParsed(outlet.Get(Outlets::MetLen)))
                              : CloseNippleLength(outlet.Get(Outlets::Feet), outlet.Get(Outlets::sInch), mode));
        rest -= gaps.back();
    }
    // Rounding to hundredths removes the residue of the subtractions. This last entry makes the
    // list one longer than the outlets, which keeps `index + 1` below within range.
    gaps.push_back(std::round(rest * 100) / 100);
    for (int index = 0; index < std::ssize(outlets); ++index) {
        job.outlets.Update(outlets[index], [&](Row& outlet) {
            outlet.Set(Outlets::SortOrder, std::ssize(outlets) - index);
            SetCutDistance(job, outlet, gaps[index + 1]);
            if (turnOrientation)
                outlet.Set(Outlets::Orien, Mirrored(outlet.Trimmed(Outlets::Orien)));
        });
    }
    // Both the order and the distances have changed, so the running dimensions must be worked out
    // anew.
    CalcOutletRunLater(job, 0, job.lines[Line::ID]);
}

void ReverseLines(JobSession& job, const Scope& scope, bool turnOrientation) {
    ForEachLineInScope(job, scope, [&] { ReverseLineOutlets(job, turnOrientation); });
    job.context.progress.SetStatus("Refreshing outlet data", 2);
    // The outlets were renumbered under the loaded rows, so they are queried again, once for the
    // whole walk.
    job.outlets.Requery();
}

}  // namespace

// The lower bound is exclusive and the upper one inclusive. With the bounds 0.9 and 1.259, "1.2"
// passes and "1.5" does not.
bool OutletSizeFilter::OutletSizeMatches(const QString& size) const {
    const double inches = TextToFloatParsed(size);
    return size == code || (inches > above && inches <= atMost);
}

std::span<const OutletSizeFilter> OutletSizeFilters() {
    return kFilters;
}

int ChangeOutlets(JobSession& job, const Scope& scope, const OutletChange& change) {
    if (change.to.isEmpty())
        return 0;
    const auto edit = [&](const Row& outlet) {
        const Row& line = job.lines.Current();
        // The key describes the outlet as it would become: the new type with the outlet's own
        // size, on this line's pipe size and finish.
        const OutletKey key{change.to, line.Trimmed(Line::SizeP), outlet.Trimmed(Outlets::Size),
                            line.Trimmed(Line::Finish)};
        // The stock lookup comes last, so it is only made for outlets that would otherwise be
        // changed.
        if (outlet.Trimmed(Outlets::Outlet) != change.from || !change.sizes.OutletSizeMatches(key.size) ||
            (change.inStockOnly && !job.db.WeldOutlets().OutletUsableAtBranch(key, job.Marks().branchIndex)))
            return false;
        job.outlets.Set(Outlets::Outlet, change.to);
        job.outlets.Set(Outlets::Outlet0, change.to);
        MarkOutletChanged(job, OutletColumn::Outlet);
        return true;
    };
    return CountOutletChanges(job, scope, "mnuPopupChangeOutletClick", kChangingOutlets, edit);
}

int ChangeOutletSizes(JobSession& job, const Scope& scope, const OutletSizeChange& change) {
    // Equal sizes end here, before any command is started.
    if (change.from == change.to)
        return 0;
    const auto edit = [&](const Row& outlet) {
        if (outlet.Trimmed(Outlets::Size) != change.from || !IsAllOr(change.outlet, outlet.Trimmed(Outlets::Outlet)) ||
            !IsAllOr(change.pipeSize, job.lines.Current().Trimmed(Line::SizeP)))
            return false;
        job.outlets.Set(Outlets::Size, change.to);
        // The metric size is set along with the inch size, so that the two columns keep naming the
        // same size.
        job.outlets.Set(Outlets::MetSize, VarInchSizeToMetric(change.to, job.context.fractionMode));
        MarkOutletChanged(job, OutletColumn::Size);
        return true;
    };
    const bool selected = scope.kind == Scope::Kind::Selected;
    return CountOutletChanges(job, scope, "mnuPopupChangeOutletSizeClick",
                              selected ? "Changing Outlet Sizes for pipe " : kChangingOutlets, edit);
}

void ReverseOutlets(JobSession& job, const Scope& scope, bool turnOrientation) {
    RunBulkCommand(job, "Reverse Dimensions", "mnuPopupChangeFieldClick",
                   [&] { ReverseLines(job, scope, turnOrientation); });
}

void ReverseJobOutlets(JobSession& job, bool turnOrientation) {
    const char* who = turnOrientation ? "mnuOptionsReverseOutletRunningDimensionsAndOrienClick"
                                      : "mnuOptionsReverseOutletRunningDimensionsClick";
    RunBulkCommand(job, "Reverse Dimensions", who, [&] {
        ReverseLines(job, Scope::All(), turnOrientation);
        // Cleared within the same command as the turning, and only after it.
        if (job.header[JobHeader::ReverseWelds])
            job.header.Update(job.header.CurrentId(), [](Row& header) { header.Set(JobHeader::ReverseWelds, false); });
    });
}

}  // namespace korvel

/*
 * Adds up the outlet distances along one pipe and stores each outlet's position, remarks and
 * problem flags. A run first picks a starting outlet, takes up the totals stored before it, and
 * then visits the rest in order, because each visit builds on the total, position text and
 * orientations left by the one before. Changes are made on a copy of the row and written back only
 * where they differ. Whether an outlet is too close to an end is gathered for the visited ones,
 * while the general problem check reads all rows.
 */
#include "listing/checks/outlet_walk.h"

#include <cmath>

#include "core/context.h"
#include "core/current_job.h"
#include "core/listing_options.h"
#include "core/sizes.h"
#include "data/cutting/running_lengths.h"
#include "listing/checks/group_check.h"
#include "listing/checks/line_check.h"
#include "listing/checks/outlet_lengths.h"
#include "listing/checks/pending_runs.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr float kNoDistance = 0.01F;

// `BadComment` is not among these, because closeness to an end goes to the line's other flag
// through `TooCloseToAnEnd`. A size is demanded only where an outlet is named.
bool SpoilsLine(const Row& outlet) {
    using namespace Outlets;
    const bool lacksSize = !outlet.Trimmed(Outlet).isEmpty() && outlet.Trimmed(Size).isEmpty();
    return outlet[DupOrien] || outlet[BadTotLength] || outlet[BadBranchOutlet] || outlet[BadBranchOutletSize] ||
           outlet.Trimmed(Orien).isEmpty() || lacksSize || LineHasSizeProblem(outlet);
}

/// Sums of lengths drift, and an outlet exactly at the minimum from the end must pass.
double Hundredths(double inches) {
    return std::round(inches * 100) / 100;
}

}  // namespace

// The pipe length is taken once, here, so the line must be up to date by now. `mode_` is used for
// it and has to stay declared before `pipeLength_`.
OutletWalk::OutletWalk(JobSession& job, const Row& line, const StepLog& log)
    : job_(job),
      line_(line),
      log_(log),
      mode_(job.context.fractionMode),
      outlets_(job.OutletsOf(line[Line::ID])),
      pipeLength_(CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), mode_)) {}

void OutletWalk::Run(int outletId) {
    const int start = ChooseStart(outletId);
    LogStart(outletId, start);
    for (int index = start; index < std::ssize(outlets_); ++index)
        Visit(index);
}

void OutletWalk::LogStart(int outletId, int start) const {
    if (!log_.IsOn())
        return;
    const int lineId = line_[Line::ID];
    const QString ids = QString(":   OutletID: %1 LineID: %2").arg(outletId).arg(lineId);
    if (outletId == 0)
        return log_.Step("    Calculating outlets: Calc from first outlet; Calc start with " + QString::number(lineId) +
                         ids);
    const bool delayed = job_.context.listing.fastWeldEntryChkd;
    const QString how = QString("    Calculating outlets: DelayWeldChecks ") + (delayed ? "ON" : "OFF");
    // With the delay the walk starts further back; without it, at the outlet that the user returns to.
    const bool onLine = job_.outlets[Outlets::LineID] == lineId;
    // `At(start)` needs a line with outlets; the caller makes sure of that with `HasOutlets`.
    const int from = delayed ? At(start)[Outlets::ID] : (onLine ? job_.outlets[Outlets::ID] : -1);
    log_.Step(how + "; LastOriens in CalcOutletRun");
    log_.Step(how + "; Calc start with " + QString::number(from) + ids);
}

bool OutletWalk::AnyProblem() const {
    return std::ranges::any_of(outlets_, [&](RowId id) { return SpoilsLine(*job_.outlets.RowById(id)); });
}

const Row& OutletWalk::At(int index) const {
    return *job_.outlets.RowById(outlets_[index]);
}

float OutletWalk::Distance(int index) const {
    return CloseNippleLength(At(index).Get(Outlets::Feet), At(index).Get(Outlets::sInch), mode_);
}

float OutletWalk::MinimumFromEnd(int index) const {
    return WeldSpacingForSize(static_cast<float>(VarToFloatParsed(At(index).Get(Outlets::Size))),
                              job_.context.job.minWeld6);
}

int OutletWalk::ChooseStart(int outletId) {
    const auto found =
        std::ranges::find(outlets_, outletId, [&](RowId id) { return (*job_.outlets.RowById(id))[Outlets::ID]; });
    // Only a walk from the first outlet can tell whether that one is too close to the end.
    if (found == outlets_.end() || line_[Line::BadNCOutlets] || Distance(0) < MinimumFromEnd(0))
        return 0;
    return ResumeBefore(static_cast<int>(found - outlets_.begin()));
}

/// Takes up the totals that the earlier outlets have stored, and returns the first outlet to visit.
int OutletWalk::ResumeBefore(int index) {
    int anchor = index - 1;  // The first outlet at the previous position.
    // Outlets with no distance of their own share a position with the one before. For distances
    // 10, 12, 0, 6 and index 3, the anchor moves from 2 back to 1, where that position began.
    while (anchor >= 0 && Distance(anchor) < kNoDistance)
        --anchor;
    const bool redoAnchor = job_.context.listing.fastWeldEntryChkd;
    if (anchor < 0 || (redoAnchor && anchor == 0))
        return 0;

    const auto storedRunning = [&](int at) { return FeetInchesTextToInches2(At(at).Trimmed(Outlets::Running)); };
    // In the same example, fast weld entry takes 22 - 12 = 10 and visits the anchor again;
    // otherwise the total is 22 and the walk goes on at index 3.
    running_ = redoAnchor ? storedRunning(anchor) - Distance(anchor) : storedRunning(index - 1);
    // The millimetres are taken up as stored, not from the rounded inches, so that a walk from the middle of the
    // line gives what a walk from its start gives.
    const auto storedMm = [&](int at) { return VarToIntParsed(At(at).Get(Outlets::MetRunning)); };
    runningMm_ = redoAnchor ? storedMm(anchor) - VarToIntParsed(At(anchor).Get(Outlets::MetLen)) : storedMm(index - 1);
    position_ = InchesToFeetInchesText(running_, mode_).trimmed();
    // No orientations are needed here: the anchor has a distance of its own, so visiting it moves
    // the position and clears the list.
    if (redoAnchor)
        return anchor;

    // The skipped outlets at this position still count when the next one is tested for a duplicate
    // orientation.
    for (int earlier = anchor; earlier < index; ++earlier)
        orientations_ << At(earlier).Trimmed(Outlets::Orien);
    // It may have been the last one, and still say how far it is to the end.
    Row previous = At(anchor);
    if (!previous[Outlets::BadComment] && !previous[Outlets::DupOrien] &&
        !previous.Trimmed(Outlets::Comment).isEmpty()) {
        OutletRemarks().StoreIn(previous);
        Store(anchor, previous);
    }
    return index;
}

void OutletWalk::Visit(int index) {
    Row outlet = At(index);
    const auto fraction = [this](float inches) { return RoundInchesToIncrement(inches, mode_); };
    const bool byMillimetres = job_.Marks().metric;
    running_ = RunningAfter(running_, Distance(index), mode_);
    runningMm_ = MillimetresAfter(runningMm_, outlet, running_, byMillimetres);
    const QString text = AlignedLengthText(running_, mode_);
    // Positions are compared as rounded text, so outlets that read the same count as being at one
    // place even if their totals differ slightly.
    if (std::exchange(position_, text.trimmed()) != text.trimmed())
        orientations_.clear();
    // Tested before the outlet adds its own orientation, or it would be its own duplicate. Of two
    // equal ones, only the later is flagged.
    const bool duplicate = orientations_.contains(outlet.Trimmed(Outlets::Orien));
    orientations_ << outlet.Trimmed(Outlets::Orien);

    // A metric pipe is laid out by its millimetres: each distance's inches are rounded to the step, and over a few
    // metres they would put the end of the pipe somewhere else.
    const qint64 restMm = VarToIntParsed(line_.Get(Line::MetLen)) - runningMm_;
    const float rest = byMillimetres ? static_cast<float>(static_cast<double>(restMm) / kMmPerInch)
                                     : static_cast<float>(Hundredths(fraction(pipeLength_) - fraction(running_)));
    const bool atEnd = byMillimetres ? restMm == 0 : rest == 0;
    const bool offPipe = byMillimetres ? restMm <= 0 : rest <= 0;
    const bool openLength = offPipe && IsZeroLenOK(job_, line_);
    bool nearEnd = index == 0 && running_ < MinimumFromEnd(index);

    // The first true entry wins, so the order matters: an outlet exactly at the end is also
    // `offPipe` and must be caught by the first entry. The last entry is always true, so the
    // search finds something.
    const std::pair<bool, const char*> gravestFirst[] = {{atEnd, "At End of Pipe"},
                                                         {offPipe && !openLength, "Longer than Pipe"},
                                                         {duplicate, kDuplicateOrien},
                                                         {nearEnd, "Too Close"},
                                                         {true, ""}};
    OutletRemarks remarks =
        OutletRemarks::Same(std::ranges::find(gravestFirst, true, &std::pair<bool, const char*>::first)->second);
    // The last outlet tells how far it is to the end instead, unless it has a duplicate
    // orientation, which is the more important message.
    if (index + 1 == std::ssize(outlets_) && remarks.cut != kDuplicateOrien) {
        remarks = offPipe ? OutletRemarks::Same("To end: Unknown")
                          : OutletRemarks::ToEnd(line_, rest, static_cast<int>(restMm), mode_);
        nearEnd = nearEnd || rest < MinimumFromEnd(index);
    }
    // Never reset during a walk, so one outlet near an end is enough. It knows only the visited
    // outlets, hence the cases in which `ChooseStart` insists on the first.
    tooClose_ = tooClose_ || nearEnd;

    outlet.Set(Outlets::Running, text);
    // Taken back from the position text, not from `running_`, so that the number agrees with the
    // text beside it.
    outlet.Set(Outlets::Inch, Hundredths(CloseNippleLength(FeetInchesToFeet(position_),
                                                           FeetInchesTextToInchText(position_, mode_), mode_)));
    outlet.Set(Outlets::MetRunning, runningMm_);
    SetRunningCC(outlet, line_, mode_, job_.Marks().metric);
    outlet.Set(Outlets::DupOrien, duplicate);
    outlet.Set(Outlets::BadTotLength, offPipe);
    outlet.Set(Outlets::BadComment, nearEnd);
    remarks.StoreIn(outlet);
    Store(index, outlet);
    // Comes after the store, so that an outlet whose write fails is still pending.
    ClearPendingOutlet(job_, outlet[Outlets::ID], line_[Line::ID]);
    if (log_.IsOn()) {
        log_.Step("    Calculating outlets: Total Inches " + FloatToText(running_) + ", Running " + text +
                  " :   OutletID: " + QString::number(outlet[Outlets::ID]));
    }
}

// Compares only assigned columns, and collects them before the update. When nothing differs, the
// row is not written and the job is not marked as edited, so repeating a walk leaves no trace.
void OutletWalk::Store(int index, const Row& changed) {
    const Row& stored = At(index);
    std::vector<int> columns;
    for (int column = 0; column < changed.Columns()->Count(); ++column) {
        if (changed.IsAssigned(column) && changed.At(column) != stored.At(column))
            columns.push_back(column);
    }
    if (columns.empty())
        return;
    job_.outlets.Update(outlets_[index], [&](Row& outlet) {
        for (const int column : columns)
            outlet.SetAt(column, changed.At(column));
    });
    MarkJobEdited(job_);
}

}  // namespace korvel

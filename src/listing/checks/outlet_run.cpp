/*
 * Recalculates where a line's outlets sit, and turns a typed position back into a distance. A
 * request is either queued while the user is busy or run as one command: pending edits are posted,
 * an `OutletWalk` goes over the outlets, and its findings become the line's two flags. A typed
 * running dimension goes the other way first: it is stored as the distance from the previous
 * outlet, and a later run then rebuilds the running values from it.
 */
#include "listing/checks/outlet_run.h"

#include "core/context.h"
#include "core/listing_options.h"
#include "core/one_shot_flags.h"
#include "listing/checks/deferred_work.h"
#include "listing/checks/outlet_walk.h"
#include "listing/checks/pending_runs.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/failures.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "platform/db/errors.h"
#include "platform/system/scoped.h"
#include "platform/system/sounds.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Fast weld entry only holds the run back while its checks are delayed or the editor is open;
// typing holds it back in either mode.
bool MustWait(const JobSession& job) {
    const EntryState& entry = job.Entry();
    return IsUserTyping(job) ||
           (job.context.listing.fastWeldEntryChkd && (entry.weldChecksDelayed || entry.editorOpen));
}

// The walk reads stored rows, so edits still in the buffers have to be posted before it is built.
// The line is posted only when its length was edited, since the walk measures the outlets against
// that length.
void PostWhatTheRunReads(JobSession& job, const StepLog& log) {
    {
        // Holds for this block only, so both posts run with the mark set and it gets its former
        // value back before the walk.
        const Scoped unseen(job.Marks().skipSaveViewState, true);
        job.outlets.Post();
        log.Step("    Calculating outlets: Check of adsOutlets.post");
        if (job.OneShots().lengthEdited || job.OneShots().metricLengthEdited)
            job.lines.Post();
        log.Step("    Calculating outlets: Check of adsLine.post");
    }
    log.Step("    Calculating outlets: fSkipSaveViewState statement");
}

/// False when it stopped short.
bool TryWalk(JobSession& job, OutletWalk& walk, int outletId, const StepLog& log) {
    log.Step("    Calculating outlets: Try statement");
    try {
        walk.Run(outletId);
        return true;
    } catch (const Error& error) {
        // A pass over many lines is undone as a whole when the file fails it.
        const JobMarks& marks = job.Marks();
        // Passing the error on lets the whole pass fail. Outside such a pass, or for another kind
        // of `Error`, the user is told and the walk counts as incomplete.
        if ((marks.batchUpdate || marks.resynchRunning || marks.loadingJob) &&
            dynamic_cast<const DatabaseError*>(&error))
            throw;
        TellFailure(job, "The running dimensions of the weld outlets could not all be calculated.", error);
        return false;
    }
}

// Writes only on a change, and then also to the row that `AddFitFromID` points to, so that both
// pieces carry the same flag. The pipe is noted for the later roll-up.
void SetLineTooClose(JobSession& job, const Row& line, bool tooClose) {
    if (line[Line::BadNCOutlets] == tooClose)
        return;
    job.Entry().rollUp.outlets = true;
    job.Entry().problemPipeIds.insert(line[Line::PipeID]);
    for (const int id : {line[Line::ID], line[Line::AddFitFromID]}) {
        for (const RowId row : job.lines.FindAll({Line::ID}, {id}))
            job.lines.Update(row, [&](Row& piece) { piece.Set(Line::BadNCOutlets, tooClose); });
    }
}

void CalculateLine(JobSession& job, int outletId, int lineId, const StepLog& log) {
    PostWhatTheRunReads(job, log);
    // Looked up after the posts, so that the walk gets the length just stored.
    const Row* line = job.FindLine(lineId);
    if (!line)
        return;
    OutletWalk walk(job, *line, log);
    if (!walk.HasOutlets())
        return;
    const bool complete = TryWalk(job, walk, outletId, log);
    // A walk that stopped short can prove that an outlet is too close, but not that none is, so in
    // that case a flag already set stays set.
    SetLineTooClose(job, *line, walk.TooCloseToAnEnd() || (!complete && (*line)[Line::BadNCOutlets]));
    if (const bool bad = walk.AnyProblem(); bad != (*line)[Line::BadOutlets]) {
        SetLineBadOutlets(job, lineId, bad);
        const bool direct = job.Marks().closing || job.Marks().batchUpdate;
        log.Step(direct ? "    Calculating outlets: After Line.Post"
                        : "    Calculating outlets: After PLN_SETLINEBADOUTLET");
    }
}

using Position = RunningFeetInches;

Position RunningOf(const JobSession& job, const Row& outlet, RunningUnit unit) {
    const QString cc = job.Marks().lengthsCC ? "CC" : "";
    if (unit == RunningUnit::Metric) {
        const QString millimetres = outlet.Trimmed("MetRunning" + cc).remove(' ');
        return {MmToFeet(millimetres), TextToFloatParsed(MmToInchRemainderText(millimetres, job.context.fractionMode))};
    }
    return RunningTextToFeetInches(outlet.Trimmed("Running" + cc));
}

/// The outlet before the current one on the line; none for the first, which is measured from the pipe's end.
const Row* PreviousOutlet(const JobSession& job, int lineId) {
    // Relies on the outlets coming in their order along the pipe. A current outlet that is not in
    // this line's list is treated like a first one.
    const std::vector<RowId> outlets = job.OutletsOf(lineId);
    const auto current = std::ranges::find(outlets, job.outlets.CurrentId());
    const bool first = job.outlets[Outlets::SortOrder] < 2 || current == outlets.begin() || current == outlets.end();
    return first ? nullptr : job.outlets.RowById(*std::prev(current));
}

/// Of the current outlet; nothing when it would lie before the previous one.
std::optional<Position> DistanceFromPrevious(const JobSession& job, int lineId, RunningUnit unit) {
    const Row* previous = PreviousOutlet(job, lineId);
    const Position from = previous ? RunningOf(job, *previous, unit) : Position{};
    const Position to = RunningOf(job, job.outlets.Current(), unit);
    // Borrows a foot when the inches would go negative. From 2' 10" to 4' 3" the feet are 4 - 2 -
    // 1 = 1 and the inches 3 - 10 + 12 = 5. From 2' 10" to 2' 3" the feet come to -1, which means
    // that the outlet lies behind. Equal positions give a valid distance of zero.
    const bool borrow = to.inches < from.inches;
    const qint64 feet = qint64{to.feet} - from.feet - borrow;
    if (feet < 0)
        return {};
    return Position{static_cast<int>(feet), to.inches - from.inches + (borrow ? 12 : 0)};
}

/// The same in millimetres, which are taken as typed: through inches, a metre would come back as 995 mm.
std::optional<qint64> MillimetresFromPrevious(const JobSession& job, int lineId) {
    const QString running = job.Marks().lengthsCC ? "MetRunningCC" : "MetRunning";
    const Row* previous = PreviousOutlet(job, lineId);
    const qint64 millimetres =
        VarToIntParsed(job.outlets.Get(running)) - (previous ? VarToIntParsed(previous->Get(running)) : 0);
    return millimetres < 0 ? std::nullopt : std::optional(millimetres);
}

// Fills the three columns of one side, cut or centre, and leaves the row in edit; the caller posts
// it.
void StoreDistance(JobSession& job, const QString& cc, int feet, const QString& inches, const QString& millimetres) {
    Row& outlet = job.outlets.Edit();
    outlet.Set("Feet" + cc, feet);
    outlet.Set("sInch" + cc, inches);
    outlet.Set("MetLen" + cc, millimetres);
}

}  // namespace

void CalcOutletRun(JobSession& job, int outletId, int lineId) {
    const StepLog log(job);
    log.Note("    Calculating outlets: 0 msec start");
    // Besides negative ids, this drops a request for all outlets of the current line when that
    // line has no welds.
    if (outletId < 0 || lineId < 0 || (outletId == 0 && lineId == job.lines[Line::ID] && !job.lines[Line::Welds]))
        return;
    const QString ids = log.IsOn() ? QString("  OutletID: %1 LineID: %2").arg(outletId).arg(lineId) : QString();
    if (MustWait(job)) {
        QueuePendingOutlet(job, outletId, lineId);
        return log.Step("  Stack of Calculating outlets: " + ids);
    }
    log.Step("    Calculating outlets: " + log.WeldDelay() + ids);
    job.View().ShowCalculating(true);
    // Also hides the notice when a bulk pass rethrows a database error through the command.
    const Finally hide([&] { job.View().ShowCalculating(false); });
    job.Command([&] { CalculateLine(job, outletId, lineId, log); });
    log.End("    Calculating outlets: Complete");
}

void MsgCalcOutletRunning(JobSession& job, int outletId, int lineId) {
    if (!job.Marks().batchUpdate)
        LogPlace(job, "  MsgCalcOutletRunning, SaveViewState: ");
    // Has to be cleared before the call, or fast weld entry would make `MustWait` queue the same
    // request again. Typing or an open editor can still do so.
    job.Entry().weldChecksDelayed = false;
    CalcOutletRun(job, outletId, lineId);
    job.View().RequestSketchRefresh();
}

void CalcOutletRunLater(JobSession& job, int outletId, int lineId) {
    // The ids are copied, but the session is held by reference and must outlive the postponed
    // call.
    job.Later([&job, outletId, lineId] { MsgCalcOutletRunning(job, outletId, lineId); });
}

void OutletDimensions(JobSession& job, int lineId, int outletId, RunningUnit typed) {
    LogPlace(job, "  OutletDimensions, SaveViewState: ");
    job.Command([&] {
        const KeepRow place(job.outlets);
        // The distance helpers read the current outlet, so the cursor has to be on the right row
        // first. An id that is not found changes nothing.
        if (!GoToId(job.outlets, outletId))
            return;
        const FractionMode mode = job.context.fractionMode;
        const QString cc = job.Marks().lengthsCC ? "CC" : "";
        bool behind = false;
        if (typed == RunningUnit::Metric) {
            const std::optional<qint64> found = MillimetresFromPrevious(job, lineId);
            behind = !found;
            // A position before the previous outlet is stored as distance 0, which puts both
            // outlets at the same place, and the sound below tells the user.
            const QString millimetres = QString::number(found.value_or(0));
            StoreDistance(job, cc, MmToFeet(millimetres), MmToInchRemainderText(millimetres, mode), millimetres);
        } else {
            const std::optional<Position> found = DistanceFromPrevious(job, lineId, typed);
            behind = !found;
            const Position distance = found.value_or(Position{});
            const QString inches = InchesToText(static_cast<float>(distance.inches), mode);
            StoreDistance(job, cc, distance.feet, inches, VarFeetInchesToMmText(distance.feet, inches, mode));
        }
        if (behind)
            job.context.sounds.Play("InValid.wav");
        MarkOutletChanged(job, OutletColumn::Length);
        MarkOutletChanged(job, OutletColumn::Inch);
        job.outlets.Post();
        // Run after the post, since the walk works from the stored distance. It also replaces the
        // typed running value with the one it calculates.
        CalcOutletRunLater(job, outletId, lineId);
    });
}

}  // namespace korvel

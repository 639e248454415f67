/*
 * Works out where each outlet of a welded pipe lies by adding up the distances between them, in
 * inches and millimetres side by side. WriteOutlets walks one line's outlets in order, carries the
 * running Distance from each to the next and stores the positions, their centre-to-centre twins
 * and, on the last outlet, what is left of the pipe. The public functions choose the outlets and
 * the unit of the job, for one line or for all pieces of a report. The order of the outlets
 * matters, since each position builds on the one before.
 */
#include "data/cutting/running_lengths.h"

#include <span>
#include <unordered_set>

#include "core/context.h"
#include "core/run_flags.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

struct Distance {
    float inches = 0;
    qint64 millimetres = 0;
};

// Lengths under ten feet line up beneath the longer ones.
QString Alignment(float inches) {
    return inches <= 119.9F ? " " : "";
}

// Running and MetRunning must be stored first, because SetRunningCC reads them back from the
// outlet.
void WriteRunning(Row& outlet, const Row& line, Distance run, FractionMode mode, bool metric) {
    outlet.Set(Outlets::Running, AlignedLengthText(run.inches, mode));
    outlet.Set(Outlets::MetRunning, run.millimetres);
    SetRunningCC(outlet, line, mode, metric);
}

// What remains is the pipe's own length less the position of its last outlet, worked out
// separately in each unit.
void WriteToEnd(Row& outlet, const Row& line, Distance run, FractionMode mode) {
    const float inches = CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), mode) - run.inches;
    OutletRemarks::ToEnd(line, inches, VarToIntParsed(line.Get(Line::MetLen)) - run.millimetres, mode).StoreIn(outlet);
}

/// A metric job is laid out by its millimetres.
bool IsMetricJob(Connection& job) {
    return job.Scalar("SELECT Metric FROM JobHeader").ToBool();
}

// Returns whether the text of a Running position changed. With no outlets it writes nothing and
// returns false. An error leaves before the commit, so the line's outlets are stored together or
// not at all.
bool WriteOutlets(const Row& line, DataSet& outlets, std::span<const RowId> own, FractionMode mode, bool metric) {
    Transaction transaction(outlets.Database());
    Distance run;
    bool changed = false;
    for (std::size_t position = 0; position < own.size(); ++position) {
        outlets.Update(own[position], [&](Row& outlet) {
            run.inches = RunningAfter(
                run.inches, CloseNippleLength(outlet.Get(Outlets::Feet), outlet.Get(Outlets::sInch), mode), mode);
            // Needs the new run.inches from the step above, which an imperial job converts.
            run.millimetres = MillimetresAfter(run.millimetres, outlet, run.inches, metric);
            // The old text has to be read before WriteRunning replaces it.
            const QString stored = outlet.Trimmed(Outlets::Running);
            WriteRunning(outlet, line, run, mode, metric);
            changed = changed || outlet.Trimmed(Outlets::Running) != stored;
            // Once one position has changed, `changed` stays true, so a change at the first outlet
            // still renews the remark on the last.
            if (changed && position == own.size() - 1)
                WriteToEnd(outlet, line, run, mode);
        });
    }
    transaction.Commit();
    return changed;
}

void CalcRunningLengths(const Context& context, const Row& line, DataSet& outlets, std::span<const RowId> own,
                        bool metric) {
    if (!line[Line::Welds])
        return;
    // A database error is told and ends here, so in a pass over many pieces the lines after it are
    // still worked out.
    try {
        if (WriteOutlets(line, outlets, own, context.fractionMode, metric))
            context.flags.reportDataChanged = true;
    } catch (const DatabaseError& error) {
        ShowInfo(context.prompts,
                 "The outlet positions of " + line.Trimmed(Line::Label) + " could not be saved.\r\n" + MessageOf(error),
                 "PROBLEM");
    }
}

}  // namespace

QString AlignedLengthText(float inches, FractionMode mode) {
    return Alignment(inches) + InchesToFeetInchesText(inches, mode);
}

OutletRemarks OutletRemarks::ToEnd(const Row& line, float inches, qint64 millimetres, FractionMode mode) {
    const QString toEnd = "To end: ";
    // The remark adds the line's AddnlTakoutLength, whereas the running positions use its
    // AbbrTakeoutLength.
    const auto takeout = static_cast<float>(line[Line::AddnlTakoutLength]);
    // Justified, not cut to four characters: ten metres of pipe must not read as none.
    const auto metric = [&](qint64 length) { return toEnd + QString::number(length).rightJustified(4); };
    return {toEnd + AlignedLengthText(inches, mode),
            toEnd + Alignment(inches) + InchesToFeetInchesText(inches + takeout, mode), metric(millimetres),
            metric(millimetres + TextToIntParsed(InchesToMmText(takeout, mode)))};
}

void OutletRemarks::StoreIn(Row& outlet) const {
    outlet.Set(Outlets::Comment, cut);
    outlet.Set(Outlets::CommentCC, cc);
    outlet.Set(Outlets::MetComment, metric);
    outlet.Set(Outlets::MetCommentCC, metricCC);
}

// With a step of an eighth, 3.13 stands for 3 1/8: 3.13 and 3.13 give 6.25, where plain adding
// would give 6.26.
float RunningAfter(float running, float distance, FractionMode mode) {
    const auto fraction = [mode](float inches) { return RoundInchesToIncrement(inches, mode); };
    return static_cast<float>(VarRoundTo2(fraction(fraction(running) + fraction(distance))));
}

// An imperial job ignores `running` and converts the whole position afresh: 6.25" is 158.75 mm,
// stored as 159. `runningInches` must therefore already include this outlet's distance.
qint64 MillimetresAfter(qint64 running, const Row& outlet, float runningInches, bool byMillimetres) {
    if (byMillimetres)
        return running + VarToIntParsed(outlet.Get(Outlets::MetLen));
    return RoundToInt(static_cast<double>(runningInches) * kMmPerInch);
}

void SetRunningCC(Row& outlet, const Row& line, FractionMode mode, bool byMillimetres) {
    const float takeout = RoundInchesToIncrement(static_cast<float>(line[Line::AbbrTakeoutLength]), mode);
    const auto running = static_cast<float>(FeetInchesTextToInches(outlet.Trimmed(Outlets::Running)));
    const float centre = RoundInchesToIncrement(running + takeout, mode);
    outlet.Set(Outlets::RunningCC, InchesToFeetInchesText(centre, mode));
    // The first distance lost the take-out's millimetres when it was typed centre to centre; they are given back.
    outlet.Set(Outlets::MetRunningCC, byMillimetres ? Value(VarToIntParsed(outlet.Get(Outlets::MetRunning)) +
                                                            TextToIntParsed(InchesToMmText(takeout, mode)))
                                                    : Value(InchesToMmText(centre, mode)));
}

void CalcRunningLengths(const Context& context, const Row& line, DataSet& outlets) {
    if (!line[Line::Welds])
        return;
    // The IDs are gathered before any outlet is written, so the updates go by ID and not by
    // position.
    std::vector<RowId> own;
    for (int position = 0; position < outlets.RecordCount(); ++position)
        own.push_back(outlets.IdAt(position));
    CalcRunningLengths(context, line, outlets, own, IsMetricJob(outlets.Database()));
}

void CalcRunningLengthsOfPieces(const Context& context, Connection& job, const Rows& pieces,
                                const Column<int>& lineOf) {
    // One transaction spans all the lines, and the job's unit is read once for the pass.
    Transaction transaction(job);
    // Only what a position is worked out from and written to: a large job has tens of thousands of outlets.
    DataSet outlets(job,
                    "SELECT ID, LineID, SortOrder, Feet, sInch, MetLen, Running, MetRunning, RunningCC, MetRunningCC, "
                    "Comment, CommentCC, MetComment, MetCommentCC FROM Outlets ORDER BY LineID, SortOrder, ID");
    const bool metric = IsMetricJob(job);
    std::unordered_set<int> measured;
    for (const Row& piece : pieces) {
        // Welds is tested first so that a piece without welds does not use up its line's turn.
        // Fifty welded pieces of one line lead to one calculation, made from the first of them.
        if (piece[Line::Welds] && measured.insert(piece[lineOf]).second)
            CalcRunningLengths(context, piece, outlets, outlets.FindAll({Outlets::LineID}, {piece[lineOf]}), metric);
    }
    transaction.Commit();
}

}  // namespace korvel

#include "data/cutting/running_lengths.h"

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

void WriteRunning(Row& outlet, const Row& line, Distance run, FractionMode mode, bool metric) {
    outlet.Set(Outlets::Running, AlignedLengthText(run.inches, mode));
    outlet.Set(Outlets::MetRunning, run.millimetres);
    SetRunningCC(outlet, line, mode, metric);
}

void WriteToEnd(Row& outlet, const Row& line, Distance run, FractionMode mode) {
    const float inches = CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), mode) - run.inches;
    OutletRemarks::ToEnd(line, inches, VarToIntParsed(line.Get(Line::MetLen)) - run.millimetres, mode).StoreIn(outlet);
}

bool WriteOutlets(const Row& line, DataSet& outlets, FractionMode mode) {
    Transaction transaction(outlets.Database());
    // A metric job is laid out by its millimetres.
    const bool metric = outlets.Database().Scalar("SELECT Metric FROM JobHeader").ToBool();
    Distance run;
    bool changed = false;
    for (int position = 0; position < outlets.RecordCount(); ++position) {
        outlets.Update(outlets.IdAt(position), [&](Row& outlet) {
            run.inches = RunningAfter(
                run.inches, CloseNippleLength(outlet.Get(Outlets::Feet), outlet.Get(Outlets::sInch), mode), mode);
            run.millimetres = MillimetresAfter(run.millimetres, outlet, run.inches, metric);
            const QString stored = outlet.Trimmed(Outlets::Running);
            WriteRunning(outlet, line, run, mode, metric);
            changed = changed || outlet.Trimmed(Outlets::Running) != stored;
            if (changed && position == outlets.RecordCount() - 1)
                WriteToEnd(outlet, line, run, mode);
        });
    }
    transaction.Commit();
    return changed;
}

}  // namespace

QString AlignedLengthText(float inches, FractionMode mode) {
    return Alignment(inches) + InchesToFeetInchesText(inches, mode);
}

OutletRemarks OutletRemarks::ToEnd(const Row& line, float inches, qint64 millimetres, FractionMode mode) {
    const QString toEnd = "To end: ";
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

float RunningAfter(float running, float distance, FractionMode mode) {
    const auto fraction = [mode](float inches) { return RoundInchesToIncrement(inches, mode); };
    return static_cast<float>(VarRoundTo2(fraction(fraction(running) + fraction(distance))));
}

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
    try {
        if (WriteOutlets(line, outlets, context.fractionMode))
            context.flags.reportDataChanged = true;
    } catch (const DatabaseError& error) {
        ShowInfo(context.prompts,
                 "The outlet positions of " + line.Trimmed(Line::Label) + " could not be saved.\r\n" + MessageOf(error),
                 "PROBLEM");
    }
}

}  // namespace korvel

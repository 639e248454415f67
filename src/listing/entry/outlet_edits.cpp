/*
 * Checks, follows up and clears the cells of an outlet, whose place on the pipe can be given as a
 * distance, as a running dimension, or by the length left to the end. Validation compares the
 * place with the current line's length unless zeroLenOK lifts that limit. CellEdited then marks
 * the outlet and queues it for recalculation, or works out its dimensions at once from a running
 * entry. An entry in the comment goes the other way: it sets the line's length from the outlet's
 * place.
 */
#include <QRegularExpression>

#include "core/context.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "listing/checks/outlet_run.h"
#include "listing/checks/pending_runs.h"
#include "listing/entry/cell_edits.h"
#include "listing/entry/entry_terms.h"
#include "listing/entry/item_picks.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using enum OutletColumn;

constexpr double kMostInches = 11.9;
constexpr int kMostRunningFeet = 35;

// Checks read lengths through the same name mapping that SetPipeLength and ClearCell write
// through, so both sides use the same columns.
const Value& Shown(const JobSession& job, const DataSet& rows, const char* field) {
    return rows.Get(ShownLengthField(job, field));
}

bool ValidateDistance(JobSession& job, QString& text) {
    if (!TakeWholeNumber(text))
        return Refuse(job);
    text = WithoutKeypadSigns(text);
    const bool metric = job.Marks().metric;
    const int pipe = VarToIntParsed(Shown(job, job.lines, metric ? "MetLen" : "Feet"));
    // On a pipe of 21 feet, 21 passes and 22 is refused. zeroLenOK lets 22 through in feet, but
    // not in millimetres. Only whole feet are compared here; ValidateInches compares the full
    // lengths.
    return TextToIntParsed(text) <= pipe || (job.Entry().zeroLenOK && !metric) || Refuse(job);
}

bool ValidateInches(JobSession& job, QString& text) {
    if (text.endsWith('.'))
        text.chop(1);
    const FractionMode mode = job.context.fractionMode;
    // The typed inches are joined with the feet already in the row, as the text is not stored yet.
    // On a pipe of 10 feet 6, an outlet at 10 feet takes 6 inches but not 7.
    const float distance = CloseNippleLength(Shown(job, job.outlets, "Feet"), text, mode);
    const float pipe = CloseNippleLength(Shown(job, job.lines, "Feet"), Shown(job, job.lines, "sInch"), mode);
    // zeroLenOK waives the pipe's length but not the limit on the inches.
    return (TextToFloatParsed(text) <= kMostInches && (distance <= pipe || job.Entry().zeroLenOK)) || Refuse(job);
}

bool ValidateRunning(JobSession& job, QString& text) {
    text = WithoutIdleBlanks(text);
    // The text must prove a whole number before it is converted. The limit of 35 feet is 10,668 mm
    // and does not depend on the pipe.
    if (job.Marks().metric)
        return (!text.startsWith('.') && TakeWholeNumber(text) && MmToFeet(text) <= kMostRunningFeet) || Refuse(job);
    // Read as the outlet's distance will be: a place that this lets through is the place that is stored.
    const RunningFeetInches place = RunningTextToFeetInches(text);
    // Measured as the running dimensions are: between centres, the pipe is longer than its cut.
    const int pipeFeet = VarToIntParsed(Shown(job, job.lines, "Feet"));
    // Only whole feet are compared, so on a pipe of 10 feet a place at 10 feet 8 passes and one at
    // 11 feet does not. A pipe with no feet entered sets no limit, and exactly 12 inches are let
    // through.
    const bool beyond = place.inches > 12 || (pipeFeet > 0 && pipeFeet < place.feet);
    return (!beyond && !text.startsWith('.')) || Refuse(job, "NewPipeGroup.wav");
}

void SetPipeLength(JobSession& job, const QString& toEnd) {
    const FractionMode mode = job.context.fractionMode;
    // Centre-to-centre lengths include the takeout, so it is added only when the job lists them
    // so.
    const float takeout = job.Marks().lengthsCC ? static_cast<float>(job.lines[Line::AddnlTakoutLength]) : 0;
    if (job.Marks().metric) {
        // Three parts make up the pipe: outlet to end, start to outlet, and takeout. The takeout
        // is kept in inches and has to be converted before it is added.
        const double millimetres = TextToFloatParsed(toEnd) + VarToFloatParsed(Shown(job, job.outlets, "MetRunning")) +
                                   TextToFloatParsed(InchesToMmText(takeout, mode));
        job.lines.Set(ShownLengthField(job, "MetLen"), RoundToFiveInt(static_cast<float>(RoundToInt(millimetres))));
    } else {
        const double running = FeetInchesTextToInches(VarToStrTrim(Shown(job, job.outlets, "Running")));
        // Rounded before it is split, so that inches which round up to 12 carry into the feet. A
        // running dimension of 10 feet 6 and 5 feet 3 to the end give 126 + 63 = 189 inches,
        // stored as 15 feet 9.
        const float inches =
            RoundInchesToIncrement(static_cast<float>(FeetInchesTextToInches(toEnd) + running + takeout), mode);
        job.lines.Set(ShownLengthField(job, "Feet"), InchesToWholeFeet(inches));
        job.lines.Set(ShownLengthField(job, "sInch"), InchesToText(InchesRemainder(inches), mode));
    }
    // The pipe now has a length, so distances are held to it again and CanEnterToEnd turns false.
    job.Entry().zeroLenOK = false;
    MarkLineChanged(job, LineColumn::Length);
    NoteLengthEntered(job);
    QueuePendingOutlet(job, 0, job.lines[Line::ID]);
}

void EnterToEnd(JobSession& job, QString& text) {
    static const QRegularExpression kNoPartOfALength("[^0-9./ -]");
    // Drops the words of "To end:" and leaves digits, points, slashes, blanks and hyphens, so the
    // user may type behind the prompt or over it.
    const QString length = WithoutIdleBlanks(QString(text).remove(kNoPartOfALength));
    if (FeetInchesTextToInches(length) > 0)
        return SetPipeLength(job, length);
    Refuse(job);
    // The text still contains "To end", which CanEnterToEnd looks for, and zeroLenOK is untouched,
    // so the length can be entered again.
    text = "To end: Unknown";
}

void Recalculate(JobSession& job) {
    QueuePendingOutlet(job, job.outlets[Outlets::ID], job.lines[Line::ID]);
}

/// False when the catalogue has no such part.
bool TakeBrennicPart(JobSession& job) {
    const QString listNo = job.db.Parts().GetListNoOfBrennicPart(job.outlets[Outlets::BrennicPartName]);
    const Row* item = listNo.isEmpty() ? nullptr : job.db.ListNos().ItemRow(listNo);
    // The row is opened for editing only once the part is found; an unknown name leaves the item
    // as it was.
    if (item)
        SetItem(job.outlets.Edit(), *item);
    return item != nullptr;
}

}  // namespace

bool ValidateCell(JobSession& job, OutletColumn column, QString& text) {
    if (SizeNumber(column) > 0 && job.Marks().metric && !TakeWholeNumber(text))
        return Refuse(job);
    switch (column) {
        case Length: return ValidateDistance(job, text);
        case Inch: return ValidateInches(job, text);
        case Running: return ValidateRunning(job, text);
        // Accepted even when no length could be read, since EnterToEnd has then already refused
        // and replaced the text.
        case Comment: EnterToEnd(job, text); return true;
        default: return true;
    }
}

void CellEdited(JobSession& job, OutletColumn column) {
    job.Entry().setOutletFields = true;
    // The part lookup runs only for its own column, through the order of the conditions. If it
    // fails, the outlet stays unmarked, though setOutletFields is already raised.
    if (column == Merrow || column == Comment || (column == BrennicPartName && !TakeBrennicPart(job)))
        return;
    MarkOutletChanged(job, column);
    if (SizeNumber(column) > 0)
        return NoteSizeEntered(job);
    switch (column) {
        case Length:
        case Inch: NoteLengthEntered(job); return Recalculate(job);
        // Outlet0 is kept equal to the outlet just chosen, before the recalculation is queued.
        case Outlet: job.outlets.Set(Outlets::Outlet0, job.outlets[Outlets::Outlet]); return Recalculate(job);
        case Size: NoteSizeEntered(job); [[fallthrough]];
        case Orien: return Recalculate(job);
        case Running:
            NoteLengthEntered(job);
            // Worked out at once instead of queued. The unit tells which of the two running
            // columns was typed and is to be read.
            return OutletDimensions(job, job.lines[Line::ID], job.outlets[Outlets::ID],
                                    job.Marks().metric ? RunningUnit::Metric : RunningUnit::Imperial);
        case Abbr:
        case Finish: return NoteSizeEntered(job);
        default: return;
    }
}

bool ClearCell(JobSession& job, OutletColumn column) {
    DataSet& outlet = job.outlets;
    switch (column) {
        case Length:
            outlet.Set(ShownLengthField(job, "Feet"), {});
            // A metric job has the distance in millimetres too, and both must go.
            if (job.Marks().metric)
                outlet.Set(ShownLengthField(job, "MetLen"), "");
            break;
        case Inch: outlet.Set(ShownLengthField(job, "sInch"), ""); break;
        case Abbr:
            outlet.Set(Outlets::Abbr, "");
            outlet.Set(Outlets::Abbr0, "");
            break;
        case Size1:
        case Size2:
        case Size3:
        case Size4:
            // Both units are cleared, or the size would survive in the other one.
            outlet.Set(SizeField(SizeNumber(column)), "");
            outlet.Set(SizeField(SizeNumber(column), true), "");
            break;
        case Merrow: outlet.Set(Outlets::Merrow, ""); break;
        case BrennicPartName: outlet.Set(Outlets::BrennicPartName, ""); break;
        default: return false;
    }
    MarkOutletChanged(job, column);
    job.Entry().setOutletFields = true;
    // These columns bear on the outlet's dimensions; sizes, Merrow and part name are cleared
    // without a recalculation.
    if (column == Length || column == Inch || column == Abbr)
        Recalculate(job);
    return true;
}

bool CanEnterToEnd(const JobSession& job, const QString& outletComment) {
    // The match is case-sensitive and relies on the wording that EnterToEnd writes back.
    return job.Entry().zeroLenOK && outletComment.contains("To end");
}

}  // namespace korvel

#include <cmath>

#include "cadimport/hlf/hlf_reader.h"
#include "core/field_texts.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr float kTolerance = 0.01F;
constexpr float kRunningBlankUpTo = 119.9F;
constexpr int kMostPieces = 1000;

/// Whole feet and the inches left; a length of whole feet leaves the inches empty, as the design program does.
std::pair<int, QString> FeetAndInches(float inches, FractionMode fractions) {
    const int feet = TruncToInt(std::floor((inches + 0.002F) / 12));
    const float rest = std::max(0.0F, inches - feet * 12.0F);
    return {feet, rest < 0.005F ? QString() : InchesToText(rest, fractions)};
}

QString FeetText(float maxFeet) {
    return QString::number(static_cast<double>(maxFeet), 'g', 15);
}

}  // namespace

void HlfReader::SplitLongPipe(const Row& row, const HlfSection& section) {
    const Row* line = CurrentLine();
    if (!line)
        return;
    const auto maxFeet = static_cast<float>(db_.Pipes().GetPipeMaxLenOrDefault(line->Trimmed(Line::PipeCode)));
    // The clearance is worked out from the outlet's inch size, also where the project gives millimetres. A row
    // that ends the main with a fitting after the outlet carries that fitting's sizes, so the line's last outlet
    // gives its own.
    const Row* outlet = LastOutlet();
    const QString outletSize = outlet         ? outlet->Trimmed(Outlets::Size)
                               : metricSizes_ ? VarMetricSizeToInch(Value(sizes_[1]), fractions_)
                                              : sizes_[1];
    const float clearance = WeldSpacingForSize(TextToFloatParsed(outletSize), minWeld6_);
    // Such a pipe cannot be cut to its maximum and keep the clearance: leave it whole.
    if (maxFeet < 1 || 12 * maxFeet <= clearance)
        return;
    for (int piece = 0; piece < kMostPieces && SplitOnce(row, section, maxFeet, clearance); ++piece) {
    }
}

/// One cut of the current piece, and the extra line for the rest. False when no cut is needed.
bool HlfReader::SplitOnce(const Row& row, const HlfSection& section, float maxFeet, float clearance) {
    const float most = 12 * maxFeet;
    if (running_ == most || running_ < most - clearance + kTolerance || fitAbbr_ == noFitting_)
        return false;
    const Row* line = CurrentLine();
    if (!line)
        return false;
    const QString label = line->Trimmed(Line::Label);
    const float length = CloseNippleLength(line->Get(Line::Feet), line->Get(Line::sInch), fractions_);
    const Row* outlet = LastOutlet();
    const float outletAt = !outlet ? 0
                           : movedOutlets_.contains(lastOutletId_)
                               ? CloseNippleLength(outlet->Get(Outlets::Feet), outlet->Get(Outlets::sInch), fractions_)
                               : static_cast<float>(FeetInchesTextToInches(outlet->Trimmed(Outlets::Running)));
    float cut = most;
    std::optional<float> moveTo;
    if (running_ > most + kTolerance) {
        errors_.Write("Pipe too long on Main # " + label + ", Length of " + InchesToFeetInchesText(length, fractions_) +
                      " is greater than " + FeetText(maxFeet) + " feet (added an extra pipe entry).");
        if (outlet) {
            const float over = running_ - most;
            if (over < clearance && outletAt <= most - clearance) {
                // The outlet is clear of the cut, but the rest would be shorter than the clearance.
                if (rowInches_ >= clearance && fitAbbr_ != noFitting_) {
                    errors_.Write("Previous pipe shortened due to outlet close to beginning on Main # " + label);
                    cut = most - (clearance - over);
                } else {
                    cut = most - clearance;
                }
            } else if (outletAt > most - clearance) {
                if (outletAt < most + clearance)
                    cut = most - clearance;
                moveTo = outletAt - cut;
            }
        }
    } else {
        // Within the clearance of the maximum: only an outlet near the end needs a cut.
        if (!outlet || fitAbbr_.isEmpty())
            return false;
        if (rowInches_ < clearance) {
            errors_.Write("outlet close to end on Main # " + label);
            return false;
        }
        errors_.Write("Outlet close to end on Main # " + label + ", running of " +
                      InchesToFeetInchesText(length, fractions_) + " is closer than " +
                      InchesToText(clearance, fractions_) + " inches on maximum pipe length of " + FeetText(maxFeet) +
                      " feet (added an extra pipe entry).");
        cut = length - clearance;
        // An outlet clear of the cut is welded where it is, on the first piece.
        if (outletAt > cut - clearance)
            moveTo = clearance;
    }
    // Every cut keeps the pieces' total equal to the main, and none of them empty.
    if (cut <= 0 || cut >= length)
        return false;
    if (moveTo && outlet)
        errors_.Write(
            "Outlet on Main # " + label + " with intermediate outlet length of " +
            InchesToFeetInchesText(
                CloseNippleLength(outlet->Get(Outlets::Feet), outlet->Get(Outlets::sInch), fractions_), fractions_) +
            " moved to next \"new\" pipe");
    const int movedOutlet = moveTo && outlet ? lastOutletId_ : 0;
    const int cutLineId = lineId_;
    const int endFitting = line->Get(Line::AddFitFromID).ToInt();
    DataSet& lines = job_.lines;
    try {
        const auto [cutFeet, cutInches] = FeetAndInches(cut, fractions_);
        lines.Edit();
        SetLength(lines, cutFeet, cutInches);
        lines.Post();
        const auto [restFeet, restInches] = FeetAndInches(length - cut, fractions_);
        AppendPipePiece(row, section, restFeet, restInches);
        feet_ = restFeet;
        inches_ = TextToFloatParsed(restInches);
        running_ = CloseNippleLength(Value(restFeet), Value(restInches), fractions_);
        if (endFitting)
            MoveEndFitting(cutLineId, endFitting);
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        lines.Cancel();
        errors_.Write("ERROR: Trying to add material line item for Label " + lineLabel_);
        return false;
    }
    if (movedOutlet && job_.outlets.Locate(Outlets::ID, movedOutlet)) {
        // The outlet goes to the extra line once that line has its ID.
        float at = *moveTo;
        int feet = 0;
        while (at >= 12) {
            ++feet;
            at -= 12;
        }
        DataSet& outlets = job_.outlets;
        outlets.Edit();
        outlets.Set(Outlets::LineID, lineId_);
        outlets.Set(Outlets::Feet, feet);
        outlets.Set(Outlets::sInch, InchesToText(at, fractions_));
        outlets.Set(Outlets::MetLen, HlfPairText(Value(feet), Value(InchesToText(at, fractions_)), fractions_));
        // The listing places an outlet by its running length when it opens the job: it is the place on the rest.
        outlets.Set(Outlets::Running,
                    QString(*moveTo <= kRunningBlankUpTo ? " " : "") + InchesToFeetInchesText(*moveTo, fractions_));
        outlets.Post();
        movedOutlets_.insert(movedOutlet);
    }
    return true;
}

/// A further pipe line of the current main, of that length, as the current line.
void HlfReader::AppendPipePiece(const Row& row, const HlfSection& section, int feet, const QString& inches) {
    DataSet& lines = job_.lines;
    ++lineCount_;
    labelLetters_ = NextLetterCode(labelLetters_);
    lineLabel_ = Label(labelBase_, numberMainLabels_);
    AppendMainLine(section);
    lines.Set(Line::Abbr, noFitting_);
    lines.Set(Line::Abbr0, noFitting_);
    lines.Set(Line::BullAvail, db_.Abbrs().IsBullAvail(noFitting_));
    ReadFittingSize2(HlfText(row, "Fitting"), noFitting_);
    WriteSizes(lines, true, HlfText(row, "Diameter"));
    lines.Set(Line::Finish, finish_);
    SetLength(lines, feet, inches);
    if (endOp_.isEmpty())
        endOp_ = TranslateEndPrep(HlfCol(row, "EndPrep"));
    lines.Set(Line::EndOp, endOp_);
    CheckItem(lines, true);
    lines.Post();
    Posted(lines);
    lineId_ = lines.Current()[Line::ID];
}

/// A fitting at the end of a piece that was cut sits at the end of the rest, and follows it in the job's order.
void HlfReader::MoveEndFitting(int cutLineId, int fittingId) {
    DataSet& lines = job_.lines;
    if (!lines.Locate(Line::ID, fittingId))
        return;
    const int fittingOrder = lines.Current()[Line::SortOrder];
    lines.Edit();
    lines.Set(Line::AddFitToID, lineId_);
    lines.Set(Line::SortOrder, lineCount_);
    lines.Post();
    if (lines.Locate(Line::ID, cutLineId)) {
        lines.Edit();
        lines.Set(Line::AddFitFromID, 0);
        lines.Post();
    }
    if (lines.Locate(Line::ID, lineId_)) {
        lines.Edit();
        lines.Set(Line::AddFitFromID, fittingId);
        lines.Set(Line::SortOrder, fittingOrder);
        lines.Post();
    }
}

}  // namespace korvel

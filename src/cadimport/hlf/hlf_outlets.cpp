/*
 * Turns a fitting row of a main's weld data into an outlet record, a fitting on an outlet or a
 * fitting on the pipe's line. AddWeldOutlet chooses by the fitting code and hands what is no
 * outlet to PutFittingOnOutlet or FittingOnLine. They share the reader's state: current line,
 * lengths, sizes, orientation and finish must already be those of the row. A row that fails is
 * cancelled and reported, and the conversion goes on unless the job itself failed.
 */
#include "cadimport/hlf/hlf_reader.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// In inches, just under ten feet: 119 is 9 feet 11 with one digit of feet, 120 is 10 feet with
// two. The shorter text gets a leading blank to make up the width.
constexpr float kRunningBlankUpTo = 119.9F;

}  // namespace

// The outlet must also belong to the current line, for lastOutletId_ may still be that of an
// earlier main. On success the outlets stand on that record, ready for an edit.
const Row* HlfReader::LastOutlet() {
    if (!OnLine(job_.outlets, Outlets::ID, lastOutletId_))
        return nullptr;
    return job_.outlets.Current().Get(Outlets::LineID).ToInt() == lineId_ ? &job_.outlets.Current() : nullptr;
}

void HlfReader::AddWeldOutlet(const Row& row, const HlfSection& section) {
    const QString fitting = HlfText(row, "Fitting");
    if (fitting == "NO FITTING" || HlfText(row, "BreakMark") == "X")
        return;
    const Row* line = CurrentLine();
    const QString label = line ? line->Trimmed(Line::Label) : lineLabel_;
    const QString sizeP = line ? line->Trimmed(Line::SizeP) : QString();
    // Built before the writes because the three handlers below share it; without a current line
    // the size stays empty.
    const QString outletError = "ERROR: Please check Outlet data for " + TranslateOutlet(fitting) + " size: " + sizeP +
                                " x " + sizes_[1] + " on Main # " + label;
    if (IsOutletCode(fitting)) {
        outletAdded_ = true;
        DataSet& outlets = job_.outlets;
        try {
            outlets.Append();
            outlets.Set(Outlets::LineID, lineId_);
            outlets.Set(Outlets::SortOrder, outletCount_);
            int feet = HlfLengthFeet(HlfText(row, "Length"), Lengths());
            QString inches = HlfLengthInchText(HlfText(row, "Length"), Lengths());
            // Twelve inches are carried over, so 4 feet 12 is stored as 5 feet 0.
            if (inches == "12") {
                ++feet;
                inches = "0";
            }
            if (inches.isEmpty())
                inches = "0";
            // Only digits and points may be left by now. Anything else, a slash or a minus too, is
            // reported and counts as 0 inches, while the feet are kept.
            if (std::ranges::any_of(inches, [](QChar c) { return !c.isDigit() && c != '.'; })) {
                errors_.Write("ERROR: Invalid Length of " + inches + " for " + fitting + " size: " + sizeP + " x " +
                              sizes_[1] + " on Main # " + label);
                inches = "0";
            }
            // A row's length is measured from the point before it, so it is added up: 24 inches so
            // far and 7 feet 6 give 24 + 90 = 114. This happens before the post, so a record that
            // fails still moves the later outlets along.
            running_ += feet * 12 + InchesToText(inches.toFloat(), fractions_).toFloat();
            outlets.Set(Outlets::Feet, feet);
            outlets.Set(Outlets::sInch, inches);
            outlets.Set(Outlets::Running, QString(running_ <= kRunningBlankUpTo ? " " : "") +
                                              InchesToFeetInchesText(running_, fractions_));
            // The inch size is the basis: a metric size is converted to inches first, and MetSize
            // is then derived from that inch size in either case.
            const QString size = metricSizes_ ? VarMetricSizeToInch(Value(sizes_[1]), fractions_) : sizes_[1];
            outlets.Set(Outlets::Size, size);
            outlets.Set(Outlets::MetSize, VarInchSizeToMetric(Value(size), fractions_));
            if (metricSizes_ || metricLengths_)
                outlets.Set(Outlets::MetLen, HlfPairText(Value(feet), Value(inches), fractions_));
            if (HlfText(row, "FitPos") == "0")
                errors_.Write("HLF file contained an Orientation of 0 for a " +
                              db_.WeldOutlets().GetOutletReportAbbr({TranslateOutlet(fitting)}) + " on Label " + label +
                              ".  Import used an orientation of 1 instead.");
            lastOutletOrien_ = orien_;
            outlets.Set(Outlets::Orien, orien_);
            outlets.Set(Outlets::Outlet, TranslateOutlet(fitting));
            outlets.Post();
            // The id and the count change only after a successful post. A cancelled record thus
            // leaves no gap in SortOrder, and LastOutlet still finds the outlet before it.
            lastOutletId_ = outlets.Current()[Outlets::ID];
            ++outletCount_;
        } catch (const Error& error) {
            // Comes first because it throws again when the job can take no more writes; past it,
            // only this row is given up.
            StopWhenTheJobFailed(error);
            outlets.Cancel();
            errors_.Write(outletError);
        }
        return;
    }
    // The test below rules out an empty position separately, because a string contains the empty
    // one. LastOutlet is tested last, since it also places the outlets on the record that
    // PutFittingOnOutlet edits.
    const QString fitPos = HlfText(row, "FitPos");
    // The orientation of the last outlet may be of a main or piece before: on a pipe without an outlet of its own
    // the fitting is the pipe's, as it is on one whose outlet is at another orientation.
    if (rowInches_ == 0 && orien_ == lastOutletOrien_ && !fitPos.isEmpty() && QString("01234").contains(fitPos) &&
        LastOutlet()) {
        errors_.Write("Could not find \"" + fitting +
                      "\" in outlet table of .HTJ file.  Assuming a fitting on the outlet.");
        try {
            PutFittingOnOutlet(row);
        } catch (const Error& error) {
            StopWhenTheJobFailed(error);
            job_.outlets.Cancel();
            errors_.Write(outletError);
        }
        return;
    }
    try {
        FittingOnLine(row, section);
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        job_.lines.Cancel();
        errors_.Write(outletError);
    }
}

// Adds the fitting to the existing outlet record, whose own size, length and orientation stay as
// they were.
void HlfReader::PutFittingOnOutlet(const Row& row) {
    const QString fitting = HlfText(row, "Fitting");
    DataSet& outlets = job_.outlets;
    // Both callers have just found the line's last outlet, on which the fitting goes and where the outlets stand.
    outlets.Edit();
    outlets.Set(Outlets::LineID, lineId_);
    outlets.Set(Outlets::SortOrder, outletCount_);
    const QString abbr = TranslateFitting(fitting);
    ReadFittingSize2(fitting, abbr);
    outlets.Set(Outlets::Abbr, abbr);
    outlets.Set(Outlets::Abbr0, abbr);
    WriteFittingSizes(outlets);
    outlets.Set(Outlets::Finish, finish_);
    outlets.Post();
}

void HlfReader::FittingOnLine(const Row& row, const HlfSection& section) {
    const QString fitting = HlfText(row, "Fitting");
    DataSet& lines = job_.lines;
    const Row* line = CurrentLine();
    if (!line)
        return;
    // A fitting line has no length, so without this test a second fitting at the same point would
    // overwrite the first one.
    const bool afterFitting = line->Get(Line::AddFitToID).ToInt() != 0 && !line->Trimmed(Line::Abbr).isEmpty();
    if (CloseNippleLength(line->Get(Line::Feet), line->Get(Line::sInch), fractions_) > 0 || afterFitting) {
        // The fitting goes on a line of its own, which the rest of the piece then continues from.
        try {
            const int pipeId = lineId_;
            // Equals pipeId while the pipe has no fitting yet; otherwise the new line is linked
            // behind the last fitting.
            const int linkTo = EndOfFittings(pipeId);
            AppendLinkedLine(section, linkTo);
            lines.Post();
            const int fittingId = LinkFitting(linkTo);
            if (run_.options.cutLongPipe && linkTo == pipeId) {
                // The pipe up to the fitting is cut as a pipe to a fitting at its end is: the fitting then sits on
                // the last piece.
                running_ = static_cast<float>(feet_ * 12) + inches_;
                SplitLongPipe(row, section);
            }
            // From here the fitting's line is the current one, and lengths count from zero again,
            // so that later rows are measured from the fitting.
            lineId_ = fittingId;
            feet_ = 0;
            inches_ = running_ = 0;
        } catch (const Error& error) {
            // Handled here and not in AddWeldOutlet, so that the row gets one message; the fitting
            // is then left out.
            StopWhenTheJobFailed(error);
            lines.Cancel();
            errors_.Write("ERROR: Trying to add material line item for Label " + lineLabel_);
            return;
        }
    }
    // The appends and the cut may have moved the lines, so the current line is found again before
    // the edit.
    if (!CurrentLine())
        return;
    lines.Edit();
    const QString abbr = TranslateFitting(fitting);
    lines.Set(Line::Desc, fitting);
    lines.Set(Line::BullAvail, db_.Abbrs().IsBullAvail(abbr));
    ReadFittingSize2(fitting, abbr);
    lines.Set(Line::Abbr, abbr);
    lines.Set(Line::Abbr0, abbr);
    if (outletAdded_ && db_.Groups().GetAbbrPNGroup(abbr)) {
        threadedFound_ = true;
        errors_.Write("WARNING: Found a Fitting on the end in the Weld Data for Line # " +
                      lines.Current().Trimmed(Line::Label) + " : " + abbr + ": " +
                      ItemDescription(Value(sizes_[0]), Value(sizes_[1]), Value(sizes_[2]), Value(sizes_[3])) + "  " +
                      finish_);
    }
    const QString slipOn = db_.Material().slipOnFlngKind;
    // The setting is tested for being empty first, or a fitting without a kind would match a
    // setting that is not filled in.
    const bool slipOnFlange = !slipOn.isEmpty() && db_.Abbrs().GetAbbrKind(abbr) == slipOn;
    if (CloseNippleLength(Value(feet_), Value(InchesToText(inches_, fractions_)), fractions_) == breakLength_ &&
        (db_.Abbrs().GetAbbrNoSizes(abbr) > 0 || abbr.startsWith('?')) && !slipOnFlange)
        lines.Set(Line::Orien, orien_);
    WriteFittingSizes(lines);
    lines.Set(Line::Finish, finish_);
    lines.Post();
}

}  // namespace korvel

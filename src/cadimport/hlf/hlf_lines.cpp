/*
 * Turns the project's branch line rows into pipe groups and material lines of the job.
 * SaveLineData goes through the sections in order, LineRow decides whether a row is skipped, opens
 * a group or moves the label counter, and FillLine writes the record. AddPipeGroup, which the
 * mains use too, leaves the new group's ID, code, colour and finish in members that FillLine
 * copies, so a group has to be posted before its lines. A record that cannot be written is
 * cancelled and logged.
 */
#include "cadimport/hlf/hlf_reader.h"
#include "core/context.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_key.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

QString ColorCodeOrNone(const Value& color) {
    // A blank colour and a written NONE become the same text here, so that LineRow keeps them in
    // one group.
    const QString text = color.ToText().trimmed();
    return text.isEmpty() ? QString("NONE") : text;
}

}  // namespace

bool HlfReader::AddPipeGroup(const QString& pipeType, const QString& color, const Value& endPrep) {
    const ListingDefaults& defaults = db_.Defaults();
    DataSet& groups = job_.groups;
    try {
        const QString pipeCode = TranslatePipeAbbr(pipeType);
        groups.Append();
        groups.Set(PipeGroup::PipeCode, pipeCode);
        groups.Set(PipeGroup::PipeCode0, pipeCode);
        groups.Set(PipeGroup::EndOp, TranslateEndPrep(endPrep));
        groups.Set(PipeGroup::Color, color);
        groups.Set(PipeGroup::Finish, TranslatePipeFinish(pipeType));
        // The counter itself moves after the post, so a group that fails leaves no gap: with 2
        // groups stored, a failed third and the one after it both try 3.
        groups.Set(PipeGroup::SortOrder, groupCount_ + 1);
        groups.Set(PipeGroup::OutletType, defaults.listDefWeldOutlet);
        groups.Set(PipeGroup::OutletSize, defaults.listDefWeldOutletSize);
        groups.Set(PipeGroup::TKtype, defaults.listDefKind);
        groups.Set(PipeGroup::TKoutlet, defaults.listDefTKOutlet);
        groups.Set(PipeGroup::MetOutletSize, VarInchSizeToMetric(Value(defaults.listDefWeldOutletSize), fractions_));
        groups.Set(PipeGroup::MetTKoutlet, VarInchSizeToMetric(Value(defaults.listDefTKOutlet), fractions_));
        groups.Set(PipeGroup::ChildCount, 1);
        groups.Post();
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        groups.Cancel();
        errors_.Write("ERROR: Trying to add PipeGroup for pipe type " + TranslatePipeAbbr(pipeType) +
                      " Color: " + color);
        return false;
    }
    ++groupCount_;
    const Row& group = groups.Current();
    groupId_ = group[PipeGroup::ID];
    groupPipeCode_ = group.Trimmed(PipeGroup::PipeCode);
    groupColor_ = group.Trimmed(PipeGroup::Color);
    groupFinish_ = group.Trimmed(PipeGroup::Finish);
    return true;
}

void HlfReader::SaveLineData() {
    if (hlf_.lineHeader.empty())
        return;
    host_.Status("Saving Line Data");
    // A row's colour is never blank by the time it is compared, so the cleared color_ makes the
    // first unskipped row open a group whatever its pipe type.
    pipeType_ = "xx";
    color_.clear();
    QString previousBase = "xx";
    bool footMarkSeen = false;
    lastLineId_ = 0;
    const std::vector<HlfSection> sections = Sections(hlf_.lineHeader, false);
    const HlfSectionRows data(hlf_.lineData, NamesOf(sections));
    for (const HlfSection& section : sections) {
        const Rows rows = data.Of(section.sectionId);
        if (rows.empty())
            continue;
        FirstRowChecks(rows.front(), "Line", footMarkSeen);
        for (const Row& row : rows)
            LineRow(row, section, previousBase);
    }
}

void HlfReader::LineRow(const Row& row, const HlfSection& section, QString& previousBase) {
    const bool skipped = HlfText(row, "BreakMark") == "X";
    const QString pipeType = HlfText(row, "PipeType");
    const QString color = ColorCodeOrNone(HlfCol(row, "ColorCode"));
    // The comparison is with the last group alone: Red, Blue, Red give three groups, while Red and
    // RED share one, since case is ignored for colours but not for pipe types. Both values are
    // stored before the call, so a group that fails is not tried again for the next row of its
    // kind.
    if ((pipeType != pipeType_ || color.toUpper() != color_.toUpper()) && !skipped) {
        pipeType_ = pipeType;
        color_ = color;
        AddPipeGroup(pipeType, color, HlfCol(row, "EndPrep"));
    }
    labelBase_ = HlfStripLabelChars(HlfText(row, "SectionID"));
    if (skipped) {
        errors_.Write(QString(HlfText(row, "RefNum") == "1"
                                  ? "Skipped entry due to BreakMark of X found on Branch at beginning of Line # "
                                  : "Skipped entry due to BreakMark of X found on Branch of Line # ") +
                      HlfText(row, "SectionID") + " - " + HlfText(row, "Fitting") + ": " + HlfText(row, "FitSizes") +
                      "  " + HlfText(row, "ColorCode"));
        return;
    }
    // Neighbouring rows with the same base count up by one, and a new base takes its start from
    // NextCounterOf. Skipped rows have returned before this, so they use up no label.
    if (run_.options.addDotLines) {
        if (labelBase_ != previousBase) {
            labelLetters_.clear();
            labelCounter_ = NextCounterOf(labelBase_, section.repeated);
        } else {
            ++labelCounter_;
        }
    }
    previousBase = labelBase_;
    ++lineCount_;
    try {
        FillLine(row, section);
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        job_.lines.Cancel();
        errors_.Write("ERROR: Trying to add material line item for Label " +
                      Label(labelBase_, run_.options.addDotLines));
    }
}

void HlfReader::FillLine(const Row& row, const HlfSection& section) {
    DataSet& lines = job_.lines;
    const QString fitting = HlfText(row, "Fitting");
    const QString length = HlfText(row, "Length");
    lines.Append();
    lines.Set(Line::SortOrder, lineCount_);
    lines.Set(Line::Label, Label(labelBase_, run_.options.addDotLines));
    host_.Status("Saving Line Data   Label: " + lines.Current().Trimmed(Line::Label));
    lines.Set(Line::PipeID, groupId_);
    lines.Set(Line::PipeCode, groupPipeCode_);
    lines.Set(Line::ColorCode, groupColor_);
    lines.Set(Line::PipeFinish, groupFinish_);
    // The row's quantity is for one section: 4 in a section with a qty of 3 gives 12.
    lines.Set(Line::Qty, ProductToInt(TextToIntParsed(HlfText(row, "Quantity")), section.qty));
    const QString abbr = TranslateFitting(fitting);
    lines.Set(Line::Abbr, abbr);
    lines.Set(Line::Abbr0, abbr);
    sizes_ = HlfParseFitSizes(HlfText(row, "FitSizes"), metricSizes_);
    sizeP_ = HlfConvertSize(HlfText(row, "Diameter"), metricSizes_);
    bool bull = db_.Abbrs().IsBullAvail(abbr);
    WriteSizes(lines, true, HlfText(row, "Diameter"));
    // MakeOn 3 is enough by itself to put kBull in the fourth size and to set BullAvail; otherwise
    // the catalogue must allow it and the fitting's name must contain BULL.
    if (HlfText(row, "MakeOn") == "3" || (bull && fitting.contains("BULL"))) {
        bull = bull || HlfText(row, "MakeOn") == "3";
        lines.Set(Line::Size4, QString(kBull));
        lines.Set(Line::MetSize4, QString(kBull));
    }
    lines.Set(Line::BullAvail, bull);
    lines.Set(Line::NoSizes, db_.Abbrs().GetAbbrNoSizes(abbr));
    int feet = HlfLengthFeet(length, Lengths());
    QString inches = HlfLengthInchText(length, Lengths());
    // Twelve inches are carried into the feet, so 5 feet and 12 inches are stored as 6 feet and 0.
    if (inches == "12") {
        ++feet;
        inches = "0";
    }
    const float total = CloseNippleLength(Value(feet), Value(VarToQuarterText(Value(inches), fractions_)), fractions_);
    // Whatever is not CL goes to the CC fields, a blank DimType included. Since zeroLength is set
    // in the cut length branch alone, such a row is never joined to the line before it.
    const bool cutLength = HlfText(row, "DimType") == "CL";
    bool zeroLength = false;
    if (cutLength) {
        lines.Set(Line::Feet, feet);
        lines.Set(Line::sInch, inches);
        lines.Set(Line::Inches, total);
        if (metricLengths_)
            lines.Set(Line::MetLen, QString::number(HlfMillimetres(length)));
        // The test takes the inches as read, not the VarToQuarterText form that went into total.
        zeroLength = CloseNippleLength(Value(feet), Value(inches), fractions_) < 0.1F;
    } else {
        if (!ccWarningShown_) {
            host_.Tell(
                "Center to Center lengths encountered in the file.\r\nVerify final cut lengths as takeouts may "
                "not be the same in HydraList.",
                "Warning");
            ccWarningShown_ = true;
        }
        lines.Set(Line::CCinput, true);
        lines.Set(Line::FeetCC, feet);
        lines.Set(Line::sInchCC, inches);
        lines.Set(Line::InchesCC, total);
        if (metricLengths_)
            lines.Set(Line::MetLenCC, QString::number(HlfMillimetres(length)));
    }
    const Row& line = lines.Current();
    const QString sizesText =
        ItemDescription(line.Get(Line::Size1), line.Get(Line::Size2), line.Get(Line::Size3), line.Get(Line::Size4));
    const int previousId = lastLineId_;
    if (zeroLength) {
        errors_.Write("WARNING: Found a Zero Length in the Line Data for Line # " + HlfText(row, "SectionID") +
                      " and assuming a Combined fitting of : " + abbr + ": " + sizesText + "  " + finish_);
        if (previousId)
            lines.Set(Line::AddFitToID, previousId);
    }
    lines.Set(Line::Finish, finish_);
    QString endOp = TranslateEndPrep(HlfCol(row, "EndPrep"));
    lines.Set(Line::Desc, fitting);
    CheckItem(lines, true);
    // With a fitting on the line, a T in second place moves to the front: GT becomes TG, while TG
    // and TT stay as they are.
    if (!abbr.isEmpty() && abbr != noFitting_ && endOp.size() >= 2 && endOp[0] != 'T' && endOp[1] == 'T')
        endOp = QString(endOp[1]) + endOp[0];
    lines.Set(Line::EndOp, endOp);
    lines.Post();
    Posted(lines);
    const int newId = lines.Current()[Line::ID];
    if (zeroLength && previousId && lines.Locate(Line::ID, previousId)) {
        lines.Edit();
        lines.Set(Line::AddFitFromID, newId);
        lines.Post();
        // ReportLine reads the current record, so the cursor has to come back from the earlier
        // line.
        lines.Locate(Line::ID, newId);
    }
    lastLineId_ = newId;
    ReportLine(fitting, "Line");
}

/// The problems of the line just written, in the order the shop puts them right.
void HlfReader::ReportLine(const QString& fitting, const QString& where) {
    // Works on the record under the cursor and logs at most one problem. An abbreviation that
    // starts with ? was not translated, so the two flags are not looked at. The mains report that
    // case themselves and pass an empty fitting.
    const Row& line = job_.lines.Current();
    const QString label = line.Trimmed(Line::Label), abbr = line.Trimmed(Line::Abbr);
    const QString item =
        abbr + ": " +
        ItemDescription(line.Get(Line::Size1), line.Get(Line::Size2), line.Get(Line::Size3), line.Get(Line::Size4)) +
        "  " + line.Trimmed(Line::Finish);
    if (abbr.startsWith('?'))
        errors_.Write("Could not convert " + fitting + " on line # " + label);
    else if (line[Line::BadAbbrSizeCombo])
        errors_.Write("Not a valid fitting on " + where + " # " + label + " - " + item);
    else if (line[Line::BadBranch])
        errors_.Write("Fitting not stocked at Branch on " + where + " # " + label + " - " + item);
}

}  // namespace korvel

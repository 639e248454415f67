#include <algorithm>

#include "cadimport/hlf/hlf_reader.h"
#include "core/context.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/outlet_names.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/db/value.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

bool IsBreakRow(const Row& row) {
    return HlfText(row, "BreakMark") == "X";
}

/// Cut only at its two ends, a main keeps plain labels.
bool CutBetweenItsEnds(const Rows& rows) {
    std::vector<size_t> marked;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!HlfText(rows[i], "BreakMark").isEmpty())
            marked.push_back(i);
    if (marked.size() <= 1)
        return false;
    return !(marked.size() == 2 && marked[0] == 0 && marked[1] == rows.size() - 1);
}

QString ColorCodeOrNone(const QString& color) {
    return color.isEmpty() ? QString("NONE") : color;
}

}  // namespace

void HlfReader::SaveWeldData() {
    if (hlf_.mainHeader.empty())
        return;
    host_.Status("Saving Weld Data");
    pipeType_ = "xx";
    color_.clear();
    lastBase_ = currentMain_ = previousMain_ = "xx";
    lineLabel_.clear();
    newPiece_ = true;
    feet_ = 0;
    inches_ = running_ = breakLength_ = 0;
    endOp_.clear();
    sizesRead_ = 0;
    orien_ = "1";
    outletAdded_ = threadedFound_ = false;
    labelCounter_ = 1;
    labelLetters_.clear();
    outletCount_ = 1;
    lastOutletId_ = lineId_ = 0;
    bool footMarkSeen = false;
    std::vector<HlfSection> mains = Sections(hlf_.mainHeader, true);
    // In the text order of their coded names, as the design program lists them: "10" before "2", and the "^" of a
    // coded mark before a letter, as the database orders text.
    std::ranges::stable_sort(mains, [](const HlfSection& a, const HlfSection& b) {
        return CompareText(HlfCodePipeTypeChar(a.sectionId), HlfCodePipeTypeChar(b.sectionId)) < 0;
    });
    const HlfSectionRows data(hlf_.mainData, NamesOf(mains));
    for (const HlfSection& main : mains) {
        numberMainLabels_ = run_.options.addDotMains || main.firstOfGroup || main.repeated;
        const Rows rows = data.Of(main.sectionId);
        if (rows.empty())
            continue;
        if (!numberMainLabels_)
            numberMainLabels_ = CutBetweenItsEnds(rows);
        FirstRowChecks(rows.front(), "Main", footMarkSeen);
        // Every main begins a pipe of its own, also after a main of the same name.
        previousMain_ = "xx";
        for (const Row& row : rows)
            MainRow(row, main, main.base);
    }
    if (threadedFound_)
        host_.Tell("Some pipe with outlets also has threaded fittings.\r\nPlease check cut lengths.", "Warning");
}

void HlfReader::MainRow(const Row& row, const HlfSection& section, const QString& base) {
    fitAbbr_.clear();
    const bool breakRow = IsBreakRow(row);
    const QString color = HlfText(row, "ColorCode");
    const QString length = HlfText(row, "Length");
    if (color.startsWith("---") && breakRow) {
        newPiece_ = true;
        outletCount_ = 1;
        feet_ = 0;
        inches_ = running_ = 0;
        previousMain_ = "xx";
        return;
    }
    labelBase_ = base;
    lineLabel_ = Label(base, numberMainLabels_);
    if (!breakRow) {
        host_.Status("Saving Weld Data   Label: " + lineLabel_ + ",  " + length);
        if (!metricLengths_ && !length.contains('\'') && length != "0")
            errors_.Write("ERROR: Found NonStandard Length format of " + length + " on Main # " +
                          HlfText(row, "SectionID"));
        const QString pipeType = HlfText(row, "PipeType");
        if ((pipeType.toUpper() != pipeType_.toUpper() || ColorCodeOrNone(color).toUpper() != color_.toUpper()) &&
            !color.startsWith("---")) {
            pipeType_ = pipeType;
            color_ = ColorCodeOrNone(color);
            AddPipeGroup(pipeType, color_, HlfCol(row, "EndPrep"));
        }
    }
    currentMain_ = HlfText(row, "SectionID");
    if (breakRow) {
        labelBase_ = lineLabel_ = currentMain_ = "xx";
        labelLetters_.clear();
        sizesRead_ = 0;
        outletAdded_ = false;
    }
    rowInches_ = HlfLengthInches(length, Lengths());
    const int rowFeet = HlfLengthFeet(length, Lengths());
    const float rowInch = TextToFloatParsed(HlfLengthInchText(length, Lengths()));
    if (!breakRow && currentMain_ == previousMain_) {
        feet_ = TruncToInt(static_cast<double>(feet_) + rowFeet);
        inches_ += rowInch;
    } else {
        endOp_ =
            HlfText(row, "RefNum") == "1" || !length.isEmpty() ? TranslateEndPrep(HlfCol(row, "EndPrep")) : QString();
        newPiece_ = true;
        outletCount_ = 1;
        running_ = 0;
        if (breakRow) {
            breakLength_ = rowInches_;
            feet_ = 0;
            inches_ = 0;
        } else {
            feet_ = rowFeet;
            inches_ = rowInch;
        }
    }
    while (inches_ >= 12) {
        ++feet_;
        inches_ -= 12;
    }
    if (!breakRow) {
        sizes_ = HlfParseFitSizes(HlfText(row, "FitSizes"), metricSizes_);
        sizeP_ = HlfConvertSize(HlfText(row, "Diameter"), metricSizes_);
        ++sizesRead_;
    }
    orien_ = "1";
    if (newPiece_ || !(breakRow || !lineId_)) {
        if (labelBase_ == "xx")
            running_ = 0;
        else if (newPiece_)
            NewPipePiece(row, section);
        else
            FurtherSegment(row, section);
    }
    if (CloseNippleLength(Value(feet_), Value(InchesToText(inches_, fractions_)), fractions_) == breakLength_)
        running_ = breakLength_;
    if (run_.options.cutLongPipe)
        SplitLongPipe(row, section);
    ReportMainLine();
}

/// A piece's length in every form the job keeps it.
void HlfReader::SetLength(DataSet& lines, int feet, const QString& inches) {
    lines.Set(Line::Feet, feet);
    lines.Set(Line::sInch, inches);
    lines.Set(Line::Inches, CloseNippleLength(Value(feet), Value(inches), fractions_));
    if (metricLengths_)
        lines.Set(Line::MetLen, HlfPairText(Value(feet), Value(inches), fractions_));
}

/// Moves the cursor only when it is elsewhere: most rows of a main go on with the line they found.
bool HlfReader::OnLine(DataSet& rows, ColumnName key, int id) {
    if (!id)
        return false;
    if (!rows.IsEmpty() && rows.Current().Get(key).ToInt() == id)
        return true;
    return rows.Locate(key, id);
}

const Row* HlfReader::CurrentLine() {
    return OnLine(job_.lines, Line::ID, lineId_) ? &job_.lines.Current() : nullptr;
}

void HlfReader::ReportMainLine() {
    const Row* line = CurrentLine();
    if (!line)
        return;
    const QString abbr = line->Trimmed(Line::Abbr);
    if (abbr.startsWith('?')) {
        if (sizesRead_ == 1)
            errors_.Write("Could not convert " + line->Trimmed(Line::Desc) + " on Main # " +
                          line->Trimmed(Line::Label));
        return;
    }
    ReportLine({}, "Main");
}

void HlfReader::NewPipePiece(const Row& row, const HlfSection& section) {
    newPiece_ = false;
    if (labelBase_ != lastBase_) {
        labelLetters_.clear();
        labelCounter_ = NextCounterOf(labelBase_, section.repeated);
    } else {
        ++labelCounter_;
    }
    lineLabel_ = Label(labelBase_, numberMainLabels_);
    lastBase_ = labelBase_;
    previousMain_ = currentMain_;
    ++lineCount_;
    const QString fitting = HlfText(row, "Fitting");
    DataSet& lines = job_.lines;
    try {
        AppendMainLine(section);
        QString abbr = noFitting_;
        if (feet_ == 0 && inches_ == 0 && !fitting.isEmpty()) {
            abbr = TranslateMainFitting(fitting);
            lines.Set(Line::Desc, fitting);
        } else {
            finish_ = db_.Defaults().listDefFinish;
        }
        lines.Set(Line::BullAvail, db_.Abbrs().IsBullAvail(abbr));
        ReadFittingSize2(fitting, abbr);
        lines.Set(Line::Abbr, abbr);
        lines.Set(Line::Abbr0, abbr);
        if (HlfText(row, "FitPos") != "0")
            orien_ = TranslateFitPos(HlfCol(row, "FitPos"), lineLabel_);
        WriteSizes(lines, true, HlfText(row, "Diameter"));
        SetLength(lines, feet_, InchesToText(inches_, fractions_));
        lines.Set(Line::Finish, finish_);
        if (abbr != noFitting_)
            lines.Set(Line::Orien, orien_);
        if (endOp_.isEmpty())
            endOp_ = TranslateEndPrep(HlfCol(row, "EndPrep"));
        lines.Set(Line::EndOp, endOp_);
        CheckItem(lines, false);
        lines.Post();
        Posted(lines);
        lineId_ = lines.Current()[Line::ID];
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        lines.Cancel();
        errors_.Write("ERROR: Trying to add material line item for Label " + lineLabel_);
        return;
    }
    if (rowInches_ > 0 || db_.OutletNames().WeldOutletExists(TranslateFitting(fitting, false)))
        AddWeldOutlet(row, section);
}

void HlfReader::FurtherSegment(const Row& row, const HlfSection& section) {
    const QString fitting = HlfText(row, "Fitting");
    const QString fitPos = HlfText(row, "FitPos");
    const QString inchText = InchesToText(inches_, fractions_);
    const float total = CloseNippleLength(Value(feet_), Value(inchText), fractions_);
    DataSet& lines = job_.lines;
    const Row* line = CurrentLine();
    if (!line)
        return;
    if (total > 0 && line->Get(Line::AddFitToID).ToInt() != 0) {
        // A fitting added to the pipe before it has no pipe of its own: the pipe after it is a piece of its own.
        try {
            finish_ = db_.Defaults().listDefFinish;
            AppendPipePiece(row, section, feet_, inchText);
            outletCount_ = 1;
        } catch (const Error& error) {
            StopWhenTheJobFailed(error);
            lines.Cancel();
            errors_.Write("ERROR: Trying to add material line item for Label " + lineLabel_);
            return;
        }
    }
    // A fitting added to the pipe before it keeps its own: one right after it is a fitting of its own.
    const bool addedFitting = line->Get(Line::AddFitToID).ToInt() != 0;
    lines.Edit();
    SetLength(lines, feet_, inchText);
    QString abbr = lines.Current().Trimmed(Line::Abbr);
    if (abbr.isEmpty())
        abbr = noFitting_;
    if (total == 0 && !addedFitting) {
        abbr = TranslateMainFitting(fitting);
        lines.Set(Line::Desc, fitting);
    }
    lines.Set(Line::Abbr, abbr);
    lines.Set(Line::Abbr0, abbr);
    if (fitPos != "0")
        orien_ = TranslateFitPos(HlfCol(row, "FitPos"), lines.Current().Trimmed(Line::Label));
    if (total == breakLength_ && abbr != noFitting_)
        lines.Set(Line::Orien, orien_);
    lines.Post();
    if ((fitPos != "W" && fitPos != "0") || db_.OutletNames().WeldOutletExists(TranslateFitting(fitting, false))) {
        AddWeldOutlet(row, section);
        return;
    }
    running_ = feet_ * 12 + inches_;
    fitAbbr_ = TranslateMainFitting(fitting);
    if (fitAbbr_ == noFitting_)
        return;
    // A fitting of no length goes on the line's outlet; on a line without one it is a fitting of the pipe, as one
    // with a length is: an outlet record without an outlet would stand at the start of the pipe.
    if (rowInches_ == 0 && LastOutlet())
        PutFittingOnOutlet(row);
    else
        AddFittingLine(row, section);
}

/// The design program writes "NO FITTING" where a segment of a main ends in none, whether or not the translation
/// file names it: it is the catalogue's no-fitting abbreviation, never a fitting to order.
QString HlfReader::TranslateMainFitting(const QString& fitting) {
    const QString abbr = TranslateFitting(fitting);
    return fitting == "NO FITTING" && abbr.startsWith('?') ? noFitting_ : abbr;
}

/// A line of the current main, in the current pipe group, as the next in the job's order.
void HlfReader::AppendMainLine(const HlfSection& section) {
    DataSet& lines = job_.lines;
    lines.Append();
    lines.Set(Line::SortOrder, lineCount_);
    lines.Set(Line::Label, lineLabel_);
    lines.Set(Line::PipeID, groupId_);
    lines.Set(Line::PipeCode, groupPipeCode_);
    lines.Set(Line::ColorCode, groupColor_);
    lines.Set(Line::PipeFinish, groupFinish_);
    lines.Set(Line::Qty, section.qty);
}

/// Appends a line that carries a fitting of the line `linkTo`.
void HlfReader::AppendLinkedLine(const HlfSection& section, int linkTo) {
    ++lineCount_;
    AppendMainLine(section);
    job_.lines.Set(Line::AddFitToID, linkTo);
}

/// The fitting line just posted belongs to `pipeId`: the two are linked by the IDs as stored.
int HlfReader::LinkFitting(int pipeId) {
    DataSet& lines = job_.lines;
    Posted(lines);
    const int fittingId = lines.Current()[Line::ID];
    if (lines.Locate(Line::ID, pipeId)) {
        lines.Edit();
        lines.Set(Line::AddFitFromID, fittingId);
        lines.Post();
    }
    return fittingId;
}

/// The last of the fittings added to the pipe `pipeId` one after another, or the pipe itself.
int HlfReader::EndOfFittings(int pipeId) {
    DataSet& lines = job_.lines;
    QSet<int> seen{pipeId};
    int end = pipeId;
    while (lines.Locate(Line::ID, end)) {
        const int next = lines.Current().Get(Line::AddFitFromID).ToInt();
        if (!next || seen.contains(next) || !lines.Locate(Line::ID, next) ||
            lines.Current().Get(Line::AddFitToID).ToInt() != end)
            break;
        seen.insert(next);
        end = next;
    }
    return end;
}

void HlfReader::AddFittingLine(const Row& row, const HlfSection& section) {
    const QString fitting = HlfText(row, "Fitting");
    DataSet& lines = job_.lines;
    try {
        // A fitting after another on the same end goes on from that one, as on a branch line.
        const int linkTo = EndOfFittings(lineId_);
        AppendLinkedLine(section, linkTo);
        const QString abbr = TranslateFitting(fitting);
        lines.Set(Line::Desc, fitting);
        lines.Set(Line::BullAvail, db_.Abbrs().IsBullAvail(abbr));
        ReadFittingSize2(fitting, abbr);
        lines.Set(Line::Abbr, abbr);
        lines.Set(Line::Abbr0, abbr);
        WriteSizes(lines, true, HlfText(row, "Diameter"));
        if (!metricLengths_) {
            lines.Set(Line::Feet, 0);
            lines.Set(Line::sInch, InchesToText(0, fractions_));
        }
        lines.Set(Line::Finish, finish_);
        lines.Set(Line::EndOp, endOp_.isEmpty() ? TranslateEndPrep(HlfCol(row, "EndPrep")) : endOp_);
        CheckItem(lines, false);
        lines.Post();
        LinkFitting(linkTo);
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        lines.Cancel();
        errors_.Write("ERROR: Trying to add material line item for Label " + lineLabel_);
    }
}

}  // namespace korvel

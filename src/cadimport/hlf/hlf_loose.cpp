/*
 * Brings in the loose parts and the hangers as lines of the job, under pipe groups made from the
 * listing defaults. SaveLooseData and SaveHangerData go through the sections and hand the rows to
 * LooseRow and HangerRow, which open a group through AddHangerPipeGroup when one is due and copy
 * the members it leaves into the line. Loose parts share one group without a colour, while hangers
 * get a new one when their colour changes. The line and group counters are not reset here, so the
 * sort order runs on.
 */
#include "cadimport/hlf/hlf_reader.h"
#include "core/context.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "platform/db/value.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

QString WithoutRightQuotes(QString text) {
    return text.remove(QChar(0x201D));
}

}  // namespace

/// The number of like groups; a blank one counts nothing, a word once, after the user is told.
int HlfReader::GroupCount(const Value& numDups, const QString& label) {
    const QString text = numDups.ToText().trimmed();
    // The test for blank comes first because text[0] needs a character. TWO is told to the user
    // and counts as 1, while 2 SETS starts with a digit and goes to the parser without a message.
    if (!text.isEmpty() && !text[0].isDigit() && text[0] != '-' && text[0] != '+') {
        host_.Tell("Could not use NumDups entry of " + text + " on Label " + label + ".  Using 1 instead.",
                   "Invalid entry");
        return 1;
    }
    return TextToIntParsed(text);
}

void HlfReader::SaveLooseData() {
    if (hlf_.miscHeader.empty())
        return;
    host_.Status("Saving Loose Data");
    // Tells LooseRow that no part has been met yet, so that the group is opened with the first row
    // and a project without loose rows gets none.
    labelBase_ = "xx";
    // Looked up by their trimmed names, but each holds the rows of its own name; ordered as the database orders
    // those names with a "$" for each right quotation mark.
    std::vector<QString> groups;
    for (const Row& header : hlf_.miscHeader)
        groups.push_back(HlfCol(header, "SectionID").ToText());
    const auto listedAs = [](const QString& name) { return name.trimmed().replace(QChar(0x2019), '$'); };
    // The sort is stable, so names that differ just in the spaces around them keep the order of
    // their headers.
    std::ranges::stable_sort(
        groups, [&](const QString& a, const QString& b) { return CompareText(listedAs(a), listedAs(b)) < 0; });
    const HlfSectionRows data(hlf_.miscData, groups, true);
    // A loose part has no length of its own, so the project's units do not apply; the hangers after need them.
    const Scoped lengths(metricLengths_, metricLengths_), sizes(metricSizes_, metricSizes_);
    for (const QString& group : groups) {
        const Rows rows = data.Of(group);
        if (rows.empty())
            continue;
        metricLengths_ = metricSizes_ = false;
        for (const Row& row : rows)
            LooseRow(row);
    }
}

void HlfReader::LooseRow(const Row& row) {
    // Tested before labelBase_ takes the row's own name. The group is opened even if this first
    // row turns out blank, and outside the try below, so an error here is not logged as a bad
    // part.
    if (labelBase_ == "xx")
        AddHangerPipeGroup({});
    labelBase_ = HlfCol(row, "SectionID").ToText();
    const QString partNo = HlfText(row, "PN"), name = WithoutRightQuotes(HlfText(row, "Nomenclature"));
    // A row with neither PN nor Nomenclature is passed over before it takes a place in the sort
    // order.
    if (partNo.isEmpty() && name.isEmpty())
        return;
    ++lineCount_;
    DataSet& lines = job_.lines;
    QString abbr;
    try {
        lines.Append();
        lines.Set(Line::SortOrder, lineCount_);
        lines.Set(Line::Label, labelBase_.trimmed());
        lines.Set(Line::PipeID, groupId_);
        lines.Set(Line::PipeCode, groupPipeCode_);
        lines.Set(Line::ColorCode, groupColor_);
        lines.Set(Line::PipeFinish, groupFinish_);
        lines.Set(Line::Qty,
                  ProductToInt(GroupCount(HlfCol(row, "NumDups"), labelBase_), TextToIntParsed(HlfText(row, "Quan"))));
        abbr = TranslateMiscMatl(HlfCol(row, "PN"));
        lines.Set(Line::Abbr, abbr);
        lines.Set(Line::Abbr0, abbr);
        if (abbr.startsWith('?'))
            errors_.Write("Could not convert PN " + partNo + " Nomenclature \"" + name +
                          "\" in Misc material, setting Abbr to " + abbr);
        // Stands between the quantity and the sizes: it reads the Qty just set and may replace it,
        // and it may clear the second entry of sizes_, which the loop below writes.
        LooseQtyInFeet(lines, row, abbr);
        host_.Status("Saving Loose Data   " + name);
        lines.Set(Line::BullAvail, db_.Abbrs().IsBullAvail(abbr));
        for (int i = 0; i < 4; ++i) {
            const QString column = "Size" + QString::number(i + 1);
            lines.Set(column, sizes_[i]);
            lines.Set("Met" + column, VarInchSizeToMetric(Value(sizes_[i]), fractions_));
        }
        lines.Set(Line::Finish, finish_);
        // A part that was not translated is kept, with its own name after a ? so that it can still
        // be recognised in the job.
        lines.Set(Line::Desc, abbr.startsWith('?') ? "?" + name : abbr);
        lines.Set(Line::Inches, 0);
        CheckItem(lines, true);
        lines.Post();
        Posted(lines);
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        lines.Cancel();
        errors_.Write("ERROR: Trying to add Loose material: " + name);
        // The cancelled part is not the current record, so the checks below would speak of another
        // line.
        return;
    }
    const Row& line = lines.Current();
    const QString item =
        ItemDescription(line.Get(Line::Size1), line.Get(Line::Size2), line.Get(Line::Size3), line.Get(Line::Size4)) +
        "  " + line.Trimmed(Line::Finish);
    if (abbr.startsWith('?'))
        return;
    if (line[Line::BadAbbrSizeCombo])
        errors_.Write("Not a valid Loose part " + abbr + ": " + item);
    else if (line[Line::BadBranch])
        errors_.Write("Fitting not stocked at Branch in Loose: " + item);
}

/// The design program counts pipe and material sold by length in feet; the job wants pieces.
void HlfReader::LooseQtyInFeet(DataSet& lines, const Row& row, const QString& abbr) {
    const int qty = lines.Current().Get(Line::Qty).ToInt();
    const int second = TextToIntParsed(sizes_[1]);
    const bool pipe = db_.Parts().IsPipeAbbr(abbr);
    const QString pipeChange = "* Changed Qty in Loose PipeGroup on pipe using an Abbr of " + abbr + " with a Qty of " +
                               QString::number(qty) + " in feet and has been changed to lengths of pipe with a Qty of ";
    const QString partNo = HlfText(row, "PN");
    if ((db_.Assemblies().IsOrderByFoot(abbr) || pipe) && second > 12) {
        // For pipe the second size is a length in feet, so 210 feet of 21 give 10 pieces; for
        // other material it is in inches, so 100 feet of 120 give 100 / 10 = 10. A remainder is
        // dropped: 215 feet of 21 also give 10. As the size is above 12, neither divisor can be 0.
        const int pieces = pipe ? qty / second : qty / (second / 12);
        lines.Set(Line::Qty, pieces);
        if (pipe)
            errors_.Write(pipeChange + QString::number(pieces));
        else
            errors_.Write("* Changed Qty in Loose PipeGroup on PN " + partNo + " Nomenclature \"" +
                          WithoutRightQuotes(HlfText(row, "Nomenclature")) +
                          "\" in Misc material using a translated Abbr of " + abbr + " from " + QString::number(qty) +
                          " to " + QString::number(pieces));
        // The length has been used up in the count and must not be written as a size of the part.
        sizes_[1].clear();
    } else if (partNo.startsWith("0000")) {
        // Here the second size did not serve as a length. Pipe is counted by the catalogue's
        // length instead, so 84 feet at 21 give 4 pieces; other material keeps its Qty, with a
        // note in the log to check it.
        if (pipe) {
            const int length = RoundToInt(db_.Pipes().GetPipeMaxLen(abbr));
            // A length that rounds to 0 would mean a division by zero, so the error is raised
            // before Qty is changed.
            if (length == 0)
                throw ConversionError("The pipe " + abbr + " has no length to count pieces of");
            lines.Set(Line::Qty, qty / length);
            errors_.Write(pipeChange + QString::number(qty / length));
        } else {
            errors_.Write("* Check Qty in Loose PipeGroup on Abbr of " + abbr + " with a Qty of " +
                          QString::number(qty) +
                          " which is probably in feet and not lengths of pipe; please adjust Qty");
        }
        sizes_[1].clear();
    }
}

/// The pipe group of the loose parts (without a colour), or of the hangers of one colour.
void HlfReader::AddHangerPipeGroup(const QString& color) {
    // Takes nothing from the row but the colour, unlike AddPipeGroup. It catches no error itself,
    // and LooseRow and HangerRow call it outside their try.
    const ListingDefaults& defaults = db_.Defaults();
    DataSet& groups = job_.groups;
    groups.Append();
    groups.Set(PipeGroup::PipeCode, defaults.listDefPipeCode);
    groups.Set(PipeGroup::PipeCode0, defaults.listDefPipeCode);
    groups.Set(PipeGroup::EndOp, defaults.listDefEndop);
    groups.Set(PipeGroup::Color, color.isEmpty() ? QString("NONE") : color);
    groups.Set(PipeGroup::Finish, defaults.listDefFinish);
    groups.Set(PipeGroup::SortOrder, ++groupCount_);
    groups.Set(PipeGroup::OutletType, defaults.listDefWeldOutlet);
    groups.Set(PipeGroup::OutletSize, defaults.listDefWeldOutletSize);
    groups.Set(PipeGroup::ChildCount, 0);
    groups.Set(PipeGroup::TKtype, defaults.listDefKind);
    groups.Set(PipeGroup::TKoutlet, defaults.listDefTKOutlet);
    groups.Set(PipeGroup::MetOutletSize, VarInchSizeToMetric(Value(defaults.listDefWeldOutletSize), fractions_));
    groups.Set(PipeGroup::MetTKoutlet, VarInchSizeToMetric(Value(defaults.listDefTKOutlet), fractions_));
    groups.Post();
    const Row& group = groups.Current();
    groupId_ = group[PipeGroup::ID];
    groupPipeCode_ = group.Trimmed(PipeGroup::PipeCode);
    groupColor_ = group.Trimmed(PipeGroup::Color);
    groupFinish_ = group.Trimmed(PipeGroup::Finish);
}

void HlfReader::SaveHangerData() {
    if (hlf_.hangerHeader.empty())
        return;
    host_.Status("Saving Hanger Data");
    // HangerRow takes xx in color_ as the sign that no hanger group is open yet.
    labelBase_ = color_ = "xx";
    QString lastBase = "xx";
    finish_ = db_.Defaults().listDefFinish;
    bool footMarkSeen = false;
    const std::vector<HlfSection> sections = Sections(hlf_.hangerHeader, true);
    const HlfSectionRows data(hlf_.hangerData, NamesOf(sections));
    for (const HlfSection& section : sections) {
        const Rows rows = data.Of(section.sectionId);
        if (rows.empty())
            continue;
        const Row& first = rows.front();
        const QString dim = HlfText(first, "Dim");
        // A foot mark in the first row of a section shows feet and inches, and that holds for the
        // sections after it too: once a Dim of 3'6 is met, a Size of 100 no longer raises the
        // question.
        if (dim.contains('\''))
            footMarkSeen = true;
        // A size above 12 suggests millimetres, but the user decides, as for the lines and mains.
        if (!metricAsked_ && !footMarkSeen && !metricConfirmed_ && TextToIntParsed(HlfText(first, "Size")) > 12) {
            if (AskMetric())
                metricConfirmed_ = metricLengths_ = metricSizes_ = true;
            else
                metricLengths_ = metricSizes_ = false;
        }
        // A metric flag that is already on counts as the answer, so later sections do not ask
        // again.
        if (metricLengths_ || metricSizes_)
            metricConfirmed_ = true;
        // A space is accepted before a quarter, a half or three quarters, so 6 1/2 passes and 3' 6
        // is logged. The rows are imported all the same.
        if (!dim.contains(" 1/4") && !dim.contains(" 1/2") && !dim.contains(" 3/4") && dim.contains(' '))
            errors_.Write("ERROR: Found an extra space in " + dim + " for Hanger " + HlfText(first, "SectionID"));
        for (const Row& row : rows)
            HangerRow(row, section, lastBase);
    }
}

void HlfReader::HangerRow(const Row& row, const HlfSection& section, QString& lastBase) {
    const QString colorCode = HlfText(row, "ColorCode");
    const QString color = colorCode.isEmpty() ? QString("NONE") : colorCode;
    // A blank colour goes on with the open group: Red, blank, Red is one group. On the first row
    // none is open, so a blank opens a group of NONE; a written NONE after Red opens one too.
    if (color.toUpper() != color_.toUpper() && (!colorCode.isEmpty() || color_ == "xx")) {
        color_ = color;
        AddHangerPipeGroup(color);
    }
    labelBase_ = HlfText(row, "SectionID");
    const QString code = HlfText(row, "Code");
    // Such a row may still have opened a group above, but it takes no label and no place in the
    // order.
    if (code.isEmpty())
        return;
    if (run_.options.addDotHangers) {
        if (labelBase_ != lastBase) {
            labelLetters_.clear();
            labelCounter_ = NextCounterOf(labelBase_, section.repeated);
        } else {
            ++labelCounter_;
        }
    }
    lastBase = labelBase_;
    ++lineCount_;
    DataSet& lines = job_.lines;
    QString abbr;
    try {
        lines.Append();
        lines.Set(Line::SortOrder, lineCount_);
        const QString label = Label(labelBase_, run_.options.addDotHangers);
        lines.Set(Line::Label, label);
        lines.Set(Line::PipeID, groupId_);
        lines.Set(Line::PipeCode, groupPipeCode_);
        lines.Set(Line::ColorCode, color_);
        lines.Set(Line::PipeFinish, groupFinish_);
        lines.Set(Line::Qty,
                  ProductToInt(TextToIntParsed(HlfText(row, "Quan")), GroupCount(HlfCol(row, "NumDups"), label)));
        abbr = TranslateHanger(HlfCol(row, "Code"));
        lines.Set(Line::Abbr, abbr);
        lines.Set(Line::Abbr0, abbr);
        host_.Status("Saving Hanger Data   " + code);
        const QString size = HlfConvertSize(HlfText(row, "Size"), metricSizes_);
        const QString dim = HlfConvertHangerSize(HlfText(row, "Dim"), metricSizes_);
        const qsizetype mark = dim.indexOf('\'');
        // Feet and inches become inches alone: 2'6 gives 12 * 2 + 6 = 30. A text without a foot
        // mark is taken as it is.
        const QString length =
            mark < 0
                ? dim
                : QString::number(12 * TextToIntParsed(dim.left(mark)) + TextToFloatParsed(dim.mid(mark + 1)), 'g', 15);
        lines.Set(Line::BullAvail, false);
        // The inch size comes first and the metric one is worked out from it, so the two belong
        // together. Sizes follow metricSizes_ and lengths metricLengths_.
        const QString size1 = metricSizes_ ? VarMetricSizeToInch(Value(size), fractions_) : size;
        lines.Set(Line::Size1, size1);
        lines.Set(Line::MetSize1, VarInchSizeToMetric(Value(size1), fractions_));
        // A metric hanger's length is all of its millimetres in inches.
        const QString size2 = metricLengths_ ? MmToInchText(TextToIntParsed(length), fractions_) : length;
        lines.Set(Line::Size2, size2);
        lines.Set(Line::MetSize2, metricLengths_ ? HlfPairText(Value(0), Value(size2), fractions_)
                                                 : VarInchSizeToMetric(Value(size2), fractions_));
        // Just CC is picked out here, where FillLine takes whatever is not CL. The length stays in
        // the second size either way; CC adds a warning, shown once and shared with the branch
        // lines, and a log entry.
        if (HlfText(row, "DimType") == "CC") {
            if (!ccWarningShown_) {
                host_.Tell(
                    "Center to Center lengths encountered in the file.\r\nVerify final cut lengths as takeouts "
                    "may not be the same in HydraList.",
                    "Warning");
                ccWarningShown_ = true;
            }
            errors_.Write("Hanger, Label: " + label + " Abbr: " + abbr + " has a CC length of " + length);
        }
        lines.Set(Line::Finish, finish_);
        lines.Set(Line::Desc, abbr.startsWith('?') ? "Not Found: " + code : abbr);
        lines.Set(Line::Inches, 0);
        lines.Set(Line::FtInchEqualSize1, db_.Assemblies().IsFtInchEqualSize1(abbr));
        lines.Set(Line::FtInchEqualSize2, db_.Assemblies().IsFtInchEqualSize2(abbr));
        // Set by hand because HangerRow does not call CheckItem.
        lines.Set(Line::BadAbbrSizeCombo, false);
        lines.Post();
        Posted(lines);
    } catch (const Error& error) {
        StopWhenTheJobFailed(error);
        lines.Cancel();
        // The label of the try block is out of scope here, so it is made again.
        errors_.Write("ERROR: Trying to add Hanger. " + Label(labelBase_, run_.options.addDotHangers));
        return;
    }
    if (abbr.startsWith('?'))
        errors_.Write("Could not convert Code " + code + " in Hanger material");
}

}  // namespace korvel

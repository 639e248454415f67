
/*
 * Turns the sorted rows of a tally report into printed lines, one line for a run of rows that
 * belong together. A row handler compares the incoming row with the prev and group fields, prints
 * the finished group when they differ, and only then adds the row's quantity and overwrites those
 * fields. The line printers work from these shared fields, so a printed line describes the rows
 * before the one being read, and the last group stays pending until one more flush. Both the flush
 * and any colour heading must therefore come before the fields are updated. itemLineCount_ is
 * shared as well and sets a blank line after five item lines.
 */
#include "core/context.h"
#include "core/job_numbers.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/outlet_description.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "labels/ui/tally_pages.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {

using namespace tally_pages;

QString TallyReport::Pages::ListNoFinish(const Row& row) const {
    return db_.Parts().GetListNoFinish(row.Trimmed(Line::ListNo), row.Trimmed(Line::Finish));
}

// A fourth size of "BULL" is left out of the text because it is a mark rather than a measure; the
// bagging and combine lines print it as "BH" instead. Since this text also serves as a grouping
// key, two rows that differ only in "BULL" compare as equal here.
QString TallyReport::Pages::SizeText(const Row& row, bool withFourth) const {
    const QString fourth = row.Trimmed(Line::Size4);
    return ItemDescriptionShort(row.Get(Line::Size1), row.Get(Line::Size2), row.Get(Line::Size3),
                                withFourth && fourth != "BULL" ? fourth : QString(), report_.fracOver1);
}

// An item without a list number, or a part name, is told from the next by nothing else: each of its kinds, sizes and
// finishes is counted on a line of its own.
bool TallyReport::Pages::OtherUnlistedItem(const Row& row) const {
    // The fields compared here still hold the previous row, so this has to be asked before
    // ListNumberRow stores the new one.
    return row.Trimmed(Line::Abbr) != prevAbbr_ || SizeText(row) != prevSizeText_ ||
           ListNoFinish(row) != prevListNoFinish_;
}

// Call this after the old group is printed and before groupColor_ takes the new row's colour:
// earlier, the heading would stand above pieces of the old colour; later, the comparison would
// find no change and print no heading.
void TallyReport::Pages::ItemColorLine(Report& report, const Row& row, bool allowed) {
    if (!allowed || SameColor(row.Trimmed(Line::ColorCode), groupColor_))
        return;
    // Asks for the height of two lines plus a small margin, so that a colour heading is not left
    // alone at the foot of a page. When the page is changed instead, its headings already carry
    // the colour and no separate colour line is printed.
    if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom) {
        NewPageForColor(report, row.Trimmed(Line::ColorCode));
        return;
    }
    ColorLine(report, row, false);
    itemLineCount_ = 0;
}

void TallyReport::Pages::NewPageForColor(Report& report, const QString& colour) {
    // The group before it has been counted: the headings of the new page name the colour of the pieces under them.
    groupColor_ = colour;
    report.NewPage();
}

// The counters are cleared here as well as in the line printers, because a printer can return
// early without printing, as ItemLine does for the no-fitting abbreviation. Without the reset
// those pieces would be added to the next group.
void TallyReport::Pages::EndItemGroup(Report& report) {
    if (kind_ == TallyKind::Vorlet)
        VorletLine(report);
    else
        ItemLine(report);
    groupPieces_ = 0;
    groupLengths_ = 1;
}

// Groups rows by list number alone as long as there is one, so the size, finish and part name on
// the printed line are those of the last row in the group.
void TallyReport::Pages::ListNumberRow(Report& report, const Row& row) {
    const bool vorlet = kind_ == TallyKind::Vorlet;
    const QString listNo = row.Trimmed(vorlet ? Line::VorletListno : Line::ListNo);
    // Under bin location ordering a change of colour does not split a group, except for nipple
    // fittings, which are split by colour whenever colour grouping is on.
    const bool colorOption = ColorGrouping() && (kind_ == TallyKind::NippleFittings || !settings_.binLocOrdering);
    // The extra test for unlisted items leaves vorlets out: consecutive vorlet rows with an empty
    // list number stay in one group unless the colour splits them.
    if (listNo != prevListNo_ || (listNo.isEmpty() && !vorlet && OtherUnlistedItem(row)) ||
        (colorOption && !SameColor(row.Trimmed(Line::ColorCode), groupColor_)))
        EndItemGroup(report);
    ItemColorLine(report, row, colorOption);
    // Negative quantities count as zero instead of reducing the group: rows of 3, -1 and 2 give 5
    // pieces.
    groupPieces_ += std::max(row[Line::Qty], 0);
    prevPartName_ = row.Trimmed(Line::BrennicPartName);
    prevListNo_ = listNo;
    prevListNoFinish_ = ListNoFinish(row);
    prevAbbr_ = row.Trimmed(Line::Abbr);
    prevSizeText_ = SizeText(row, !vorlet);
    tallyRackId_ = row[Line::LabelRackID];
    groupColor_ = row.Trimmed(Line::ColorCode);
    // VorletLine reads these fields in place of the fitting ones. The finish stored a few lines
    // above is replaced by the pipe finish, so this block has to stay after that assignment, and
    // the description lookup needs prevListNo_ to be set already.
    if (vorlet) {
        prevDescription_ = db_.Parts().GetListNoDesc(prevListNo_);
        lastPipeSize_ = DecimalSizeToNominalBlank(row.Get(Line::Size1));
        groupInches_ = row[Line::Inches];
        prevListNoFinish_ = row.Trimmed(Line::PipeFinish);
    }
}

// Groups by finish, abbreviation and part name. The size decides only when the part name is empty:
// two unnamed rows of different sizes print as two lines, while two rows sharing a part name are
// added together and show the size of the later one.
void TallyReport::Pages::FittingRow(Report& report, const Row& row) {
    const bool byColor = ColorGrouping();
    if (ListNoFinish(row) != prevListNoFinish_ || row.Trimmed(Line::Abbr) != prevAbbr_ ||
        row.Trimmed(Line::BrennicPartName) != prevPartName_ ||
        (row.Trimmed(Line::BrennicPartName).isEmpty() && SizeText(row) != prevSizeText_) ||
        (byColor && !SameColor(row.Trimmed(Line::ColorCode), groupColor_)))
        EndItemGroup(report);
    ItemColorLine(report, row, byColor);
    groupPieces_ += std::max(row[Line::Qty], 0);
    prevListNoFinish_ = ListNoFinish(row);
    prevAbbr_ = row.Trimmed(Line::Abbr);
    groupSize_ = row.Trimmed(Line::SizeP);
    prevSizeText_ = SizeText(row);
    // Main fittings bring their description with the row; for other kinds it is looked up from the
    // abbreviation, which must already be stored in prevAbbr_.
    prevDescription_ = kind_ == TallyKind::MainFittings ? row.Trimmed(Line::Desc)
                                                        : db_.Abbrs().GetAbbrDescSuffix(prevAbbr_, settings_.branch);
    prevPartName_ = row.Trimmed(Line::BrennicPartName);
    prevListNo_ = row.Trimmed(Line::ListNo);
    groupColor_ = row.Trimmed(Line::ColorCode);
    groupEndOp_ = row.Trimmed(Line::EndOp);
}

// Works like FittingRow but reads its columns by text name and always splits on both sizes,
// whether or not there is a part name. prevAbbr_ holds the outlet and prevSizeText_ the raw SizeO
// value, not a formatted size.
void TallyReport::Pages::OutletRow(Report& report, const Row& row) {
    const bool byColor = ColorGrouping();
    const QString outlet = row.Trimmed("Outlet");
    const QString finish = db_.Parts().GetListNoFinish(row.Trimmed("ListNo"), row.Trimmed("Finish"));
    if (finish != prevListNoFinish_ || outlet != prevAbbr_ || row.Trimmed("BrennicPartName") != prevPartName_ ||
        row.Trimmed("SizeO") != prevSizeText_ || row.Trimmed("SizeP") != groupSize_ ||
        (byColor && !SameColor(row.Trimmed("ColorCode"), groupColor_))) {
        EndItemGroup(report);
        itemLineCount_ = 0;
    }
    // ItemLine has already ended its own line, so this leaves a blank one between two kinds of
    // outlet. The empty check keeps that blank from appearing before the first outlet.
    if (outlet != prevAbbr_ && !prevAbbr_.isEmpty()) {
        report.NewLine();
        itemLineCount_ = 0;
    }
    // groupColor_ is still the old colour here, because the flush above does not touch it. The
    // colour heading therefore lands between the finished group and the new one.
    if (byColor && !SameColor(row.Trimmed("ColorCode"), groupColor_)) {
        itemLineCount_ = 0;
        if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom) {
            NewPageForColor(report, row.Trimmed("ColorCode"));
        } else {
            report.Print(Word("Color") + ": " + Word(row.Trimmed("ColorCode")));
            report.NewLine();
        }
    }
    groupPieces_ += std::max(row.Get("Qty").ToInt(), 0);
    prevListNoFinish_ = finish;
    prevAbbr_ = outlet;
    groupSize_ = row.Trimmed("SizeP");
    // The group is kept by the outlet's own size, so that the next row compares with that.
    prevSizeText_ = row.Trimmed("SizeO");
    // Both lookups use groupSize_ and prevSizeText_ as just set from this row. Moved above those
    // assignments, they would describe the previous outlet.
    prevOutletSize_ = db_.WeldOutlets().OutletDescPart({outlet, groupSize_, prevSizeText_});
    prevDescription_ = GetWeldOutletDesc(db_, {outlet, groupSize_, prevSizeText_, row.Trimmed("Finish")});
    prevPartName_ = row.Trimmed("BrennicPartName");
    prevListNo_ = row.Trimmed("ListNo");
    groupColor_ = row.Trimmed("ColorCode");
}

// The length enters the key as formatted text, so two lengths that print alike in the current
// fraction mode fall into the same group.
QString TallyReport::Pages::NippleKey(const Row& row) const {
    return row.Trimmed(Line::NippleFinishTally) + row.Trimmed(Line::SizeN) +
           InchesToText(row[Line::NippleInches], context_.fractionMode);
}

// Counts nipples that share a list number, finish, size and length. A row with AddFitToID set
// belongs to another item: it can still end the running group, but it adds no pieces and leaves
// the group fields alone, since CombineWith prints such fittings below their nipple.
void TallyReport::Pages::BaggingRow(Report& report, const Row& row) {
    const bool byColor = ColorGrouping();
    const bool added = row[Line::AddFitToID] != 0;
    // An added fitting may have another colour than its nipple, so its colour neither splits the
    // group nor starts a colour heading.
    const bool colorBreak = byColor && !SameColor(row.Trimmed(Line::ColorCode), groupColor_) && !added;
    if (row.Trimmed(Line::ListNo) != prevListNo_ || NippleKey(row) != prevNippleKey_ || colorBreak)
        EndGroup(report);
    if (!added)
        ItemColorLine(report, row, byColor);
    if (row[Line::IsGrvNip] != groupGrooved_) {
        report.NewLine();
        report.PrintAt(report.margins.left, Word("Grooved Nipples"));
        report.NewLine();
        RestoreRowSet(report);
    }
    if (added)
        return;
    groupPieces_ += std::max(row[Line::Qty], 0);
    prevPartName_ = row.Trimmed(Line::BrennicPartName);
    prevListNo_ = row.Trimmed(Line::ListNo);
    prevListNoFinish_ = ListNoFinish(row);
    prevAbbr_ = row.Trimmed(Line::Abbr);
    // A nipple with the grooved end operation shows a fixed text in place of the fitting size. Its
    // fourth size is cleared so that a "BULL" from an earlier row cannot mark this line.
    if (row.Trimmed(Line::EndOp) != db_.Material().nippleEndopGrvd) {
        prevSizeText_ = SizeText(row);
        groupSize4_ = row.Trimmed(Line::Size4);
    } else {
        prevSizeText_ = "Grooved Nipple";
        groupSize4_.clear();
    }
    groupColor_ = row.Trimmed(Line::ColorCode);
    prevNippleKey_ = NippleKey(row);
    prevNippleFinish_ = row.Trimmed(Line::NippleFinishTally);
    prevNippleSize_ = row.Trimmed(Line::SizeN);
    prevNippleLength_ = row[Line::NippleInches];
    groupGrooved_ = row[Line::IsGrvNip];
    // A nipple with combined fittings cannot wait for the next row to be printed, because its
    // fittings have to follow directly below it. The group fields must be complete at this point,
    // as CombineWith prints from them.
    if (row[Line::AddFitFromID] != 0)
        CombineWith(report, row);
}

// Prints the pending nipple line, then follows the chain of AddFitFromID values, each of which
// names the OldID of the next fitting, until it reaches zero, an unknown ID or one already seen.
void TallyReport::Pages::CombineWith(Report& report, const Row& nipple) {
    BaggingLine(report);
    std::set<int> visited;
    int next = nipple[Line::AddFitFromID];
    // The index is built when the first combined nipple turns up and is reused for later ones, so
    // reports without combined fittings do not pay for it.
    if (!rowsByOldId_)
        rowsByOldId_.emplace(rows_, std::vector<ColumnName>{Line::OldID});
    // The visited set ends a chain that loops back: with 12 pointing to 15 and 15 to 12, each is
    // handled once and the second 12 stops the walk.
    while (next != 0 && visited.insert(next).second) {
        const Row* fitting = rowsByOldId_->First({next});
        if (!fitting)
            break;
        // The step to the next fitting is taken before the filter below, so a fitting that is not
        // printed is passed over without cutting off the rest of the chain.
        next = (*fitting)[Line::AddFitFromID];
        const bool listed = (*fitting)[Line::FitMadeon] || (*fitting)[Line::FitWelded] || (*fitting)[Line::Assembly] ||
                            (*fitting)[Line::Hanger];
        if (!listed || (*fitting)[Line::PhantomAbbr] || fitting->Trimmed(Line::Abbr) == db_.Material().noFittingAbbr)
            continue;
        CombineLine(report, *fitting);
    }
    // A placeholder key makes the next nipple start a group of its own even if it equals this one,
    // which is needed because this line is already on paper with its fittings under it.
    prevNippleKey_ = "xx";
    groupPieces_ = 0;
    groupLengths_ = 1;
    groupFullLengths_ = 0;
}

void TallyReport::Pages::CombineLine(Report& report, const Row& fitting) {
    report.ResetTabs();
    Cell(report, QString::number(fitting[Line::Qty]));
    Cell(report, "_____");
    // Empty cells hold the place of columns that a nipple line fills, so that size and description
    // stay under the same tabs as in BaggingLine.
    Cell(report, {});
    report.SetFont(kFontName, kFontSize - 2);
    report.font.bold = true;
    report.Print("   " + Word("Combine with") + (fitting[Line::HandTight] ? "  " + Word("HAND TIGHT") : QString()));
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    const int ratio = fitting[Line::CombineRatio];
    // The ratio is shown only above 1, so a one-to-one combination leaves the cell empty.
    Cell(report, ratio > 1 ? "  Qty=" + QString::number(ratio) : QString());
    Cell(report, {});
    Cell(report, SizeText(fitting));
    Cell(report, db_.Abbrs().GetAbbrDescSuffix(fitting.Trimmed(Line::Abbr), settings_.branch));
    const QString abbr = fitting.Trimmed(Line::Abbr);
    report.Print(Word(ListNoFinish(fitting)).left(1));
    if (db_.Abbrs().IsBullAvail(db_.Abbrs().NormalizeAbbr(abbr, settings_.branch)))
        report.Print(" " + Word(fitting.Trimmed(Line::Size4) == "BULL" ? "BH" : "R"));
    report.NewLine();
}

// Prints the group and sets groupPieces_ to zero, which turns a second call for the same group
// into a no-op. CombineWith relies on this when it prints ahead of the usual group break.
void TallyReport::Pages::BaggingLine(Report& report) {
    if (groupPieces_ == 0)
        return;
    // The sixth line in a row first gets a blank line above it, and the count restarts at 1
    // because that sixth line is the first of the new block.
    if (++itemLineCount_ > 5) {
        itemLineCount_ = 1;
        report.NewLine();
    }
    report.ResetTabs();
    Cell(report, QString::number(groupPieces_));
    Cell(report, "_____");
    Cell(report, Word(db_.Words().GetLabelFinish(prevNippleFinish_)));
    QString size = DecimalSizeToNominalBlank(DecimalSizeToNominalBlank(prevNippleSize_));
    // Short sizes are padded to three characters: "2" becomes "2" and two spaces, while a size of
    // three or more characters stays as it is.
    if (size.size() < 4)
        size = size.leftJustified(3);
    Cell(report, size + " x");
    Cell(report, NippleLengthText(prevNippleLength_));
    Cell(report, prevSizeText_);
    QString abbr = prevAbbr_;
    if (kind_ == TallyKind::NippleGxGBagging)
        abbr = db_.Material().nippleAbbrGrvAssigned;
    Cell(report, db_.Abbrs().GetAbbrDescSuffix(abbr, settings_.branch));
    // A nipple without a fitting has no fitting finish and no "BH" or "R" mark to show, so its
    // line ends after the description.
    if (abbr != db_.Material().noFittingAbbr) {
        Cell(report, Word(prevListNoFinish_).left(1));
        if (db_.Abbrs().IsBullAvail(db_.Abbrs().NormalizeAbbr(abbr, settings_.branch)))
            Cell(report, " " + Word(groupSize4_ == "BULL" ? "BH" : "R"));
    }
    report.NewLine();
    // reading_ is the row that follows the group, or null when there is none. When CombineWith
    // calls, it is compared in the same way, so the blank line depends on the finish of the row
    // then being read.
    if (reading_ && reading_->Trimmed(Line::NippleFinishTally) != prevNippleFinish_) {
        itemLineCount_ = 1;
        report.NewLine();
    }
    groupPieces_ = 0;
}

void TallyReport::Pages::HangerRow(Report& report, const Row& row) {
    const bool rodLine = kind_ == TallyKind::HangerRod && row[Line::CutRod];
    const QString partName = row.Trimmed(Line::BrennicPartName);
    // The separator keeps the two parts apart: list number "1" with "23" differs from "12" with
    // "3".
    const QString item = row.Trimmed(Line::ListNo) + "|" + row.Trimmed(Line::Desc);
    // Rows with the same part name are added together, and unnamed ones when list number and
    // description agree. A cut rod in the rod tally always ends the group before it, since its own
    // length and source text must not merge with another's.
    if (partName != prevPartName_ || rodLine || (partName.isEmpty() && item != prevHangerItem_))
        EndGroup(report);
    prevHangerItem_ = item;
    const int qty = std::max(row[Line::Qty], 0);
    const bool byLength = row.Get("Size2IsPipeLength").ToBool();
    switch (kind_) {
        case TallyKind::HangerMatl:
        case TallyKind::Assembly:
            // Items sold by length are counted in feet, and each row is rounded up by itself: two
            // rows of 2.5 feet add 3 + 3 = 6, not 5. Other items count as plain pieces.
            groupPieces_ += CeilToInt(static_cast<float>(qty * (byLength ? row[Line::Inches] / 12 : 1.0)));
            groupInches_ += row[Line::Inches];
            break;
        case TallyKind::HangerRod:
            groupPieces_ += qty;
            if (!row[Line::ATRFtoATR])
                groupInches_ += row[Line::Inches];
            break;
        default: groupPieces_ += qty; groupInches_ += row[Line::Inches];
    }
    prevPartName_ = row.Trimmed(Line::BrennicPartName);
    prevListNo_ = row.Trimmed(Line::ListNo);
    prevAbbr_ = row.Trimmed(Line::Abbr);
    prevPipeCode_ = row.Trimmed(Line::PipeCode);
    prevDescription_ = row.Trimmed(Line::Desc);
    // kNotRod tells HangerLine to leave the cell empty, which a stored zero could not do because
    // zero is printed as a number.
    if (kind_ == TallyKind::Hangers)
        tallyPieces_ = db_.Groups().IsRodAbbr(prevAbbr_) ? row[Line::TallyPcs] : kNotRod;
    else if (kind_ == TallyKind::Assembly)
        tallyPieces_ = row[Line::TallyPcs];
    else if (kind_ == TallyKind::HangerRod)
        RodTexts(row);
}

// Sets the text for a rod line and, for a converted rod, replaces the abbreviation, description
// and list number that HangerRow has just stored, so it has to run last. Grouping is not
// disturbed, because HangerRow compares prevPartName_ and prevHangerItem_, which stay as they
// were.
void TallyReport::Pages::RodTexts(const Row& row) {
    const bool stocked = row.Get("StockedRod").ToBool();
    const QString size2 = row.Trimmed(Line::Size2);
    // A ready-cut rod of whole feet is pulled by its part name; its Size2 is in inches, the catalogue's length in feet.
    const int inches = static_cast<int>(TextToFloatParsed(size2));
    // Size2 "120" gives 120 % 12 == 0 and 10 feet, so the part name is used if the catalogue
    // length is 10. "130" leaves a remainder of 10 and gets no text. A size with a decimal point
    // is ruled out first, because the cast to int would drop its fraction.
    prevRodText_ =
        stocked && !size2.contains('.') && inches % 12 == 0 && inches / 12 == db_.ListNos().GetMatlSize2Int(prevListNo_)
            ? prevPartName_
            : QString();
    if (!stocked && row[Line::CutRod])
        prevRodText_ = "(From " + db_.Parts().GetListNoSize2(prevListNo_) + "\" rod)";
    // Dropping the last character turns an abbreviation such as ATRF into ATR. If the catalogue
    // has that rod in the same sizes and finish, its list number and part name take over, and the
    // bin location follows the new list number; otherwise the values set above remain.
    if (row[Line::ATRFtoATR]) {
        prevAbbr_.chop(1);
        prevDescription_ =
            ItemDescriptionShort(row.Get(Line::Size1), row.Get(Line::Size2), {}, {}, report_.fracOver1) + "\" " +
            db_.Abbrs().GetAbbrDescSuffix(db_.Abbrs().NormalizeAbbr(prevAbbr_, settings_.branch), settings_.branch);
        const ItemKey rod{
            .abbr = prevAbbr_, .size1 = row.Trimmed(Line::Size1), .size2 = size2, .finish = row.Trimmed(Line::Finish)};
        if (const Row* item = db_.Materials().LocateMatlBySizes(rod)) {
            prevListNo_ = db_.ListNos().MappedListNo(item->Trimmed(Line::ListNo), settings_.branch);
            prevRodText_ = item->Trimmed(Line::BrennicPartName);
        }
    }
}

void TallyReport::Pages::HangerLine(Report& report) {
    if (groupPieces_ == 0)
        return;
    if (++itemLineCount_ > 5) {
        itemLineCount_ = 1;
        report.NewLine();
        RestoreRowSet(report);
    }
    report.ResetTabs();
    switch (kind_) {
        case TallyKind::Hangers:
            // The column order depends on the kind: hangers put the tally count first and the
            // group's total third, while the other kinds start with the total.
            Cell(report, tallyPieces_ == kNotRod ? QString() : QString::number(tallyPieces_));
            Cell(report, "_____");
            Cell(report, QString::number(groupPieces_) + "-0");
            Cell(report, {});
            Cell(report, prevPartName_);
            break;
        case TallyKind::HangerRod:
            Cell(report, QString::number(groupPieces_));
            Cell(report, "_____");
            Cell(report, prevRodText_);
            break;
        default:
            // A group with any length prints its count as feet and inches, so 13 becomes "13-0";
            // without length it stays "13".
            Cell(report, QString::number(groupPieces_) + (groupInches_ > 0 ? "-0" : ""));
            Cell(report, "_____");
            Cell(report, prevPartName_);
    }
    DescriptionFont(report, true);
    Cell(report, prevDescription_);
    DescriptionFont(report, false);
    BinCells(report);
    report.NewLine();
    groupPieces_ = 0;
    groupLengths_ = 1;
    groupInches_ = 0;
    stickInches_ = 0;
}

void TallyReport::Pages::PlasticRow(Report& report, const Row& row) {
    // Room is made before the group is closed, so the line that EndGroup prints lands on a page
    // with space for it. The row tabs and font are restored afterwards because the page headings
    // may have changed them.
    if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
        report.NewPage();
    RestoreRowSet(report);
    const QString listNo = row.Trimmed(Line::ListNo);
    if (listNo != prevListNo_)
        EndGroup(report);
    groupPieces_ += std::max(row[Line::Qty], 0);
    prevPartName_ = row.Trimmed(Line::BrennicPartName);
    prevListNo_ = listNo;
    prevListNoFinish_ = ListNoFinish(row);
    prevAbbr_ = row.Trimmed(Line::Abbr);
    prevPipeCode_ = row.Trimmed(Line::PipeCode);
    prevSizeText_ = SizeText(row);
}

void TallyReport::Pages::PlasticLine(Report& report) {
    // Returning here or on the next check leaves groupPieces_ as it is; EndGroup clears it, so the
    // skipped pieces do not reach the next item.
    if (db_.Groups().IsPNGroupA(prevAbbr_))
        return;
    if (!StartItemLine(report))
        return;
    context_.progress.SetStatus("Plastic tally reporting, item " + QString::number(++itemCount_), 3);
    PartNameCell(report, "_____________", 15, 5.2);
    Cell(report, prevSizeText_);
    DescriptionFont(report, true);
    Cell(report, db_.Abbrs().GetAbbrDescSuffix(prevAbbr_, settings_.branch));
    DescriptionFont(report, false);
    BinCells(report);
    report.NewLine();
    groupPieces_ = 0;
}

void TallyReport::Pages::MasterHeading(Report& report) {
    context_.progress.SetStatus("Processing Hanger Master Tally report");
    TitleTabs(report);
    Title(report, "Hanger Master Assembly Report", 3.2, false);
    report.NewLine();
    // Tabs and font are stored under kRowSet once the title is printed, so that the blocks below
    // can return to the row layout after a new page.
    report.SetTabs({{4.0, Justify::Right}, {4.0, Justify::Center}});
    report.SaveTabs(kRowSet);
    report.y += 0.1;
    report.DrawLine(report.margins.left, report.y, 8.0, report.y);
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    report.SaveFont(kRowSet);
    report.NewLine();
    itemLineCount_ = 0;
}

// Prints one assembly with its picture and standing parts, then pads with blank lines so that
// blocks keep an even height.
void TallyReport::Pages::MasterBlock(Report& report, const Row& row) {
    if (report.y + 6 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
        report.NewPage();
    RestoreRowSet(report);
    const QString assembly = row.Trimmed("MatlAbbr");
    // This starting count matters only for an assembly with neither picture nor parts; otherwise
    // it is replaced by 4, the lines used by the name and description.
    int lines = settings_.colorGroupLines ? 2 : 1;
    bool printed = false;
    if (const auto picture = LoadUserBitmap(context_.folders, assembly)) {
        // Takes the first size the picture offers, or 64 by 64 when it lists none.
        const QImage image = picture->pixmap(picture->availableSizes().value(0, QSize(64, 64))).toImage();
        // The same size on paper and in a PDF: the pages are drawn alike for both.
        constexpr double kDotsPerPixel = 12;
        report.DrawBitmap({4.2, report.y}, kDotsPerPixel, kDotsPerPixel, image);
        printed = true;
    }
    const std::vector<const Row*> parts = db_.Assemblies().StandingParts(assembly);
    if (printed || !parts.empty()) {
        report.NewLine(2);
        report.PrintAt(report.margins.left, assembly);
        report.NewLine();
        report.PrintAt(report.margins.left, db_.Abbrs().GetAbbrDescSuffix(assembly, settings_.branch));
        report.NewLine();
        lines = 4;
        for (const Row* part : parts) {
            const QString abbr = part->Trimmed("Abbr");
            report.PrintAt(report.margins.left, "    " + db_.Abbrs().GetAbbrDescSuffix(abbr, settings_.branch));
            report.NewLine();
            ++lines;
        }
    }
    // With 3 parts the count stands at 7, so 9 blank lines follow and the block takes 16 in all.
    // Beyond 12 parts nothing is added and the block simply grows.
    while (lines++ < 16)
        report.NewLine();
}

// Clears the counters whether or not anything was printed. Unlike EndItemGroup it also resets
// groupFullLengths_.
void TallyReport::Pages::EndGroup(Report& report) {
    PrintLastGroup(report);
    groupPieces_ = 0;
    groupLengths_ = 1;
    groupFullLengths_ = 0;
}

// Leaves the font at kFontSize - 1, not at the size in force before the call, so a caller that
// needs another size afterwards must set it.
void TallyReport::Pages::ShrunkCell(Report& report, const QString& text, double size) {
    report.SetFont(kFontName, size);
    report.font.bold = true;
    Cell(report, text);
    report.SetFont(kFontName, kFontSize - 1);
    report.font.bold = true;
}

// A name longer than the limit loses one point for every perPoint characters, rounded down: with
// 5.2, a name of 20 characters is set 3 points smaller. An empty name prints the given blank.
void TallyReport::Pages::PartNameCell(Report& report, const QString& blank, int longest, double perPoint) {
    if (prevPartName_.isEmpty())
        Cell(report, blank);
    else if (prevPartName_.size() > longest)
        ShrunkCell(report, prevPartName_, kFontSize - static_cast<int>(prevPartName_.size() / perPoint));
    else
        Cell(report, prevPartName_);
}

// Returns false when there is nothing to print, and the caller must then stop. On true the count
// and the blank are already in the first two cells, so the caller continues with the third.
bool TallyReport::Pages::StartItemLine(Report& report) {
    if (groupPieces_ == 0 || prevAbbr_ == db_.Material().noFittingAbbr)
        return false;
    if (++itemLineCount_ > 5) {
        itemLineCount_ = 1;
        report.NewLine();
        RestoreRowSet(report);
    }
    report.ResetTabs();
    Cell(report, QString::number(groupPieces_));
    Cell(report, "_____");
    return true;
}

void TallyReport::Pages::ItemLine(Report& report) {
    if (!StartItemLine(report))
        return;
    if (kind_ == TallyKind::LineFittings)
        context_.progress.SetStatus("Fitting tally reporting, item " + QString::number(++itemCount_), 3);
    PartNameCell(report);
    QString description = prevDescription_;
    if (kind_ == TallyKind::WeldOutlets) {
        Cell(report, DecimalSizeToNominalBlank(groupSize_));
        Cell(report, " x " + DecimalSizeToNominalBlank(prevOutletSize_));
    } else {
        Cell(report, prevSizeText_);
        // ListNumberRow stores no description for fittings, so for these kinds it is derived here
        // from the abbreviation.
        if (kind_ == TallyKind::LineFittings || kind_ == TallyKind::NippleFittings)
            description = db_.Abbrs().GetAbbrDescSuffix(prevAbbr_, settings_.branch);
    }
    Cell(report, Word(db_.Words().GetLabelFinish(prevListNoFinish_)));
    DescriptionFont(report, true);
    Cell(report, description);
    DescriptionFont(report, false);
    BinCells(report);
    report.NewLine();
    // A new finish starts a block of its own.
    if (reading_ && prevListNoFinish_ != NextFinish()) {
        itemLineCount_ = 1;
        report.NewLine();
    }
    groupPieces_ = 0;
}

// Dereferences reading_, so the caller has to check it for null first, as ItemLine does. The
// finish is resolved in the same way as when the row handlers store it, which keeps the comparison
// with prevListNoFinish_ like for like.
QString TallyReport::Pages::NextFinish() const {
    if (kind_ == TallyKind::WeldOutlets)
        return db_.Parts().GetListNoFinish(reading_->Trimmed("ListNo"), reading_->Trimmed("Finish"));
    return ListNoFinish(*reading_);
}

void TallyReport::Pages::VorletLine(Report& report) {
    if (!StartNippleCount(report))
        return;
    if (db_.Available().ListNoAvailableAtBranch(prevListNo_, settings_.branch)) {
        Cell(report, db_.Parts().GetBrennicPartName(prevListNo_, settings_.branch));
    } else {
        // Blue marks only the "NonStock" cell; the colour is set back to black right after it,
        // before the size is printed.
        report.font.color = kBlue;
        Cell(report, "NonStock");
    }
    report.font.color = Qt::black;
    Cell(report, lastPipeSize_ + " x");
    Cell(report, InchesToFeetInchesText(groupInches_, context_.fractionMode));
    Cell(report, Word(db_.Words().GetLabelFinish(prevListNoFinish_)));
    Cell(report, prevDescription_);
    DescriptionFont(report, false);
    report.font.color = Qt::black;
    BinCells(report);
    report.NewLine();
    groupPieces_ = 0;
}

// Looks up by prevListNo_, so the bin belongs to the group being printed and not to the row being
// read.
void TallyReport::Pages::BinCells(Report& report) {
    if (!report_.includeBinLocations)
        return;
    const auto bin = [&](const QString& text) {
        // Texts over 7 characters shrink by half their length in points, using whole-number
        // division: 9 characters take off 4 points and 10 take off 5.
        if (text.size() > 7)
            ShrunkCell(report, text, kFontSize - static_cast<int>(text.size() / 2));
        else
            Cell(report, text);
    };
    bin(db_.ListNos().GetBinLoc(prevListNo_, settings_.branch));
    if (report_.binAltShow)
        bin(db_.ListNos().GetBinAltLoc(prevListNo_, settings_.branch));
}

// Called in pairs around the description. Below a column width of 1.3 the text is 4 points
// smaller, from 1.3 up to 2.0 it is 2 points smaller, and from 2.0 on neither call changes the
// font. Both branches must keep the same 2.0 limit, or a reduced size would carry over into the
// bin cells.
void TallyReport::Pages::DescriptionFont(Report& report, bool forDescription) const {
    // Only the size changes: a description in blue stays blue.
    const auto set = [&](double size) {
        const QColor color = report.font.color;
        report.SetFont(kFontName, size);
        report.font.bold = true;
        report.font.color = color;
    };
    if (forDescription) {
        if (descColumnWidth_ < 1.3)
            set(kFontSize - 4);
        else if (descColumnWidth_ < 2.0)
            set(kFontSize - 2);
    } else if (descColumnWidth_ < 2.0) {
        set(kFontSize);
    }
}

}  // namespace korvel

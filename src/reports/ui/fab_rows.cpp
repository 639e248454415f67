// The rows of the fabrication report: pieces, mains, their fittings, orientation and metric lines and notes.
#include <QApplication>
#include <QDate>
#include <QHash>
#include <set>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/label_codes.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "core/time_logs.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "data/record_edits.h"
#include "data/sections/size_breaks.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/prompts.h"
#include "platform/system/scoped.h"
#include "reports/fab/depth_checks.h"
#include "reports/fab/metric_line.h"
#include "reports/fab/piece_codes.h"
#include "reports/ui/fab_components.h"
#include "reports/ui/fab_printer.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel::fab_print {

// Prints one piece in a fixed order: page break or blank line, a check of the room left, headings,
// the columns, then the ending for a combined or a plain row. The breaks come first because the
// headings depend on the page that the row lands on. The lastLabel_, size and colour memories
// carry over from row to row, so the rows have to arrive in their printing order.
void FabPrinter::PrintRow(Report& report, const SectionPass& pass, const Row& row, bool first) {
    const bool cutList = IsCutListRow(pass);
    // The line of codes that a cut list row may carry under it, counted in the room check below.
    const int extraLine = cutList && (request_.cutlistBarcodes || request_.cutlistJobNoBarcodes) ? 1 : 0;
    const double size = row.Get(Line::SizeP).ToDouble();
    const QString label = WithoutDecimals(row.Trimmed(Line::Label));
    // Only one of these breaks happens for a row, a new page being preferred to a blank line. With
    // the sort by pipe size on, rows of 1, 1.25 and 2.5 break before the 2.5, the first above 2
    // after a small one; a following 3 does not break again, since largeSizeSeen_ is set by then.
    if (sizeBreaks_->SizeBreakPages(row.Trimmed(Line::SizeP))) {
        itemsOnLine_ = 0;
        report.NewPage();
    } else if (db_.Ordering().OrderingChecked(OrderingTypeName(OrderingType::ReportWeld) + "OrderPipeSizeSort") &&
               size > 2.0 && smallSizeSeen_ && !largeSizeSeen_) {
        itemsOnLine_ = 0;
        report.NewPage();
    } else if (lastLabel_ != kNoGroup && !ordering_.optimizeWelds && !report_.entryOrderOverride &&
               label != lastLabel_) {
        // This counts the rows since the last blank line, so each step that leaves a gap or starts
        // a page sets it back to zero.
        itemsOnLine_ = 0;
        report.NewLine();
    }
    // An estimate made before anything is printed. A row without assembly parts, with a note of
    // two lines and with barcodes, takes 0 + 2 + 2 + 1 = 5 lines, or 0.83 inch at six lines to the
    // inch.
    const int lines = db_.Groups().AssemblyParts(row.Trimmed(Line::Abbr)) + 2 + NoteLines(row) + extraLine;
    // A colour heading stands on the page of the row it opens, and the row's label code under it.
    const double heading = pass.section != FabSection::Nip25 ? ColorHeadingRoom(report, row) : 0;
    if (report.y + heading + lines / report.linesPerInch > report.PageHeight() - report.margins.bottom - 0.2) {
        report.NewPage();
    } else if (pass.section == FabSection::MainCutList && !report_.entryOrderOverride &&
               !request_.sections.combineWeldMain && NoWeldOnNewPage() && !nonWeldPass_ && !IsWelded(row)) {
        // The flag makes this break happen once: the first piece without a weld opens the page,
        // and those after it follow on.
        nonWeldPass_ = true;
        itemsOnLine_ = 0;
        report.NewPage();
    }
    // Stored only after the comparison above, which needs the label of the previous row.
    lastLabel_ = label;
    PrintSizeGroupHeading(report, row);
    (size > 2.1 ? largeSizeSeen_ : smallSizeSeen_) = true;
    // The size heading may have changed the font and tabs, and the column headings below need the
    // row's own.
    report.RestoreFont(kRowFont);
    report.RestoreTabs(TabSet());
    if (first) {
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, TabSet());
        // A colour heading that follows directly would otherwise draw its dotted rule right under
        // the column headings.
        suppressGroupRule_ = true;
    } else if (report_.entryOrderOverride && pageSecType_ != TabSet() && pageSecType_ != 4) {
        itemsOnLine_ = 0;
        // In the order of entry, pieces of different kinds share a page, and the columns are named
        // again when the kind of headings on the page no longer fits the row.
        PrintColumnHeadings(report, TabSet());
    } else if (!report_.entryOrderOverride && (report.PageNumber() != rowPage_ || report.OnlyHeaded())) {
        // The saw reads every page of a list on its own: each page names its columns.
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, TabSet());
        suppressGroupRule_ = true;
    }
    const bool largeNipples = pass.section == FabSection::Nip25;
    if (!largeNipples)
        PrintColorHeading(report, row);
    // The count of rows since the last blank line starts again at each label, so it cannot tell whether the
    // headings stand right above.
    if (largeNipples && rowsUnderHeadings_ && row[Line::IsPipeSch80] != lastSch80Nipple_) {
        report.NewLine();
        report.Print(T("Schedule 80 Nipples"));
        report.NewLine();
        PrintColumnHeadings(report, TabSet());
    }
    // Set once more, because the headings above print in their own font and tabs.
    report.RestoreFont(kRowFont);
    report.RestoreTabs(TabSet());
    // Starts a fresh set of cells in cells_; the two endings below go on from the column where
    // this stops.
    PrintColumns(report, row);
    if (largeNipples) {
        // Beside the end work, so that the fitting columns keep their places.
        if (row[Line::IsPipeSch80])
            report.Print(" " + T("Sch") + " 80");
        lastSch80Nipple_ = row[Line::IsPipeSch80];
    }
    if (Combined())
        EndCombinedRow(report, pass, row);
    else
        EndPlainRow(report, pass, row);
    if (cutList)
        PrintJobAndLabelCode(report, row);
    rowsUnderHeadings_ = true;
    // A blank line after at most five counted lines helps the eye along. Combined fittings count
    // too, so the number can pass five within one row; hence the comparison with >=.
    if (itemsOnLine_ >= 5) {
        itemsOnLine_ = 0;
        report.NewLine();
    }
}

// In the entry order section the kind of list is not given by the section, so the requested
// sections decide for its rows.
bool FabPrinter::IsCutListRow(const SectionPass& pass) const {
    if (pass.section == FabSection::EntryOrder)
        return request_.sections.lines || request_.sections.weldsAndMains;
    return pass.section == FabSection::LineCutList || pass.section == FabSection::MainCutList;
}

// The colour is compared without regard to case, the finish with its pipe code exactly. Both are
// compared with what PrintColorHeading last stored, so asking changes nothing and may be repeated.
bool FabPrinter::ColorHeadingDue(const Row& row) const {
    return row.Trimmed(Line::ColorCode).toUpper() != lastColor_.toUpper() ||
           row.Trimmed(Line::PipeFinish) + PipeCode(row) != lastFinishPipeCode_;
}

// The counterpart of PrintRow for mains, always on the combined tabs. It shares the label, size
// and colour memories with PrintRow, so a section that mixes both kinds keeps one run of breaks
// and headings.
void FabPrinter::PrintMainRow(Report& report, const Row& row, bool first) {
    const double size = row.Get(Line::SizeP).ToDouble();
    const QString label = WithoutDecimals(row.Trimmed(Line::Label));
    const bool bySize =
        db_.Ordering().OrderingChecked(OrderingTypeName(OrderingType::ReportWeld) + "OrderPipeSizeSort");
    // With a page for each pipe, the first row is exempt, as it already stands on a page of its
    // own.
    if (sizeBreaks_->SizeBreakPages(row.Trimmed(Line::SizeP)) ||
        (bySize && size > 2.0 && smallSizeSeen_ && !largeSizeSeen_) || (request_.pipeEachPage && rowNumber_ > 1)) {
        itemsOnLine_ = 0;
        report.NewPage();
    } else if (lastLabel_ != kNoGroup && !MainsOptimized() && label != lastLabel_) {
        itemsOnLine_ = 0;
        // The lines under the main stay with it, above the next page's headings.
        const int lines = 1 + MainFollowingLines(row) + (ColorHeadingDue(row) ? 5 : 0) +
                          db_.Groups().AssemblyParts(row.Trimmed(Line::Abbr)) + NoteLines(row);
        // A main with a metric line, one plain fitting and a colour heading due needs 1 + 2 + 5 =
        // 8 lines before its parts and note are added. The page is changed before the colour
        // heading is printed, so heading and main stay together.
        if (report.y + lines / report.linesPerInch > report.PageHeight() - report.margins.bottom)
            report.NewPage();
    }
    lastLabel_ = label;
    PrintSizeGroupHeading(report, row);
    (size > 2.1 ? largeSizeSeen_ : smallSizeSeen_) = true;
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kCombinedTabs);
    if (first) {
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, kCombinedTabs);
        suppressGroupRule_ = true;
    } else if (report_.entryOrderOverride && pageSecType_ != 1 && pageSecType_ != 2 && pageSecType_ != 4) {
        // In the order of entry, a main after other kinds of pieces gets the mains' headings again.
        itemsOnLine_ = 0;
        if (pageSecType_ == 3)
            report.NewLine();
        PrintColumnHeadings(report, kCombinedTabs);
    } else if (Current() &&
               (Current()->section == FabSection::WeldAndMain || Current()->section == FabSection::MainNonWelded) &&
               (report.PageNumber() != rowPage_ || report.OnlyHeaded())) {
        // Each page is read on its own, and the combined list's pages are headed with the welds' legend: a main that
        // opens a page takes the mains' headings below the title.
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, kCombinedTabs);
        suppressGroupRule_ = true;
    }
    // In the order of entry the colour heading comes without its dotted rule.
    if (ColorHeadingDue(row))
        PrintColorHeading(report, row, !report_.entryOrderOverride);
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kCombinedTabs);

    // Replaces the cells of the previous row. The helpers called below print through cells_, so
    // nothing may use them before this.
    ReportCells& cells = cells_.emplace(context_, report);
    // Where the row began; PrintMetricLine comes back to the line below it, even after a
    // description that took several lines.
    descriptionY_ = report.y;
    descriptionPage_ = report.PageNumber();
    PrintLabel(report, cells, row.Trimmed(Line::Label));
    PrintQuantity(report, cells, row[Line::Qty]);
    // A pipe used at its full length has no cut size of its own to show: its size comes from
    // Size1, its length from the catalogue, and an empty end operation prints as PP.
    const bool fullLength = FullLengthPipe(row);
    cells.ReportPrintLeft("  " +
                          DecimalSizeToNominal(row.Get(fullLength ? Line::Size1 : Line::SizeP), report_.fracOver1));
    cells.ReportPrintLeft(MainLengthText(row));
    cells.ReportPrintLeft(fullLength && row.Trimmed(Line::EndOp).isEmpty() ? T("PP") : EndOpText(row));
    CountGrooveDepthCheck(row);
    // The three cases exclude each other, and only the last one prints sizes and a fitting and
    // records the page.
    if (fullLength) {
        cells.ReportPrintLeft({});
        report.x -= 0.1;
        report.Print(T("Full Length Random"));
        cells.ReportSkipColumns(3);
        cells.ReportPrintLeft(db_.Pipes().GetPipeDesc(row.Trimmed(Line::Abbr)));
    } else if (report_.noWeldMains && row.Trimmed(Line::Size1).isEmpty()) {
        cells.ReportPrintLeft({});
        report.Print(T("No Weld"));
    } else {
        PrintSizes(row);
        PrintMainFitting(report, row);
        MarkFabPage(report, row);
    }
    PrintInspectMark(report);
    report.NewLine();
    // Prints what did not fit into the description column, so it has to follow the new line. The
    // metric line then goes back up beside it, and the parts come below both.
    cells.ReportPrintContinuation(TabWrapColumn(kCombinedTabs));
    PrintMetricLine(report, row, kCombinedTabs);
    PrintAssemblyComponents(db_, report, row, row.Trimmed(Line::Abbr), takeouts_, {});
    ++itemsOnLine_;
    // Each fitting printed here adds to itemsOnLine_ as well: a main with four of them reaches
    // five and gets the blank line.
    PrintCombinedFittings(report, row);
    PrintRowNote(report, row);
    RecordDiagram(row.Trimmed(Line::Abbr));
    if (itemsOnLine_ >= 5) {
        itemsOnLine_ = 0;
        report.NewLine();
    }
}

// Foretells how many lines the main's orientation, metric line and combined fittings will take.
// The walk and the Described test mirror PrintCombinedFittings, so a change there belongs here
// too. A turned main with two fittings, one of them turned, gives 1 + 2 + 1 = 4.
int FabPrinter::MainFollowingLines(const Row& row) const {
    const int branch = context_.job.currentBranchIndex;
    const bool turned =
        Described(db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), branch), row) && !OrientationSuffix(row).isEmpty();
    // Orientation and metric line count as one line together, since the metric line is printed
    // beside the orientation.
    int lines = turned || MetricLineOf(row, request_.metric, {}) ? 1 : 0;
    // Remembers the rows already met, so that links leading back to an earlier row end the walk
    // instead of repeating it.
    std::set<const Row*> visited{&row};
    for (const Row* fitting = Linked(row);
         fitting && (*fitting)[Line::AddFitToID] != 0 && visited.insert(fitting).second; fitting = Linked(*fitting)) {
        if (Described(db_.Abbrs().NormalizeAbbr(fitting->Trimmed(Line::Abbr), branch), *fitting))
            lines += fitting->Trimmed(Line::Orien).isEmpty() ? 1 : 2;
    }
    return lines;
}

QString FabPrinter::MainLengthText(const Row& row) const {
    // The catalogue length is in feet and the text is made from inches: 21 becomes 252 and prints
    // as 21 feet.
    if (FullLengthPipe(row))
        return InchesToFeetInchesText(static_cast<float>(db_.Pipes().GetPipeMaxLen(row.Trimmed(Line::Abbr)) * 12),
                                      context_.fractionMode);
    if (row.Trimmed(Line::sInch).compare("CLO", Qt::CaseInsensitive) == 0)
        return "       CLO";
    return LengthText(row);
}

// Decides whether a fitting is named on the report. The abbreviation for no fitting and phantom
// rows are left out first, whatever the options say; then either the option for grooved fittings
// admits the rest, or the fitting has to belong to one of the four groups. The abbreviation has to
// be normalised by the caller.
bool FabPrinter::Described(const QString& abbr, const Row& row) const {
    const ItemGroups groups = db_.Groups();
    return abbr != db_.Material().noFittingAbbr && !row[Line::PhantomAbbr] &&
           (report_.groovedFitOnReport || groups.IsMadeOnGroup(abbr) || groups.IsWeldedGroup(abbr) ||
            groups.IsHangerGroup(abbr) || groups.IsAssemblyAbbrQ(abbr));
}

void FabPrinter::PrintMainFitting(Report& report, const Row& row) {
    const QString abbr = db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), context_.job.currentBranchIndex);
    if (!Described(abbr, row))
        return;
    // The number of wrapped lines is kept in the cells for ReportPrintContinuation, which finishes
    // the description after the line has ended.
    cells_->wrapLineCount = cells_->ReportPrintLeft(Description(row));
    cells_->ReportPrintLeft(FinishLetter(row));
    // Size4 doubles as a marker here: the word BULL in it selects BH, and anything else R.
    if (db_.Abbrs().IsBullAvail(abbr))
        cells_->ReportPrintLeft(" " + T(row.Trimmed(Line::Size4) == "BULL" ? "BH" : "R"));
    PrintOrientationLine(report, row, kCombinedTabs);
}

// Keyed by OldID; a row marked again keeps the later page.
void FabPrinter::MarkFabPage(const Report& report, const Row& row) {
    if (request_.trackPages)
        pages_[row[Line::OldID]] = report.PageNumber();
}

// One more than the line breaks typed in the note: "a", a break and "b" count as 2, and an empty
// note as 0.
int FabPrinter::NoteLines(const Row& row) {
    const QString note = row.Trimmed(Line::Note);
    return note.isEmpty() ? 0 : 1 + static_cast<int>(note.count(u'\n'));
}

// Has to match the moves that PrintColorHeading makes. At six lines to the inch and a quantity of
// 2, that is 0.1 + 0.17 + 0.1 = 0.37 inch, the last 0.1 being its two steps of 0.05.
double FabPrinter::ColorHeadingRoom(const Report& report, const Row& row) const {
    if (!ColorHeadingDue(row))
        return 0;
    // The dotted rule above it, its line, and the room left under it for a large quantity.
    return 0.1 + 1 / report.linesPerInch + (row[Line::Qty] >= 2 ? 0.1 : 0);
}

void FabPrinter::PrintColorHeading(Report& report, const Row& row, bool withRule) {
    if (!ColorHeadingDue(row))
        return;
    const QString finishCode = row.Trimmed(Line::PipeFinish) + PipeCode(row);
    // The flag is taken and cleared before withRule is looked at, so it is used up even by a
    // heading that draws no rule. With the operands swapped, it could linger and suppress the rule
    // of a later heading.
    if (!std::exchange(suppressGroupRule_, false) && withRule) {
        report.y += 0.1;
        report.pen = {.width = 2, .dotted = true};
        // The position has just moved down by 0.1, so the rule lands 0.05 above where the previous
        // row ended.
        report.DrawLine(report.margins.left, report.y - 0.15, kRuleRight, report.y - 0.15);
        report.pen = {};
        if (row[Line::Qty] >= 2)
            report.y += 0.05;
    }
    const QString finish = row.Trimmed(Line::PipeFinish);
    // The finish code set up as not to be shown leaves only the pipe's description.
    QString finishPart =
        finish == db_.Material().finishNoShow ? QString() : T(db_.Available().GetFinishLabel(finish)) + " ";
    finishPart += db_.Pipes().GetPipeDesc(row.Trimmed(Line::PipeCode));
    // The colour is padded or cut to ten characters, so that the finish starts at a steady place.
    report.Print(T("Color code") + " = " + T(row.Trimmed(Line::ColorCode)).leftJustified(10, u' ', true) + "   " +
                 finishPart);
    report.NewLine();
    // The large quantity of a row of several pieces would cover the heading's words.
    if (row[Line::Qty] >= 2)
        report.y += 0.05;
    // From here on ColorHeadingDue is false for rows of the same colour, finish and pipe code, and
    // the heading is not repeated.
    lastColor_ = row.Trimmed(Line::ColorCode);
    lastFinishPipeCode_ = finishCode;
    itemsOnLine_ = 0;
}

void FabPrinter::PrintLabel(Report& report, ReportCells& cells, const QString& label) {
    // Measured as on the screen, in the row's own font.
    const double pixels = report.TextWidth(label) / report.font.size * kFontSize * 96;
    // One point off above 100 pixels and one more for each further 25, up to five. A label 1.4
    // inches wide at the normal size is 134 pixels, and so prints two points smaller.
    const int smaller = pixels > 200   ? 5
                        : pixels > 175 ? 4
                        : pixels > 150 ? 3
                        : pixels > 125 ? 2
                        : pixels > 100 ? 1
                                       : 0;
    report.font.size = kFontSize - smaller;
    cells.ReportPrintLeft(label);
    // Puts the row's font back, since only the label shrinks.
    report.SetFont("Arial", kFontSize);
    report.font.bold = true;
}

// Two pieces or more stand out in large white figures on black, so that the shop does not make
// just one. The font is kept and put back, because the next cells use it.
void FabPrinter::PrintQuantity(Report& report, ReportCells& cells, int qty) {
    if (qty < 2) {
        cells.ReportPrintLeft(QString::number(qty));
        return;
    }
    const ReportFont kept = report.font;
    report.font.size = 16;
    report.font.color = Qt::white;
    report.font.background = Qt::black;
    cells.ReportPrintLeft(QString::number(qty));
    report.font = kept;
}

// CLO, in either case, stands in place of a length. Otherwise 5 feet with no inches gives "  5 -
// 0", the feet being padded to three places so that the lengths line up.
QString FabPrinter::LengthText(const Row& row) const {
    if (row.Trimmed(Line::sInch).compare("CLO", Qt::CaseInsensitive) == 0)
        return "       " + T("CLO");
    const QString inches = row.Trimmed(Line::sInch);
    const QString inchPart =
        inches.isEmpty() ? "0"
                         : DecimalSizeToFraction(VarToQuarterText(InchTextNormalize(inches, context_.fractionMode),
                                                                  context_.fractionMode),
                                                 report_.showQuarter, context_.fractionMode);
    return PadLeft(QString::number(row.Get(Line::Feet).ToInt()), 3, " ") + " - " + inchPart;
}

// A row without an end operation takes the one stored for its PipeID. If there is none either, the
// cell stays empty.
QString FabPrinter::EndOpText(const Row& row) const {
    QString endOp = row.Trimmed(Line::EndOp);
    if (endOp.isEmpty())
        endOp = groupEndOps_.value(row[Line::PipeID]);
    return endOp.isEmpty() ? QString() : T(db_.WeldOutlets().GetEndOpReport(endOp));
}

// Prints the five columns that plain and combined rows share, and leaves cells_ after the end
// operation for the ending to continue.
void FabPrinter::PrintColumns(Report& report, const Row& row) {
    ReportCells& cells = cells_.emplace(context_, report);
    descriptionY_ = report.y;
    descriptionPage_ = report.PageNumber();
    // A large nipple's line is for the number shipped.
    const SectionPass* pass = Current();
    PrintLabel(report, cells, pass && pass->section == FabSection::Nip25 ? "______" : row.Trimmed(Line::Label));
    PrintQuantity(report, cells, row[Line::Qty]);
    cells.ReportPrintLeft("  " + DecimalSizeToNominal(row.Get(Line::SizeP), report_.fracOver1));
    cells.ReportPrintLeft(LengthText(row));
    cells.ReportPrintLeft(EndOpText(row));
    CountGrooveDepthCheck(row);
}

// A number above 1 is put into words by itself, while an empty value or 0 gives no text at all.
// What remains, a plain 1 or a value that is no number, goes through the combined wording, which
// also takes the first two sizes.
QString FabPrinter::OrientationSuffix(const Row& row) const {
    const QString value = row.Trimmed(Line::Orien);
    const QString prefix = "  " + T("Orien") + "=";
    bool number = false;
    // The conversion has to come first in this condition, because it is what sets the flag tested
    // after it.
    if (value.toDouble(&number) > 1 && number)
        return prefix + OrientationText(value);
    if (value.isEmpty() || value == "0")
        return {};
    return prefix + words_.CombinedOrientationPrintout(value, sketchLeftToRight_, row.Trimmed(Line::Size1),
                                                       row.Trimmed(Line::Size2), SpanishOnly());
}

// English unless the report is in Spanish only, with the Spanish added when it is wanted; a report
// in both languages gets the two one after the other.
QString FabPrinter::OrientationText(const QString& value) const {
    QString text = SpanishOnly() ? QString() : words_.OrientationPrintout(value, true);
    if (SpanishOrien())
        text += words_.OrientationPrintoutSpanish(value, true);
    return text;
}

// Returns before the new line when there is nothing to say, so a row without an orientation takes
// no extra line.
void FabPrinter::PrintOrientationLine(Report& report, const Row& row, int tabSet) {
    const QString suffix = OrientationSuffix(row);
    if (suffix.isEmpty())
        return;
    report.NewLine();
    // Under the description it goes on from; the cut list keeps its own place.
    cells_->ReportPrintContinuation(std::max(TabWrapColumn(tabSet), 1));
    report.RestoreTabs(tabSet);
    cells_->ReportSkipColumns(9);
    cells_->ReportPrintLeft(suffix);
    cells_->ReportPrintLeft({});
    cells_->ReportPrintLeft(row.Trimmed(Line::Orien));
}

// Clears the caller's flag as it prints, so one request gives one star. inspectedMark_ stays set
// as a record that a star was printed.
void FabPrinter::PrintInspectMark(Report& report, bool& due) {
    if (!std::exchange(due, false))
        return;
    inspectedMark_ = true;
    const ReportFont kept = report.font;
    report.SetFont("Arial", 24);
    report.font.bold = true;
    report.PrintAt(kRuleRight, "*");
    report.font = kept;
}

void FabPrinter::EndPlainRow(Report& report, const SectionPass& pass, const Row& row) {
    // The cell is filled even when it is empty, which keeps the position of whatever follows the
    // same in every row.
    cells_->ReportPrintLeft(pass.section == FabSection::MainCutList && !IsWelded(row) ? T("No Weld") : QString());
    // The label gets a code of its own here only if neither the combined barcode nor the rules
    // with a length are in force.
    if (request_.cutlistBarcodes && !row.Trimmed(Line::Label).isEmpty() && !BarcodeIncludesPipeAndLabel() &&
        !codeRules_.withLength) {
        PrintBarcodeAndQRCodes(report, row.Trimmed(Line::Label), kLabelCodeHeight, false, kLabelCodeX, row);
    }
    PrintInspectMark(report);
    report.NewLine();
    PrintMetricLine(report, row, TabSet());
    PrintRowNote(report, row);
    ++itemsOnLine_;
}

void FabPrinter::EndCombinedRow(Report& report, const SectionPass& pass, const Row& row) {
    (void)pass;
    // A phantom row names no fitting, so it gets no mark about welding either.
    if (!row[Line::PhantomAbbr]) {
        PrintFitting(report, row);
        if (!row[Line::Welds] && !row[Line::FitWelded])
            PrintNoWeldMark(report);
    }
    PrintInspectMark(report);
    // Comes before the new line because it starts its own; the new line then ends whichever of the
    // two was printed last.
    PrintOrientationLine(report, row, TabSet());
    report.NewLine();
    cells_->ReportPrintContinuation(4);
    PrintMetricLine(report, row, TabSet());
    PrintAssemblyComponents(db_, report, row, row.Trimmed(Line::Abbr), takeouts_, {});
    ++itemsOnLine_;
    PrintCombinedFittings(report, row, true);
    if (request_.cutlistBarcodes && !row.Trimmed(Line::Label).isEmpty() && !codeRules_.withLength) {
        PrintBarcodeAndQRCodes(report, row.Trimmed(Line::Label), kLabelCodeHeight, false, report.margins.left, row);
        report.NewLine();
    }
}

// Prints the metric sizes in the line under the row's first one, beside any wrapped text, and not
// below it. It relies on descriptionY_ and descriptionPage_, so it can only follow the printing of
// the row's columns.
void FabPrinter::PrintMetricLine(Report& report, const Row& row, int tabSet, const MetricLineRow& kind) {
    if (!request_.metric.Any())
        return;
    const double savedY = report.y;
    const double savedX = report.x;
    const int page = report.PageNumber();
    // A row that ran onto the next page has its metric line where it goes on.
    if (page == descriptionPage_)
        report.y = descriptionY_ + report.LineHeight();
    if (const auto metric = MetricLineOf(row, request_.metric, kind)) {
        report.RestoreTabs(tabSet);
        report.x = report.margins.left;
        // Separate cells, so that the column and the wrapped text held in cells_ are not
        // disturbed.
        ReportCells cells(context_, report);
        for (int column = 0; column < metric->blankColumns; ++column)
            cells.ReportPrintLeft({});
        cells.ReportPrintLeft(metric->size);
        cells.ReportPrintLeft(metric->length);
        if (!metric->breakdown.isEmpty())
            report.Print(metric->breakdown);
        report.NewLine();
    }
    // Keeps the next row from printing over this one. If the text had reached 3.6 inches and the
    // metric line ends at 3.4, the position goes back down to 3.6. It also undoes the move upwards
    // when there was no metric line to print.
    if (report.PageNumber() == page && report.y < savedY) {
        report.y = savedY;
        report.x = savedX;
    }
}

// The sizes take one column each, joined by an x only where another size follows. The list holds
// four, so columns may not exceed that; the fourth has no successor, which is why it skips the
// look ahead. A Size4 of BULL is a marker and prints as nothing.
void FabPrinter::PrintSizes(const Row& row, int columns) {
    const auto nominal = [&](const Column<QString>& size) {
        return DecimalSizeToNominal(row.Get(size), report_.fracOver1);
    };
    const QString bull = "BULL";
    const QString sizes[] = {nominal(Line::Size1), nominal(Line::Size2), nominal(Line::Size3),
                             row.Trimmed(Line::Size4) == bull ? QString() : nominal(Line::Size4)};
    for (int i = 0; i < columns; ++i) {
        QString text = sizes[i];
        if (i < 3) {
            // Short sizes are filled to three characters, so that the x falls in line: "2"
            // followed by another size becomes "2   x".
            if (text.size() < 4)
                text = text.leftJustified(3);
            const bool more = !sizes[i + 1].trimmed().isEmpty();
            if (more)
                text += " x";
        }
        cells_->ReportPrintLeft(text);
    }
}

QString FabPrinter::CatalogueDescription(const Row& row) const {
    const int branch = context_.job.currentBranchIndex;
    const AbbrLookups abbrs = db_.Abbrs();
    return abbrs.GetAbbrDescSuffix(abbrs.NormalizeAbbr(row.Trimmed(Line::Abbr), branch), branch);
}

// Falls back on the row's own text when the catalogue has no entry. The fitting of a combined cut
// list row uses CatalogueDescription directly and has no such fallback.
QString FabPrinter::Description(const Row& row) const {
    const QString description = CatalogueDescription(row);
    // The catalogue says so in the report's language.
    return description == context_.output.NotFoundText() ? row.Trimmed(Line::Desc) : description;
}

// Translated first and shortened afterwards, so the letter is that of the report's language.
QString FabPrinter::FinishLetter(const Row& row) const {
    return " " + T(db_.Parts().GetListNoFinish(row.Trimmed(Line::ListNo), row.Trimmed(Line::Finish))).left(1);
}

// Fills the same cells whatever the fitting, with empty ones where there is no finish or bull
// letter, so that the mark after it keeps its column.
void FabPrinter::PrintFitting(Report& report, const Row& row) {
    (void)report;
    PrintSizes(row);
    cells_->wrapLineCount = cells_->ReportPrintLeft(CatalogueDescription(row));
    const QString abbr = db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), context_.job.currentBranchIndex);
    cells_->ReportPrintLeft(abbr == db_.Material().noFittingAbbr ? QString() : FinishLetter(row));
    if (db_.Abbrs().IsBullAvail(abbr))
        cells_->ReportPrintLeft(" " + T(row.Trimmed(Line::Size4) == "BULL" ? "BH" : "R"));
    else
        cells_->ReportPrintLeft({});
}

// Sets a small "No" above "Weld". The lower word goes first, through the cells, then the position
// steps back and up for the other; the height is put back so that the row continues on its line.
void FabPrinter::PrintNoWeldMark(Report& report) {
    const ReportFont kept = report.font;
    report.font.size = 6;
    cells_->ReportPrintLeft(T("Weld"));
    report.x -= 0.2;
    report.y -= 0.07;
    report.Print(T("No"));
    report.y += 0.07;
    report.font = kept;
}

// Follows the links from the piece to each fitting combined with it and prints one line for each
// that is to be shown. The walk ends at a missing link, at a row whose AddFitToID is 0, or at a
// row met before. A fitting that is skipped does not end it: those linked behind it are still
// printed.
void FabPrinter::PrintCombinedFittings(Report& report, const Row& master, bool cutList) {
    std::set<const Row*> visited{&master};
    const int masterQty = master[Line::Qty];
    const QString none = db_.Material().noFittingAbbr;
    for (const Row* row = Linked(master); row && (*row)[Line::AddFitToID] != 0 && visited.insert(row).second;
         row = Linked(*row)) {
        const QString abbr = db_.Abbrs().NormalizeAbbr(row->Trimmed(Line::Abbr), context_.job.currentBranchIndex);
        // The saw's list shows every fitting that goes onto the piece.
        if (cutList ? bool((*row)[Line::PhantomAbbr]) : !Described(abbr, *row))
            continue;
        // The ratio is per piece: a ratio of 2 on a row of 3 pieces prints 6. A single fitting on
        // a single piece shows no number.
        const int qty = (*row)[Line::CombineRatio] * masterQty;
        cells_->ReportPrintLeft(" ");
        cells_->ReportPrintLeft(qty == masterQty && masterQty == 1 ? QString() : QString::number(qty));
        cells_->ReportPrintLeft(" ");
        cells_->ReportPrintLeft(T("Combine"));
        cells_->ReportPrintLeft(T("with"));
        // The orientation below starts here, under the sizes and not under the margin.
        const double remembered = report.x;
        PrintSizes(*row);
        cells_->wrapLineCount = cells_->ReportPrintLeft(cutList ? CatalogueDescription(*row) : Description(*row));
        cells_->ReportPrintLeft(cutList && abbr == none ? QString() : " " + T(FinishLetter(*row).trimmed()));
        // A cut list records no page: the piece's page is where its fabrication is.
        if (!cutList)
            MarkFabPage(report, *row);
        const int wrapAfter = cutList ? 1 : TabWrapColumn(kCombinedTabs);
        // Has to come before the line is ended, as it opens a line of its own when there is an
        // orientation.
        PrintCombinedOrientation(report, *row, remembered, wrapAfter);
        report.NewLine();
        cells_->ReportPrintContinuation(wrapAfter);
        RecordDiagram(abbr);
        ++itemsOnLine_;
    }
}

void FabPrinter::PrintCombinedOrientation(Report& report, const Row& row, double atX, int wrapAfter) {
    const QString orien = row.Trimmed(Line::Orien);
    if (orien.isEmpty())
        return;
    report.NewLine();
    // The wrapped description is continued first, because it shares this line and the orientation
    // then sets its own position.
    cells_->ReportPrintContinuation(wrapAfter);
    report.x = atX;
    const auto text = [&](bool spanish) {
        return words_.CombinedOrientationPrintout(orien, sketchLeftToRight_, row.Trimmed(Line::Size1),
                                                  row.Trimmed(Line::Size2), spanish);
    };
    // A report in both languages has the English first and the Spanish after it; otherwise this
    // prints just a space, and the next line gives the one language.
    report.Print(" " + (SpanishAndEnglish() ? text(false) : QString()));
    report.Print(" " + text(SpanishOrien()));
}

// Gives null both for no link and for a link to a row that is not in rowsById_, so callers need
// just the one test.
const Row* FabPrinter::Linked(const Row& row) const {
    const int next = row[Line::AddFitFromID];
    return next == 0 ? nullptr : rowsById_.value(next);
}

void FabPrinter::PrintRowNote(Report& report, const Row& row) {
    const QString note = row.Trimmed(Line::Note);
    if (!report_.includeNotes || note.isEmpty())
        return;
    const ReportFont kept = report.font;
    report.SetFont("Arial", kFontSize - 2);
    // The small tolerance allows for rounding in the position; at the margin no further line is
    // taken.
    if (report.x > report.margins.left + 0.001)
        report.NewLine();
    report.Print("* " + T("Note") + ":");
    // The note is set in by half an inch and wraps at the right margin.
    report.PrintBlock(note, report.margins.left + 0.5, report.PageWidth() - report.margins.right);
    report.font = kept;
}

bool FabPrinter::BarcodeIncludesPipeAndLabel() const {
    return report_.barcodeIncludePipe && report_.barcodeIncludePipeDiaLabel;
}

}  // namespace korvel::fab_print

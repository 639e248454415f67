
/*
 * Prints the label output report, in which neighbouring rows of the same size, finish and pipe
 * code are gathered into one line with pieces and lengths. A line is printed only when a row that
 * differs arrives, so the group members describe the rows before the current one, and the
 * section's end prints the last group. Hanger and assembly rows are printed one by one instead.
 * The heading fixes the columns that the lines and totals fill cell by cell, so a cell added or
 * dropped in one of them has to be matched in the others.
 */
#include "core/context.h"
#include "core/job_numbers.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "labels/ui/tally_pages.h"
#include "platform/system/progress.h"
#include "tessellib/inches.h"

namespace korvel {

using namespace tally_pages;

void TallyReport::Pages::PrintLabelOrder(Report& report) {
    for (const LabelOrderSection& section : labelSections_) {
        // Set before the rows are read, because the row, line and total methods choose their
        // layout by this word.
        word_ = section.word;
        ResetRowState();
        rows_ = section.open();
        // A section without rows prints no totals, and as the near-end test comes later it starts
        // no page either.
        if (rows_.empty())
            continue;
        if (section.nearEndPass) {
            nearEndPass_ = true;
            report.NewPage();
        }
        for (const Row& row : rows_) {
            RowPrologue(report);
            LabelOrderRow(report, row);
        }
        // No further row arrives to close the last group, so it is printed here. The totals must
        // follow, since this call still adds to them.
        LabelOrderLine(report);
        LabelOrderTotals(report);
    }
}

// Makes the given row the one that the next row is compared with, so it must run after the
// comparison and after the old group has been printed.
void TallyReport::Pages::RefreshLabelKeys(const Row& row) {
    RefreshPipeKeys(row);
    groupSize_ = row.Trimmed(Line::SizeN);
    groupGrooved_ = row[Line::IsGrvNip];
}

void TallyReport::Pages::LabelOrderRow(Report& report, const Row& row) {
    const bool hangers = word_ == "Hangers" || word_ == "HangersByFoot";
    // A new rack ends the group at its own first piece.
    const bool newRack = settings_.rackDividers && word_ == "Lines" && row[Line::LabelRackID] != tallyRackId_;
    // No row has been taken in yet, so there is no group to print; the row only supplies the keys
    // and the rack.
    if (groupKey_ == "FIRST") {
        RefreshLabelKeys(row);
        printGroupHeader_ = colorChanged_ = true;
        tallyRackId_ = row[Line::LabelRackID];
        groupLengths_ = 1;
    } else if (!hangers) {
        // Sizes 2, 2 and 2.5 with the same finish and code give two lines: the third row closes
        // the group of the first two. The comparison is with the row just before, so equal rows
        // that are not neighbours end up in separate lines.
        const bool continues = row.Trimmed(Line::SizeN) == groupSize_ &&
                               row.Trimmed(Line::PipeFinish) == groupPipeFinish_ &&
                               CodeText(row) == groupPipeCodeText_ && !newRack;
        if (!continues) {
            // The finished group goes out first, because it still needs the old keys and the old
            // rack number, and because printing it clears the two flags that are set below for the
            // new group.
            LabelOrderLine(report);
            const bool colorDiffers = !SameColor(row.Trimmed(Line::ColorCode), groupColor_);
            // A change of size or rack alone starts a new line under the same group header. A row
            // that is added onto another piece does not bring a header of its own.
            if (row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_ ||
                (settings_.colorGroupLines && colorDiffers))
                printGroupHeader_ = row[Line::AddFitToID] == 0;
            colorChanged_ = colorDiffers;
            tallyRackId_ = row[Line::LabelRackID];
        }
    }
    if (!hangers && word_ != "Assembly") {
        // A fitting added onto a pipe goes out on the pipe's own label: it is no piece and no length of its own.
        if (row[Line::AddFitToID] == 0) {
            // CountPieces adds to groupPieces_, so the difference is this row's share: from 4 to 7
            // adds 3 to tallyPieces_.
            const int before = groupPieces_;
            CountPieces(row);
            tallyPieces_ += groupPieces_ - before;
        }
    } else {
        // These rows are complete lines in themselves and are not counted here, so they add
        // nothing for LabelOrderLine to print.
        report.NewLine();
        Cell(report, Word(row.Trimmed(Line::PipeFinish)));
        Cell(report, db_.Abbrs().GetAbbrDescSuffix(row.Trimmed(Line::Abbr), settings_.branch));
        Cell(report, DecimalSizeToNominalBlank(row.Get(Line::SizeN)));
        Cell(report, QString::number(row[Line::Qty]));
        Cell(report, DecimalSizeToFraction(row.Trimmed(Line::Size2), report_.showQuarter, context_.fractionMode));
    }
    RefreshLabelKeys(row);
}

// Prints the gathered group and clears it for the next one. It works from the group members alone,
// which is why it must run before they take the new row's keys.
void TallyReport::Pages::LabelOrderLine(Report& report) {
    const bool withScrap = settings_.labelOptimize && settings_.withScrap;
    // Returning here clears nothing, so a group header that is still due waits for the next line
    // that does get printed.
    if ((withScrap && tallyPieces_ == 0) || groupPieces_ == 0 || groupInches_ == 0)
        return;
    context_.progress.SetStatus("Label reporting, item " + QString::number(++itemCount_), 3);
    report.ResetTabs();
    if (printGroupHeader_) {
        const QString colorLine = "\t" + Word("Color") + ": " + Word(groupColor_);
        if (groupKey_ != "FIRST") {
            report.NewLine();
            if (settings_.colorGroupLines && colorChanged_) {
                BelowPipeHeads(report);
                report.Print(colorLine);
                report.NewLine();
            }
        } else if (settings_.colorGroupLines) {
            BelowPipeHeads(report);
            report.Print(colorLine);
            report.NewLine();
        }
        BelowPipeHeads(report);
        report.ResetTabs();
        Cell(report, Word(groupPipeFinish_));
        // At most the first eight characters of the code text serve as the key for the
        // description.
        Cell(report, db_.Abbrs().GetAbbrDescSuffix(groupPipeCodeText_.left(8), settings_.branch));
    } else {
        BelowPipeHeads(report);
        // Two empty cells stand in for finish and description, so that size and pieces stay in
        // their columns.
        Cell(report, {});
        Cell(report, {});
    }
    Cell(report, DecimalSizeToNominalBlank(groupSize_));
    Cell(report, QString::number(groupPieces_));
    labelTotalPieces_ += groupPieces_;
    // Nipples are counted, not measured: their length and stock columns stay empty. Each pipe group has one
    // figure of stock lengths, under the heading's "Lengths", and the section's total adds up that column.
    const int stockCells = withScrap ? 3 : 1;
    if (word_ == "Nipples") {
        // The loop runs one more time than stockCells, as the length column is left empty too: 4
        // cells with scrap, 2 without, just as many as the other branch fills.
        for (int cell = 0; cell <= stockCells; ++cell)
            Cell(report, {});
    } else {
        Cell(report, LengthText(groupInches_));
        const double stockFeet = db_.Pipes().GetPipeMaxLenOrDefault(groupPipeCodeText_);
        // Only an optimized run has counted stock lengths while gathering; otherwise the figure is
        // estimated from the pipe's maximum length.
        const int lengths =
            settings_.labelOptimize ? groupLengths_ : ApproximateLengths(stockFeet, PipeLine::Branchline);
        Cell(report, QString::number(lengths));
        labelTotalLengths_ += lengths;
        if (withScrap) {
            const ScrapFigures scrap = ScrapOf(stockFeet, lengths, groupInches_);
            Cell(report, QString::number(scrap.feet));
            Cell(report, QString::number(scrap.percent));
        }
    }
    tallyPieces_ = 0;
    if (settings_.rackDividers && word_ == "Lines")
        Cell(report, QString::number(tallyRackId_));
    else if (word_ == "Welds")
        Cell(report, " Welds");
    else if (word_ == "Nipples")
        Cell(report, " Nipples");
    report.NewLine();
    printGroupHeader_ = colorChanged_ = false;
    groupPieces_ = 0;
    // A group starts with one stock length, not zero, as the first row of a section does in
    // LabelOrderRow.
    groupLengths_ = 1;
    groupFullLengths_ = 0;
    groupInches_ = 0;
    stickInches_ = 0;
}

void TallyReport::Pages::LabelOrderTotals(Report& report) {
    if (labelTotalPieces_ > 0) {
        BelowPipeHeads(report);
        report.ResetTabs();
        // The empty cells bring the two sums under Pieces and Lengths. Nipples stop after the
        // pieces, as they have no lengths.
        Cell(report, {});
        Cell(report, word_ + " Totals");
        Cell(report, {});
        report.font.underline = true;
        Cell(report, QString::number(labelTotalPieces_));
        if (word_ != "Nipples") {
            Cell(report, {});
            Cell(report, QString::number(labelTotalLengths_));
        }
        report.font.underline = false;
        report.NewLine();
    }
    // Cleared even when no line was printed, so that the next section starts from zero.
    labelTotalPieces_ = labelTotalLengths_ = 0;
}

void TallyReport::Pages::LabelOrderHeading(Report& report) {
    context_.progress.SetStatus("Processing Label Output report");
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    TitleTabs(report);
    // Asks for 7 lines, or 8 when a color line will follow. If the room fails, the method leaves
    // before it touches the saved tabs, the saved font or the recorded position.
    if (RoomFails(report, 7 + (settings_.colorGroupLines ? 1 : 0)))
        return;
    Title(report, "Label Output Report", 3.2, true);
    report.font.bold = false;
    report.NewLine();
    report.y += 0.1;
    report.x = report.margins.left;
    const bool optimized = settings_.labelOptimize;
    const bool withScrap = optimized && settings_.withScrap;
    QString pass = optimized ? Word("Optimized") : Word("Non-Optimized");
    if (optimized && settings_.rackDividers)
        pass += "  " + Word("By Rack");
    report.Print("\t" + pass + (settings_.colorGroupLines ? "    " + Word("Grouped by Color") : QString()));
    report.y -= 0.1;
    report.SetTabs(BranchlineStops(withScrap));
    report.SaveTabs(kRowSet);
    report.y += 0.1;
    report.SetFont(kFontName, kFontSize - 2);
    report.font.bold = true;
    QStringList first = FirstHeadRow(optimized, withScrap);
    if (settings_.rackDividers && (!optimized || withScrap))
        first << Word("Rack");
    for (const QString& head : first)
        Cell(report, head);
    report.NewLine();
    QStringList second{{}, {}, Word("Size"), Word("Pieces"), Word("Len"), Word("Lengths")};
    if (withScrap)
        second << Word("Feet") << "%";
    if (optimized && settings_.rackDividers)
        second << "#";
    for (const QString& head : second)
        Cell(report, head);
    report.y += 0.05;
    report.DrawLine(report.margins.left, report.y, 8.0, report.y);
    report.SetFont(kFontName, kFontSize);
    report.font.bold = true;
    report.SaveFont(kRowSet);
    // The first line below a new heading names its finish and pipe again, even when the group
    // before it had the same.
    printGroupHeader_ = true;
    itemLineCount_ = 0;
    pipeHeadsPage_ = report.PageNumber();
    pipeHeadsY_ = report.y;
}

}  // namespace korvel

// The outlets of the fabrication report: like outlets added up into one line each, and each pipe's outlets in the
// order they stand on it, with their distances and what is left to the end.
#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "core/ui/report_cells.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_description.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/texts.h"
#include "data/cutting/size_groups.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "platform/report/report.h"
#include "reports/fab/sketch_shapes.h"
#include "reports/ui/fab_printer.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel::fab_print {

// Rows are added up as long as they match the group in summary_; the first that differs prints
// that group and starts its own. Like rows must therefore come one after another. The last group
// has no row after it to print it and stays in summary_ until PrintOutletSummaryLine is called
// once more.
void FabPrinter::PrintOutletSummaryRow(Report& report, const Row& outlet, bool first) {
    const QString finish = outlet.Trimmed("OutletFinish");
    const QString item = outlet.Trimmed(Outlets::Outlet);
    const QString sizeP = outlet.Trimmed("SizeP");
    const QString size = outlet.Trimmed(Outlets::Size);
    const OutletKey key{.outlet = item, .sizeP = sizeP, .size = size, .finish = finish};
    // A mechanical tee is printed by its hole, which is larger than its outlet: a tee whose outlet size happens to be
    // the hole of the tee before it is still another hole, and starts a line of its own.
    const QString printedSize = db_.WeldOutlets().OutletDescPart(key);
    // The row's own size is held against the group's printed size. A size 2 printed as 2 continues
    // its group, but a size 2 printed as 2.5 fails 2 == 2.5 even after an identical row, so such
    // rows get a line each.
    const bool continues = finish == summary_.finish && item == summary_.item && sizeP == summary_.size &&
                           size == summary_.printedSize && printedSize == summary_.printedSize;
    const int sizeGroup = outlet.Get("SizeGroup").ToInt();
    if (!continues) {
        // The finished group goes out before the page break, so that it stays on the page of its
        // own size group.
        PrintOutletSummaryLine(report);
        // An outlet that prints no line leaves no quantity for the next.
        summary_.qty = 0;
        if (SizeBreakCaption(db_).Count() > 0 && report_.useSizeNewPage && !first && sizeGroup != summary_.sizeGroup)
            report.NewPage();
    }
    // summary_.item is still the previous row's here. Another outlet is set off by a blank line,
    // unless nothing has been printed since the last blank one.
    if (item != summary_.item && summary_.column > 0) {
        report.NewLine();
        summary_.column = 0;
    }
    summary_.qty += outlet.Get("LineQty").ToInt();
    summary_.sizeGroup = sizeGroup;
    summary_.finish = finish;
    summary_.item = item;
    summary_.size = sizeP;
    summary_.printedSize = printedSize;
    summary_.description = GetWeldOutletDesc(db_, key);
    // Overwritten by each row that joins the group, so where the rows' OutletListNo differ, the
    // line shows the bin of the last one.
    summary_.bin = db_.Parts().GetBrennicPartName(outlet.Trimmed("OutletListNo"), context_.job.currentBranchIndex);
    PrintSizeGroupHeading(report, outlet);
}

// Clears the quantity after printing, so a second call with no row in between prints nothing. A
// group without a quantity, or with the no-fitting outlet, returns before the column count moves
// and so does not upset the spacing.
void FabPrinter::PrintOutletSummaryLine(Report& report) {
    if (summary_.qty == 0 || summary_.item == db_.Material().noFittingAbbr)
        return;
    // Five lines take the counts 1 to 5; the sixth reaches 6, goes back to 1 and gets a blank line
    // above it.
    if (++summary_.column > 5) {
        summary_.column = 1;
        report.NewLine();
    }
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kOutletSummaryTabs);
    ReportCells& cells = cells_.emplace(context_, report);
    cells.ReportPrintLeft(QString::number(summary_.qty));
    cells.ReportPrintLeft({});
    cells.ReportPrintLeft(summary_.bin);
    cells.ReportPrintLeft(DecimalSizeToNominalBlank(summary_.size));
    cells.ReportPrintLeft(" x " + DecimalSizeToNominalBlank(summary_.printedSize));
    cells.ReportPrintLeft(T(words_.GetLabelFinish(summary_.finish)));
    cells.wrapLineCount = cells.ReportPrintLeft(summary_.description);
    report.NewLine();
    cells.ReportPrintContinuation(TabWrapColumn(kOutletDetailTabs));
    summary_.qty = 0;
}

// Prints a pipe as one block: its line, its fittings, the direction arrow, the metric line and the
// outlet list. A pipe without outlets prints nothing, and that early return also gives
// PrintOutletList the non-empty list it relies on.
void FabPrinter::PrintOutletDetailRow(Report& report, const Row& line, bool first) {
    const Rows outlets = OutletsOf(line);
    if (outlets.empty())
        return;
    // An outlet with a fitting made on it takes a second line, which stays with the pipe's label too.
    const QString none = db_.Material().noFittingAbbr;
    // PrintOutletList makes the same test before it prints a fitting's line; the two have to agree
    // for the height below to be right.
    const auto fittings = std::ranges::count_if(outlets, [&](const Row& outlet) {
        const QString abbr = outlet.Trimmed(Outlets::Abbr);
        return !abbr.isEmpty() && abbr != none;
    });
    // With 4 outlets, one of them with a fitting, at 6 lines per inch, the block counts as (4 + 1
    // + 1) / 6 = 1 inch. On an 11 inch page with a bottom margin of 0.5 it moves to a new page
    // once y is past 11 - 0.5 - 0.7 - 1 = 8.8.
    if (report.y + (static_cast<double>(outlets.size() + fittings) + 1) / report.linesPerInch >
        report.PageHeight() - report.margins.bottom - 0.7) {
        report.NewPage();
    }
    PrintSizeGroupHeading(report, line);
    report.RestoreFont(kRowFont);
    if (first)
        report.y += 0.1;
    if (report.y > 1.4) {
        report.pen = {.width = 1};
        report.DrawLine(report.margins.left, report.y - 0.25, kRuleRight, report.y - 0.25);
        report.pen = {};
    }
    report.font.size = 12;
    SetOutletDetailTabs(report);
    ReportCells& cells = cells_.emplace(context_, report);
    cells.ReportPrintLeft(line.Trimmed(Line::Label));
    cells.ReportPrintLeft(T("Qty") + ": ");
    PrintQuantity(report, cells, line[Line::Qty]);
    const float length = CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), context_.fractionMode);
    cells.ReportPrintLeft(NominalOf(line.Trimmed(Line::SizeP)) + " x " +
                          DecimalSizeToFraction(InchesToFeetInchesText(length, context_.fractionMode),
                                                report_.showQuarter, context_.fractionMode));
    const WeldEnds ends = OutletDetailEnds(line);
    const QString finish = line.Trimmed(Line::PipeFinish);
    const QString finishLabel =
        finish == db_.Material().finishNoShow ? QString() : T(db_.Available().GetFinishLabel(finish));
    cells.wrapLineCount =
        cells.ReportPrintLeft(db_.Abbrs().GetAbbrDescTrimmed(line.Trimmed(Line::PipeCode)) + "   " + finishLabel);
    cells.ReportPrintLeft(T(ends.left.code) + "-" + T(ends.right.code));
    cells.ReportPrintLeft(T(line.Trimmed(Line::ColorCode)));
    // This leaves cells_ alone. An emplace in there would replace the cells that are still needed
    // for the rest of a wrapped description below.
    PrintOutletDetailFittings(report, line, ends);
    report.NewLine();
    // Under the pipe's description.
    cells.ReportPrintContinuation(5);
    PrintOutletDirection(report);
    PrintWeldedMetricLine(report, line);
    PrintOutletList(report, line, outlets);
}

void FabPrinter::SetOutletDetailTabs(Report& report) const {
    report.SetTabs({{1.25}, {0.35, Justify::Right}, {0.35}, {1.5}, {3.0}, {0.4}, {1.4}});
}

QString FabPrinter::NominalOf(const QString& size) const {
    return DecimalSizeToNominal(size, report_.fracOver1);
}

// The first letter of EndOp goes with the pipe's own fitting, the second with the one combined
// into it, and a welded fitting turns its letter into W. "TG" prints as T-G, as W-G when the
// pipe's own fitting is welded, and as G-T when the welds are reversed.
FabPrinter::WeldEnds FabPrinter::OutletDetailEnds(const Row& line) const {
    const QString endOp = line.Trimmed(Line::EndOp);
    SketchEnd own{.code = line[Line::FitWelded] ? QString("W") : endOp.left(1), .orien = line.Trimmed(Line::Orien)};
    SketchEnd combined{.code = endOp.mid(1, 1)};
    if (const Row* linked = Linked(line)) {
        combined.orien = linked->Trimmed(Line::Orien);
        const QString abbr = db_.Abbrs().NormalizeAbbr(linked->Trimmed(Line::Abbr), context_.job.currentBranchIndex);
        if (db_.Groups().IsWeldedGroup(abbr))
            combined.code = "W";
    }
    WeldEnds ends{.left = own, .right = combined};
    // Swapping the ends turns the pipe round, so the orientations are mirrored with it; otherwise
    // they would still describe it from the other side.
    if (request_.reverseWelds) {
        std::swap(ends.left, ends.right);
        MirrorOrientations(ends.left.orien, ends.right.orien);
    }
    return ends;
}

// Left to right, the pipe's own fitting comes first and the combined ones follow. Reversed, the
// first combined fitting opens the text, the pipe's own comes second after "ALSO", and the rest
// follow it.
void FabPrinter::PrintOutletDetailFittings(Report& report, const Row& line, const WeldEnds& ends) {
    const int branch = context_.job.currentBranchIndex;
    const QString none = db_.Material().noFittingAbbr;
    const QString own = db_.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), branch);
    const bool leftToRight = !request_.reverseWelds;
    const QString bof = leftToRight ? " (" + T("BOF") + ")" : QString();
    // The ends arrive placed as the page shows them, so this undoes the swap of OutletDetailEnds
    // to find the orientation of the pipe's own fitting.
    const QString ownOrien = leftToRight ? ends.left.orien : ends.right.orien;
    const QString combinedOrien = leftToRight ? ends.right.orien : ends.left.orien;
    const bool ownShown = own != none && ShownFitting(own, line, line);
    const QString ownText = ownShown ? FittingText(line, own, ownOrien) + (leftToRight ? bof : QString()) : QString();
    const std::vector<const Row*> chain = ChainOf(line);
    int entries = 0;
    const auto newLine = [&] {
        report.NewLine();
        report.x = report.margins.left;
    };
    // Two entries share a line. Left to right the pipe's own fitting counts as the first, so one
    // combined fitting goes beside it and the next opens a new line.
    const auto print = [&](const QString& text) {
        if (entries >= 2) {
            newLine();
            entries = 0;
        }
        report.Print("    " + text);
        ++entries;
    };
    if (leftToRight) {
        if ((report_.groovedFitOnReport && own != none) || line[Line::FitWelded] || line[Line::FitMadeon] ||
            !chain.empty()) {
            newLine();
            if (!ownText.isEmpty())
                report.Print("    " + ownText);
        }
        entries = own == none ? 0 : 1;
    } else if (!chain.empty()) {
        newLine();
    }
    bool firstEntry = true;
    bool ownPrinted = false;
    for (const Row* row : chain) {
        const QString item = db_.Abbrs().NormalizeAbbr(row->Trimmed(Line::Abbr), branch);
        if (!ShownFitting(item, *row, line) || (!leftToRight && item == none))
            continue;
        const QString prefix = item != none ? T("ALSO") : T("ADD");
        const int qty = (*row)[Line::Qty];
        const QString qtyPart = qty >= 2 ? "(" + T("Qty") + ": " + QString::number(qty) + ") " : QString();
        // The end has one orientation to give: exchange hands it to the first row shown, and later
        // rows get an empty one.
        const QString text = FittingText(*row, item, std::exchange(firstEntry, false) ? combinedOrien : QString());
        print((leftToRight || ownPrinted ? prefix + "    " : QString()) + qtyPart + text);
        if (!leftToRight && !ownPrinted && !ownText.isEmpty()) {
            print(T("ALSO") + "    " + ownText);
            ownPrinted = true;
        }
    }
    if (!leftToRight && !ownPrinted && !ownText.isEmpty()) {
        newLine();
        report.Print("    " + T("ADD") + "    " + ownText);
    }
}

// The arrow points the way the distances below it run. It lies 0.04 + 0.15 - 0.05 = 0.14 under the
// starting y, and the 0.15 is taken back before NewLine, so it shares the height of that line.
void FabPrinter::PrintOutletDirection(Report& report) {
    const ReportPen kept = report.pen;
    report.y += 0.04;
    report.pen = {.width = 1, .dotted = true};
    report.DrawLine(report.margins.left, report.y, kRuleRight, report.y);
    report.y += 0.15;
    const double y = report.y - 0.05;
    report.pen = {.width = 5};
    report.DrawLine(7.2, y, 7.75, y);
    report.pen = {.width = 4};
    const bool right = !request_.reverseWelds;
    const double tip = right ? 7.75 : 7.2;
    const double back = right ? 7.6 : 7.35;
    report.DrawLine(tip, y, back, y - 0.05);
    report.DrawLine(tip, y, back, y + 0.05);
    report.pen = kept;
    report.y -= 0.15;
    report.NewLine();
}

// Needs at least one outlet, in order along the pipe. Take a pipe of 120 inches with outlets
// running at 24, 54 and 100, whose own distances are 24, 30 and 46. Forward it prints those
// distances and 20 to the end. Reversed it prints the distances 20, 46, 30, the running lengths
// 20, 66, 96, and 24 to the end.
void FabPrinter::PrintOutletList(Report& report, const Row& line, const Rows& outlets) {
    const bool reversed = request_.reverseWelds;
    const float inches = static_cast<float>(line[Line::Inches]);
    const FractionMode mode = context_.fractionMode;
    const auto text = [&](float at) {
        return DecimalSizeToFraction(InchesToFeetInchesText(at, mode), report_.showQuarter, mode);
    };
    const auto own = [&](const Row& outlet) {
        return CloseNippleLength(outlet.Get(Outlets::Feet), VarToQuarterText(outlet.Get(Outlets::sInch), mode), mode);
    };
    const auto running = [&](const Row& outlet) {
        return static_cast<float>(FeetInchesTextToInches(outlet.Trimmed(Outlets::Running)));
    };
    report.RestoreFont(kRowFont);
    report.RestoreTabs(kOutletDetailTabs);
    float remaining = reversed ? inches - running(outlets.back()) : 0;
    const int branch = context_.job.currentBranchIndex;
    for (std::size_t i = 0; i < outlets.size(); ++i) {
        const Row& outlet = outlets[reversed ? outlets.size() - 1 - i : i];
        ReportCells& cells = cells_.emplace(context_, report);
        cells.ReportPrintLeft(i == 0 ? T("Outlets") + ":" : QString());
        cells.ReportPrintLeft(reversed ? text(remaining) : text(own(outlet)));
        // Measured from where the sketch starts: the stored running length, or its complement from the far end.
        cells.ReportPrintLeft(reversed ? text(inches - running(outlet)) : outlet.Trimmed(Outlets::Running));
        const OutletKey key{.outlet = outlet.Trimmed(Outlets::Outlet),
                            .sizeP = line.Trimmed(Line::SizeP),
                            .size = outlet.Trimmed(Outlets::Size),
                            // The outlet's own: a pipe's finish may come only in black outlets.
                            .finish = outlet.Trimmed(Outlets::OutletFinish)};
        cells.ReportPrintLeft(db_.WeldOutlets().OutletDescPart(key));
        cells.ReportPrintLeft({});
        const QString orien = outlet.Trimmed(Outlets::Orien);
        cells.ReportPrintLeft(context_.output.outputSpanish ? words_.OrientationPrintoutSpanish(orien, !reversed)
                                                            : words_.OrientationPrintout(orien, !reversed));
        cells.ReportPrintLeft(GetWeldOutletDesc(db_, key));
        // Has to come after the cells above, which in a reversed list print the gap left by the
        // previous pass. There an outlet's own distance is the gap to the outlet printed next, or
        // to the pipe's start after the last one.
        remaining = reversed ? own(outlet) : inches - running(outlet);
        const QString abbr = outlet.Trimmed(Outlets::Abbr);
        if (!abbr.isEmpty() && abbr != db_.Material().noFittingAbbr) {
            report.NewLine();
            cells.ReportSkipColumns(3);
            cells.ReportPrintLeft("  " + T("Fitting") + ":");
            const AbbrLookups abbrs = db_.Abbrs();
            // The line holds nothing else: the fitting's name runs on over the narrow columns after its caption.
            cells.ReportPrintLn(" " +
                                ItemDescription(outlet.Get(Outlets::Size1), outlet.Get(Outlets::Size2),
                                                outlet.Get(Outlets::Size3), outlet.Get(Outlets::Size4)) +
                                "  " + abbrs.GetAbbrDescSuffix(abbrs.NormalizeAbbr(abbr, branch), branch));
        }
        report.NewLine();
    }
    // The label's cell is skipped, so the caption stands under the distances and the number under
    // the running lengths.
    ReportCells& cells = cells_.emplace(context_, report);
    cells.ReportSkipColumns(1);
    cells.ReportPrintLeft(T("To End") + ":");
    cells.ReportPrintLeft(text(remaining));
    report.NewLine(2);
}

}  // namespace korvel::fab_print

// The welded pieces of the fabrication report: each with its length, ends and fittings, a sketch drawn to scale
// with its outlets and running dimensions, and the welder's outlet codes.
#include <set>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/outlet_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/ordering/orderings.h"
#include "platform/report/report.h"
#include "reports/fab/metric_line.h"
#include "reports/fab/sketch_layout.h"
#include "reports/ui/fab_components.h"
#include "reports/ui/fab_printer.h"
#include "reports/ui/fab_sketch.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel::fab_print {

// Decides whether a row is laid out as a welded piece. The Welded section takes all rows. In entry
// order a row of SecType 3 counts too, except in the outlet detail and when weldsAndMains is set;
// in the combined section SecType 3 alone decides.
bool FabPrinter::IsWeldedRow(const SectionPass& pass, const Row& row) const {
    if (pass.section == FabSection::Welded)
        return true;
    if (report_.entryOrderOverride && row[Line::SecType] == 3 && pass.section != FabSection::OutletDetail &&
        !request_.sections.weldsAndMains)
        return true;
    return pass.section == FabSection::WeldAndMain && row[Line::SecType] == 3;
}

bool FabPrinter::WeldedLayoutLeftToRight(const SketchPlan& plan) const {
    return plan.dimensionsLeftToRight || request_.reverseWelds;
}

SketchRules FabPrinter::SketchRulesOf(const Report& report) const {
    return {.leftMargin = report.margins.left,
            .leftToRight = request_.leftToRight && !request_.reverseWelds,
            .reverseWelds = request_.reverseWelds,
            .evenSpacing = report_.evenSpaceOutlets,
            .crossesTogether = report_.crossesTogether,
            .sixInchRule = report_.napWeldFab && report_.reverse6inchOutlet,
            .metricLengths = request_.metric.lengths,
            .showQuarter = report_.showQuarter,
            .fractionMode = context_.fractionMode};
}

QString FabPrinter::OutletOrienText(const QString& orien, bool leftToRight) const {
    const QString english = words_.OrientationPrintout(orien, leftToRight);
    if (!SpanishOrien())
        return " (" + english + ")";
    const QString spanish = words_.OrientationPrintoutSpanish(orien, leftToRight);
    return " (" + (SpanishAndEnglish() ? english + ", " + spanish : spanish) + ")";
}

// Turns a piece and its outlets into input for the sketch planner. Each outlet adds one entry to
// piece.outlets and one to texts, in the same order, so the two lists stay matched by index. Only
// the orientation words depend on leftToRight; the ends and the page position are filled in later
// by PrintWeldedPiece and DrawWeldedSketch.
SketchRow FabPrinter::SketchRowOf(const Row& line, const Rows& outlets, bool leftToRight) const {
    SketchRow sketch;
    sketch.piece.length = CloseNippleLength(line.Get(Line::Feet), line.Get(Line::sInch), context_.fractionMode);
    sketch.piece.storedInches = static_cast<float>(line[Line::Inches]);
    sketch.metLength = line.Trimmed(Line::MetLen);
    sketch.slipOnFlangeOutlet = db_.Material().slipOnFlngOutlet;
    const int branch = context_.job.currentBranchIndex;
    for (const Row& outlet : outlets) {
        const OutletKey key{.outlet = outlet.Trimmed(Outlets::Outlet),
                            .sizeP = line.Trimmed(Line::SizeP),
                            .size = outlet.Trimmed(Outlets::Size),
                            // The outlet's own: a pipe's finish may come only in black outlets.
                            .finish = outlet.Trimmed(Outlets::OutletFinish)};
        QString size = DecimalSizeToNominal(db_.WeldOutlets().OutletDescPart(key), report_.fracOver1);
        QString kind = db_.OutletNames().GetWeldOutletReportAbbr(key.outlet, key.sizeP, key.size, key.finish);
        // A mechanical tee with this option shows the outlet's own size in place of the one from
        // its description, and a fixed kind instead of the abbreviation.
        if (request_.showMTSize && db_.WeldOutlets().IsMechTeeOutlet(key.outlet)) {
            size = DecimalSizeToNominal(key.size, report_.fracOver1);
            kind = "MTOutlet";
        }
        const QString orien = outlet.Trimmed(Outlets::Orien);
        const QString orienText = OutletOrienText(orien, leftToRight);
        sketch.piece.outlets.push_back(
            {.running = static_cast<float>(FeetInchesTextToInches(outlet.Trimmed(Outlets::Running))),
             .runningText = outlet.Trimmed(Outlets::Running),
             .feet = QString::number(outlet[Outlets::Feet]),
             .inches = outlet.Trimmed(Outlets::sInch),
             .metLength = outlet.Trimmed(Outlets::MetLen),
             .metRunning = outlet.Trimmed(Outlets::MetRunning),
             .orien = orien,
             .sizeText = size,
             .kindText = kind,
             .orienText = orienText});
        const QString abbr = outlet.Trimmed(Outlets::Abbr);
        QString material;
        if (!abbr.isEmpty()) {
            const AbbrLookups abbrs = db_.Abbrs();
            material = ItemDescription(outlet.Get(Outlets::Size1), outlet.Get(Outlets::Size2),
                                       outlet.Get(Outlets::Size3), outlet.Get(Outlets::Size4)) +
                       "  " + abbrs.GetAbbrDescSuffix(abbrs.NormalizeAbbr(abbr, branch), branch);
        }
        sketch.texts.push_back({key.outlet, {0, size, kind, orienText}, material});
    }
    return sketch;
}

// Works out both ends in the piece's stored order first, own end then combined end, and only
// afterwards turns them to the drawing's direction. EndOp holds one letter for each: "GT" gives
// the own end G and the combined end T, and a welded fitting replaces its letter with W.
FabPrinter::WeldEnds FabPrinter::WeldEndsOf(const Row& line, bool leftToRight) const {
    const ItemGroups groups = db_.Groups();
    const AbbrLookups abbrs = db_.Abbrs();
    const int branch = context_.job.currentBranchIndex;
    const QString endOp = line.Trimmed(Line::EndOp);
    SketchEnd own{
        .code = endOp.left(1), .orien = line.Trimmed(Line::Orien), .bull = line.Trimmed(Line::Size4) == "BULL"};
    if (line[Line::FitWelded]) {
        own.weldAbbr = abbrs.NormalizeAbbr(line.Trimmed(Line::Abbr), branch);
        own.code = "W";
    }
    SketchEnd combined{.code = endOp.mid(1, 1)};
    bool bothEnds = false;
    if (const Row* linked = Linked(line)) {
        const QString abbr = abbrs.NormalizeAbbr(linked->Trimmed(Line::Abbr), branch);
        combined.orien = linked->Trimmed(Line::Orien);
        combined.bull = linked->Trimmed(Line::Size4) == "BULL";
        if (groups.IsWeldedGroup(abbr)) {
            combined.weldAbbr = abbr;
            combined.code = "W";
        }
        bothEnds = groups.IsWeldBothEnds(linked->Trimmed(Line::Abbr));
    }
    WeldEnds ends{.left = own, .right = combined, .weldBothEnds = bothEnds};
    // Right to left, the ends change places, and the orientations are mirrored after the swap,
    // when each one is already at the end it belongs to.
    if (!leftToRight) {
        std::swap(ends.left, ends.right);
        MirrorOrientations(ends.left.orien, ends.right.orien);
    }
    // A fitting welded at both ends gives both the same code, whatever the letters were, so this
    // has to follow the assignments above.
    if (bothEnds)
        ends.left.code = ends.right.code = "ATR";
    for (SketchEnd* end : {&ends.left, &ends.right}) {
        end->picture = end->weldAbbr.isEmpty() ? QString() : abbrs.GetAbbrWeldPic(end->weldAbbr);
        end->slipOnFlange = !end->weldAbbr.isEmpty() && groups.IsSlipOnFlangeAbbr(end->weldAbbr);
    }
    return ends;
}

// `row` is the fitting's own row and `line` the piece it sits on; for the piece's own fitting they
// are the same. Belonging to one of the groups is enough to be shown, and groovedFitOnReport lets
// in the rest. A phantom row is dropped in any case, and so is a made-on fitting of a piece with
// welds when weldThrdFitLoose is set.
bool FabPrinter::ShownFitting(const QString& item, const Row& row, const Row& line) const {
    const ItemGroups groups = db_.Groups();
    const bool madeOn = groups.IsMadeOnGroup(item);
    return (report_.groovedFitOnReport || madeOn || groups.IsWeldedGroup(item) || groups.IsHangerGroup(item) ||
            groups.IsAssemblyAbbrQ(item)) &&
           !row[Line::PhantomAbbr] && !(report_.weldThrdFitLoose && line[Line::Welds] && madeOn);
}

QString FabPrinter::FittingText(const Row& row, const QString& item, const QString& orien) const {
    const int branch = context_.job.currentBranchIndex;
    // OrientationSuffix reads the orientation from a row, so a copy carries the one wanted here
    // and the caller's row keeps its own.
    Row oriented = row;
    oriented.Set(Line::Orien, orien);
    return ItemDescription(row.Get(Line::Size1), row.Get(Line::Size2), row.Get(Line::Size3), row.Get(Line::Size4)) +
           "  " + db_.Abbrs().GetAbbrDescSuffix(item, branch) + OrientationSuffix(oriented);
}

// Must run after WeldEndsOf, as it writes straight to the left and right of the drawing and swaps
// nothing. The piece's own made-on fitting sits at the left when drawn left to right and at the
// right otherwise; a combined one, counted only when the piece has no fitting of its own, sits at
// the opposite end.
void FabPrinter::MarkMadeOnEnds(const Row& line, bool leftToRight, WeldEnds& ends) const {
    const QString own = db_.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), context_.job.currentBranchIndex);
    const bool ownIsNone = own == db_.Material().noFittingAbbr;
    const bool combinedOn = line[Line::AddFitFromID] >= 1 && ownIsNone;
    const bool loose = report_.weldThrdFitLoose && line[Line::Welds] && db_.Groups().IsMadeOnGroup(own);
    ends.left.madeOn = ((line[Line::FitMadeon] && leftToRight) || (combinedOn && !leftToRight)) && !loose;
    ends.right.madeOn = (combinedOn && leftToRight) || (line[Line::FitMadeon] && !leftToRight);
}

/// The pass leaves out pieces without a length before they reach this.
void FabPrinter::PrintWeldedRow(Report& report, const Row& row, bool first) {
    const bool entryOrder = report_.entryOrderOverride;
    // The first piece without a threaded end closes the threaded group. The flag is cleared along
    // with the page break, so the pieces after it do not break again.
    if (threaded_ && report_.groupThreadedWeld && !entryOrder && !HasEnd(row, "T")) {
        threaded_ = false;
        report.NewPage();
    }
    if (!entryOrder || request_.sections.welded)
        PrintWeldedPiece(report, row, first);
    if (entryOrder && report_.weldThrdFitLoose)
        PrintLooseTail(report, row);
}

// Prints one welded piece from top to bottom: room check, header, pipe line, arrow, fittings,
// sketch, then the closing note. The plan settles the direction, and everything after the header
// uses that one leftToRight value or the ends built from it, so words and drawing agree on left
// and right.
void FabPrinter::PrintWeldedPiece(Report& report, const Row& row, bool first) {
    BreakBeforeWeldedPiece(report, row);
    const Rows outlets = OutletsOf(row);
    const bool hasMaterial =
        std::ranges::any_of(outlets, [](const Row& o) { return !o.Trimmed(Outlets::Abbr).isEmpty(); });
    const SketchRules rules = SketchRulesOf(report);
    // Planned once to learn the direction, then again with the outlets' words in that direction.
    const SketchPlan direction = PlanLineSketch(SketchRowOf(row, outlets, true).piece, rules, SketchTextWidth);
    SketchRow sketch = SketchRowOf(row, outlets, direction.dimensionsLeftToRight);
    const SketchPlan plan = PlanLineSketch(sketch.piece, rules, SketchTextWidth);
    sketchLeftToRight_ = plan.dimensionsLeftToRight;
    // The codes are reckoned five to a row: integer division gives one row for 1 to 5 outlets and
    // two for 6 to 10. A piece without outlets still counts as one.
    const double napHeight =
        report_.napWeldFab
            ? std::max(0.0, CodeDown() * ((std::max<int>(1, static_cast<int>(outlets.size())) - 1) / 5 + 1) * RowStep())
            : 0;
    // An estimate of the text lines the piece needs, made before its header is printed, so that a
    // piece without enough room starts on a new page instead of breaking partway.
    const int lines = db_.Groups().AssemblyParts(row.Trimmed(Line::Abbr)) + 1 + NoteLines(row) + plan.PlannedLines();
    // The metric forms under the lengths take room of their own, or the overall length falls below the footer.
    if (report.PageHeight() - report.margins.bottom <
        report.y + 1.7 + napHeight + lines / report.linesPerInch + plan.MetricHeight(rules) + (hasMaterial ? 0.8 : 0)) {
        report.NewPage();
    }
    PrintWeldedHeader(report, row, static_cast<int>(outlets.size()), first);
    const bool leftToRight = WeldedLayoutLeftToRight(plan);
    WeldEnds ends = WeldEndsOf(row, leftToRight);
    MarkMadeOnEnds(row, leftToRight, ends);
    PrintWeldedPipeLine(report, row, ends);
    PrintDirectionArrow(report, plan.directionFlipped, leftToRight);
    PrintInspectMark(report);
    report.NewLine();
    PrintWeldedMetricLine(report, row);
    MarkFabPage(report, row);
    // The call stands left of || because it prints; behind reverseWelds it would be skipped
    // whenever that is set.
    const bool showBof = PrintWeldedFittings(report, row, ends, leftToRight) || request_.reverseWelds;
    report.NewLine();
    sketch.left = ends.left;
    sketch.right = ends.right;
    sketch.weldBothEnds = ends.weldBothEnds;
    sketch.showBofNote = showBof;
    const double lowest = DrawWeldedSketch(report, sketch, rules);
    FinishWeldedRow(report, row, lowest);
}

// Prints the loose items that belong to a piece: the piece itself if it is loose, then each loose
// row chained to it. The headings come with the first loose item; pageSecType_ then holds 5 and
// later items skip them.
void FabPrinter::PrintLooseTail(Report& report, const Row& row) {
    const auto loose = [&](const Row& piece, int lines) {
        if (!piece[Line::IsLoose])
            return;
        if (pageSecType_ != 5) {
            report.NewLine(lines);
            PrintColumnHeadings(report, kLooseTabs);
            pageSecType_ = 5;
        }
        if (&piece != &row)
            MarkFabPage(report, piece);
        PrintLooseItemRow(report, piece);
    };
    loose(row, request_.sections.welded ? 2 : 1);
    for (const Row* chained : ChainOf(row)) {
        ++rowNumber_;
        loose(*chained, 1);
    }
}

void FabPrinter::BreakBeforeWeldedPiece(Report& report, const Row& row) {
    const QString color = row.Trimmed(Line::ColorCode);
    const double size = TextToFloatParsed(row.Trimmed(Line::SizeP));
    // With this ordering option, the first large pipe after small ones starts a page: for 1.5, 2,
    // 2.5 and 3 the break falls before 2.5, and 3 follows on, because largeSizeSeen_ is set by
    // then.
    const bool bySize =
        db_.Ordering().OrderingChecked(OrderingTypeName(OrderingType::ReportWeld) + "OrderPipeSizeSort");
    // SizeBreakPages stands first in the || chain, so it is asked for every piece, even when
    // another reason would do. Several reasons at once still start only one page.
    if (sizeBreaks_->SizeBreakPages(row.Trimmed(Line::SizeP)) ||
        (bySize && size > 2.0 && smallSizeSeen_ && !largeSizeSeen_) ||
        (!report_.colorFabIgnoreWeld && lastColor_ != kNoGroup && color != lastColor_) ||
        (request_.pipeEachPage && rowNumber_ >= 2)) {
        report.NewPage();
    }
    lastColor_ = color;
    (size > 2.1 ? largeSizeSeen_ : smallSizeSeen_) = true;
}

void FabPrinter::PrintWeldedHeader(Report& report, const Row& row, int outletCount, bool first) {
    PrintSizeGroupHeading(report, row);
    report.RestoreFont(kRowFont);
    if (report.y > report.margins.top + 1.3)
        report.y += 0.13;
    // The first piece of a page keeps its rule clear of the legend above it, as the section's first piece does.
    if (first || report.PageNumber() != weldedPiecePage_)
        report.NewLine();
    // Compared for the next piece: a different page number means that piece is the first on its
    // page and gets the extra line above.
    weldedPiecePage_ = report.PageNumber();
    report.pen = {.width = 1};
    report.DrawLine(report.margins.left, report.y - 0.25, kRuleRight, report.y - 0.25);
    report.pen = {};
    report.x = report.margins.left;
    report.Print(row.Trimmed(Line::Label) + "    " + T("Quantity") + ": ");
    const int qty = row[Line::Qty];
    if (qty == 1) {
        report.Print("1");
    } else {
        const ReportFont kept = report.font;
        report.font.size = 16;
        report.font.color = Qt::white;
        report.font.background = Qt::black;
        report.Print(QString::number(qty));
        report.font = kept;
    }
    // Zero gives "No Outlets", one gives "1 Outlet", three give "3 Outlets"; the s is added
    // outside the translation.
    report.Print("      " + (outletCount != 0 ? QString::number(outletCount) : T("No")) + " " + T("Outlet") +
                 (outletCount != 1 ? "s" : ""));
    report.NewLine();
    CountGrooveDepthCheck(row);
}

void FabPrinter::PrintWeldedPipeLine(Report& report, const Row& row, const WeldEnds& ends) {
    report.y += 0.04;
    report.x = report.margins.left;
    const ReportFont kept = report.font;
    report.font.size = 16;
    // The same call as in SketchRowOf, so the printed length and the sketch start from one value.
    const float length = CloseNippleLength(row.Get(Line::Feet), row.Get(Line::sInch), context_.fractionMode);
    report.Print("     " + DecimalSizeToNominal(row.Get(Line::SizeP), report_.fracOver1) + " x " +
                 DecimalSizeToFraction(InchesToFeetInchesText(length, context_.fractionMode), report_.showQuarter,
                                       context_.fractionMode));
    report.font = kept;
    const QString finish = row.Trimmed(Line::PipeFinish);
    const QString finishLabel =
        finish == db_.Material().finishNoShow ? QString() : T(db_.Available().GetFinishLabel(finish));
    report.Print(" : " + db_.Pipes().GetPipeDesc(PipeCode(row)) + "   " + finishLabel + "   " + T(ends.left.code) +
                 "-" + T(ends.right.code) + "      " + T("Color") + " = " + T(row.Trimmed(Line::ColorCode)));
}

// A single thick shaft marks the usual direction and a double one a flipped plan; `pointsRight`
// only decides which end gets the head. The double shaft is shorter, 7.25 to 7.67 against 7.2 to
// 7.75, so it stays behind the tip.
void FabPrinter::PrintDirectionArrow(Report& report, bool flipped, bool pointsRight) {
    const double y0 = report.y;
    const ReportPen kept = report.pen;
    report.pen = {.width = 5};
    if (!flipped) {
        report.DrawLine(7.2, y0 - 0.05, 7.75, y0 - 0.05);
    } else {
        report.DrawLine(7.25, y0 - 0.07, 7.67, y0 - 0.07);
        report.DrawLine(7.25, y0 - 0.03, 7.67, y0 - 0.03);
    }
    report.pen = {.width = 4};
    const double y1 = y0 - 0.05;
    const double tip = pointsRight ? 7.75 : 7.2;
    const double back = pointsRight ? 7.6 : 7.35;
    report.DrawLine(tip, y1, back, y1 - 0.05);
    report.DrawLine(tip, y1, back, y1 + 0.05);
    report.pen = kept;
}

void FabPrinter::PrintWeldedMetricLine(Report& report, const Row& row) {
    const MetricUnits& metric = request_.metric;
    if (!metric.Any())
        return;
    const QString size = "  [" + row.Trimmed(Line::MetSizeP) + "]";
    const QString length = "{" + row.Trimmed(Line::MetLen) + "}";
    report.x = report.margins.left;
    // Size and length together give "[size] x {length}", size alone gives only the brackets, and
    // otherwise the braces follow wider blanks.
    report.Print("     " + (metric.sizes && metric.lengths ? size + " x " + length
                            : metric.sizes                 ? size
                                                           : "           " + length));
    report.NewLine();
}

// Lists the fittings by the drawing's direction. Left to right, the piece's own comes first and
// the chained ones after it; right to left, the first chained one leads and the own follows.
// Returns whether the own fitting was printed, which PrintWeldedPiece uses for the sketch's BOF
// note.
bool FabPrinter::PrintWeldedFittings(Report& report, const Row& line, const WeldEnds& ends, bool leftToRight) {
    const int branch = context_.job.currentBranchIndex;
    const QString own = db_.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), branch);
    const QString none = db_.Material().noFittingAbbr;
    const QString bof = request_.reverseWelds ? QString() : " (" + T("BOF") + ")";
    const bool ownShown = own != none && ShownFitting(own, line, line);
    bool showBof = false;
    int entries = 0;
    report.x = report.margins.left;
    const auto chained = [&](const Row& row, const QString& item, const QString& prefix, const QString& orien) {
        if (entries >= 2) {
            report.NewLine();
            report.x = report.margins.left;
            entries = 0;
        }
        const int qty = row[Line::Qty];
        const QString qtyPart = qty >= 2 ? "(" + T("Qty") + ": " + QString::number(qty) + ") " : QString();
        report.Print("    " + QString(entries == 0 ? "    " : "") + prefix + "    " + qtyPart +
                     FittingText(row, item, orien));
        ++entries;
        PrintAssemblyComponents(db_, report, row, item, takeouts_, {.newLineBefore = true});
        PrintRowNote(report, row);
        MarkFabPage(report, row);
    };
    // A chained fitting is an addition to the piece's own one (ALSO); where the piece has none,
    // the words say whether it goes on one end or both.
    const auto prefixOf = [&](const QString& item) {
        const QString wording = db_.Groups().IsWeldBothEnds(item) ? "Both Ends" : "at End";
        return own != none ? T("ALSO") : T("ADD (" + wording + ")");
    };
    const std::vector<const Row*> chain = ChainOf(line);
    if (leftToRight) {
        if ((report_.groovedFitOnReport && own != none) || line[Line::FitWelded] || line[Line::FitMadeon] ||
            line[Line::Assembly] || line[Line::AddFitFromID] >= 1) {
            if (ownShown) {
                report.Print("    " + FittingText(line, own, ends.left.orien) + bof);
                showBof = true;
            } else {
                report.Print("    ");
            }
        }
        // A fitting of the piece's own takes one of the two places on the line, even when it is
        // not shown, so just one chained fitting goes beside it.
        entries = own == none ? 0 : 1;
        bool firstEntry = true;
        for (const Row* row : chain) {
            const QString item = db_.Abbrs().NormalizeAbbr(row->Trimmed(Line::Abbr), branch);
            if (!ShownFitting(item, *row, line))
                continue;
            // The exchange gives the end's orientation to the first fitting shown; the others get
            // an empty one.
            chained(*row, item, prefixOf(item), std::exchange(firstEntry, false) ? ends.right.orien : QString());
        }
        return showBof;
    }
    const QString ownText = ownShown ? FittingText(line, own, ends.right.orien) + bof : QString();
    showBof = !ownText.isEmpty();
    bool ownPrinted = false;
    bool firstEntry = true;
    // With chained A and B and own fitting O, all shown, A and "ALSO O" fill the first line, then
    // B starts the next with ALSO.
    for (const Row* row : chain) {
        const QString item = db_.Abbrs().NormalizeAbbr(row->Trimmed(Line::Abbr), branch);
        if (item != none && ShownFitting(item, *row, line))
            chained(*row, item, ownPrinted ? prefixOf(item) : QString(),
                    std::exchange(firstEntry, false) ? ends.left.orien : QString());
        // The piece's own fitting follows the first fitting combined into it, once.
        if (!ownText.isEmpty() && !ownPrinted) {
            report.Print("    " + T("ALSO") + "    " + ownText);
            ownPrinted = true;
            ++entries;
        }
    }
    if (chain.empty() && !ownText.isEmpty()) {
        report.Print("    " + T("ADD") + "    " + ownText);
        ++entries;
    }
    return showBof;
}

std::vector<const Row*> FabPrinter::ChainOf(const Row& line) const {
    std::vector<const Row*> chain;
    // Guards against links that form a ring. Starting with `line` marked as visited ends the walk
    // when a link returns to it: A to B to A gives just B. The pointers refer to rows held
    // elsewhere and are good only while those stay in place.
    std::set<const Row*> visited{&line};
    for (const Row* row = Linked(line); row && visited.insert(row).second; row = Linked(*row))
        chain.push_back(row);
    return chain;
}

double FabPrinter::DrawWeldedSketch(Report& report, SketchRow& sketch, const SketchRules& rules) {
    report.RestoreFont(kRowFont);
    report.NewLine();
    // The layout starts from these two values, so they are taken after the font is restored and
    // before LayOutSketch runs.
    sketch.bandTop = report.y;
    sketch.lineHeight = report.LineHeight();
    // A developer may try out a picture of the upright tee in place of its drawing.
    std::optional<QImage> tee;
    if (context_.flags.developerMode && (tee = DiagramOf("SK_Tee_1")))
        sketch.leftTeePicture = tee->size();
    const SketchLayout layout =
        LayOutSketch(sketch, rules, SketchTextWidth, [this](const QString& text) { return T(text); });
    DrawSketchLayout(report, layout);
    // What follows goes on under the lowest length, which need not be the last one printed: from right to left the
    // overall length at the left end comes first and stands lower than the running lengths after it.
    report.y = std::max(report.y, layout.lowestY);
    // Drawn over the strokes and texts, and only where the layout returned a place for it.
    if (layout.leftTeePicture && tee)
        report.DrawBitmap(*layout.leftTeePicture, *tee);
    if ((sketch.left.madeOn && sketch.left.code == "T") || (sketch.right.madeOn && sketch.right.code == "T"))
        DrawMadeOnLegend(report);
    report.RestoreFont(kRowFont);
    return std::max(layout.lowestY, layout.runY);
}

void FabPrinter::DrawMadeOnLegend(Report& report) {
    // The first call sets the flag, so the mark is drawn once until something clears it again.
    if (std::exchange(madeOnLegendDone_, true))
        return;
    // The mark goes at the point stored with the weld legend, away from the current row, so
    // position, font and pen are kept and put back for the row to go on.
    const double keptX = report.x;
    const double keptY = report.y;
    const ReportFont kept = report.font;
    const ReportPen keptPen = report.pen;
    constexpr double u = kSketchUnit;
    const double y0 = legendY_ - 2 * u;
    const double x0 = legendX_ + 0.32 - 3 * u;
    // A small copy of the thread mark, in a fine pen.
    report.pen = {.width = 2};
    for (const double x : {x0, x0 + 2 * u, x0 + 4 * u})
        report.DrawLine(x, y0 - 4 * u, x + 3 * u, y0 + 6 * u);
    report.pen = keptPen;
    report.SetFont("Arial", kFontSize - 4);
    report.y = legendY_;
    report.PrintAt(legendX_ + 0.4, "= " + T("Made On"));
    report.font = kept;
    report.x = keptX;
    report.y = keptY;
}

void FabPrinter::FinishWeldedRow(Report& report, const Row& row, double lowest) {
    if (report_.napWeldFab) {
        report.NewLine();
        PrintBarcodeAndQRCodes(report, {}, kLabelCodeHeight, true, -1, row);
        // Afterwards `lowest` lies between report.y and 0.5 below it. With y at 5.0, a value of
        // 4.8 becomes 5.0, 5.3 stays and 5.9 becomes 5.5.
        lowest += CodeDown() * RowStep();
        if (report.y > lowest)
            lowest = report.y;
        else if (report.y + 0.5 < lowest)
            lowest = report.y + 0.5;
    }
    report.RestoreFont(kRowFont);
    // y can only move down here, so the note does not climb back into the sketch.
    report.y = std::max(report.y, lowest);
    report.x = report.margins.left;
    PrintRowNote(report, row);
    report.NewLine();
    // Left for the next piece: BreakBeforeWeldedPiece compares the colour to decide on a page
    // break.
    lastColor_ = row.Trimmed(Line::ColorCode);
    lastFinishPipeCode_ = row.Trimmed(Line::PipeFinish) + PipeCode(row);
    RecordDiagram(db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), context_.job.currentBranchIndex));
}

}  // namespace korvel::fab_print

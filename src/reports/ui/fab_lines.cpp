// The branch lines and nipples of the fabrication report: each piece with its label, length and end work, the
// fitting made on to it and the fittings combined into it, under rack, colour and grooved-nipple headings.
#include <set>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "core/ui/report_cells.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/cutting/size_groups.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/sections/size_group_caption.h"
#include "platform/report/report.h"
#include "reports/ui/fab_components.h"
#include "reports/ui/fab_printer.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel::fab_print {

namespace {

/// The close nipple's length when the text asks for none.
constexpr char kGroovedNippleMinLength[] = "1.5";

}  // namespace

// Prints the caption of the row's size group once: after the flag at the end is set, later calls
// return at once until it is cleared. The flag is set even when no caption was found, so a group
// without text is not looked up again for each row.
void FabPrinter::PrintSizeGroupHeading(Report& report, const Row& row) {
    const SectionPass* pass = Current();
    if (sizeGroupShown_ || !report_.useSizeNewPage || !pass)
        return;
    // Outlets take their caption straight from these groups, so with no groups they return here
    // with the flag still unset. Pipe goes on, since PipeSizeGroupCaption also looks at the
    // section type of the row.
    const SizeGroups groups = SizeBreakCaption(db_);
    const bool outlets = pass->section == FabSection::Outlet;
    if (outlets && groups.Count() == 0)
        return;
    const int group = row.Get("SizeGroup").ToInt();
    QString text;
    // The group number comes from the row and may lie outside the list of captions, so it is
    // checked first; a number out of range gives an empty text and no heading.
    if (outlets)
        text = group >= 0 && group < groups.captions.size() ? groups.captions[group] : QString();
    else if (pass->section != FabSection::NippleGxG)
        text = PipeSizeGroupCaption(db_, groups.captions, group, static_cast<SecType>(row[Line::SecType]));
    if (!text.isEmpty()) {
        // In the page's header, under the job's name.
        const ReportFont kept = report.font;
        // The caption is drawn up at 0.9, away from the row about to be printed. Without putting
        // font, x and y back, that row would land in the page header in bold.
        const double keptX = report.x;
        const double keptY = report.y;
        report.RestoreFont(kRowFont);
        report.font.bold = true;
        report.y = 0.9;
        // "Inch" is added unless the caption contains "larger": "2" becomes "2 Inch", while "3 and
        // larger" stays as it is.
        report.PrintAt(1.35, text + (text.contains("larger") ? QString() : " " + T("Inch")));
        report.font = kept;
        report.x = keptX;
        report.y = keptY;
    }
    sizeGroupShown_ = true;
}

// Decides whether a row is printed as a piece of pipe. The outlet sections and Nip25 are refused
// first, whatever the row's section type. After that a row qualifies through the section it is
// listed in or through its own SecType: 2 and 12 pass in the remaining sections, 1 needs the
// entry-order override.
bool FabPrinter::IsLineRow(const SectionPass& pass, const Row& row) const {
    const FabSection section = pass.section;
    // The large nipples have rows of their own, with a line for the count shipped.
    if (section == FabSection::Outlet || section == FabSection::OutletDetail || section == FabSection::Nip25)
        return false;
    const bool lineSection = section == FabSection::Lines || section == FabSection::Vorlet ||
                             section == FabSection::Nipple || section == FabSection::NippleGxG;
    const int branch = context_.job.currentBranchIndex;
    const bool nipple = db_.Nipples().IsNippleKindAbbr(db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), branch));
    const int secType = row[Line::SecType];
    // In a line section a nipple is held back unless fabbed nipples count as lines or the nipple
    // is combined into another piece. One held back here can still pass through its SecType.
    return (lineSection && (!nipple || report_.fabbedNippleAsLine || row[Line::AddFitToID] != 0)) ||
           (report_.entryOrderOverride && secType == 1) || secType == 2 || secType == 12;
}

// A row with a length over 0.1 inch takes a finish of its own: the nipple finish up to and
// including the longest nipple length, the pipe finish beyond it. With a limit of 6, a piece of 6
// takes the nipple finish and one of 6.5 the pipe finish. A row without length takes the finish of
// its list number.
QString FabPrinter::LineFinishText(const Row& row) const {
    if (row[Line::Inches] > 0.1) {
        const double most = TextToFloatParsed(report_.maxNippleLengthText);
        return row[Line::NippleInches] <= most ? row.Trimmed(Line::NippleFinish) : row.Trimmed(Line::PipeFinish);
    }
    return db_.Parts().GetListNoFinish(row.Trimmed(Line::ListNo), row.Trimmed(Line::Finish));
}

// Settles page breaks first, then the headings from the widest to the narrowest, and last hands
// the piece and its linked fittings to PrintLinePieces. Each heading relies on the page being
// final, so a new page break belongs above them.
void FabPrinter::PrintLineRow(Report& report, const SectionPass& pass, const Row& row, bool first) {
    // A fitting combined into a piece prints inside that piece's row.
    if (row[Line::AddFitToID] != 0 && row[Line::AddFitToID] != lastMasterId_)
        return;
    const bool nipples = pass.section == FabSection::Nipple;
    const int tabs = nipples ? kNippleTabs : kCombinedTabs;
    const QString label = WithoutDecimals(row.Trimmed(Line::Label));
    // With one pipe to a page, the break starts at the second row, so the first row does not leave
    // an empty page before it. A row that breaks the page here skips the blank line between labels
    // below.
    if (sizeBreaks_->SizeBreakPages(row.Trimmed(Line::SizeP)) || (request_.pipeEachPage && rowNumber_ >= 2)) {
        report.NewPage();
    } else if (lastLabel_ != kNoGroup && label != lastLabel_ && row[Line::AddFitToID] == 0 &&
               !(nipples && pass.shortNipples)) {
        // A blank line parts one label from the next. It is left out before the first label,
        // before a combined fitting and among short nipples.
        report.NewLine();
    }
    const QString finish = LineFinishText(row);
    // The column headings of a new page ask for the colour again, so it is due only once they are printed.
    const auto colorDue = [&] {
        return row.Trimmed(Line::ColorCode).toUpper() != lastColor_.toUpper() ||
               finish + PipeCode(row) != lastFinishPipeCode_;
    };
    // The space is reckoned for the whole block, so that a piece is not parted from its components
    // or its note. Three assembly parts, one note line, the row itself and a colour heading that
    // is due make 3 + 1 + 1 + 2 = 7 lines; at 6 lines to the inch that is about 1.17 inches,
    // besides the 0.1 kept free above the bottom margin.
    const int lines = db_.Groups().AssemblyParts(row.Trimmed(Line::Abbr)) + NoteLines(row) + 1 + (colorDue() ? 2 : 0);
    if (report.y + lines / report.linesPerInch > report.PageHeight() - report.margins.bottom - 0.1)
        report.NewPage();
    lastLabel_ = label;
    // Called after both page breaks, so that the caption goes on the page that will hold the row.
    PrintSizeGroupHeading(report, row);
    report.RestoreFont(kRowFont);
    report.RestoreTabs(tabs);
    const int secType = row[Line::SecType];
    // A position less than 1.3 inches below the top margin is taken as the sign of a fresh page,
    // whichever step started it, and brings the column headings.
    if (first || report.y < report.margins.top + 1.3) {
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, tabs);
    } else if ((report_.entryOrderOverride && pageSecType_ != 1 && pageSecType_ != 2 && pageSecType_ != 4 &&
                pageSecType_ != 12) ||
               (pageSecType_ == 5 && secType == 2) || (IsLooseSection(pass.section) && headingsSet_ != tabs)) {
        // A piece after rows of another kind, as on the loose list, takes the pieces' headings again.
        itemsOnLine_ = 0;
        PrintColumnHeadings(report, tabs);
    }
    // The rack heading has to come before the colour heading. It reads lastFinishPipeCode_ to see
    // whether the headings are due again, and PrintLineColorHeading overwrites that value; in the
    // other order a rack carried on to a new page would lose its "(continued)" heading.
    PrintRackHeading(report, row);
    if (nipples && row[Line::IsGrvNip] != firstIsGrvNip_) {
        report.NewLine();
        report.Print(T("Grooved Nipples"));
        report.NewLine();
    }
    firstIsGrvNip_ = row[Line::IsGrvNip];
    if (colorDue())
        PrintLineColorHeading(report, row, finish, nipples);
    if (row[Line::AddFitToID] == 0)
        lastLabel_ = label;
    report.RestoreFont(kRowFont);
    report.RestoreTabs(tabs);
    PrintLinePieces(report, pass, row, tabs);
}

// Names the rack when it changes, and again when the finish and pipe code have been reset to
// kNoGroup. It applies to optimized lines with rack labels outside the entry-order list; combined
// fittings are passed over, as they follow their master.
void FabPrinter::PrintRackHeading(Report& report, const Row& row) {
    if (!report_.labelRack || !ordering_.optimizeLines || row[Line::AddFitToID] != 0 || report_.entryOrderOverride)
        return;
    const int rack = row[Line::LabelRackID];
    if (rack == lastRackId_ && lastFinishPipeCode_ != kNoGroup)
        return;
    // The same rack with the code reset means that its list was interrupted: rack 3 then prints as
    // "RACK 3 (continued)", while a rack that has just begun gets no suffix.
    const QString suffix =
        lastFinishPipeCode_ == kNoGroup && rack == lastRackId_ ? " (" + T("continued") + ")" : QString();
    lastRackId_ = rack;
    // Rack 0 stands for the short pipe listed together, which is headed by its length limit,
    // unless short pipe is grouped by rack; then 0 is printed as a rack number like the others.
    const QString heading =
        rack != 0 || report_.rackShortPipeGrouped
            ? T("RACK") + " " + QString::number(rack) + suffix
            : T("PIPE") + " <= " + InchesToFeetInchesText(report_.rackShortPipeLen, context_.fractionMode) + suffix;
    report.x = report.margins.left;
    report.Print(heading);
    report.NewLine();
    // A length above the usual short-pipe limits, so that a rack whose first piece is already
    // short still gets the dividing rule in PrintLineColumns.
    rackRemaining_ = 999.0;
}

// Nipples show their finish text alone; pipe shows the finish label, unless that finish is not to
// be shown, followed by the description of the pipe.
void FabPrinter::PrintLineColorHeading(Report& report, const Row& row, const QString& finish, bool nipples) {
    QString finishPart;
    if (nipples) {
        finishPart = T(finish);
    } else {
        finishPart =
            finish == db_.Material().finishNoShow ? QString() : T(db_.Available().GetFinishLabel(finish)) + " ";
        finishPart += db_.Pipes().GetPipeDesc(row.Trimmed(Line::PipeCode));
    }
    report.x = report.margins.left;
    // The colour is padded or cut to exactly 10 characters, which keeps the finish at the same
    // place in the text from heading to heading.
    report.Print(T("Color code") + " = " + T(row.Trimmed(Line::ColorCode)).leftJustified(10, u' ', true) + "   " +
                 finishPart);
    report.NewLine();
    // Colour, finish and pipe code are remembered together, since PrintLineRow compares against
    // both values to decide when the next heading is due.
    lastColor_ = row.Trimmed(Line::ColorCode);
    lastFinishPipeCode_ = finish + PipeCode(row);
}

// Prints the master and then follows Linked from row to row, giving each combined fitting a line
// of its own. The set of visited rows ends the walk if the links lead back to a row already
// printed.
void FabPrinter::PrintLinePieces(Report& report, const SectionPass& pass, const Row& master, int tabs) {
    std::set<const Row*> visited;
    const int masterQty = master[Line::Qty];
    double orientationX = 0;
    for (const Row* row = &master; row && visited.insert(row).second;) {
        // Each row starts with new cells. PrintLineColumns and PrintLineItem both write through
        // cells_, so the item carries on in the column where the piece's columns stopped.
        ReportCells& cells = cells_.emplace(context_, report);
        descriptionY_ = report.y;
        descriptionPage_ = report.PageNumber();
        const bool combined = (*row)[Line::AddFitToID] != 0;
        if (combined) {
            // The ratio is per master piece: a ratio of 2 on a master of 3 gives 6. The number is
            // left blank when both the result and the master's quantity are 1.
            const int qty = (*row)[Line::CombineRatio] * masterQty;
            cells.ReportPrintLeft({});
            cells.ReportPrintLeft(qty == masterQty && masterQty == 1 ? QString() : QString::number(qty));
            cells.ReportPrintLeft({});
            cells.ReportPrintLeft(T("Combine"));
            cells.ReportPrintLeft(T("with"));
            // Marks where the text after "Combine with" ends, for PrintCombinedOrientation. It is
            // still 0 for the master, which takes the other orientation path.
            orientationX = report.x;
        } else {
            PrintLineColumns(report, pass, *row);
        }
        MarkFabPage(report, *row);
        PrintLineItem(report, *row, orientationX);
        report.NewLine();
        if (threadInspect_) {
            // The line has already been ended, so the position goes back one line to set the mark
            // beside the piece, then returns for whatever follows.
            const double below = report.y;
            report.y -= report.LineHeight();
            PrintInspectMark(report, threadInspect_);
            report.y = below;
        }
        cells.ReportPrintContinuation(TabWrapColumn(tabs));
        PrintMetricLine(report, *row, tabs);
        PrintAssemblyComponents(db_, report, *row, row->Trimmed(Line::Abbr), takeouts_, {});
        PrintRowNote(report, *row);
        RecordDiagram(row->Trimmed(Line::Abbr));
        // Ends up as the OldID of the last row printed in the chain. PrintLineRow compares
        // AddFitToID with it and skips a combined fitting that does not match.
        lastMasterId_ = (*row)[Line::OldID];
        ++itemsOnLine_;
        report.RestoreFont(kRowFont);
        report.RestoreTabs(tabs);
        row = Linked(*row);
    }
}

// Fills the master's columns up to its end work: label, quantity, size, length, then either the
// nipple marks or the end operation.
void FabPrinter::PrintLineColumns(Report& report, const SectionPass& pass, const Row& row) {
    ReportCells& cells = *cells_;
    // CountThread stands on the left of the test so that it runs for rows of other sections too;
    // only the mark is limited to the Lines section.
    threadInspect_ = depthChecks_.CountThread(row).inspect && pass.section == FabSection::Lines;
    const double inches = row[Line::Inches];
    // Draws the rule between long and short pipe within a rack, where the previous piece was over
    // the limit and this one is not. With a limit of 24 and pieces of 60, 18 and 12, the rule
    // comes before the 18; at the 12 the previous length is 18, so none is drawn.
    if (!report_.entryOrderOverride && ordering_.optimizeLines && report_.labelRack && report_.labelRack4omit &&
        report_.rackShortPipeGrouped && rackRemaining_ > report_.rackShortPipeLen &&
        inches <= report_.rackShortPipeLen) {
        report.pen = {.width = 2, .dotted = true};
        report.DrawLine(report.margins.left, report.y - 0.05, kRuleRight, report.y - 0.05);
        report.pen = {};
        report.NewLine();
        report.Print(T("PIPE") + " <= " + InchesToFeetInchesText(report_.rackShortPipeLen, context_.fractionMode) +
                     (report_.rackShortPipeGrouped
                          ? " for RACK " + QString::number(static_cast<int>(row[Line::LabelRackID]))
                          : QString()));
        report.NewLine();
        cells.ReportSkipColumns(0);
    }
    rackRemaining_ = inches;
    PrintLabel(report, cells, row.Trimmed(Line::Label));
    cells.ReportPrintLeft(QString::number(static_cast<int>(row[Line::Qty])));
    const int branch = context_.job.currentBranchIndex;
    const QString abbr = db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), branch);
    const bool nipple = db_.Nipples().IsNippleKindAbbr(abbr);
    const bool fullLength = FullLengthPipe(row);
    cells.ReportPrintLeft(
        "  " +
        DecimalSizeToNominal(nipple || fullLength ? row.Get(Line::Size1) : row.Get(Line::SizeP), report_.fracOver1));
    cells.ReportPrintLeft("X " + LineLengthText(row, nipple));
    if (pass.section == FabSection::Nipple) {
        PrintNippleKind(report, row);
        PrintFabbedNippleMark(report, cells, row[Line::IsFabbedNipple], row.Trimmed(Line::EndOp));
        return;
    }
    cells.ReportPrintLeft(LineEndOpText(row));
}

// Builds the length text by trying the cases in order: close nipples by their abbreviation, other
// nipples from Size2, full lengths from the catalogue, short grooved nipples, and last the row's
// own feet and inches.
QString FabPrinter::LineLengthText(const Row& row, bool nipple) const {
    const MaterialSettings& material = db_.Material();
    const QString abbr = row.Trimmed(Line::Abbr);
    const FractionMode mode = context_.fractionMode;
    const auto feetAndInches = [&](int feet, const QString& inches) {
        return PadLeft(QString::number(feet), 2, " ") + " - " + inches;
    };
    if (abbr == material.nippleCloseAbbr || abbr == material.nippleCloseAbbrImport)
        return " " + T("CLO");
    if (nipple) {
        // Working in whole quarter inches, 48 to the foot, removes rounding noise: "14.25" gives
        // 57 quarters, so 1 foot and 9 quarters, or 2.25 inches.
        const int total = qRound(TextToFloatParsed(row.Trimmed(Line::Size2)) * 4);
        return feetAndInches(
            total / 48, DecimalSizeToFraction(VarToQuarterText(total % 48 / 4.0, mode), report_.showQuarter, mode));
    }
    if (FullLengthPipe(row))
        return InchesToFeetInchesText(static_cast<float>(db_.Pipes().GetPipeMaxLen(abbr) * 12), mode);
    // A grooved nipple at or below the minimum is printed at the minimum, so one of 1.2 reads 1.5.
    // The 0.01 allows for rounding in the stored length.
    if (row[Line::IsGrvNip] && row[Line::NippleInches] <= TextToFloatParsed(QString(kGroovedNippleMinLength)) + 0.01)
        return feetAndInches(row[Line::Feet],
                             DecimalSizeToFraction(kGroovedNippleMinLength, report_.showQuarter, mode));
    const QString inches = row.Trimmed(Line::sInch);
    if (inches.compare("CLO", Qt::CaseInsensitive) == 0)
        return " " + T("CLO");
    return feetAndInches(
        row[Line::Feet],
        inches.isEmpty() ? "0" : DecimalSizeToFraction(VarToQuarterText(inches, mode), report_.showQuarter, mode));
}

/// The stock nipple that the shop pulls for the piece, as the catalogue matches it for the job; the row's own list
/// number is that of its fitting.
QString FabPrinter::MatchedNippleListNo(const Row& row) const {
    const QString vorlet = row.Trimmed(Line::VorletListno);
    if (!vorlet.isEmpty())
        return vorlet;
    NippleRequest request = db_.Nipples().RequestOf(row);
    // The abbreviation and the finish from RequestOf are replaced before the search: the finish
    // comes from the list number, or from the pipe when the row has none.
    request.nippleAbbr = row.Trimmed(Line::Abbr);
    const QString listNo = row.Trimmed(Line::ListNo);
    request.finish = listNo.isEmpty() ? row.Trimmed(Line::PipeFinish)
                                      : db_.Parts().GetListNoFinish(listNo, row.Trimmed(Line::Finish));
    return db_.Nipples().FindMatlForLine(request).listNo;
}

void FabPrinter::PrintNippleKind(Report& report, const Row& row) {
    const MaterialSettings& material = db_.Material();
    const QString listAbbr = db_.Parts().GetListNoAbbr(MatchedNippleListNo(row));
    const auto at = [&](double x, const QString& text) { report.PrintAt(x, T(text)); };
    // At most one mark is printed and the first match wins, so a loose grooved nipple is not
    // marked for its make or schedule. A fabbed nipple is kept out of the last case because
    // PrintFabbedNippleMark writes its own grooved text.
    if (row[Line::IsGrvNipLoose])
        at(3.05, "Grooved Loose Nipple");
    else if (listAbbr == material.nippleCloseAbbrImport || listAbbr == material.nippleAbbrImport)
        at(report.x + 0.04, "IMP");
    else if (listAbbr == material.nippleCloseAbbrSch80 || listAbbr == material.nippleAbbrSch80 ||
             (row[Line::IsFabbedNipple] && db_.Pipes().IsPipeSch80(row.Trimmed(Line::PipeCode))))
        at(3.05, "S80");
    else if (listAbbr == material.nippleAbbrGrv && !row[Line::IsFabbedNipple])
        at(3.05, "Grooved IGS");
}

/// A nipple that the shop cuts from pipe stands out in blue, and one grooved at its ends says so beside it.
void FabPrinter::PrintFabbedNippleMark(Report& report, ReportCells& cells, bool fabbed, const QString& endOp) {
    if (!fabbed) {
        // An empty cell is still used up, so that the columns after it stay in place.
        cells.ReportPrintLeft({});
        return;
    }
    const ReportFont kept = report.font;
    report.font.color = Qt::blue;
    cells.ReportPrintLeft(T("Fab"));
    if (endOp == db_.Material().nippleEndopGrvd)
        report.PrintAt(report.x + 0.1, T("Grooved IGS"));
    report.font = kept;
}

// The first source that applies wins: a row with a vorlet list number shows nothing, then comes
// the row's own end operation, then full-length pipe, and EndOpText settles the rest.
QString FabPrinter::LineEndOpText(const Row& row) const {
    if (!row.Trimmed(Line::VorletListno).isEmpty())
        return {};
    if (!row.Trimmed(Line::EndOp).isEmpty())
        return T(db_.WeldOutlets().GetEndOpReport(row.Trimmed(Line::EndOp)));
    if (FullLengthPipe(row))
        return "PP";
    return EndOpText(row);
}

// Chooses between a vorlet, a piece with no fitting, and a fitting made on or combined. A phantom
// abbreviation counts as no fitting even on a combined row.
void FabPrinter::PrintLineItem(Report& report, const Row& row, double orientationX) {
    ReportCells& cells = *cells_;
    const QString vorlet = row.Trimmed(Line::VorletListno);
    if (!vorlet.isEmpty()) {
        PrintSizes(row, 2);
        cells.ReportSkipColumns(2);
        cells.wrapLineCount = cells.ReportPrintLeft(db_.Parts().GetListNoDesc(vorlet));
        cells.ReportPrintLeft(" " + T(db_.Parts().GetListNoFinish(vorlet, row.Trimmed(Line::Finish))).left(1));
        return;
    }
    if ((!row[Line::FitMadeon] && row[Line::AddFitToID] == 0) || row[Line::PhantomAbbr]) {
        if (FullLengthPipe(row)) {
            cells.ReportPrintLeft({});
            report.x -= 0.1;
            report.Print(T("Full Length Random"));
            // The empty cell above and these three make four, the same number skipped for a piece
            // without a fitting, so both descriptions start in the same column.
            cells.ReportSkipColumns(3);
            cells.wrapLineCount = cells.ReportPrintLeft(db_.Pipes().GetPipeDesc(row.Trimmed(Line::Abbr)));
        } else {
            cells.ReportSkipColumns(4);
            cells.wrapLineCount = cells.ReportPrintLeft(db_.Abbrs().GetAbbrDescTrimmed(db_.Material().noFittingAbbr));
        }
        return;
    }
    PrintSizes(row);
    cells.wrapLineCount = cells.ReportPrintLeft(Description(row));
    cells.ReportPrintLeft(FinishLetter(row));
    const QString abbr = db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), context_.job.currentBranchIndex);
    // The bull mark concerns the fitting made on to the piece itself, so combined fittings go
    // without it: "BH" when Size4 is "BULL", otherwise "R".
    if (row[Line::AddFitToID] == 0 && db_.Abbrs().IsBullAvail(abbr))
        cells.ReportPrintLeft(" " + T(row.Trimmed(Line::Size4) == "BULL" ? "BH" : "R"));
    if (row[Line::AddFitToID] != 0)
        PrintCombinedOrientation(report, row, orientationX);
    else
        PrintOrientationLine(report, row, TabSet());
}

}  // namespace korvel::fab_print

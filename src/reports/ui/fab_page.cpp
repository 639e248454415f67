// The page furniture of the fabrication report: margins, tab sets, the header, the section titles and the footer.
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

// The callbacks hold this printer by its pointer, so it has to outlive the report that runs them.
ReportDefinition FabPrinter::Definition() {
    return {.title = "Korvel Fab Report",
            .margins = Margins(),
            .print = [this](Report& report) { Print(report); },
            .header = [this](Report& report) { Header(report); },
            .footer = [this](Report& report) { Footer(report); }};
}

// A PDF takes fixed margins on three sides. On paper the left one is the user's as well, while the
// bottom one follows the user's setting in both cases.
PageMargins FabPrinter::Margins() const {
    const double bottom = context_.output.reportBottomMargin / 10;
    if (!request_.pdfPath.isEmpty())
        return {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = bottom};
    return {.left = context_.output.reportLeftMargin, .top = 0.5, .right = 0.5, .bottom = bottom};
}

// PDF and paper have ratios of their own. The one across is halved here, the one down in CodeDown
// is not, so equal settings do not give equal scales.
double FabPrinter::CodeAcross() const {
    return (request_.pdfPath.isEmpty() ? report_.bcReportHorizontalRatio : report_.bcReportHorizontalRatioPDF) / 2;
}

double FabPrinter::CodeDown() const {
    return request_.pdfPath.isEmpty() ? report_.bcReportVerticalRatio : report_.bcReportVerticalRatioPDF;
}

void FabPrinter::DefineTabSets(Report& report) {
    if (std::exchange(tabsDefined_, true))
        return;
    using enum Justify;
    // The first four widths, 1 + 0.5 + 0.6 + 0.95, are repeated in FourCells(), as are those of
    // the cut list's layout below; a change here has to be made there too.
    report.SetTabs({{1},
                    {0.5, Right},
                    {0.6, Center},
                    {0.95},
                    {0.6},
                    {F(0.1) + 0.4},
                    {F(0.1) + 0.4},
                    {F(0.2) + 0.3},
                    {F(0.05) + 0.35},
                    {1.95 - F(0.45)},
                    {0.3, Center},
                    {0.3, Center},
                    {0.4}});
    report.SaveTabs(kCombinedTabs);
    report.SetTabs({{0.9},
                    {0.4, Right},
                    {0.6, Center},
                    {1.2},
                    {0.6},
                    {F(0.1) + 0.4},
                    {F(0.1) + 0.4},
                    {F(0.2) + 0.3},
                    {F(0.05) + 0.35},
                    {2 - F(0.45)},
                    {0.3, Center},
                    {0.3, Center}});
    // SaveTabs stores the stops now in force, so the second save under the combined number must
    // come before the next SetTabs, and after the combined layout's own save, which it replaces.
    report.SaveTabs(kNippleTabs);
    // The entry-order list takes the nipples' layout for all of its rows.
    if (report_.entryOrderOverride)
        report.SaveTabs(kCombinedTabs);
    report.SetTabs({{0.7}, {0.7, Right}, {0.7, Right}, {0.7, Center}, {0.2}, {0.9}, {2.35}, {0.6}, {1.4}});
    report.SaveTabs(kOutletDetailTabs);
    report.SetTabs({{0.4, Right}, {0.2}, {1.6}, {0.6, Center}, {0.9}, {0.6}, {3.35}, {3.35}});
    report.SaveTabs(kOutletSummaryTabs);
    report.SetTabs({{1}, {0.6, Right}, {0.95, Center}, {1.2, Center}, {0.6}, {0.9}});
    report.SaveTabs(kCutListTabs);
    report.SetTabs(LooseTabs());
    report.SaveTabs(kLooseTabs);
    report.SetTabs({{0.7},
                    {1},
                    {0.4, Right},
                    {0.5, Center},
                    {0.5},
                    {F(0.1) + 0.5, Center},
                    {F(0.1) + 0.5, Center},
                    {0.9},
                    {2.7 - F(0.2)}});
    report.SaveTabs(kHangerTabs);
    report.ClearTabs();
    // This becomes the font that the headings and rows go back to with RestoreFont(kRowFont) after
    // a title or footer has set another.
    report.SetFont("Arial", kFontSize);
    report.font.bold = true;
    report.SaveFont(kRowFont);
}

std::vector<TabStop> FabPrinter::LooseTabs() const {
    std::vector<TabStop> stops{{0.8},          {0.5, Justify::Right}, {0.5, Justify::Center}, {0.04},        {0.9},
                               {F(0.1) + 0.4}, {F(0.1) + 0.4},        {F(0.1) + 0.4},         {F(0.1) + 0.3}};
    const bool alt = report_.binAltShow;
    if (ShowBins()) {
        stops.push_back({3.1 - F(0.4) - 0.2 - (alt ? 0.8 : 0)});
        stops.push_back({alt ? 0.9 : 0.8});
        if (alt)
            stops.push_back({0.8});
    } else {
        stops.push_back({3.8 - F(0.4) - 0.2});
    }
    return stops;
}

// Sets up the layouts, clears the marks that are kept once a page, and prints the job's line and
// the title of the section in hand. The header section gets no furniture at all, and the non-stock
// section a heading of its own. Past the last section there is no pass and so no title.
void FabPrinter::Header(Report& report) {
    DefineTabSets(report);
    madeOnLegendDone_ = false;
    sizeGroupShown_ = false;
    const SectionPass* pass = Current();
    if (pass && pass->section == FabSection::Header)
        return;
    if (pass && pass->section == FabSection::NonStock) {
        PrintNonStockHeading(report);
        return;
    }
    report.SetFont("Arial", 15);
    report.font.bold = true;
    report.ClearTabs();
    context_.progress.SetStatus("Creating Report");
    SetHeaderTabs(report);
    // The header's texts print whole: a long name is not cut to its cell.
    report.Print("\t     " + T("Job") + ": " + texts_.projectName);
    report.SetFont("Arial", 9);
    report.font.bold = true;
    // Without a job number the tab is still printed, which keeps the date in its place.
    report.Print(request_.jobNumber.isEmpty() ? "\t" : "\t" + T("Job") + " # " + request_.jobNumber);
    report.Print("\t" + QString(30, u' ') + QDate::currentDate().toString("M/d/yyyy"));
    report.SetFont("Arial", 12);
    report.font.bold = true;
    report.NewLine();
    if (pass)
        SectionTitle(report, *pass);
    report.font.underline = false;
    // No group in hand, so the first row on the page is not taken for a continuation of the label
    // above the break.
    lastLabel_ = kNoGroup;
}

void FabPrinter::CutListTitle(Report& report, const SectionPass& pass) {
    context_.progress.SetStatus(pass.section == FabSection::LineCutList ? "Creating Branchline Cut List Report"
                                                                        : "Creating Cut List Report");
    // The code is set 0.12 lower at the left margin and y is put back, so that the title prints
    // beside it on the same line. The blanks before the title and the start at 2 on the next line
    // keep the text clear of it.
    if (request_.cutlistJobNoBarcodes && !request_.jobNumber.isEmpty()) {
        const double keptY = report.y;
        report.y += 0.12;
        PrintCode(report, BarcodeKind::Code128, request_.jobNumber, kJobCodeHeight, report.margins.left);
        report.y = keptY;
    }
    const bool lines = pass.section == FabSection::LineCutList;
    report.Print(QString(21, u' '));
    report.font.underline = true;
    const QString diagrams = printingDiagrams_ ? "  (" + T("Diagrams") + ")" : QString();
    // The phrase is translated as a whole, so each word that WeldMainWord can answer needs a text
    // of its own in the translations.
    report.Print((lines ? T("Branchline Cut List Fab Report") : T(WeldMainWord() + " Cut List Fab Report")) + diagrams);
    report.font.underline = false;
    report.SetFont("Arial", kFontSize - 2);
    report.NewLine();
    if (request_.cutlistJobNoBarcodes)
        report.x = 2;
    const bool entryOrder = report_.entryOrderOverride;
    if ((lines ? ordering_.optimizeLines : ordering_.optimizeWelds) && !entryOrder)
        report.Print(T("Optimized"));
    if (request_.groupByColor && !entryOrder)
        report.Print("   " + T("Grouped by Color"));
    if (pass.nearEndWelds) {
        report.font.bold = false;
        report.SetFont("Arial", kFontSize);
        report.NewLine();
        report.Print(kShortWeldNote);
    }
    TailFrom63(report);
}

void FabPrinter::MainsTitle(Report& report) {
    context_.progress.SetStatus("Creating Main Report");
    report.Print(QString(30, u' '));
    report.font.underline = true;
    report.Print(T("Non-Weld Fab Report") + (printingDiagrams_ ? "  (" + T("Diagrams") + ")" : QString()));
    report.font.underline = false;
    report.SetFont("Arial", kFontSize - 2);
    report.NewLine();
    const bool entryOrder = report_.entryOrderOverride;
    if (MainsOptimized() && !entryOrder)
        report.Print(T("Optimized"));
    if (request_.groupByColor && !entryOrder)
        report.Print("   " + T("Grouped by Color"));
    TailFrom63(report);
}

// Ends a title line. The place where the text stops is noted before NewLine moves on, because the
// weld legend continues from there. The grouping is then cleared, so the first row below starts
// its groups afresh and without a rule above them.
void FabPrinter::TailFrom63(Report& report) {
    report.x = 6.3;
    report.Print(texts_.domesticText);
    legendX_ = report.x;
    legendY_ = report.y;
    report.SetFont("Arial", kFontSize);
    report.NewLine();
    lastColor_ = lastFinishPipeCode_ = kNoGroup;
    itemsOnLine_ = 0;
    suppressGroupRule_ = true;
}

// When the welds and the mains are on separate pages, nonWeldPass_ tells which of the two is being
// printed and has to be set before the title is. Otherwise one list holds both, joined by "&" if
// they were asked for combined and by "+" if not.
QString FabPrinter::WeldMainWord() const {
    if (!request_.sections.combineWeldMain && !report_.entryOrderOverride && NoWeldOnNewPage())
        return nonWeldPass_ ? "Non-Weld" : "Weld";
    return request_.sections.combineWeldMain ? "Weld & Non-Weld" : "Weld + Non-Weld";
}

// The label ordering decides which of the two optimising options counts. An optimised list is not
// split, even if the new page is asked for.
bool FabPrinter::NoWeldOnNewPage() const {
    const bool optimized = report_.cutListLabelOrdering ? report_.fabOptimizeWelds : report_.fabReportOptimizeWelds;
    return report_.cutlistNewPageNoWeld && !optimized;
}

// The parts share one line: y is noted after the page number and put back before the small texts
// at the right, since the inspection mark moves it down. The footer leaves its own tabs and font
// behind, so what prints next has to restore its own.
void FabPrinter::Footer(Report& report) {
    report.SetTabs({{2.5}});
    report.SetFont("Arial", 6);
    report.PrintFooter(T("Page") + " " + QString::number(report.PageNumber()));
    const double keptY = report.y;
    if (texts_.hybrid) {
        report.SetFont("Arial", 12);
        report.font.bold = true;
        report.Print("   * " + T("Hybrid"));
    }
    report.SetFont("Arial", 12);
    report.PrintFooter(texts_.companyName, Justify::Center);
    // The exchange clears the mark, so the line to sign appears on the page where a check fell due
    // and not on the next.
    if (std::exchange(inspectedMark_, false)) {
        report.y = keptY + 1 / report.linesPerInch + 0.1;
        report.SetFont("Arial", 24);
        report.font.bold = true;
        report.PrintAt(4.8, "*");
        report.y -= 0.1;
        report.SetFont("Arial", 12);
        report.Print(" _______  " + T("Inspected"));
    }
    report.SetFont("Arial", 6);
    report.y = keptY;
    if (allDone_)
        report.PrintAt(6.3, T("End of printout"));
    report.PrintAt(7.4, context_.program.appTitle + " " + context_.program.FullVersion());
}

// The section is looked at first and the layout after it. Some layouts also move y or print a
// caption, so this is to be called once for each heading, at the place where it will stand.
QStringList FabPrinter::ColumnHeadings(Report& report, int set) {
    const SectionPass* pass = Current();
    const FabSection section = pass ? pass->section : FabSection::LineCutList;
    if (section == FabSection::EntryOrderNipples)
        // Over the summary's own cells: it has no label and no fitting of its own.
        return {"", "Qty", " Size", "  Length", "", "Fin"};
    if (section == FabSection::EntryOrderNipplesFittings) {
        QStringList headings{"Finish", "Qty", "Ship", "", "PartNo", "Size", "", "", "", "Description"};
        if (ShowBins())
            headings << "Bin";
        return headings;
    }
    if (section == FabSection::Nip25 || section == FabSection::NippleGxG)
        return {"", "", "Pipe", "", "End", "/", "Ship", "Qty", "Size", "Length", "Op"};
    switch (set) {
        case kCombinedTabs: {
            if (section == FabSection::WeldAndMain && report.y < 1.4)
                report.y += 0.1;
            // The two words are blanked but their cells stay, which keeps the other headings over
            // their columns.
            const bool vorlet = section == FabSection::Vorlet;
            const QString end = vorlet ? "" : "End";
            const QString op = vorlet ? "" : "Op";
            return {"",    "",     "Pipe",   "", end, "",        "", "", "", "Fitting",     "/",   "Label",
                    "Qty", "Size", "Length", op, "",  "[ Size]", "", "", "", "Description", "Fin", "Run"};
        }
        case kNippleTabs:
            // The caption goes 0.15 above the headings. Then y, x and the tabs are put back, so
            // the first heading starts in the first cell as if nothing had been printed. The
            // caption is taken from the section in hand, so there has to be one.
            if (request_.nipple6Separate) {
                report.y -= 0.15;
                report.Print(QString(5, u' ') + NippleListCaption(*pass));
                report.y += 0.15;
                report.x = report.margins.left;
                report.RestoreTabs(set);
            }
            return {" Pipe", "",     "", "  Fitting", "/", "Label",       "Qty", " Size", "  Length",
                    "",      "Size", "", "",          "",  "Description", "Fin", "Run"};
        case kLooseTabs: {
            QStringList headings{"Finish", "Qty", "Ship", "", "PartNo", "", "[Size]", "", "", "", "Description"};
            if (ShowBins()) {
                headings << "Bin";
                if (report_.binAltShow)
                    headings << "Alt Bin";
            }
            return headings;
        }
        // Four lines of headings, hence the start 7 points higher. They are read downwards: the
        // sixth column gives "Rod Len", or "Pipe or Rod Len" for assemblies, and the seventh "Ring
        // or Strap Len".
        case kHangerTabs: {
            report.y -= 7.0 / 72;
            const bool assembly = section == FabSection::Assembly;
            return {"",           "",
                    "",           "",
                    "",           assembly ? "Pipe" : "",
                    "Ring",       "/",
                    "",           "",
                    "",           "",
                    "",           assembly ? "or" : "",
                    "or",         "/",
                    "",           "",
                    "",           "",
                    "",           "Rod",
                    "Strap",      "/",
                    "Color",      "Line #",
                    "Qty",        "Ship",
                    "Size",       "Len",
                    "Len",        "Abbr",
                    "Description"};
        }
        case kOutletSummaryTabs: return {"Qty", "", "PartNo", "Size", "", "Finish", "Description"};
        case kOutletDetailTabs:
            return {"Label", "Distance", "Running", "Size", "", "Orientation", "Description", "End", "Color"};
        default: return {"", "", "Pipe", "", "End", "/", "Label", "Qty", "Size", "Length", "Op"};
    }
}

void FabPrinter::PrintColumnHeadings(Report& report, int set) {
    report.RestoreFont(kRowFont);
    // Room for six lines, 1 inch at 6 lines per inch, so that headings are not left at the foot of
    // a page without rows. The new page's header sets other fonts, so the row font is restored
    // again.
    if (report.y + 6 / report.linesPerInch > report.PageHeight() - report.margins.bottom) {
        report.NewPage();
        report.RestoreFont(kRowFont);
    }
    report.RestoreTabs(set);
    headingsSet_ = set;
    rowsUnderHeadings_ = false;
    // Blanks before a heading stay in front of its translation.
    const auto translated = [&](const QString& heading) {
        // "  Length" has 8 characters and 6 when trimmed, so two blanks go before the translation
        // of "Length". The difference would count trailing blanks too, so a heading should have
        // none.
        const qsizetype blanks = heading.size() - heading.trimmed().size();
        return heading.isEmpty() ? QString() : QString(blanks, u' ') + T(heading.trimmed());
    };
    const auto cells = [&](const QStringList& headings) {
        for (const QString& heading : headings) {
            if (heading == "/") {
                report.NewLine();
                report.RestoreTabs(set);
            } else if (heading.startsWith('[')) {
                // Print does not move on to the next cell, so the text shares the cell that
                // follows it. "[ Size]" loses its brackets and prints as " Size".
                report.Print(translated(heading.mid(1, heading.size() - 2)));
            } else {
                report.PrintCell(translated(heading));
            }
        }
    };
    cells(ColumnHeadings(report, set));
    report.pen = {.width = 6};
    report.DrawLine(report.margins.left, report.y + 4.0 / 72, kRuleRight, report.y + 4.0 / 72);
    report.pen = {};
    report.y += 2.0 / 72;
    // A row of several pieces prints its quantity large, so it needs more room under the rule.
    if (headingRow_ && (*headingRow_)[Line::Qty] > 1)
        report.y += 0.05;
    // The rows below compare their finish and pipe code with this, and no group carries over from
    // above the headings.
    lastFinishPipeCode_ = kNoGroup;
    report.NewLine();
}

}  // namespace korvel::fab_print

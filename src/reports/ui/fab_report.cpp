#include "reports/ui/fab_report.h"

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
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr double kRuleRight = 8.0;
/// The work bitmap of a code has a point for its pixel across, and a little less than a screen's pixel down, before
/// the user's ratios scale it: a bar as narrow as a printer's dot would not scan, and one as tall as a point would
/// cover the next row.
constexpr double kCodePixel = 1.0 / 72;
constexpr double kCodeRowPixel = 1.0 / 192;
constexpr int kFontSize = 11;
constexpr int kRowFont = 2;
constexpr int kCutListTabs = 3;
constexpr int kCombinedTabs = 1;
constexpr int kJobCodeHeight = 15;
constexpr int kLabelCodeHeight = 11;
constexpr double kLabelCodeX = 6.0;
constexpr char kShortWeldNote[] = "    Pipe with welds less than 6\" from the end";
constexpr char kNoGroup[] = "xx";
constexpr int kDiagramPixels = 216;
constexpr int kDiagramPixelsPerLine = 18;

QString WithoutDecimals(const QString& label) {
    return label.section(u'.', 0, 0).trimmed();
}

struct JobTexts {
    QString projectName;
    QString companyName;
    QString domesticText;
    bool hybrid = false;
};

class FabPrinter {
public:
    FabPrinter(const TModDB& db, Connection& job, const FabReportRequest& request, std::vector<SectionPass> passes,
               JobTexts texts)
        : db_(db),
          context_(db.context),
          report_(db.context.report),
          job_(job),
          request_(request),
          passes_(std::move(passes)),
          texts_(std::move(texts)),
          ordering_(CutListOrdering::Of(db)),
          words_(db.Words()),
          codeRules_(PieceCodeRules::Of(db.context.report, db.context.fractionMode)) {
        diagramRow_.Set(Line::Qty, 1);
        for (const Row& group : job.ReadTable("PipeGroup"))
            groupEndOps_[group[PipeGroup::ID]] = group.Trimmed(PipeGroup::EndOp);
    }

    ReportDefinition Definition() {
        return {.title = "Korvel Fab Report",
                .margins = Margins(),
                .print = [this](Report& report) { Print(report); },
                .header = [this](Report& report) { Header(report); },
                .footer = [this](Report& report) { Footer(report); }};
    }

    bool Empty() const { return passes_.empty(); }
    const std::map<int, int>& Pages() const { return pages_; }

private:
    QString T(const QString& english) const { return words_.Translate(english); }

    PageMargins Margins() const {
        const double bottom = context_.output.reportBottomMargin / 10;
        if (!request_.pdfPath.isEmpty())
            return {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = bottom};
        return {.left = context_.output.reportLeftMargin, .top = 0.5, .right = 0.5, .bottom = bottom};
    }

    // The ratios by which the work bitmap of a code is scaled, across and down.
    double CodeAcross() const {
        return (request_.pdfPath.isEmpty() ? report_.bcReportHorizontalRatio : report_.bcReportHorizontalRatioPDF) / 2;
    }
    double CodeDown() const {
        return request_.pdfPath.isEmpty() ? report_.bcReportVerticalRatio : report_.bcReportVerticalRatioPDF;
    }
    /// The vertical step of the code rows, as at the printer's resolution.
    double RowStep() const { return request_.pdfPath.isEmpty() ? 15.0 / 600 * 0.3 : 0.14; }

    double F(double width) const { return report_.fracOver1 ? width : 0; }

    bool Combined() const { return report_.combineCutlistWeldsMains; }
    /// How far four tab stops of the row's layout reach.
    double FourCells() const { return Combined() ? 1 + 0.5 + 0.6 + 0.95 : 1 + 0.6 + 0.95 + 1.2; }
    int TabSet() const { return Combined() ? kCombinedTabs : kCutListTabs; }

    // The page set-up.

    void DefineTabSets(Report& report) {
        if (std::exchange(tabsDefined_, true))
            return;
        using enum Justify;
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
        report.SetTabs({{1}, {0.6, Right}, {0.95, Center}, {1.2, Center}, {0.6}, {0.9}});
        report.SaveTabs(kCutListTabs);
        report.ClearTabs();
        report.SetFont("Arial", kFontSize);
        report.font.bold = true;
        report.SaveFont(kRowFont);
    }

    void SetHeaderTabs(Report& report) const { report.SetTabs({{5.5}, {0.5}, {0.6}}); }

    void Header(Report& report) {
        DefineTabSets(report);
        const SectionPass* pass = Current();
        report.SetFont("Arial", 15);
        report.font.bold = true;
        report.ClearTabs();
        context_.progress.SetStatus("Creating Report");
        SetHeaderTabs(report);
        report.PrintCell("     " + T("Job") + ": " + texts_.projectName);
        report.SetFont("Arial", 9);
        report.font.bold = true;
        report.Print(request_.jobNumber.isEmpty() ? "\t" : "\t" + T("Job") + " # " + request_.jobNumber);
        report.Print("\t" + QString(30, u' ') + QDate::currentDate().toString("M/d/yyyy"));
        report.SetFont("Arial", 12);
        report.font.bold = true;
        report.NewLine();
        if (pass && pass->section == FabSection::MainNonWelded)
            MainsTitle(report);
        else if (pass)
            CutListTitle(report, *pass);
        report.font.underline = false;
        lastLabel_ = kNoGroup;
    }

    void CutListTitle(Report& report, const SectionPass& pass) {
        context_.progress.SetStatus(pass.section == FabSection::LineCutList ? "Creating Branchline Cut List Report"
                                                                            : "Creating Cut List Report");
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
        report.Print((lines ? T("Branchline Cut List Fab Report") : T(WeldMainWord() + " Cut List Fab Report")) +
                     diagrams);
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

    void MainsTitle(Report& report) {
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

    bool MainsOptimized() const { return report_.fabReportOptimizeWelds && context_.roles.HasRole(); }

    void TailFrom63(Report& report) {
        report.x = 6.3;
        report.Print(texts_.domesticText);
        report.SetFont("Arial", kFontSize);
        report.NewLine();
        lastColor_ = lastFinishPipeCode_ = kNoGroup;
        itemsOnLine_ = 0;
        suppressGroupRule_ = true;
    }

    /// The welds and the mains are one list, or two on pages of their own.
    QString WeldMainWord() const {
        if (!request_.sections.combineWeldMain && !report_.entryOrderOverride && NoWeldOnNewPage())
            return nonWeldPass_ ? "Non-Weld" : "Weld";
        return request_.sections.combineWeldMain ? "Weld & Non-Weld" : "Weld + Non-Weld";
    }

    bool NoWeldOnNewPage() const {
        const bool optimized = report_.cutListLabelOrdering ? report_.fabOptimizeWelds : report_.fabReportOptimizeWelds;
        return report_.cutlistNewPageNoWeld && !optimized;
    }

    void Footer(Report& report) {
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

    void PrintColumnHeadings(Report& report, int set) {
        report.RestoreFont(kRowFont);
        if (report.y + 6 / report.linesPerInch > report.PageHeight() - report.margins.bottom) {
            report.NewPage();
            report.RestoreFont(kRowFont);
        }
        report.RestoreTabs(set);
        const auto cells = [&](const QStringList& headings) {
            for (const QString& heading : headings) {
                if (heading == "/") {
                    report.NewLine();
                    report.RestoreTabs(set);
                } else if (heading.startsWith('[')) {
                    report.Print(T(heading.mid(1, heading.size() - 2)));
                } else {
                    report.PrintCell(heading.isEmpty() ? QString() : T(heading));
                }
            }
        };
        if (set == kCombinedTabs) {
            cells({"",    "",     "Pipe",   "",   "End", "",        "", "", "", "Fitting",     "/",   "Label",
                   "Qty", "Size", "Length", "Op", "",    "[ Size]", "", "", "", "Description", "Fin", "Run"});
        } else {
            cells({"", "", "Pipe", "", "End", "/", "Label", "Qty", "Size", "Length", "Op"});
        }
        report.pen = {.width = 6};
        report.DrawLine(report.margins.left, report.y + 4.0 / 72, kRuleRight, report.y + 4.0 / 72);
        report.pen = {};
        report.y += 2.0 / 72;
        lastFinishPipeCode_ = kNoGroup;
        report.NewLine();
    }

    // The rows.

    static QString StatusOf(FabSection section) {
        switch (section) {
            case FabSection::LineCutList: return "Creating Line Cut List Report";
            case FabSection::MainNonWelded: return "Creating Main Report";
            default: return "Creating Main Cut List Report";
        }
    }

    const SectionPass* Current() const { return current_ < passes_.size() ? &passes_[current_] : nullptr; }

    void Print(Report& report) {
        DefineTabSets(report);
        for (current_ = 0; current_ < passes_.size(); ++current_) {
            const SectionPass& pass = passes_[current_];
            context_.progress.SetStatus(StatusOf(pass.section));
            if (!pass.nearEndWelds)
                ClearDiagrams();
            if (current_ > 0)
                report.NewPage();
            PrintPass(report, pass);
            const bool sectionEnds = current_ + 1 == passes_.size() || passes_[current_ + 1].section != pass.section;
            if (sectionEnds)
                PrintAssemblyDiagrams(report);
        }
        allDone_ = true;
        current_ = passes_.size() - 1;
        context_.progress.SetStatus("Reports Created");
    }

    void PrintPass(Report& report, const SectionPass& pass) {
        sizeBreaks_.emplace(db_, pass.rows.empty() ? QString() : pass.rows.front().Trimmed(Line::SizeP));
        rowsById_.clear();
        for (const Row& row : pass.rows)
            rowsById_[row[Line::OldID]] = &row;
        smallSizeSeen_ = largeSizeSeen_ = false;
        if (!pass.nearEndWelds)
            depthChecks_.ResetGrooves();
        lastLabel_ = kNoGroup;
        lastColor_ = kNoGroup;
        if (pass.rows.empty()) {
            PrintNoDataMessage(report, pass.section);
            return;
        }
        bool first = true;
        rowNumber_ = 0;
        for (const Row& row : pass.rows) {
            // A combined fitting prints inside its piece's row.
            if (row[Line::AddFitToID] != 0)
                continue;
            const bool main = pass.section == FabSection::MainNonWelded;
            if (!main && (row[Line::Inches] <= 0.01 || row.Trimmed(Line::SizeP).isEmpty()))
                continue;
            context_.progress.SetStatus(QString("Reporting: %1 of %2").arg(++rowNumber_).arg(pass.rows.size()), 3);
            if (main)
                PrintMainRow(report, row, std::exchange(first, false));
            else
                PrintRow(report, pass, row, std::exchange(first, false));
        }
    }

    void SetMessageTabs(Report& report) const { report.SetTabs({{2}, {3}, {1}}); }

    void PrintNoDataMessage(Report& report, FabSection section) {
        const char* message = section == FabSection::MainNonWelded ? "No Non-welded Main data exists for this job"
                              : section == FabSection::MainCutList ? "No Main Cut List data exists for this job"
                                                                   : nullptr;
        if (!message)
            return;
        SetMessageTabs(report);
        report.RestoreFont(kRowFont);
        report.x = report.margins.left;
        report.Print(T(message));
        report.NewLine();
    }

    bool IsWelded(const Row& row) const { return row[Line::Welds] || row[Line::FitWelded] || row[Line::Is25Nip]; }

    void PrintRow(Report& report, const SectionPass& pass, const Row& row, bool first) {
        const int extraLine = request_.cutlistBarcodes || request_.cutlistJobNoBarcodes ? 1 : 0;
        const double size = row.Get(Line::SizeP).ToDouble();
        const QString label = WithoutDecimals(row.Trimmed(Line::Label));
        if (sizeBreaks_->SizeBreakPages(row.Trimmed(Line::SizeP))) {
            itemsOnLine_ = 0;
            report.NewPage();
        } else if (db_.Ordering().OrderingChecked(OrderingTypeName(OrderingType::ReportWeld) + "OrderPipeSizeSort") &&
                   size > 2.0 && smallSizeSeen_ && !largeSizeSeen_) {
            itemsOnLine_ = 0;
            report.NewPage();
        } else if (lastLabel_ != kNoGroup && !ordering_.optimizeWelds && !report_.entryOrderOverride &&
                   label != lastLabel_) {
            itemsOnLine_ = 0;
            report.NewLine();
        }
        const int lines = db_.Groups().AssemblyParts(row.Trimmed(Line::Abbr)) + 2 + NoteLines(row) + extraLine;
        if (report.y + lines / report.linesPerInch > report.PageHeight() - report.margins.bottom - 0.2) {
            report.NewPage();
        } else if (pass.section == FabSection::MainCutList && !report_.entryOrderOverride &&
                   !request_.sections.combineWeldMain && NoWeldOnNewPage() && !nonWeldPass_ && !IsWelded(row)) {
            nonWeldPass_ = true;
            itemsOnLine_ = 0;
            report.NewPage();
        }
        lastLabel_ = label;
        (size > 2.1 ? largeSizeSeen_ : smallSizeSeen_) = true;
        report.RestoreFont(kRowFont);
        report.RestoreTabs(TabSet());
        if (first) {
            itemsOnLine_ = 0;
            PrintColumnHeadings(report, TabSet());
            suppressGroupRule_ = true;
        }
        PrintColorHeading(report, row);
        report.RestoreFont(kRowFont);
        report.RestoreTabs(TabSet());
        PrintColumns(report, row);
        if (Combined())
            EndCombinedRow(report, pass, row);
        else
            EndPlainRow(report, pass, row);
        PrintJobAndLabelCode(report, row);
        if (itemsOnLine_ >= 5) {
            itemsOnLine_ = 0;
            report.NewLine();
        }
    }

    // A non-welded main: one line with its fitting, its assembly's parts, its combined fittings and its note.

    bool FullLengthPipe(const Row& row) const { return row[Line::IsAbbrPipe] && !report_.looseOption; }

    bool ColorHeadingDue(const Row& row) const {
        return row.Trimmed(Line::ColorCode).toUpper() != lastColor_.toUpper() ||
               row.Trimmed(Line::PipeFinish) + PipeCode(row) != lastFinishPipeCode_;
    }

    void PrintMainRow(Report& report, const Row& row, bool first) {
        const double size = row.Get(Line::SizeP).ToDouble();
        const QString label = WithoutDecimals(row.Trimmed(Line::Label));
        const bool bySize =
            db_.Ordering().OrderingChecked(OrderingTypeName(OrderingType::ReportWeld) + "OrderPipeSizeSort");
        if (sizeBreaks_->SizeBreakPages(row.Trimmed(Line::SizeP)) ||
            (bySize && size > 2.0 && smallSizeSeen_ && !largeSizeSeen_) || (request_.pipeEachPage && rowNumber_ > 1)) {
            itemsOnLine_ = 0;
            report.NewPage();
        } else if (lastLabel_ != kNoGroup && !MainsOptimized() && label != lastLabel_) {
            itemsOnLine_ = 0;
            const int lines = 1 + (ColorHeadingDue(row) ? 5 : 0) + db_.Groups().AssemblyParts(row.Trimmed(Line::Abbr)) +
                              NoteLines(row);
            if (report.y + lines / report.linesPerInch > report.PageHeight() - report.margins.bottom)
                report.NewPage();
        }
        lastLabel_ = label;
        (size > 2.1 ? largeSizeSeen_ : smallSizeSeen_) = true;
        report.RestoreFont(kRowFont);
        report.RestoreTabs(kCombinedTabs);
        if (first) {
            itemsOnLine_ = 0;
            PrintColumnHeadings(report, kCombinedTabs);
            suppressGroupRule_ = true;
        }
        if (ColorHeadingDue(row))
            PrintColorHeading(report, row);
        report.RestoreFont(kRowFont);
        report.RestoreTabs(kCombinedTabs);

        ReportCells& cells = cells_.emplace(context_, report);
        descriptionY_ = report.y;
        descriptionPage_ = report.PageNumber();
        PrintLabel(report, cells, row.Trimmed(Line::Label));
        PrintQuantity(report, cells, row[Line::Qty]);
        const bool fullLength = FullLengthPipe(row);
        cells.ReportPrintLeft("  " +
                              DecimalSizeToNominal(row.Get(fullLength ? Line::Size1 : Line::SizeP), report_.fracOver1));
        cells.ReportPrintLeft(MainLengthText(row));
        cells.ReportPrintLeft(fullLength && row.Trimmed(Line::EndOp).isEmpty() ? T("PP") : EndOpText(row));
        CountGrooveDepthCheck(row);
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
        cells.ReportPrintContinuation(1);
        PrintMetricLine(report, row, kCombinedTabs);
        PrintAssemblyComponents(db_, report, row, row.Trimmed(Line::Abbr), {});
        ++itemsOnLine_;
        PrintCombinedFittings(report, row);
        PrintRowNote(report, row);
        RecordDiagram(row.Trimmed(Line::Abbr));
        if (itemsOnLine_ >= 5) {
            itemsOnLine_ = 0;
            report.NewLine();
        }
    }

    QString MainLengthText(const Row& row) const {
        if (FullLengthPipe(row))
            return InchesToFeetInchesText(static_cast<float>(db_.Pipes().GetPipeMaxLen(row.Trimmed(Line::Abbr)) * 12),
                                          context_.fractionMode);
        if (row.Trimmed(Line::sInch).compare("CLO", Qt::CaseInsensitive) == 0)
            return "       CLO";
        return LengthText(row);
    }

    /// Grooved fittings are described only where the shop wants them on these pages.
    bool Described(const QString& abbr, const Row& row) const {
        const ItemGroups groups = db_.Groups();
        return abbr != db_.Material().noFittingAbbr && !row[Line::PhantomAbbr] &&
               (report_.groovedFitOnReport || groups.IsMadeOnGroup(abbr) || groups.IsWeldedGroup(abbr) ||
                groups.IsHangerGroup(abbr) || groups.IsAssemblyAbbrQ(abbr));
    }

    void PrintMainFitting(Report& report, const Row& row) {
        const QString abbr = db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), context_.job.currentBranchIndex);
        if (!Described(abbr, row))
            return;
        cells_->wrapLineCount = cells_->ReportPrintLeft(Description(row));
        cells_->ReportPrintLeft(FinishLetter(row));
        if (db_.Abbrs().IsBullAvail(abbr))
            cells_->ReportPrintLeft(" " + T(row.Trimmed(Line::Size4) == "BULL" ? "BH" : "R"));
        PrintOrientationLine(report, row);
    }

    /// The page of a piece, for its label to show where its sketch is.
    void MarkFabPage(const Report& report, const Row& row) {
        if (request_.trackPages)
            pages_[row[Line::OldID]] = report.PageNumber();
    }

    static int NoteLines(const Row& row) {
        const QString note = row.Trimmed(Line::Note);
        return note.isEmpty() ? 0 : 1 + static_cast<int>(note.count(u'\n'));
    }

    void PrintColorHeading(Report& report, const Row& row) {
        const QString finishCode = row.Trimmed(Line::PipeFinish) + PipeCode(row);
        if (row.Trimmed(Line::ColorCode).toUpper() == lastColor_.toUpper() && finishCode == lastFinishPipeCode_)
            return;
        if (!std::exchange(suppressGroupRule_, false)) {
            report.y += 0.1;
            report.pen = {.width = 2, .dotted = true};
            report.DrawLine(report.margins.left, report.y - 0.15, kRuleRight, report.y - 0.15);
            report.pen = {};
            if (row[Line::Qty] >= 2)
                report.y += 0.05;
        }
        const QString finish = row.Trimmed(Line::PipeFinish);
        QString finishPart =
            finish == db_.Material().finishNoShow ? QString() : T(db_.Available().GetFinishLabel(finish)) + " ";
        finishPart += db_.Pipes().GetPipeDesc(row.Trimmed(Line::PipeCode));
        report.Print(T("Color code") + " = " + T(row.Trimmed(Line::ColorCode)).leftJustified(10, u' ', true) + "   " +
                     finishPart);
        report.NewLine();
        lastColor_ = row.Trimmed(Line::ColorCode);
        lastFinishPipeCode_ = finishCode;
        itemsOnLine_ = 0;
    }

    QString PipeCode(const Row& row) const { return row.Trimmed(Line::PipeCode); }

    void PrintLabel(Report& report, ReportCells& cells, const QString& label) {
        // Measured as on the screen, in the row's own font.
        const double pixels = report.TextWidth(label) / report.font.size * kFontSize * 96;
        const int smaller = pixels > 200   ? 5
                            : pixels > 175 ? 4
                            : pixels > 150 ? 3
                            : pixels > 125 ? 2
                            : pixels > 100 ? 1
                                           : 0;
        report.font.size = kFontSize - smaller;
        cells.ReportPrintLeft(label);
        report.SetFont("Arial", kFontSize);
        report.font.bold = true;
    }

    void PrintQuantity(Report& report, ReportCells& cells, int qty) {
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

    QString LengthText(const Row& row) const {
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

    QString EndOpText(const Row& row) const {
        QString endOp = row.Trimmed(Line::EndOp);
        if (endOp.isEmpty())
            endOp = groupEndOps_.value(row[Line::PipeID]);
        return endOp.isEmpty() ? QString() : T(db_.WeldOutlets().GetEndOpReport(endOp));
    }

    void PrintColumns(Report& report, const Row& row) {
        ReportCells& cells = cells_.emplace(context_, report);
        descriptionY_ = report.y;
        descriptionPage_ = report.PageNumber();
        PrintLabel(report, cells, row.Trimmed(Line::Label));
        PrintQuantity(report, cells, row[Line::Qty]);
        cells.ReportPrintLeft("  " + DecimalSizeToNominal(row.Get(Line::SizeP), report_.fracOver1));
        cells.ReportPrintLeft(LengthText(row));
        cells.ReportPrintLeft(EndOpText(row));
        CountGrooveDepthCheck(row);
    }

    void CountGrooveDepthCheck(const Row& row) { grooveInspect_ = depthChecks_.CountGroove(row).inspect; }

    /// "  Orien=" and the orientation's words, in the report's languages.
    QString OrientationSuffix(const Row& row) const {
        const QString value = row.Trimmed(Line::Orien);
        const QString prefix = "  " + T("Orien") + "=";
        bool number = false;
        if (value.toDouble(&number) > 1 && number)
            return prefix + OrientationText(value);
        if (value.isEmpty() || value == "0")
            return {};
        return prefix + words_.CombinedOrientationPrintout(value, true, row.Trimmed(Line::Size1),
                                                           row.Trimmed(Line::Size2), SpanishOnly());
    }

    bool SpanishOrien() const { return report_.spanishOrien || context_.output.outputSpanish; }
    bool SpanishOnly() const { return SpanishOrien() && !report_.spanishAndEnglish; }

    QString OrientationText(const QString& value) const {
        QString text = SpanishOnly() ? QString() : words_.OrientationPrintout(value, true);
        if (SpanishOrien())
            text += words_.OrientationPrintoutSpanish(value, true);
        return text;
    }

    void PrintOrientationLine(Report& report, const Row& row) {
        const QString suffix = OrientationSuffix(row);
        if (suffix.isEmpty())
            return;
        report.NewLine();
        cells_->ReportPrintContinuation(1);
        report.RestoreTabs(TabSet());
        cells_->ReportSkipColumns(9);
        cells_->ReportPrintLeft(suffix);
        cells_->ReportPrintLeft({});
        cells_->ReportPrintLeft(row.Trimmed(Line::Orien));
    }

    void PrintInspectMark(Report& report) {
        if (!std::exchange(grooveInspect_, false))
            return;
        inspectedMark_ = true;
        const ReportFont kept = report.font;
        report.SetFont("Arial", 24);
        report.font.bold = true;
        report.PrintAt(kRuleRight, "*");
        report.font = kept;
    }

    void EndPlainRow(Report& report, const SectionPass& pass, const Row& row) {
        cells_->ReportPrintLeft(pass.section == FabSection::MainCutList && !IsWelded(row) ? T("No Weld") : QString());
        if (request_.cutlistBarcodes && !row.Trimmed(Line::Label).isEmpty() && !BarcodeIncludesPipeAndLabel() &&
            !codeRules_.withLength) {
            PrintCode(report, BarcodeKind::Code128, row.Trimmed(Line::Label), kLabelCodeHeight, kLabelCodeX);
            report.NewLine();
        }
        PrintInspectMark(report);
        report.NewLine();
        PrintMetricLine(report, row, TabSet());
        PrintRowNote(report, row);
        ++itemsOnLine_;
    }

    void EndCombinedRow(Report& report, const SectionPass& pass, const Row& row) {
        (void)pass;
        if (!row[Line::PhantomAbbr]) {
            PrintFitting(report, row);
            if (!row[Line::Welds] && !row[Line::FitWelded])
                PrintNoWeldMark(report);
        }
        PrintInspectMark(report);
        PrintOrientationLine(report, row);
        report.NewLine();
        cells_->ReportPrintContinuation(4);
        PrintMetricLine(report, row, TabSet());
        PrintAssemblyComponents(db_, report, row, row.Trimmed(Line::Abbr), {});
        ++itemsOnLine_;
        PrintCombinedFittings(report, row);
        if (request_.cutlistBarcodes && !row.Trimmed(Line::Label).isEmpty() && !codeRules_.withLength) {
            PrintCode(report, BarcodeKind::Code128, row.Trimmed(Line::Label), kLabelCodeHeight, report.margins.left);
            report.NewLine();
        }
    }

    /// Under the row's first line, in its columns; the rows after it never start above where the row ended.
    void PrintMetricLine(Report& report, const Row& row, int tabSet) {
        if (!request_.metric.Any())
            return;
        const double savedY = report.y;
        const double savedX = report.x;
        const int page = report.PageNumber();
        // A row that ran onto the next page has its metric line where it goes on.
        if (page == descriptionPage_)
            report.y = descriptionY_ + report.LineHeight();
        if (const auto metric =
                MetricLineOf(row, request_.metric, {.entryOrder = report_.entryOrderOverride}, context_.fractionMode)) {
            report.RestoreTabs(tabSet);
            report.x = report.margins.left;
            ReportCells cells(context_, report);
            for (int column = 0; column < metric->blankColumns; ++column)
                cells.ReportPrintLeft({});
            cells.ReportPrintLeft(metric->size);
            cells.ReportPrintLeft(metric->length);
            if (!metric->breakdown.isEmpty())
                report.Print(metric->breakdown);
            report.NewLine();
        }
        if (report.PageNumber() == page && report.y < savedY) {
            report.y = savedY;
            report.x = savedX;
        }
    }

    void PrintSizes(const Row& row) {
        const auto nominal = [&](const Column<QString>& size) {
            return DecimalSizeToNominal(row.Get(size), report_.fracOver1);
        };
        const QString bull = "BULL";
        const QString sizes[] = {nominal(Line::Size1), nominal(Line::Size2), nominal(Line::Size3),
                                 row.Trimmed(Line::Size4) == bull ? QString() : nominal(Line::Size4)};
        for (int i = 0; i < 4; ++i) {
            QString text = sizes[i];
            if (i < 3) {
                if (text.size() < 4)
                    text = text.leftJustified(3);
                const bool more = !sizes[i + 1].trimmed().isEmpty();
                if (more)
                    text += " x";
            }
            cells_->ReportPrintLeft(text);
        }
    }

    QString Description(const Row& row) const {
        const int branch = context_.job.currentBranchIndex;
        const AbbrLookups abbrs = db_.Abbrs();
        const QString description =
            abbrs.GetAbbrDescSuffix(abbrs.NormalizeAbbr(row.Trimmed(Line::Abbr), branch), branch);
        return description == "Not Found" ? row.Trimmed(Line::Desc) : description;
    }

    QString FinishLetter(const Row& row) const {
        return " " + T(db_.Parts().GetListNoFinish(row.Trimmed(Line::ListNo), row.Trimmed(Line::Finish))).left(1);
    }

    void PrintFitting(Report& report, const Row& row) {
        (void)report;
        PrintSizes(row);
        cells_->wrapLineCount = cells_->ReportPrintLeft(Description(row));
        const QString abbr = db_.Abbrs().NormalizeAbbr(row.Trimmed(Line::Abbr), context_.job.currentBranchIndex);
        cells_->ReportPrintLeft(abbr == db_.Material().noFittingAbbr ? QString() : FinishLetter(row));
        if (db_.Abbrs().IsBullAvail(abbr))
            cells_->ReportPrintLeft(" " + T(row.Trimmed(Line::Size4) == "BULL" ? "BH" : "R"));
        else
            cells_->ReportPrintLeft({});
    }

    /// "No" above "Weld", in small type.
    void PrintNoWeldMark(Report& report) {
        const ReportFont kept = report.font;
        report.font.size = 6;
        cells_->ReportPrintLeft(T("Weld"));
        report.x -= 0.2;
        report.y -= 0.07;
        report.Print(T("No"));
        report.y += 0.07;
        report.font = kept;
    }

    /// The fittings combined into the piece print under it. A chain that loops or breaks ends there.
    void PrintCombinedFittings(Report& report, const Row& master) {
        std::set<const Row*> visited{&master};
        const int masterQty = master[Line::Qty];
        for (const Row* row = Linked(master); row && (*row)[Line::AddFitToID] != 0 && visited.insert(row).second;
             row = Linked(*row)) {
            const QString abbr = db_.Abbrs().NormalizeAbbr(row->Trimmed(Line::Abbr), context_.job.currentBranchIndex);
            if (!Described(abbr, *row))
                continue;
            const int qty = (*row)[Line::CombineRatio] * masterQty;
            cells_->ReportPrintLeft(" ");
            cells_->ReportPrintLeft(qty == masterQty && masterQty == 1 ? QString() : QString::number(qty));
            cells_->ReportPrintLeft(" ");
            cells_->ReportPrintLeft(T("Combine"));
            cells_->ReportPrintLeft(T("with"));
            const double remembered = report.x;
            PrintSizes(*row);
            cells_->wrapLineCount = cells_->ReportPrintLeft(Description(*row));
            cells_->ReportPrintLeft(" " + T(FinishLetter(*row).trimmed()));
            MarkFabPage(report, *row);
            PrintCombinedOrientation(report, *row, remembered);
            report.NewLine();
            cells_->ReportPrintContinuation(1);
            RecordDiagram(abbr);
            ++itemsOnLine_;
        }
    }

    void PrintCombinedOrientation(Report& report, const Row& row, double atX) {
        const QString orien = row.Trimmed(Line::Orien);
        if (orien.isEmpty())
            return;
        report.NewLine();
        cells_->ReportPrintContinuation(1);
        report.x = atX;
        const auto text = [&](bool spanish) {
            return words_.CombinedOrientationPrintout(orien, true, row.Trimmed(Line::Size1), row.Trimmed(Line::Size2),
                                                      spanish);
        };
        report.Print(" " + (report_.spanishAndEnglish ? text(false) : QString()));
        report.Print(" " + text(SpanishOrien()));
    }

    // The pictures of the assemblies that a section named, each once, on pages after it.

    Connection* Diagrams() const { return db_.Files().sketches.get(); }

    void ClearDiagrams() const {
        if (Diagrams())
            Diagrams()->Execute("DELETE FROM Images");
    }

    void RecordDiagram(const QString& abbr) const {
        if (Diagrams())
            AppendSketchImage(db_, abbr, [this](const QString& image) { return DiagramOf(image).has_value(); });
    }

    std::optional<QImage> DiagramOf(const QString& image) const {
        const auto icon = LoadUserBitmap(context_.folders, image);
        if (!icon)
            return std::nullopt;
        const QList<QSize> sizes = icon->availableSizes();
        const QSize size = sizes.isEmpty() ? QSize(kDiagramPixels, kDiagramPixels) : sizes.back();
        return icon->pixmap(size).toImage();
    }

    void PrintAssemblyDiagrams(Report& report) {
        if (!Diagrams())
            return;
        const Rows images = Diagrams()->Query("SELECT * FROM Images ORDER BY ID");
        if (images.empty())
            return;
        const Scoped diagrams(printingDiagrams_, true);
        report.NewPage();
        for (std::size_t i = 0; i < images.size(); ++i) {
            const Row& image = images[i];
            const auto picture = DiagramOf(image.Trimmed("Image"));
            if (!picture)
                continue;
            const int lines = picture->height() / kDiagramPixelsPerLine;
            if (report.y + lines / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
                report.NewPage();
            // A line of text for every eighteen pixels, as the pictures were drawn for.
            const double inches = picture->height() / (kDiagramPixelsPerLine * report.linesPerInch);
            report.DrawBitmap(QRectF(5.0, report.y, inches * picture->width() / picture->height(), inches), *picture);
            report.NewLine(2);
            report.font.bold = true;
            const QString abbr = image.Trimmed("Abbr");
            const int branch = context_.job.currentBranchIndex;
            report.Print(abbr + ":  " + db_.Abbrs().GetAbbrDescSuffix(db_.Abbrs().NormalizeAbbr(abbr, branch), branch));
            report.NewLine();
            const int components = PrintAssemblyComponents(db_, report, diagramRow_, abbr, {false, false, false});
            if (i + 1 < images.size() && lines - components - 4 >= 0)
                report.NewLine(lines - components - 3);
        }
    }

    const Row* Linked(const Row& row) const {
        const int next = row[Line::AddFitFromID];
        return next == 0 ? nullptr : rowsById_.value(next);
    }

    void PrintRowNote(Report& report, const Row& row) {
        const QString note = row.Trimmed(Line::Note);
        if (!report_.includeNotes || note.isEmpty())
            return;
        const ReportFont kept = report.font;
        report.SetFont("Arial", kFontSize - 2);
        if (report.x > report.margins.left + 0.001)
            report.NewLine();
        report.Print("* " + T("Note") + ":");
        report.PrintBlock(note, report.margins.left + 0.5, report.PageWidth() - report.margins.right);
        report.font = kept;
    }

    bool BarcodeIncludesPipeAndLabel() const {
        return report_.barcodeIncludePipe && report_.barcodeIncludePipeDiaLabel;
    }

    /// The saw's code of a piece, four columns on, with the welder's outlet codes when the shop wants them.
    void PrintJobAndLabelCode(Report& report, const Row& row) {
        if (!request_.cutlistBarcodes)
            return;
        QString code;
        if (report_.barcodeIncludePipe) {
            code = TagCodeText(row[Line::Feet], row.Trimmed(Line::sInch));
            if (report_.barcodeIncludePipeDiaLabel) {
                const int n = report_.barcodeMaxLabelChars;
                const QString label =
                    row.Trimmed(Line::Label).rightJustified(n).right(n).trimmed().leftJustified(n, u' ', true);
                code = label + TagNumberText(row.Trimmed(Line::SizeP)) + code.chopped(1);
            }
        }
        PrintBarcodeAndQRCodes(report, code, kLabelCodeHeight, report_.napCutList, -1, row);
    }

    void PrintBarcodeAndQRCodes(Report& report, const QString& text, int height, bool withOutlets, double atX,
                                const Row& row) {
        if (text.isEmpty()) {
            report.y -= 0.22;
        } else {
            if (atX < 0)
                atX = report.x + FourCells();
            PrintCode(report, BarcodeKind::Code128, text, height, atX);
            report.x = atX + 2;
        }
        if (withOutlets)
            PrintOutletCodes(report, row, height);
        report.NewLine();
    }

    void PrintOutletCodes(Report& report, const Row& row, int height) {
        std::vector<const Row*> outlets;
        const Rows found =
            job_.Query("SELECT * FROM Outlets WHERE LineID = ? ORDER BY SortOrder, ID", {row[Line::OldID]});
        for (const Row& outlet : found)
            outlets.push_back(&outlet);
        const SectionPass* pass = Current();
        const bool branchLine = pass && pass->section == FabSection::LineCutList;
        const std::vector<PieceCode> codes = OutletCodesOf(db_, codeRules_, row, outlets, branchLine);
        if (codes.empty() && !codeRules_.withLength)
            report.y += 0.1;
        for (const PieceCode& code : codes) {
            report.NewLine();
            report.y += 0.05;
            report.Print(T(code.caption));
            report.x += 0.1;
            const bool qr = codeRules_.qrCodes && EncodeBarcode(BarcodeKind::QrCode, code.text).has_value();
            PrintCode(report, qr ? BarcodeKind::QrCode : BarcodeKind::Code128, code.text, height, report.x);
            const double below = report.y + (CodeDown() - 1) * RowStep() + (qr ? 0.1 : 0);
            report.y = std::max(report.y, below);
            report.x += 2;
        }
    }

    /// As the work bitmap was printed: its top 0.16 above the baseline.
    void PrintCode(Report& report, BarcodeKind kind, const QString& text, int height, double atX) {
        const auto symbol = EncodeBarcode(kind, text);
        if (!symbol)
            return;
        double across = CodeAcross() * kCodePixel;
        // A long code is narrowed to stay on the page, rather than cut off.
        const double room = report.PageWidth() - report.margins.right - atX;
        if (kind == BarcodeKind::Code128 && symbol->size.width() * across > room)
            across = std::max(room / symbol->size.width(), 1.0 / 300);
        const QSizeF module = kind == BarcodeKind::QrCode ? QSizeF(across * 2, across * 2)
                                                          : QSizeF(across, height * CodeDown() * kCodeRowPixel);
        // The quiet zone is white already; the bars begin where the code was asked to.
        const double quiet = kind == BarcodeKind::Code128 ? 10 * module.width() : 0;
        DrawBarcode(report, {atX - quiet, report.y - 0.16}, module, *symbol);
        report.x = atX + symbol->size.width() * module.width() - quiet;
    }

    const TModDB& db_;
    const Context& context_;
    const ReportOptions& report_;
    Connection& job_;
    const FabReportRequest& request_;
    std::vector<SectionPass> passes_;
    const JobTexts texts_;
    const CutListOrdering ordering_;
    const Texts words_;
    const PieceCodeRules codeRules_;
    QHash<int, QString> groupEndOps_;
    Row diagramRow_{job_.NewRow("Line")};
    QHash<int, const Row*> rowsById_;
    std::optional<SizeBreaks> sizeBreaks_;
    std::optional<ReportCells> cells_;
    std::size_t current_ = 0;
    bool tabsDefined_ = false;
    bool printingDiagrams_ = false;
    std::map<int, int> pages_;  ///< Of each job line printed, by its ID.
    bool allDone_ = false;
    bool nonWeldPass_ = false;
    bool smallSizeSeen_ = false;
    bool largeSizeSeen_ = false;
    bool suppressGroupRule_ = true;
    bool inspectedMark_ = false;
    DepthChecks depthChecks_{report_.showThreadDepthCnt.toInt(), report_.showGrooveDepthCnt.toInt(),
                             context_.roles.HasRole()};
    bool grooveInspect_ = false;
    double descriptionY_ = 0;  ///< Where the row in hand started.
    int descriptionPage_ = 0;
    int itemsOnLine_ = 0;
    int rowNumber_ = 0;
    QString lastLabel_ = kNoGroup;
    QString lastColor_ = kNoGroup;
    QString lastFinishPipeCode_ = kNoGroup;
};

JobTexts TextsOf(const Context& context, Connection& job) {
    const Row header = job.QueryFirst("SELECT * FROM JobHeader").value_or(job.NewRow("JobHeader"));
    const Row other = job.QueryFirst("SELECT * FROM JobOther").value_or(job.NewRow("JobOther"));
    return {.projectName = header.Trimmed(JobHeader::Project_Name),
            .companyName = header.Trimmed(JobHeader::CompanyName),
            .domesticText = DomesticImportText(context, header),
            .hybrid = other[JobOther::Hybrid]};
}

struct PreparedRun {
    std::unique_ptr<FabPrinter> printer;
};

/// Only a run that went through to its end changes the pages that the pieces know.
void FinishRun(Connection& job, const FabReportRequest& request, const FabPrinter& printer) {
    if (RecordsPages(request.sections))
        WritePageMarks(job, printer.Pages());
}

PreparedRun Prepare(const TModDB& db, Connection& job, const FabReportRequest& request) {
    ResetReportMarks(job, false);
    JobTexts texts = TextsOf(db.context, job);
    if (!texts.domesticText.isEmpty())
        texts.domesticText = db.Words().Translate(texts.domesticText);
    return {std::make_unique<FabPrinter>(db, job, request, GatherSections(db, job, request.sections), texts)};
}

}  // namespace

ReportDocument ComposeFabReport(const TModDB& db, Connection& job, const FabReportRequest& request) {
    const PreparedRun run = Prepare(db, job, request);
    ReportDocument document = ComposeReport(run.printer->Definition());
    FinishRun(job, request, *run.printer);
    return document;
}

bool RunFabReport(const TModDB& db, Connection& job, const FabReportRequest& request, QWidget* parent) {
    const Context& context = db.context;
    const QDateTime start = context.clock.Now();
    const auto trace = [&](const QString& step) {
        WriteTimeLog(context, LogTime(context) + "  ModFabReport.FormShow" + step);
    };
    trace({});
    const ProgressScope notice(context.progress, "Creating Fab Report");
    std::optional<PreparedRun> run;
    try {
        trace(" aconJob.Execute(UPDATE Line SET OldID=ID, Labeled=False)");
        run = Prepare(db, job, request);
    } catch (const DatabaseError&) {
        context.progress.Hide();
        ShowInfo(context.prompts,
                 "It was not possible to set some internal settings required for the report.\r\nPlease close " +
                     context.program.appTitle + " and try again.",
                 "Problem encountered");
        return false;
    }
    trace(" SetNextReport");
    if (run->printer->Empty()) {
        trace(" ShowDone");
        return false;
    }
    const QString pdfFolder = ExtractPathPart(request.pdfPath);
    if (!request.pdfPath.isEmpty() && !MakeFolder(pdfFolder)) {
        context.progress.Hide();
        ShowInfo(context.prompts, "Can not create PDF file in specified folder:\r\n" + pdfFolder, "Report not created");
        return false;
    }
    trace(" Start reporting");
    const ReportDefinition definition = run->printer->Definition();
    bool done = false;
    trace(" ReportSystem1.Execute");
    if (!request.pdfPath.isEmpty())
        done = OutputToPdf(context, definition, request.pdfPath);
    else if (request.printDirect)
        done = OutputToPrinter(context, definition, parent);
    else
        done = OutputToPreview(context, definition, "Fab Report", parent);
    trace(" ReportSystem1.Execute Completed");
    if (done)
        FinishRun(job, request, *run->printer);
    trace(" ShowDone");
    WriteTimeLog(context,
                 LogTime(context) + QString("  Report completed %1 msec").arg(start.msecsTo(context.clock.Now())));
    trace(" completed");
    return done;
}

bool PrintCutLists(const TModDB& db, const PrintFabCutLists& request) {
    return RunFabReport(db, request.job,
                        {.sections = {.lines = request.lines,
                                      .weldsAndMains = request.weldsAndMains,
                                      .combineWeldMain = request.combineWeldMain},
                         .cutlistBarcodes = request.barcodes,
                         .cutlistJobNoBarcodes = request.jobNumberBarcodes,
                         .groupByColor = request.groupByColor,
                         .jobNumber = request.jobNumber,
                         .pdfPath = request.pdfPath,
                         .printDirect = request.pdfPath.isEmpty()},
                        QApplication::activeWindow());
}

}  // namespace korvel

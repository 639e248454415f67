// What the item reports print alike: their fonts and margins, the run's steps in the time log, and the printer of
// the job block, the footer and the non-stock fill-in lines that the weight, shipping and price printers build on.
#pragma once

#include <QDate>

#include "core/context.h"
#include "core/folders.h"
#include "core/job_numbers.h"
#include "core/output_state.h"
#include "core/price_choice.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/requests/select_file.h"
#include "core/requests/weight_pages.h"
#include "core/roles.h"
#include "core/time_logs.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_cells.h"
#include "core/ui/report_output.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "platform/system/error.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "reports/hub/packing_slip.h"
#include "reports/hub/priced_items.h"
#include "reports/hub/weight_report.h"
#include "reports/reported_job.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"

/// The common parts of the item reports' printers, kept out of the rest of the program's way.
namespace korvel::item_print {

inline constexpr char kFontName[] = "Arial";
inline constexpr int kFontSize = 11;
inline constexpr char kBlankWeight[] = "________";
inline constexpr int kRowFont = 2;
inline constexpr int kRowTabs = 2;
inline constexpr double kPoint = 1.0 / 72;

/// The margins of the lists that are entered as orders.
inline PageMargins OrderMargins(const Context& context) {
    return {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = context.output.reportBottomMargin / 10};
}

/// The non-stock text, one entry for each of its lines: the line after `blank`, in pieces of at most 76 characters.
inline std::vector<QStringList> NonStockFillLines(const QString& text, const QString& blank) {
    std::vector<QStringList> lines;
    for (const QString& line : QString(text).replace("\r\n", "\r").replace('\n', '\r').split('\r'))
        lines.push_back(WrapNonStock(blank + line, blank.size()));
    return lines;
}

/// Each report writes the steps of its run into the time log, as "  WeightReporting.CreateReport" and
/// "  WeightReporting.CreateReport completed".
class ModuleLog {
public:
    ModuleLog(const Context& context, QString module) : context_(context), module_(std::move(module)) {}

    void Begin(const QString& method) const { Write(method); }
    void End(const QString& method) const { Write(method + " completed"); }

    /// Renders the PDF; the notice says "Completed" once it is whole.
    bool OutputPdf(const ReportDefinition& definition, const QString& path) const {
        Begin("ReportSystem1Print");
        const bool done = OutputToPdf(context_, definition, path);
        if (done) {
            context_.progress.SetStatus("Completed");
            End("ReportSystem1Print");
        }
        return done;
    }

private:
    void Write(const QString& text) const { WriteTimeLog(context_, LogTime(context_) + "  " + module_ + "." + text); }

    const Context& context_;
    const QString module_;
};

/// What the item reports print alike: the job block, the footer, and the fill-in lines of the non-stock text.
class ItemPrinter {
public:
    ItemPrinter(const TModDB& db, const Row& header, const Row& other)
        : db_(db), context_(db.context), header_(header), other_(other) {}

    QString Word(const QString& english) const { return db_.Words().Translate(english); }

    void JobBlock(Report& report, const QString& jobNumber) const {
        report.SetFont(kFontName, 15);
        report.font.bold = true;
        report.ClearTabs();
        report.Print("     " + Word("Job") + ": " + header_.Trimmed(JobHeader::Project_Name));
        report.SetFont(kFontName, 9);
        report.font.bold = true;
        if (!jobNumber.isEmpty())
            report.PrintAt(5.5, Word("Job") + " # " + jobNumber);
        report.PrintAt(report.PageWidth() - report.margins.right, QDate::currentDate().toString("M/d/yyyy"),
                       Justify::Right);
    }

    /// With `note`, what the pipe quantities include is printed by it, in the note's font.
    void Title(Report& report, const QString& title, const std::function<void()>& note = {}) const {
        report.SetFont(kFontName, 12);
        report.font.bold = true;
        report.NewLine();
        report.x = report.margins.left;
        report.Print(QString(30, ' '));
        report.font.underline = true;
        report.Print(Word(title));
        report.font.underline = false;
        report.SetFont(kFontName, kFontSize - 2);
        report.font.bold = true;
        if (note)
            note();
        else
            report.PrintAt(5.3, Word("Pipe quantity is Actual pipe required by job"));
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.NewLine();
        // Room for the underline above a larger heading.
        report.y += 3 * kPoint;
    }

    void Footer(Report& report) const {
        report.SetTabs({{5.5}});
        report.SetFont(kFontName, 6);
        report.PrintFooter(Word("Page") + " " + QString::number(report.PageNumber()));
        report.PrintAt(7.4, context_.program.appTitle + " " + context_.program.FullVersion());
    }

    /// The left edge of a column, from 1.
    double LeftOf(const Report& report, int column) const {
        double left = report.margins.left;
        for (int before = 0; before + 1 < column; ++before)
            left += columns_[before].width;
        return left;
    }
    double RightOf(const Report& report, int column) const {
        return LeftOf(report, column) + columns_[column - 1].width;
    }

    /// A heading or a label is never cut: it stands by its column as the column's figures do.
    void PrintBy(Report& report, int column, const QString& text) const {
        if (columns_[column - 1].justify == Justify::Right)
            report.PrintAt(RightOf(report, column), text, Justify::Right);
        else
            report.PrintAt(LeftOf(report, column), text);
    }

    void SetColumns(Report& report, std::vector<TabStop> columns) {
        columns_ = std::move(columns);
        report.SetTabs(columns_);
        report.SaveTabs(kRowTabs);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.SaveFont(kRowFont);
    }

    /// The headings, translated, over a rule. A heading has its own column and the unheaded ones beside it on the
    /// side it runs to; a translation longer than that is made smaller, and at last cut, so that it never runs
    /// into its neighbour.
    void ColumnHeads(Report& report, const std::vector<std::pair<int, QString>>& heads, double ruleEnd) {
        headingDue_ = false;
        rowsSinceGap_ = 0;
        RowStyle(report, 0);
        std::vector<bool> headed(columns_.size() + 2, false);
        for (const auto& [column, text] : heads)
            headed[column] = !text.isEmpty();
        for (const auto& [column, text] : heads) {
            const QString heading = Word(text);
            int first = column;
            int last = column;
            if (columns_[column - 1].justify == Justify::Right)
                while (first > 1 && !headed[first - 1])
                    --first;
            else
                while (last < static_cast<int>(columns_.size()) && !headed[last + 1])
                    ++last;
            const double room = RightOf(report, last) - LeftOf(report, first);
            const Scoped keptSize(report.font.size, report.font.size);
            ShrinkToFit(report, heading, room);
            PrintBy(report, column, report.Truncate(heading, room));
        }
        report.pen.width = 6;
        report.DrawLine(report.margins.left, report.y + 4 * kPoint, ruleEnd, report.y + 4 * kPoint);
        report.pen.width = 1;
        report.y += kPoint;
        report.NewLine();
    }

    /// A blank line after every fifth row.
    void EndRow(Report& report, ReportCells& cells, int wrappedColumn) {
        report.NewLine();
        cells.ReportPrintContinuation(wrappedColumn);
        if (++rowsSinceGap_ == 5) {
            rowsSinceGap_ = 0;
            report.NewLine();
        }
    }

    struct ScrapNoteRules {
        bool optimized = false;
        bool actual = false;
        bool wholeTextTranslated = false;  ///< "Main Pipe quantity includes 5 % Scrap Factor" is one entry.
        bool rackedWhenActual = false;     ///< Actual scrap of unoptimised lines is still that of racks.
        bool optimizedWordAlways = false;
    };

    /// What the pipe quantities include, at `left`.
    void ScrapNote(Report& report, double left, const QString& percent, const ScrapOptimization& optimized,
                   const ScrapNoteRules& rules) const {
        const auto note = [&](const QString& text) { report.PrintAt(left, text); };
        const QString scrapFactor = " % " + Word("Scrap Factor");
        if ((rules.optimized && optimized.lines && optimized.welds) || rules.actual) {
            QString text = Word("Pipe quantity includes scrap");
            if (optimized.racks && (optimized.lines || (rules.rackedWhenActual && rules.actual)))
                text += " " + Word("for Racked job");
            else if (optimized.lines || rules.optimizedWordAlways)
                text += " " + Word("for Optimized job");
            note(text);
        } else if (rules.optimized && optimized.lines != optimized.welds) {
            QString upper;
            QString lower;
            if (optimized.lines) {
                upper = percent == "0"              ? Word("Main Pipe quantity is Actual pipe required by job")
                        : rules.wholeTextTranslated ? Word("Main Pipe quantity includes " + percent + " % Scrap Factor")
                                                    : Word("Main Pipe quantity includes") + " " + percent + scrapFactor;
                lower = Word("Line Pipe quantity includes scrap") + " " +
                        Word(optimized.racks ? "for Racked job" : "for Optimized job");
            } else {
                upper = Word("Main Pipe quantity includes scrap for Optimized job");
                lower = percent != "0" ? Word("Line Pipe quantity includes") + " " + percent + scrapFactor
                                       : Word("Line Pipe quantity is Actual pipe required by job");
            }
            // The two notes share the title's line, clear of the job number above and the headings below.
            const double y = report.y;
            report.y -= 4 * kPoint;
            note(upper);
            report.y = y + report.LineHeight() - 8 * kPoint;
            note(lower);
            report.y = y;
        } else if (percent != "0" && context_.roles.HasRole() && !rules.actual) {
            note(Word("Scrap Factor") + ": " + percent + " %");
        } else {
            note(Word("Pipe quantity is Actual pipe required by job"));
        }
    }

    /// The non-stock text on a page of its own, headed by the job and `jobPath`.
    void NonStockPage(Report& report, const QString& text, const QString& jobPath) const {
        report.NewPage();
        const QString domestic = DomesticImportText(context_, header_);
        PrintNonStockHeader(report,
                            {.jobPath = jobPath,
                             .jobNumber = header_.Trimmed(JobHeader::JobNumber),
                             .projectName = header_.Trimmed(JobHeader::Project_Name),
                             .companyName = header_.Trimmed(JobHeader::CompanyName),
                             .domesticText = domestic.isEmpty() ? domestic : Word(domestic),
                             .translate = [this](const QString& english) { return Word(english); }},
                            1);
        PrintNonStockBody(report, text);
    }

    static bool Fits(const Report& report, int lines) { return report.RoomLeft() - 0.1 >= lines / report.linesPerInch; }

    /// After a line of a list that goes on under its own heading: a line that ran onto the next page has left it
    /// with the page's header only, and the list's heading is still to come there.
    static bool RoomForAnotherLine(const Report& report) { return Fits(report, 1) && !report.OnlyHeaded(); }

    static void RowStyle(Report& report, int step = -1) {
        report.RestoreFont(kRowFont);
        report.RestoreTabs(kRowTabs);
        report.font.size = kFontSize + step;
        report.font.bold = true;
    }

    /// The item's own cells, from the quantity to the finish. A long part name is set smaller, beyond
    /// `roomyName` letters, so that it keeps to its column.
    static void PrintItemCells(Report& report, ReportCells& cells, const ItemColumns& item, int roomyName) {
        report.PrintCell(item.qtyText);
        report.PrintCell({});
        const QString name = item.partName.isEmpty() ? kBlankWeight : item.partName;
        if (name.size() > roomyName)
            report.font.size = kFontSize - static_cast<int>(name.size() / 2.7);
        report.PrintCell(name);
        report.font.size = kFontSize - 1;
        for (const QString& size : item.sizes)
            report.PrintCell(size);
        cells.wrapLineCount = cells.ReportPrintLeft(item.description);
        report.PrintCell(item.finish);
    }

protected:
    const TModDB& db_;
    const Context& context_;
    const Row& header_;
    const Row& other_;
    std::vector<TabStop> columns_;
    bool headingDue_ = false;
    int rowsSinceGap_ = 0;
};

}  // namespace korvel::item_print

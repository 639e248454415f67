/*
 * Prints a job's non-stock items behind a blank and writes them to a PDF. PrintNonStockList reads
 * the project name and the text from the job header row, NonStockList wraps them in body, header
 * and footer callbacks, and PrintItems splits, wraps and pages the text when the body callback
 * runs.
 */
#include "reports/ui/non_stock_list.h"

#include "core/context.h"
#include "core/program_info.h"
#include "core/ui/non_stock_report.h"
#include "core/ui/report_output.h"
#include "platform/db/row.h"
#include "platform/report/report.h"
#include "platform/system/clock.h"
#include "schema/job.h"

namespace korvel {
namespace {

constexpr char kPriceBlank[] = "__________    ";

// Taking 0.1 off the room left makes a page count as full slightly early: with lines of 0.2, six
// lines need 1.2, and 1.25 of room leaves 1.15, so a new page starts.
void StartPageIfFull(Report& report, double lines) {
    if (report.RoomLeft() - 0.1 < lines * report.LineHeight())
        report.NewPage();
}

void PrintItems(Report& report, const QString& text) {
    StartPageIfFull(report, 6);
    report.NewLine(2);
    report.SetFont("Arial", 15);
    report.Print("Non Stock material");
    report.NewLine();
    // Splitting keeps empty items, so an empty line between two items prints as a bare price
    // blank, and empty text still gives one.
    QStringList items = QString(text).replace("\r\n", "\n").split(u'\n');
    // A break after the last item ends that item; it starts none.
    if (items.size() > 1 && items.back().isEmpty())
        items.removeLast();
    QStringList lines;
    for (const QString& item : items)
        lines << WrapNonStock(kPriceBlank + item, QString(kPriceBlank).size());
    const auto courier = [&] {
        report.SetFont("Courier New", 11);
        report.font.bold = true;
    };
    courier();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        report.Print(lines[i]);
        report.NewLine();
        // The last line asks for no room after it, so a list that just fills a page is not
        // followed by a page with nothing but the continued heading. The font is set again because
        // the header and footer callbacks set Arial on the same report.
        if (i + 1 < lines.size() && report.RoomLeft() - 0.1 < report.LineHeight()) {
            report.NewPage();
            courier();
            report.Print("Non Stock material (continued)");
            report.NewLine();
        }
    }
}

}  // namespace

ReportDefinition NonStockList(const Context& context, const QString& projectName, const QString& text) {
    PageMargins margins = UserMargins(context);
    margins.left = margins.right = 0.25;
    margins.top = 0.375;
    return {.title = "Korvel Fab Export Report",
            .margins = margins,
            .print = [&text](Report& report) { PrintItems(report, text); },
            .header =
                [&context, &projectName](Report& report) {
                    report.SetFont("Arial", 15);
                    report.font.bold = true;
                    report.Print("     Job: " + projectName);
                    report.SetFont("Arial", 7);
                    report.font.bold = true;
                    report.NewLine();
                    report.Print(QString(25, u' ') + context.clock.Now().date().toString("M/d/yyyy"));
                    report.NewLine();
                },
            .footer =
                [&context](Report& report) {
                    report.SetFont("Arial", 6);
                    report.PrintFooter("Page " + QString::number(report.PageNumber()));
                    report.PrintFooter(context.program.appTitle + " " + context.program.FullVersion(), Justify::Right);
                }};
}

bool PrintNonStockList(const Context& context, const Row& header, const QString& path) {
    // The definition refers to these two locals, so it must be used up before this function
    // returns.
    const QString project = header.Trimmed(JobHeader::Project_Name);
    const QString text = header.Get(JobHeader::NonStock).ToText();
    return OutputToPdf(context, NonStockList(context, project, text), path);
}

}  // namespace korvel

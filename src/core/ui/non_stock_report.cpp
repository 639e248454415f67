/*
 * Builds a paged report from one block of free text. NonStockReport ties the parts together: its
 * header callback prints the headings, with the job lines on the first page only, and its body
 * callback wraps the text and starts new pages as room runs out. The wrapping is a function of its
 * own, apart from any printing.
 */
#include "core/ui/non_stock_report.h"

#include "core/context.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/ui/report_output.h"
#include "platform/db/row.h"
#include "platform/report/report.h"
#include "platform/system/paths.h"

namespace korvel {

namespace {

void PrintJobLines(Report& report, const NonStockHeading& heading) {
    const auto& words = heading.translate;
    const bool numbered = !heading.jobNumber.trimmed().isEmpty();
    report.font.bold = true;
    report.Print(words("Job") + ": " + ChangeFileExt(ExtractNamePart(heading.jobPath), ""));
    report.SetFont("Arial", 9);
    report.NewLine();
    if (numbered)
        report.Print("    " + words("Job") + " # " + heading.jobNumber);
    if (!heading.domesticText.isEmpty() || heading.earlierEntry)
        report.PrintAt(6.9, "* " + words(heading.domesticText));
    report.NewLine();
    if (numbered)
        report.y += 0.08;
}

}  // namespace

QString DomesticImportText(const Context& context, const Row& header) {
    if (!context.report.printDomImpText)
        return {};
    return header.Get("ImportOK").ToBool() ? "Import OK to Sub" : "Domestic Only";
}

// Splits text into lines of at most 76 characters, counting a blank at the break, which stays at
// the end of its line so that no character is lost. A blank before position `unbroken` is not used
// as a break in the first line.
QStringList WrapNonStock(const QString& text, qsizetype unbroken) {
    constexpr int kLongest = 76;
    QStringList lines;
    bool first = true;
    for (QString paragraph : QString(text).replace("\r\n", "\n").replace(u'\r', u'\n').split(u'\n')) {
        while (paragraph.size() >= kLongest) {
            const qsizetype blank = paragraph.lastIndexOf(u' ', kLongest - 1);
            // With no usable blank the line is cut hard at 75: a word of 100 characters gives
            // lines of 75 and 25. At least one character is taken each time, so the loop ends.
            lines << paragraph.left(blank < unbroken ? kLongest - 1 : blank + 1);
            paragraph.remove(0, lines.back().size());
            unbroken = 0;
        }
        unbroken = 0;
        // An empty first paragraph is dropped, so an empty text gives no lines; later empty
        // paragraphs remain as blank lines.
        if (!std::exchange(first, false) || !paragraph.isEmpty())
            lines << paragraph;
    }
    return lines;
}

void PrintNonStockHeader(Report& report, const NonStockHeading& heading, int page) {
    const auto& words = heading.translate;
    report.SetFont("Arial", 18);
    report.font.bold = true;
    report.NewLine();
    report.Print(QString(30, u' ') + words("Non Stock Report"));
    report.NewLine();
    report.SetFont("Arial", 12);
    if (page == 1)
        PrintJobLines(report, heading);
    // Set again because the job lines of the first page leave a smaller font behind.
    report.SetFont("Arial", 12);
    report.font.bold = true;
    report.SetTabs({{4}, {3.5}});
    report.PrintCells({words("Project Name"), words("Company Name")});
    report.NewLine();
    const QString indent = heading.earlierEntry ? "" : "  ";
    report.PrintCells({indent + heading.projectName, indent + heading.companyName});
    report.NewLine(2);
    report.Print(words(heading.earlierEntry ? "Non Stock Information" : "Non Stock Information:"));
    if (page > 1)
        report.Print("  (" + words("continued") + ")");
    report.SetFont("Courier New", 12);
    report.NewLine();
}

void PrintNonStockBody(Report& report, const QString& text, double indent) {
    report.SetFont("Courier New", 12);
    // The page header of the report that holds the text may leave a font of its own.
    const ReportFont textFont = report.font;
    for (const QString& line : WrapNonStock(text)) {
        // Asks for one line plus a tenth of an inch: at 6 lines per inch, about 0.27 inches.
        if (report.RoomLeft() < 1 / report.linesPerInch + 0.1) {
            report.NewPage();
            report.font = textFont;
        }
        report.PrintAt(report.margins.left + indent, line);
        report.NewLine();
    }
}

// The callbacks capture the context, the heading and the text by reference. All three must stay
// alive until the returned definition has been printed, so none may be a temporary that ends
// earlier.
ReportDefinition NonStockReport(const Context& context, const NonStockHeading& heading, const QString& text) {
    return {
        .title = "Korvel NonStock Report",
        .margins = UserMargins(context),
        .print = [&](Report& report) { PrintNonStockBody(report, text, heading.earlierEntry ? 0 : 0.1); },
        .header = [&](Report& report) { PrintNonStockHeader(report, heading, report.PageNumber()); },
        .footer =
            [&](Report& report) {
                report.SetFont("Arial", 8);
                report.PrintFooter(heading.translate("Page") + " " + QString::number(report.PageNumber()));
                report.PrintFooter(context.program.appTitle + " " + context.program.FullVersion(), Justify::Right);
            },
    };
}

}  // namespace korvel

/*
 * Times composing a tally of many pages and writing it to PDF. The report definition ties three
 * callbacks together: one prints the column headings, one the rows and one the page number. The
 * row printer decides the length, as it goes on until the wanted page is nearly full.
 */
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/scratch_folder.h"
#include "platform/report/outputs.h"
#include "platform/report/report.h"

namespace korvel {
namespace {

void PrintHeadings(Report& report) {
    report.SetFont("Arial", 11);
    report.SetTabs({{1}, {0.5, Justify::Right}, {0.8, Justify::Center}, {1}, {0.6}, {3}, {0.5}});
    report.font.bold = true;
    report.PrintCells({"Label", "Qty", "Size", "Length", "Op", "Description", "Fin"});
    report.font.bold = false;
    report.DrawLine(report.margins.left, report.y + 0.05, 8, report.y + 0.05);
    report.NewLine(2);
}

void WriteTally(Trial& trial) {
    const ScratchFolder folder;
    const auto printRows = [pages = trial.Size(200)](Report& report) {
        // Rows go on through all earlier pages and then until at most 0.5 is left on the last one.
        // Nothing here asks for a new page, so the count relies on printing to advance it.
        for (int row = 1; report.PageNumber() < pages || report.RoomLeft() > 0.5; ++row) {
            report.PrintCells({QString("A.%1").arg(row), QString::number(row % 12 + 1), "1 1/4",
                               QString("%1 - %2 1/2").arg(row % 21).arg(row % 12), "TxT",
                               "Reducing tee, ductile iron, 1 1/4 x 1 x 1/2", "BLK"});
            report.NewLine();
        }
    };
    const ReportDefinition tally{
        .title = "Tally", .print = printRows, .header = PrintHeadings, .footer = [](Report& report) {
            report.PrintFooter(QString("Page %1").arg(report.PageNumber()));
        }};
    trial.Measure([&] { WritePdf(ComposeReport(tally), folder.Path("Tally.pdf")); });
}

const Benchmark kPdf{"report-pdf", {.growth = 12}, WriteTally, LargeJobFloor};

}  // namespace
}  // namespace korvel

// The packing slip and the branch-codes list: the printer of their pages and their runs from the hub.
#include "reports/ui/item_printer.h"
#include "reports/ui/item_reports.h"

namespace korvel {
namespace {

using namespace item_print;

// Prints both lists with the same columns; list_ selects the title, the scrap note and the way non
// stock material is shown. It keeps only a reference to the data, which must live until printing
// is over.
class PackingPrinter : public ItemPrinter {
public:
    PackingPrinter(const TModDB& db, const PackingSlipData& data, const QString& jobPath, ShippingList list)
        : ItemPrinter(db, data.header, data.other), data_(data), jobPath_(jobPath), list_(list) {}

    // The column heads are only marked as due here. Print draws them ahead of the next item, so a
    // page that carries nothing but non stock lines gets none.
    void Header(Report& report) {
        // The hybrid half of a job ships under its hybrid number, as it is weighed and priced.
        JobBlock(report,
                 header_.Trimmed(JobHeader::JobNumber).isEmpty() ? QString() : JobNumberWithHybrid(header_, other_));
        if (list_ == ShippingList::PackingSlip) {
            Title(report, "Packing Slip Report");
        } else {
            const ReportOptions& options = context_.report;
            Title(report, "Brennic Code Report", [&] {
                ScrapNote(report, 5, data_.scrapPercent, data_.optimization,
                          {.optimized = options.includeOptimizedScrap,
                           .actual = options.brennicActualScrap,
                           .rackedWhenActual = true,
                           .optimizedWordAlways = true});
            });
        }
        headingDue_ = true;
    }

    void Print(Report& report) {
        const bool frac = context_.report.fracOver1;
        // Fractions widen the three size columns by 0.1 each and the column after them by 0.1, and
        // the description gives up the same 0.4. The total stays 7.35 either way.
        const double sizeWidth = 0.4 + (frac ? 0.1 : 0);
        // A close nipple's second size is a word, two in Spanish: its column takes the room it needs from the
        // description's, and the finish stays where it is.
        report.SetFont(kFontName, kFontSize - 1);
        report.font.bold = true;
        // Measured after the bold font is set, as the width depends on it. If the word takes 0.45,
        // the column becomes 0.46 instead of 0.4 and the description shrinks from 2.8 to 2.74.
        const double closeWidth = std::max(sizeWidth, report.TextWidth(Word("Close")) + 0.01);
        SetColumns(report, {{1.95},
                            {0.6, Justify::Right},
                            {0.2, Justify::Right},
                            {sizeWidth},
                            {closeWidth},
                            {sizeWidth},
                            {0.3 + (frac ? 0.1 : 0)},
                            {2.8 - (frac ? 0.4 : 0) - (closeWidth - sizeWidth)},
                            {0.3}});
        ReportCells cells(context_, report);
        for (const ItemColumns& item : data_.rows) {
            if (headingDue_)
                ColumnHeads(report, {{1, "Brennic Code"}, {2, "Qty"}, {4, "Size"}, {8, "Description"}, {9, "Finish"}},
                            7.75);
            RowStyle(report);
            // An item without a name gets a line of 28 underscores in its place.
            report.PrintCell(item.partName.isEmpty() ? QString(28, '_') : item.partName);
            report.PrintCell(item.qtyText);
            report.PrintCell({});
            // The sizes fill columns 4 to 7, so four entries are needed for the description to
            // land in column 8, under its heading.
            for (const QString& size : item.sizes)
                report.PrintCell(size);
            cells.wrapLineCount = cells.ReportPrintLeft(item.description);
            report.PrintCell(item.finish);
            EndRow(report, cells, 8);
        }
        const QString nonStock = header_.Trimmed(JobHeader::NonStock);
        if (nonStock.isEmpty())
            return;
        // Only a Spanish packing slip hands the non stock text to NonStockPage; the other cases
        // print it below the items.
        if (context_.output.outputSpanish && list_ == ShippingList::PackingSlip)
            NonStockPage(report, nonStock, jobPath_);
        else
            PrintNonStockLines(report, nonStock);
    }

private:
    void NonStockFont(Report& report) const {
        report.SetFont("Courier New", kFontSize);
        report.font.bold = true;
    }

    // Moves to a new page if the block's start does not fit. Otherwise, when no row has followed
    // the last gap, it first goes back up ten points, so that the gap does not add to the two new
    // lines.
    void PrintNonStockLines(Report& report, const QString& text) {
        if (!Fits(report, 6)) {
            report.NewPage();
            RowStyle(report);
        } else if (rowsSinceGap_ == 0) {
            report.y -= 10 * kPoint;
        }
        report.NewLine(2);
        report.SetFont(kFontName, kFontSize + 4);
        report.font.bold = true;
        report.Print(Word("Non Stock material"));
        report.NewLine();
        const std::vector<QStringList> lines = NonStockFillLines(text, QString(10, '_') + "    ");
        for (std::size_t line = 0; line < lines.size(); ++line) {
            for (qsizetype piece = 0; piece < lines[line].size(); ++piece) {
                // Set again for each piece, because the heading of a continued page changes the
                // font.
                NonStockFont(report);
                report.Print(lines[line][piece]);
                report.NewLine();
                // Looks ahead so that no page is begun for a heading with nothing under it. With
                // lines of two and one pieces, the second piece still has more to come, but the
                // third does not.
                const bool more = piece + 1 < lines[line].size() || line + 1 < lines.size();
                if (more && !RoomForAnotherLine(report)) {
                    report.NewPage();
                    report.SetFont(kFontName, kFontSize + 4);
                    report.font.bold = true;
                    report.Print(Word("Non Stock material") + " (" + Word("continued") + ")");
                    report.NewLine();
                }
            }
        }
    }

    const PackingSlipData& data_;
    const QString jobPath_;
    const ShippingList list_;
};

}  // namespace

ReportDefinition ShippingListReport(const TModDB& db, const PackingSlipData& data, const QString& jobPath,
                                    ShippingList list) {
    // The three callbacks share one printer, since Header sets state that Print reads. The data is
    // not copied, so the caller must keep it until the report has been output.
    auto printer = std::make_shared<PackingPrinter>(db, data, jobPath, list);
    const bool packing = list == ShippingList::PackingSlip;
    return {.title = packing ? "Korvel Packing Slip Report" : "Korvel Brennic Report",
            .margins = packing ? UserMargins(db.context) : OrderMargins(db.context),
            .print = [printer](Report& report) { printer->Print(report); },
            .header = [printer](Report& report) { printer->Header(report); },
            .footer = [printer](Report& report) { printer->Footer(report); }};
}

void RunPackingSlip(const ReportedJob& job) {
    const TModDB& db = job.Db();
    const Context& context = db.context;
    // This and the labor setting are in force while the data is gathered and printed, and end with
    // the function.
    const Scoped reference(context.output.translationReference, QString("Packing Slip Report"));
    const Scoped noLabor(context.output.omitLaborLines, true);
    const ProgressScope notice(context.progress, "Packing Slip Report");
    const ModuleLog log(context, "PackingSlipReporting");
    log.Begin("CreateReport");
    const PackingSlipData data = GatherShippingList(db, job.Job(), ShippingList::PackingSlip);
    // The end is logged only if the PDF was made, so a Begin without its End marks an output that
    // failed. The suffix must match the one in the hub's button table, which is used to look for
    // an open PDF.
    if (log.OutputPdf(ShippingListReport(db, data, job.ListedPath(), ShippingList::PackingSlip),
                      job.PdfPath("_PackingSlip.pdf")))
        log.End("CreateReport");
}

void RunBranchCodesReport(const ReportedJob& job) {
    const TModDB& db = job.Db();
    const Context& context = db.context;
    const Scoped reference(context.output.translationReference, QString("Brennic Report"));
    // Labor lines are left out only when the branch asks for it and the user has no role; a user
    // with a role sees them even in such a branch.
    const Scoped noLabor(context.output.omitLaborLines,
                         db.Branches().BranchOmitLabor(context.job.currentBranchIndex) && !context.roles.HasRole());
    const ProgressScope notice(context.progress, "Brennic Report");
    const ModuleLog log(context, "BrennicReporting");
    log.Begin("CreateReport");
    const PackingSlipData data = GatherShippingList(db, job.Job(), ShippingList::BranchCodes);
    if (log.OutputPdf(ShippingListReport(db, data, job.ListedPath(), ShippingList::BranchCodes),
                      job.PdfPath("_Brennic.pdf")))
        log.End("CreateReport");
}

}  // namespace korvel

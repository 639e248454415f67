// The weight report: the printer of its pages, its run from the hub, and the pages it lends to the labels' tallies.
#include "reports/ui/item_reports.h"

#include "reports/ui/item_printer.h"

namespace korvel {
namespace {

using namespace item_print;

// Prints the fabbed rows before the loose ones. Print records the section it is in through
// section_, and TitleBlock reads that pointer when a page starts, so a page that begins within a
// section repeats that section's heading.
class WeightPrinter : public ItemPrinter {
public:
    WeightPrinter(const TModDB& db, const WeightReportData& data)
        : ItemPrinter(db, data.header, data.other), data_(data) {}

    void Header(Report& report) {
        JobBlock(report,
                 header_.Trimmed(JobHeader::JobNumber).isEmpty() ? QString() : JobNumberWithHybrid(header_, other_));
        TitleBlock(report);
    }

    // Kept apart from Header so that WeighJob can lend the title without the job block. While
    // section_ is null the title stands alone; otherwise the section's heading follows it, and
    // headingDue_ asks PrintRows for fresh column heads.
    void TitleBlock(Report& report) {
        Title(report, "Weight Report");
        if (section_) {
            report.SetFont(kFontName, kFontSize + 4);
            report.font.bold = true;
            report.Print(Word(section_ == &data_.fab ? "Fabbed material" : "Loose material"));
            if (data_.sortedByBin) {
                report.font.size = kFontSize - 2;
                report.PrintAt(7, Word("Sorted by Bin"));
            }
            report.NewLine();
            headingDue_ = true;
        }
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
    }

    void Print(Report& report) {
        SetWeightColumns(report);
        const bool anyFab = !data_.fab.rows.empty();
        const bool anyLoose = !data_.loose.rows.empty();
        if (anyFab) {
            section_ = &data_.fab;
            SectionHeading(report, "Fabbed material");
            PrintRows(report, data_.fab);
            TotalBlock(report, data_.fab, "Fabbed Total");
        }
        if (anyLoose) {
            section_ = &data_.loose;
            SectionHeading(report, "Loose material");
            PrintRows(report, data_.loose);
            TotalBlock(report, data_.loose, "Loose Total");
        }
        // Cleared before the overall total, so that a page started for it or by PrintEnd carries
        // no section heading.
        section_ = nullptr;
        // With rows in one section alone, that section's total stands and no overall total
        // follows.
        if (anyFab && anyLoose) {
            if (!Fits(report, 6))
                report.NewPage();
            TotalLine(report, "Total", data_.total);
        }
        if (!anyFab && !anyLoose)
            return;
        PrintEnd(report);
    }

private:
    // Thirteen stops, in the order that PrintRows fills them. With fracOver1 each size column
    // grows from 0.4 to 0.5, and the description gives way: 2.4 becomes 2.2, or 1.7 becomes 1.5
    // beside a bin column. The bin's stop is set even when no bin is printed.
    void SetWeightColumns(Report& report) {
        const bool frac = context_.report.fracOver1;
        const double sizeWidth = 0.4 + (frac ? 0.1 : 0);
        const double descWidth = data_.binColumn ? 1.7 - (frac ? 0.2 : 0) : 2.4 - (frac ? 0.2 : 0);
        SetColumns(report, std::vector<TabStop>{{0.6, Justify::Right},
                                                {0.04, Justify::Right},
                                                {0.9},
                                                {sizeWidth},
                                                {sizeWidth},
                                                {sizeWidth},
                                                {0.3 + (frac ? 0.1 : 0)},
                                                {descWidth},
                                                {0.5},
                                                {0.55 + (context_.output.outputSpanish ? 0.25 : 0), Justify::Right},
                                                {0.85, Justify::Right},
                                                {0.1},
                                                {0.9}});
    }

    // section_ must already point at the section: when fewer than four lines fit, the heading is
    // left to TitleBlock on the new page, and printing it here as well would show it twice.
    void SectionHeading(Report& report, const QString& caption) {
        if (!Fits(report, 4)) {
            report.NewPage();  // The page header prints the section's heading.
            return;
        }
        report.SetFont(kFontName, kFontSize + 4);
        report.font.bold = true;
        report.Print(Word(caption));
        report.NewLine();
        headingDue_ = true;
    }

    void PrintRows(Report& report, const WeightSection& section) {
        ReportCells cells(context_, report);
        for (const WeightRow& row : section.rows) {
            // Tested for each row, not once before the loop, because a page break between rows
            // sets headingDue_ again through TitleBlock.
            if (headingDue_)
                ColumnHeads(report,
                            {{1, "Qty"},
                             {3, "PartNo"},
                             {5, "Size"},
                             {8, "Description"},
                             {9, "Finish"},
                             {10, "Unit #"},
                             {11, "Extended"},
                             {13, data_.binColumn ? "Bin" : ""}},
                            7.8);
            RowStyle(report);
            const ItemColumns& item = row.columns;
            PrintItemCells(report, cells, item, 9);
            // The unit weight decides both cells: a row whose unit weight is zero or less shows
            // the blank mark for its extended weight too, whatever row.weight holds.
            report.PrintCell(row.unitWeight > 0 ? RoundTo2Text(static_cast<float>(row.unitWeight)) : kBlankWeight);
            report.PrintCell(row.unitWeight > 0 ? RoundTo2Text(static_cast<float>(row.weight)) : kBlankWeight);
            if (data_.binColumn) {
                // An empty cell fills column 12, so that the bin lands under its head in column
                // 13.
                report.PrintCell({});
                report.PrintCell(row.binLoc);
            }
            EndRow(report, cells, 8);
        }
    }

    // Ten empty cells bring the rule under column 11, where the weights stand. The total is
    // formatted from the double: single precision would hold 1234567.89 as 1234567.875.
    void TotalLine(Report& report, const QString& label, double total) const {
        RowStyle(report);
        report.font.bold = false;
        report.PrintCells({"", "", "", "", "", "", "", "", "", "", "========"});
        report.NewLine();
        report.font.bold = true;
        PrintBy(report, 10, Word(label));
        // A large job's total has more figures than single precision keeps.
        PrintBy(report, 11, QString::number(total, 'f', 2));
        report.NewLine();
    }

    // section_ is still set here, so a page started for the total repeats the section's heading;
    // column heads wait for a row and are not printed.
    void TotalBlock(Report& report, const WeightSection& section, const QString& label) {
        // The blank line after a fifth row is taken back; the rows are counted in fives from their page's headings.
        if (!Fits(report, 6))
            report.NewPage();
        else if (rowsSinceGap_ == 0)
            report.y -= 10 * kPoint;
        TotalLine(report, label, section.total);
    }

    void PrintEnd(Report& report) {
        report.NewLine();
        if (!Fits(report, 6))
            report.NewPage();
        const QString nonStock = header_.Trimmed(JobHeader::NonStock);
        if (!nonStock.isEmpty())
            PrintNonStock(report, nonStock);
        report.NewLine();
        RowStyle(report);
        // Rows without a weight and non-stock text both leave something that the printed totals do
        // not cover, so either one brings the "Other" line. The grand total below it is a blank
        // mark in every case.
        if (data_.missingWeights > 0 || !nonStock.isEmpty()) {
            PrintBy(report, 10, Word("Other"));
            PrintBy(report, 11, kBlankWeight);
            report.NewLine();
        }
        report.font.bold = false;
        report.NewLine();
        report.font.bold = true;
        PrintBy(report, 10, Word("Grand") + " " + Word("Total"));
        PrintBy(report, 11, kBlankWeight);
        report.NewLine();
    }

    void NonStockHeading(Report& report, bool continued) const {
        report.SetFont(kFontName, kFontSize + 4);
        report.font.bold = true;
        report.Print(Word("Non Stock material") + (continued ? " (" + Word("continued") + ")" : QString()));
        report.NewLine();
        RowStyle(report);
    }

    // Each line of the text may come in several pieces, one printed line apiece. The blank mark
    // goes beside the last piece only, so a line split into three still gets a single mark.
    void PrintNonStock(Report& report, const QString& text) {
        if (!Fits(report, 5))
            report.NewPage();
        NonStockHeading(report, false);
        const std::vector<QStringList> lines = NonStockFillLines(text, QString(kBlankWeight) + "    ");
        for (std::size_t line = 0; line < lines.size(); ++line) {
            const QStringList& pieces = lines[line];
            for (qsizetype piece = 0; piece < pieces.size(); ++piece) {
                RowStyle(report);
                report.Print(pieces[piece]);
                if (piece + 1 == pieces.size())
                    PrintBy(report, 11, kBlankWeight);
                report.NewLine();
                // Without this test, text ending at the foot of a page would start another page
                // with a "continued" heading and nothing under it.
                const bool more = piece + 1 < pieces.size() || line + 1 < lines.size();
                if (more && !RoomForAnotherLine(report)) {
                    report.NewPage();
                    NonStockHeading(report, true);
                }
            }
        }
    }

    const WeightReportData& data_;
    const WeightSection* section_ = nullptr;
};

}  // namespace

ReportDefinition WeightReport(const TModDB& db, const WeightReportData& data) {
    // The three callbacks share one printer because Print sets section_ and headingDue_ while
    // Header reads and sets them during the same run; separate copies would lose the section at a
    // page break.
    auto printer = std::make_shared<WeightPrinter>(db, data);
    return {.title = "Korvel Weight Report",
            .margins = UserMargins(db.context),
            .print = [printer](Report& report) { printer->Print(report); },
            .header = [printer](Report& report) { printer->Header(report); },
            .footer = [printer](Report& report) { printer->Footer(report); }};
}

WeightPages WeighJob(const TModDB& db, const WeighJobPages& request) {
    // Owns the rows and the printer together. The printer refers to `data` beside it, so it is
    // made in place once the rows are gathered, and the shared pointer keeps both alive as long as
    // any lent callback exists.
    struct Weighed {
        WeightReportData data;
        std::optional<WeightPrinter> printer;
    };
    auto weighed = std::make_shared<Weighed>();
    try {
        weighed->data = GatherWeightReport(db, request.job, request.sortByBin);
    } catch (const Error& error) {
        return {.failure = MessageOf(error)};
    }
    weighed->printer.emplace(db, weighed->data);
    const auto part = [weighed, &context = db.context](void (WeightPrinter::*print)(Report&)) {
        return [weighed, &context, print](Report& report) {
            // The callbacks run after WeighJob has returned, inside another report, so each call
            // sets the translation reference for itself and gives the former one back at its end.
            const Scoped reference(context.output.translationReference, QString("Weight Report"));
            ((*weighed->printer).*print)(report);
        };
    };
    return {.print = part(&WeightPrinter::Print),
            .header = part(&WeightPrinter::Header),
            .title = part(&WeightPrinter::TitleBlock),
            .footer = [weighed, &context = db.context](Report& report) {
                const Scoped reference(context.output.translationReference, QString("Weight Report"));
                weighed->printer->Footer(report);
            }};
}

void ProvideWeightPages(const TModDB& db) {
    // std::cref keeps a reference to the database instead of a copy, so `db` must outlive the
    // offer.
    db.context.windows.Provide<WeighJobPages>(std::bind_front(WeighJob, std::cref(db)));
}

void RunWeightReport(const ReportedJob& job) {
    const TModDB& db = job.Db();
    const Context& context = db.context;
    const Scoped reference(context.output.translationReference, QString("Weight Report"));
    const ProgressScope notice(context.progress, "Calculating Weights");
    const ModuleLog log(context, "WeightReporting");
    log.Begin("CreateReport");
    // The definition passed to OutputPdf refers to these rows, so they stay in scope until the
    // output is done. The hub's report is not sorted by bin.
    const WeightReportData data = GatherWeightReport(db, job.Job(), false);
    context.progress.SetStatus("Preparing report . .", 2);
    if (log.OutputPdf(WeightReport(db, data), job.PdfPath("_Weights.pdf")))
        log.End("CreateReport");
}

}  // namespace korvel

#include "reports/ui/item_reports.h"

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

namespace korvel {
namespace {

constexpr char kFontName[] = "Arial";
constexpr int kFontSize = 11;
constexpr char kBlankWeight[] = "________";
constexpr int kRowFont = 2;
constexpr int kRowTabs = 2;
constexpr double kPoint = 1.0 / 72;

/// The margins of the lists that are entered as orders.
PageMargins OrderMargins(const Context& context) {
    return {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = context.output.reportBottomMargin / 10};
}

/// The non-stock text, one entry for each of its lines: the line after `blank`, in pieces of at most 76 characters.
std::vector<QStringList> NonStockFillLines(const QString& text, const QString& blank) {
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

    /// The headings, translated, over a rule.
    void ColumnHeads(Report& report, const std::vector<std::pair<int, QString>>& heads, double ruleEnd) {
        headingDue_ = false;
        rowsSinceGap_ = 0;
        RowStyle(report, 0);
        for (const auto& [column, text] : heads)
            PrintBy(report, column, Word(text));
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
    void ScrapNote(Report& report, double left, const QString& percent, const ScrapNoteRules& rules) const {
        const ReportOptions& options = context_.report;
        const auto note = [&](const QString& text) { report.PrintAt(left, text); };
        const QString scrapFactor = " % " + Word("Scrap Factor");
        if ((rules.optimized && options.labelOptimize && options.fabOptimizeWelds) || rules.actual) {
            QString text = Word("Pipe quantity includes scrap");
            if (options.labelRack && (options.labelOptimize || (rules.rackedWhenActual && rules.actual)))
                text += " " + Word("for Racked job");
            else if (options.labelOptimize || rules.optimizedWordAlways)
                text += " " + Word("for Optimized job");
            note(text);
        } else if (rules.optimized && options.labelOptimize != options.fabOptimizeWelds) {
            QString upper;
            QString lower;
            if (options.labelOptimize) {
                upper = percent == "0"              ? Word("Main Pipe quantity is Actual pipe required by job")
                        : rules.wholeTextTranslated ? Word("Main Pipe quantity includes " + percent + " % Scrap Factor")
                                                    : Word("Main Pipe quantity includes") + " " + percent + scrapFactor;
                lower = Word("Line Pipe quantity includes scrap") + " " +
                        Word(options.labelRack ? "for Racked job" : "for Optimized job");
            } else {
                upper = Word("Main Pipe quantity includes scrap for Optimized job");
                lower = percent != "0" ? Word("Line Pipe quantity includes") + " " + percent + scrapFactor
                                       : Word("Line Pipe quantity is Actual pipe required by job");
            }
            const double y = report.y;
            report.y -= 8 * kPoint;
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

    static bool Fits(const Report& report, int lines) { return report.RoomLeft() - 0.1 >= lines / report.linesPerInch; }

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

class WeightPrinter : public ItemPrinter {
public:
    WeightPrinter(const TModDB& db, const WeightReportData& data)
        : ItemPrinter(db, data.header, data.other), data_(data) {}

    void Header(Report& report) {
        JobBlock(report,
                 header_.Trimmed(JobHeader::JobNumber).isEmpty() ? QString() : JobNumberWithHybrid(header_, other_));
        TitleBlock(report);
    }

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
        section_ = nullptr;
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
            if (headingDue_)
                ColumnHeads(report,
                            {{1, "Qty"},
                             {3, "PartNo"},
                             {5, "Size"},
                             {8, "Description"},
                             {9, "Finish"},
                             {10, Word("Unit") + " #"},
                             {11, "Extended"},
                             {13, data_.binColumn ? "Bin" : ""}},
                            7.8);
            RowStyle(report);
            const ItemColumns& item = row.columns;
            PrintItemCells(report, cells, item, 9);
            report.PrintCell(row.unitWeight > 0 ? RoundTo2Text(static_cast<float>(row.unitWeight)) : kBlankWeight);
            report.PrintCell(row.unitWeight > 0 ? RoundTo2Text(static_cast<float>(row.weight)) : kBlankWeight);
            if (data_.binColumn) {
                report.PrintCell({});
                report.PrintCell(row.binLoc);
            }
            EndRow(report, cells, 8);
        }
    }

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

    void TotalBlock(Report& report, const WeightSection& section, const QString& label) {
        if (!Fits(report, 6))
            report.NewPage();
        else if (section.rows.size() % 5 == 0)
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
                const bool more = piece + 1 < pieces.size() || line + 1 < lines.size();
                if (more && !Fits(report, 1)) {
                    report.NewPage();
                    NonStockHeading(report, true);
                }
            }
        }
    }

    const WeightReportData& data_;
    const WeightSection* section_ = nullptr;
};

class PackingPrinter : public ItemPrinter {
public:
    PackingPrinter(const TModDB& db, const PackingSlipData& data, const QString& jobPath, ShippingList list)
        : ItemPrinter(db, data.header, data.other), data_(data), jobPath_(jobPath), list_(list) {}

    void Header(Report& report) {
        if (list_ == ShippingList::PackingSlip) {
            JobBlock(report, header_.Trimmed(JobHeader::JobNumber));
            Title(report, "Packing Slip Report");
        } else {
            JobBlock(report, header_.Trimmed(JobHeader::JobNumber).isEmpty() ? QString()
                                                                             : JobNumberWithHybrid(header_, other_));
            const ReportOptions& options = context_.report;
            Title(report, "Brennic Code Report", [&] {
                ScrapNote(report, 5, data_.scrapPercent,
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
        const double sizeWidth = 0.4 + (frac ? 0.1 : 0);
        SetColumns(report, {{1.95},
                            {0.6, Justify::Right},
                            {0.2, Justify::Right},
                            {sizeWidth},
                            {sizeWidth},
                            {sizeWidth},
                            {0.3 + (frac ? 0.1 : 0)},
                            {2.8 - (frac ? 0.4 : 0)},
                            {0.3}});
        ReportCells cells(context_, report);
        for (const ItemColumns& item : data_.rows) {
            if (headingDue_)
                ColumnHeads(report, {{1, "Brennic Code"}, {2, "Qty"}, {4, "Size"}, {8, "Description"}, {9, "Finish"}},
                            7.75);
            RowStyle(report);
            report.PrintCell(item.partName.isEmpty() ? QString(28, '_') : item.partName);
            report.PrintCell(item.qtyText);
            report.PrintCell({});
            for (const QString& size : item.sizes)
                report.PrintCell(size);
            cells.wrapLineCount = cells.ReportPrintLeft(item.description);
            report.PrintCell(item.finish);
            EndRow(report, cells, 8);
        }
        const QString nonStock = header_.Trimmed(JobHeader::NonStock);
        if (nonStock.isEmpty())
            return;
        if (context_.output.outputSpanish && list_ == ShippingList::PackingSlip)
            PrintNonStockPage(report, nonStock);
        else
            PrintNonStockLines(report, nonStock);
    }

private:
    void PrintNonStockPage(Report& report, const QString& text) {
        report.NewPage();
        const QString domestic = DomesticImportText(context_, header_);
        PrintNonStockHeader(report,
                            {.jobPath = jobPath_,
                             .jobNumber = header_.Trimmed(JobHeader::JobNumber),
                             .projectName = header_.Trimmed(JobHeader::Project_Name),
                             .companyName = header_.Trimmed(JobHeader::CompanyName),
                             .domesticText = domestic.isEmpty() ? domestic : Word(domestic),
                             .translate = [this](const QString& english) { return Word(english); }},
                            1);
        PrintNonStockBody(report, text);
    }

    void NonStockFont(Report& report) const {
        report.SetFont("Courier New", kFontSize);
        report.font.bold = true;
    }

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
                NonStockFont(report);
                report.Print(lines[line][piece]);
                report.NewLine();
                const bool more = piece + 1 < lines[line].size() || line + 1 < lines.size();
                if (more && !Fits(report, 1)) {
                    report.NewPage();
                    report.SetFont(kFontName, kFontSize + 4);
                    report.font.bold = true;
                    report.Print(Word("Non Stock material (continued)"));
                    report.NewLine();
                }
            }
        }
    }

    const PackingSlipData& data_;
    const QString jobPath_;
    const ShippingList list_;
};

class PricePrinter : public ItemPrinter {
public:
    PricePrinter(const TModDB& db, const PricedItems& items, const QString& jobPath, bool noPrices)
        : ItemPrinter(db, items.header, items.other),
          items_(items),
          price_(db.context.output.price),
          jobPath_(jobPath),
          noPrices_(noPrices),
          both_(price_.priceUseBurden && price_.priceUseLaborTable),
          cost_(price_.priceIncludeCost && !both_) {}

    void Header(Report& report) {
        JobBlock(report,
                 header_.Trimmed(JobHeader::JobNumber).isEmpty() ? QString() : JobNumberWithHybrid(header_, other_));
        report.SetFont(kFontName, 12);
        report.font.bold = true;
        report.NewLine();
        report.x = report.margins.left;
        report.Print(QString(30, ' '));
        report.font.underline = true;
        report.Print((price_.priceLaborOnly ? Word("Labor") + " " : QString()) + Word("Price Report"));
        report.font.underline = false;
        report.SetFont(kFontName, kFontSize - 2);
        report.font.bold = true;
        const ReportOptions& options = context_.report;
        ScrapNote(report, 5.3, items_.scrapPercent,
                  {.optimized = options.includeOptimizedScrap || options.optimizeOverride,
                   .actual = options.pricingActualScrap,
                   .wholeTextTranslated = true});
        if (nonStockPages_)
            return;
        report.NewLine();
        report.y += 3 * kPoint;
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        if (context_.output.omitLaborLines) {
            report.Print(QString(30, ' ') + Word("Material Quote only, Labor not included"));
            report.NewLine();
        }
        headingDue_ = true;
    }

    void Print(Report& report) {
        SetPriceColumns(report);
        ReportCells cells(context_, report);
        PriceGroup group = PriceGroup::All;
        bool unpricedSeen = false;
        for (const PricedRow& row : items_.rows) {
            if (headingDue_)
                Heads(report);
            if (items_.grouped && row.group != group) {
                group = row.group;
                GroupTitle(report, group);
                unpricedSeen = false;
            }
            const double first = FirstPrice(row);
            const double second = SecondPrice(row);
            if (!unpricedSeen && first <= 0 && !price_.priceTotalOnly) {
                unpricedSeen = true;
                if (rowsSinceGap_ > 0)
                    report.NewLine();
                rowsSinceGap_ = 0;
            }
            RowStyle(report);
            const ItemColumns& item = row.columns;
            const int q = item.qty;
            PrintItemCells(report, cells, item, 8);

            total1_ += first * q;
            total2_ += second * q;
            if (items_.grouped)
                (group == PriceGroup::Fabricated ? fabTotal_
                 : group == PriceGroup::Loose    ? looseTotal_
                                                 : laborTotal_) += first * q;
            else
                (row.labor ? laborTotal_ : fabTotal_) += first * q;
            if (!price_.priceTotalOnly) {
                PricePair(report, first, q);
                if (SecondPair())
                    PricePair(report, second, q);
            } else if (first <= 0 || (SecondPair() && second <= 0)) {
                unpriced_ += (first <= 0) + (SecondPair() && second <= 0);
            }
            EndRow(report, cells, 8);
        }
        Totals(report);
    }

private:
    bool SecondPair() const { return both_ || cost_; }
    double FirstPrice(const PricedRow& row) const { return price_.priceIncludeCost ? row.price2 : row.price; }
    double SecondPrice(const PricedRow& row) const { return price_.priceIncludeCost ? row.price : row.price2; }

    QString Money(double amount) const { return noPrices_ ? QString(kBlankWeight) : VarToCurrencyText(amount); }

    void PricePair(Report& report, double unit, int q) {
        if (noPrices_ || unit <= 0) {
            report.PrintCell(kBlankWeight);
            report.PrintCell(kBlankWeight);
            ++unpriced_;
            return;
        }
        report.PrintCell(RoundTo2Text(static_cast<float>(unit)));
        report.PrintCell(VarToCurrencyText(unit * q));
    }

    void SetPriceColumns(Report& report) {
        const bool frac = context_.report.fracOver1;
        const double f = frac ? 0.1 : 0;
        const double e = context_.output.outputSpanish ? 0.25 : 0;
        const bool plain = !cost_ && !both_;
        SetColumns(report, std::vector<TabStop>{{0.5, Justify::Right},
                                                {0.04, Justify::Right},
                                                {0.9},
                                                {0.4 + f},
                                                {(both_ ? 0.3 : 0.4) + f},
                                                {plain   ? 0.4 + f
                                                 : cost_ ? 0.01
                                                         : 0.01 + f},
                                                {plain   ? 0.3 + f
                                                 : cost_ ? 0.01
                                                         : 0.01 + f},
                                                {(both_ ? 2.2 : 2.4) - 2 * f},
                                                {0.5},
                                                {0.55 + e, Justify::Right},
                                                {0.85, Justify::Right},
                                                {0.55 + e, Justify::Right},
                                                {0.85, Justify::Right}});
    }

    void Heads(Report& report) {
        RowStyle(report, 0);
        if (both_ && !price_.priceTotalOnly) {
            PrintBy(report, 11, Word("Burden"));
            PrintBy(report, 13, Word("Labor"));
            report.NewLine();
        } else if (cost_) {
            PrintBy(report, 11, Word("Cost"));
            PrintBy(report, 13, Word("Sell"));
            report.NewLine();
        }
        std::vector<std::pair<int, QString>> heads = {
            {1, "Qty"}, {3, "PartNo"}, {5, "Size"}, {8, "Description"}, {9, "Finish"}};
        if (!price_.priceTotalOnly) {
            heads.insert(heads.end(), {{10, Word("Unit") + " $"}, {11, "Extended"}});
            if (SecondPair())
                heads.insert(heads.end(), {{12, Word("Unit") + " $"}, {13, "Extended"}});
        } else if (both_) {
            heads.insert(heads.end(), {{11, "Burden"}, {13, "Labor"}});
        }
        ColumnHeads(report, heads, 8.2);
    }

    void GroupTitle(Report& report, PriceGroup group) {
        report.SetFont(kFontName, kFontSize + 2);
        report.font.bold = true;
        if (group != PriceGroup::Fabricated && report.y > 1.4)
            report.NewLine();
        report.Print(Word(group == PriceGroup::Fabricated ? "Fabricated Material"
                          : group == PriceGroup::Loose    ? "Loose Material"
                                                          : "Fabricated Labor"));
        report.NewLine();
        rowsSinceGap_ = 0;
    }

    void Totals(Report& report) {
        report.NewLine();
        if (!Fits(report, 6)) {
            report.NewPage();
            RowStyle(report);
        } else if (rowsSinceGap_ == 0) {
            report.y -= 10 * kPoint;
        }
        RowStyle(report);
        PrintBy(report, 11, "========");
        if (SecondPair())
            PrintBy(report, 13, "========");
        report.NewLine();
        const double y = report.y;
        const auto amount = [&](double value) { return noPrices_ ? QString(" _________") : VarToCurrencyText(value); };
        if (!price_.priceLaborOnly) {
            report.font.size = kFontSize - 2;
            if (items_.grouped)
                report.PrintAt(report.margins.left, QString(25, ' ') + Word("Fabricated Material") + " = " +
                                                        amount(fabTotal_) + "    " + Word("Loose Material") + " = " +
                                                        amount(looseTotal_) + "    " + Word("Labor") + " = " +
                                                        amount(laborTotal_));
            else
                report.PrintAt(LeftOf(report, 4), Word("Labor") + " = " + amount(laborTotal_) + "  " +
                                                      Word("Material") + " = " + amount(fabTotal_));
            RowStyle(report);
        }
        report.y = y;
        PrintBy(report, 10, Word("Total"));
        PrintBy(report, 11, Money(total1_));
        if (both_ || (cost_ && !noPrices_))
            PrintBy(report, 13, Money(total2_));
        report.NewLine();
        if (unpriced_ > 0) {
            report.NewLine();
            PrintBy(report, 10, Word("Other"));
            PrintBy(report, 11, kBlankWeight);
            if (both_)
                PrintBy(report, 13, kBlankWeight);
            report.NewLine(2);
            PrintBy(report, 10, Word("Grand") + " " + Word("Total"));
            PrintBy(report, 11, kBlankWeight);
            if (both_)
                PrintBy(report, 13, kBlankWeight);
            report.NewLine(2);
        }
        if (price_.priceIncludeCost && total2_ > 0) {
            report.NewLine(2);
            PrintBy(report, 10, Word("Margin"));
            PrintBy(
                report, 11,
                QString::number(qRound(100 - RoundTo2Text(static_cast<float>(total1_ / total2_)).toDouble() * 100)) +
                    " %");
            report.NewLine();
        }
        const QString nonStock = header_.Trimmed(JobHeader::NonStock);
        if (nonStock.isEmpty() || price_.priceLaborOnly)
            return;
        if (context_.output.outputSpanish)
            NonStockPage(report, nonStock);
        else
            NonStockLines(report, nonStock);
    }

    void NonStockPage(Report& report, const QString& text) {
        nonStockPages_ = true;
        report.NewPage();
        const QString domestic = DomesticImportText(context_, header_);
        PrintNonStockHeader(report,
                            {.jobPath = jobPath_,
                             .jobNumber = header_.Trimmed(JobHeader::JobNumber),
                             .projectName = header_.Trimmed(JobHeader::Project_Name),
                             .companyName = header_.Trimmed(JobHeader::CompanyName),
                             .domesticText = domestic.isEmpty() ? domestic : Word(domestic),
                             .translate = [this](const QString& english) { return Word(english); }},
                            1);
        PrintNonStockBody(report, text);
    }

    void NonStockLines(Report& report, const QString& text) {
        if (!Fits(report, 5)) {
            report.NewPage();
            RowStyle(report);
        } else if (unpriced_ == 0) {
            report.y += 2 * kPoint;
        }
        report.SetFont(kFontName, kFontSize + 2);
        report.font.bold = true;
        report.Print(Word("Non Stock material"));
        report.NewLine();
        const auto courier = [&] {
            report.SetFont("Courier New", kFontSize);
            report.font.bold = true;
        };
        const std::vector<QStringList> lines = NonStockFillLines(text, QString(kBlankWeight) + "    ");
        for (std::size_t line = 0; line < lines.size(); ++line) {
            for (qsizetype piece = 0; piece < lines[line].size(); ++piece) {
                courier();
                report.Print(lines[line][piece]);
                report.NewLine();
                const bool more = piece + 1 < lines[line].size() || line + 1 < lines.size();
                if (more && !Fits(report, 1)) {
                    report.NewPage();
                    courier();
                    report.Print(Word("Non Stock material") + " (" + Word("continued") + ")");
                    report.NewLine();
                }
            }
        }
    }

    const PricedItems& items_;
    const PriceChoice& price_;
    const QString jobPath_;
    const bool noPrices_;
    const bool both_;
    const bool cost_;
    bool nonStockPages_ = false;
    // Money is summed in double, so that the total is the sum of the lines as printed.
    double total1_ = 0;
    double total2_ = 0;
    double fabTotal_ = 0;
    double looseTotal_ = 0;
    double laborTotal_ = 0;
    int unpriced_ = 0;
};

}  // namespace

ReportDefinition WeightReport(const TModDB& db, const WeightReportData& data) {
    auto printer = std::make_shared<WeightPrinter>(db, data);
    return {.title = "Korvel Weight Report",
            .margins = UserMargins(db.context),
            .print = [printer](Report& report) { printer->Print(report); },
            .header = [printer](Report& report) { printer->Header(report); },
            .footer = [printer](Report& report) { printer->Footer(report); }};
}

ReportDefinition ShippingListReport(const TModDB& db, const PackingSlipData& data, const QString& jobPath,
                                    ShippingList list) {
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
    const Scoped reference(context.output.translationReference, QString("Packing Slip Report"));
    const Scoped noLabor(context.output.omitLaborLines, true);
    const ProgressScope notice(context.progress, "Packing Slip Report");
    const ModuleLog log(context, "PackingSlipReporting");
    log.Begin("CreateReport");
    const PackingSlipData data = GatherShippingList(db, job.Job(), ShippingList::PackingSlip);
    if (log.OutputPdf(ShippingListReport(db, data, job.ListedPath(), ShippingList::PackingSlip),
                      job.PdfPath("_PackingSlip.pdf")))
        log.End("CreateReport");
}

void RunBranchCodesReport(const ReportedJob& job) {
    const TModDB& db = job.Db();
    const Context& context = db.context;
    const Scoped reference(context.output.translationReference, QString("Brennic Report"));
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

ReportDefinition PricedItemization(const TModDB& db, const PricedItems& items, const QString& jobPath, bool noPrices) {
    auto printer = std::make_shared<PricePrinter>(db, items, jobPath, noPrices);
    return {.title = "Korvel Price Report",
            .margins = OrderMargins(db.context),
            .print = [printer](Report& report) { printer->Print(report); },
            .header = [printer](Report& report) { printer->Header(report); },
            .footer = [printer](Report& report) { printer->Footer(report); }};
}

void RunPricedItemization(const ReportedJob& job) {
    const TModDB& db = job.Db();
    const Context& context = db.context;
    const Scoped reference(context.output.translationReference, QString("Pricing Report"));
    Settings& settings = context.settings;
    const Row* branch = db.Branches().LocateBranchIndex(context.job.currentBranchIndex);
    PriceBookOffer offer{.withOptions = true, .offerNoPrices = true};
    if (branch && context.roles.HasRole())
        offer.fabAbsorption = branch->Get("FabAbsorption").ToDouble();
    const SelectFile::Result chosen = context.windows.Open(
        SelectFile{.mode = ImportMode::PRBselect,
                   .caption = "Select Price Book file",
                   .folder = settings.ReadString("PRBSettings", "PRBDir", context.folders.userDataFolder),
                   .fileName = settings.ReadString("PRBSettings", "PRBFile", "Unknown.prb"),
                   .priceBook = offer});
    if (chosen.answer == Answer::Cancel)
        return;
    const PriceChoice& price = context.output.price;
    const bool noPrices = chosen.answer == Answer::No && !price.priceLaborOnly;
    const ProgressScope notice(context.progress, noPrices ? "Preparing" : "Pricing");
    std::optional<PriceBook> book;
    if (!price.priceBookFileName.isEmpty()) {
        settings.WriteString("PRBSettings", "PRBFile", price.priceBookFileName);
        settings.WriteString("PRBSettings", "PRBDir", price.priceBookFolder);
        if (!noPrices) {
            const QString path = IncludeTrailingBackslash(price.priceBookFolder) + price.priceBookFileName;
            try {
                book = PriceBook::Read(path);
            } catch (const Error& error) {
                context.progress.Hide();
                ShowInfo(context.prompts, "The price book " + path + " could not be read:\r\n" + MessageOf(error),
                         "Price book");
                return;
            }
        }
    }
    const ModuleLog log(context, "PriceReporting");
    log.Begin("CreateReport");
    SetPricingScrapOptions(db);
    const PricedItems items = GatherPricedItems(db, job.Job(),
                                                {.noPrices = noPrices,
                                                 .grouped = settings.ReadBool("Settings", "PriceGroup"),
                                                 .book = book ? &*book : nullptr});
    if (log.OutputPdf(PricedItemization(db, items, job.ListedPath(), noPrices), job.PdfPath("_Pricing.pdf")))
        log.End("CreateReport");
}

WeightPages WeighJob(const TModDB& db, const WeighJobPages& request) {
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
    db.context.windows.Provide<WeighJobPages>(std::bind_front(WeighJob, std::cref(db)));
}

void RunWeightReport(const ReportedJob& job) {
    const TModDB& db = job.Db();
    const Context& context = db.context;
    const Scoped reference(context.output.translationReference, QString("Weight Report"));
    const ProgressScope notice(context.progress, "Calculating Weights");
    const ModuleLog log(context, "WeightReporting");
    log.Begin("CreateReport");
    const WeightReportData data = GatherWeightReport(db, job.Job(), false);
    context.progress.SetStatus("Preparing report . .", 2);
    if (log.OutputPdf(WeightReport(db, data), job.PdfPath("_Weights.pdf")))
        log.End("CreateReport");
}

}  // namespace korvel

// The priced itemization: the printer of its pages and its run from the hub, after the choice of a price book.
#include "platform/system/shown_paths.h"
#include "reports/ui/item_printer.h"
#include "reports/ui/item_reports.h"

namespace korvel {
namespace {

using namespace item_print;

// Prints one priced report and adds up its totals on the way. Header, run as the page header,
// leaves word in headingDue_ that column headings are owed, and Print draws them before the next
// row. A row has a first price and, for burden with labor or cost with sell, a second one; Totals
// prints the sums of both. The sums are never reset, so one printer serves one printing.
class PricePrinter : public ItemPrinter {
public:
    // cost_ reads both_ and price_, so those must stay declared before it: members are initialized
    // in the order of their declaration. Burden with labor wins over cost, so both_ and cost_ are
    // never true together.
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
        ScrapNote(report, 5.3, items_.scrapPercent, items_.optimization,
                  {.optimized = options.includeOptimizedScrap || options.optimizeOverride,
                   .actual = options.pricingActualScrap,
                   .wholeTextTranslated = true});
        // The pages of non stock material carry no price rows, so they stop before the column
        // headings are asked for.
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
        // The headings are only marked as due, not drawn, so that a page which begins with the
        // totals does not show headings over no rows.
        headingDue_ = true;
    }

    void Print(Report& report) {
        SetPriceColumns(report);
        ReportCells cells(context_, report);
        // Starting from All makes the first row of a real group differ, which prints its title.
        PriceGroup group = PriceGroup::All;
        bool unpricedSeen = false;
        for (const PricedRow& row : items_.rows) {
            if (headingDue_)
                Heads(report);
            // A title prints at each change of group, so the rows must arrive sorted by group or
            // titles would repeat.
            if (items_.grouped && row.group != group) {
                group = row.group;
                GroupTitle(report, group);
                unpricedSeen = false;
                if (headingDue_)
                    Heads(report);
            }
            const double first = FirstPrice(row);
            const double second = SecondPrice(row);
            // Sets the unpriced rows apart by one blank line before the first of them, once per
            // group. This expects priced rows to come first within a group. With totals only there
            // are no price cells to tell them apart, so no gap is made.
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

            // The totals are the sums of the extended prices as they print, to the cent.
            const qint64 extended1 = Extended(first, q);
            // Three rows of 4 pieces at 0.333 each extend to 1.33 and total 3.99, as a reader
            // adding up the column would find; summing unrounded values would give 4.00.
            total1_ += extended1;
            total2_ += Extended(second, q);
            // Only the first price goes into the subtotals, so together they equal total1_.
            // Ungrouped lists have no loose part, and fabTotal_ then holds all the material.
            if (items_.grouped)
                (group == PriceGroup::Fabricated ? fabTotal_
                 : group == PriceGroup::Loose    ? looseTotal_
                                                 : laborTotal_) += extended1;
            else
                (row.labor ? laborTotal_ : fabTotal_) += extended1;
            // Counts the row once, however many of its prices are missing, while unpriced_ counts
            // each missing price. A row lacking both adds 1 here and 2 there.
            if (noPrices_ || first <= 0 || (SecondPair() && second <= 0))
                ++unpricedRows_;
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
    // With cost included the order is swapped: price2 is the cost and comes first, price is the
    // selling price and comes second. The headings in Heads and the margin in Totals depend on
    // this order.
    double FirstPrice(const PricedRow& row) const { return price_.priceIncludeCost ? row.price2 : row.price; }
    double SecondPrice(const PricedRow& row) const { return price_.priceIncludeCost ? row.price : row.price2; }

    QString Money(qint64 cents) const { return noPrices_ ? QString(kBlankWeight) : VarToCurrencyText(cents / 100.0); }
    // A unit price of zero or less means no price and adds nothing to the sums.
    static qint64 Extended(double unit, int q) { return unit > 0 ? VarToCurrencyCents(unit * q) : 0; }

    // Prints two cells in either case, because the next PrintCell goes to the following column:
    // skipping them would shift the second pair to the left.
    void PricePair(Report& report, double unit, int q) {
        if (noPrices_ || unit <= 0) {
            report.PrintCell(kBlankWeight);
            report.PrintCell(kBlankWeight);
            ++unpriced_;
            return;
        }
        report.PrintCell(RoundTo2Text(static_cast<float>(unit)));
        // Extends the unrounded unit price, so 4 pieces at 0.333 show 0.33 and 1.33, not 1.32.
        report.PrintCell(VarToCurrencyText(unit * q));
    }

    // Thirteen columns, whose numbers Heads and Totals use, so a column added or removed changes
    // those too. A second price pair gets its room from columns 6 and 7, which shrink to 0.01: the
    // widths add up to 7.96 with cost, against 8.64 if the plain widths were kept. With fractions
    // and cost, columns 4 and 5 grow by 0.1 each and the description gives up 0.2, so the sum
    // stays the same.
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

    // A pair of prices gets a line of its own above the headings to name each half. With totals
    // only, burden and labor have no unit and extended headings to stand over, so their names go
    // into the heading row itself.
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
            heads.insert(heads.end(), {{10, "Unit $"}, {11, "Extended"}});
            if (SecondPair())
                heads.insert(heads.end(), {{12, "Unit $"}, {13, "Extended"}});
        } else if (both_) {
            heads.insert(heads.end(), {{11, "Burden"}, {13, "Labor"}});
        }
        ColumnHeads(report, heads, 8.2);
    }

    void GroupTitle(Report& report, PriceGroup group) {
        report.SetFont(kFontName, kFontSize + 2);
        report.font.bold = true;
        // No blank line before the first group, nor near the top of a page, where it would only
        // push the title down.
        if (group != PriceGroup::Fabricated && report.y > 1.4)
            report.NewLine();
        // A title stays with its first row, under the headings of its page.
        if (!Fits(report, 2))
            report.NewPage();
        // Heads leaves its own font behind, so the title's font has to be set again after it.
        if (headingDue_) {
            Heads(report);
            report.SetFont(kFontName, kFontSize + 2);
            report.font.bold = true;
        }
        report.Print(Word(group == PriceGroup::Fabricated ? "Fabricated Material"
                          : group == PriceGroup::Loose    ? "Loose Material"
                                                          : "Fabricated Labor"));
        report.NewLine();
        // A title counts as a gap, so an unpriced row right after it gets no further blank line.
        rowsSinceGap_ = 0;
    }

    // Closes the report in a fixed order: sums, blanks for what has no price, margin, non stock
    // material. It also runs when there are no rows and then prints zero sums, or blanks without
    // prices.
    void Totals(Report& report) {
        report.NewLine();
        // Keeps the block of totals together by moving it to a new page when six lines do not fit.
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
        // The subtotals in small type and the total share one line. The height is kept here and
        // put back after the subtotals, whose printing may move it.
        const double y = report.y;
        const auto amount = [&](qint64 cents) {
            return noPrices_ ? QString(" _________") : VarToCurrencyText(cents / 100.0);
        };
        // A labor only report has nothing to split, so the subtotals are left out.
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
        // Without prices, burden and labor still get a blank to fill in for the second total, but
        // the selling total is dropped.
        if (both_ || (cost_ && !noPrices_))
            PrintBy(report, 13, Money(total2_));
        report.NewLine();
        // The total covers priced items only, so blanks follow for the rest and for the grand
        // total. Two rows lacking both prices make unpriced_ 4, yet the note says 2 items, from
        // unpricedRows_.
        if (unpriced_ > 0) {
            report.NewLine();
            // What the totals leave out is priced by hand: the shop is told how many items that is.
            report.font.size = kFontSize - 2;
            report.PrintAt(LeftOf(report, 4),
                           QString::number(unpricedRows_) + " " +
                               Word(unpricedRows_ == 1 ? "item without a price" : "items without a price"));
            RowStyle(report);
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
        // Here total1_ is the cost and total2_ the selling price, which must be above zero to
        // divide by. A cost of 1800 cents against 3000 gives 0.60, so the margin reads 40 %. The
        // ratio is rounded to two decimals first, which makes whole percents.
        if (price_.priceIncludeCost && total2_ > 0) {
            report.NewLine(2);
            PrintBy(report, 10, Word("Margin"));
            PrintBy(
                report, 11,
                QString::number(qRound(
                    100 - RoundTo2Text(static_cast<float>(static_cast<double>(total1_) / total2_)).toDouble() * 100)) +
                    " %");
            report.NewLine();
        }
        const QString nonStock = header_.Trimmed(JobHeader::NonStock);
        // Leaves the method, so anything to be printed on all reports has to come before this.
        if (nonStock.isEmpty() || price_.priceLaborOnly)
            return;
        if (context_.output.outputSpanish)
            NonStockPage(report, nonStock);
        else
            NonStockLines(report, nonStock);
    }

    void NonStockPage(Report& report, const QString& text) {
        // Has to be set before the first of these pages starts, since Header looks at it.
        nonStockPages_ = true;
        ItemPrinter::NonStockPage(report, text, jobPath_);
    }

    void NonStockLines(Report& report, const QString& text) {
        if (!Fits(report, 5)) {
            report.NewPage();
            RowStyle(report);
        } else if (unpriced_ == 0) {
            // The blanks for unpriced items end with spacing of their own; without them a little
            // is added here.
            report.y += 2 * kPoint;
        }
        report.SetFont(kFontName, kFontSize + 2);
        report.font.bold = true;
        report.Print(Word("Non Stock material"));
        report.NewLine();
        // Set again for every piece and after each new page, because the page header leaves
        // another font.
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
                // A new page is started only if something is left to print, so the last piece
                // never brings up an empty "continued" page. With two lines of one piece each,
                // this is true after the first and false after the second.
                const bool more = piece + 1 < lines[line].size() || line + 1 < lines.size();
                if (more && !RoomForAnotherLine(report)) {
                    report.NewPage();
                    courier();
                    report.Print(Word("Non Stock material") + " (" + Word("continued") + ")");
                    report.NewLine();
                }
            }
        }
    }

    // A reference, not a copy: the gathered items must outlive the printer and the report
    // definition that holds it.
    const PricedItems& items_;
    // Also a reference, into the context's output options, which must not change while the report
    // prints.
    const PriceChoice& price_;
    const QString jobPath_;
    const bool noPrices_;
    const bool both_;
    const bool cost_;
    bool nonStockPages_ = false;
    // In cents.
    qint64 total1_ = 0;
    qint64 total2_ = 0;
    qint64 fabTotal_ = 0;
    qint64 looseTotal_ = 0;
    qint64 laborTotal_ = 0;
    int unpriced_ = 0;  ///< Price cells left blank.
    int unpricedRows_ = 0;
};

}  // namespace

// The three callbacks share one printer, because Header has to reach the state Print works with,
// and the captured pointers keep it alive as long as the definition. Its sums start at zero only
// once, so each run needs a new definition.
ReportDefinition PricedItemization(const TModDB& db, const PricedItems& items, const QString& jobPath, bool noPrices) {
    auto printer = std::make_shared<PricePrinter>(db, items, jobPath, noPrices);
    return {.title = "Korvel Price Report",
            .margins = OrderMargins(db.context),
            .print = [printer](Report& report) { printer->Print(report); },
            .header = [printer](Report& report) { printer->Header(report); },
            .footer = [printer](Report& report) { printer->Footer(report); }};
}

// Asks for a price book, remembers the choice, reads the book, gathers the items and writes the
// PDF. Cancelling or a book that cannot be read ends the run before any report is made.
void RunPricedItemization(const ReportedJob& job) {
    const TModDB& db = job.Db();
    const Context& context = db.context;
    // Needs a name although nothing reads it: an unnamed object would be gone at the end of this
    // line.
    const Scoped reference(context.output.translationReference, QString("Pricing Report"));
    Settings& settings = context.settings;
    const Row* branch = db.Branches().LocateBranchIndex(context.job.currentBranchIndex);
    // The options panel has its own "No Prices"; a second one on the Copy button would only say it again.
    // A branch that prices its welds by typical labour offers it, ticked, to the users who may choose.
    PriceBookOffer offer{.withOptions = true,
                         .typicalLabor = db.Branches().BranchTypicalLabor(context.job.currentBranchIndex)};
    // The branch may not be found, and then the offer keeps its default absorption.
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
    // A branch that leaves labour out of its quotes does so for the users who may not choose otherwise.
    const Scoped noLabor(context.output.omitLaborLines,
                         db.Branches().BranchOmitLabor(context.job.currentBranchIndex) && !context.roles.HasRole());
    // The price options are read from the context after the dialog has closed; the result itself
    // is used only for its answer.
    const PriceChoice& price = context.output.price;
    // Answer No asks for a report with blanks, but a labor only report is priced regardless.
    const bool noPrices = chosen.answer == Answer::No && !price.priceLaborOnly;
    const ProgressScope notice(context.progress, noPrices ? "Preparing" : "Pricing");
    std::optional<PriceBook> book;
    // With no file name the run goes on without a book, and the remembered choice stays as it was.
    if (!price.priceBookFileName.isEmpty()) {
        // Stored before the book is read, so the dialog starts from this choice next time even if
        // reading fails.
        settings.WriteString("PRBSettings", "PRBFile", price.priceBookFileName);
        settings.WriteString("PRBSettings", "PRBDir", price.priceBookFolder);
        if (!noPrices) {
            const QString path = IncludeTrailingBackslash(price.priceBookFolder) + price.priceBookFileName;
            try {
                book = PriceBook::Read(path);
            } catch (const Error& error) {
                // The progress notice is put away before the message, so that it does not stay up
                // beside it.
                context.progress.Hide();
                ShowInfo(context.prompts,
                         "The price book " + ShownPath(path) + " could not be read:\r\n" + MessageOf(error),
                         "Price book");
                return;
            }
        }
    }
    const ModuleLog log(context, "PriceReporting");
    log.Begin("CreateReport");
    // The gathering gets a pointer into the local book, or null when none was read. Since book is
    // declared first, it also outlives the items.
    const PricedItems items = GatherPricedItems(db, job.Job(),
                                                {.noPrices = noPrices,
                                                 .grouped = settings.ReadBool("Settings", "PriceGroup"),
                                                 .book = book ? &*book : nullptr});
    // The definition is a temporary that ends with this statement, before the items it refers to.
    // The log entry is closed only when the PDF was written.
    if (log.OutputPdf(PricedItemization(db, items, job.ListedPath(), noPrices), job.PdfPath("_Pricing.pdf")))
        log.End("CreateReport");
}

}  // namespace korvel

/*
 * Puts the fabrication rates and the labour costs of the items, location by location, into a
 * spreadsheet workbook or a printed report. Both outputs take their items from ReportRows. The
 * workbook functions do their work at once: they open the context's shared workbook, fill it
 * through SheetWriter and end in SaveWorkbook. The report functions only build a definition, whose
 * header and print callbacks run after they have returned and share a Halves and the item rows
 * through shared pointers. The header saves tab set 1 for the left half and 2 for the right and
 * restarts the Halves, so it has to run before the rows of a page are printed.
 */
#include "catalogue/ui/shop_reports.h"

#include <QDate>
#include <QLocale>

#include "catalogue/shop/value_tables.h"
#include "core/context.h"
#include "core/output_state.h"
#include "core/program_info.h"
#include "core/ui/report_cells.h"
#include "core/xls_mod.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/rates.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

const ValueTable kOperations{.table = "PPH", .title = "Fab Operations per Hour", .items = ValueItems::Operations};
const ValueTable kLabour{.table = "LaborCost", .title = "Labor Cost", .items = ValueItems::EndOps};

// One point in inches, the unit of the margins, tabs and positions here.
constexpr double kPoint = 1.0 / 72;
constexpr int kCentsFormat = 3;  ///< "#,##0.00"
/// Not one of the numbered formats: the cell keeps "General", which shows a rate with the decimals it has.
constexpr int kGeneralFormat = -1;
constexpr double kLinesPerInch = 10;

/// Every item of the table in the chosen order; the grid's search does not apply.
Rows ReportRows(const TModDB& db, const ValueTable& table, const QString& condition, const QString& order) {
    // The query and its parameters are made from the same table description, so the two must be
    // given the same one. An empty condition leaves no item out.
    return db.Files().matl->Query(ValueGridQuery(table, condition, order), ItemFilterParams(db, table));
}

// The order goes into the query as SQL text, which is why it is picked from a fixed list by
// number. Desc stands in brackets because it is a reserved word in SQL.
QString OperationsOrder(int sort) {
    static const QStringList orders{"Matl.ListNo, Matl.Abbr, Matl.ID", "Matl.Abbr, Matl.ListNo, Matl.ID",
                                    "A.[Desc], Matl.ListNo, Matl.ID"};
    // A number outside the list, negative ones included, gives the first order. Here 3 is already
    // outside, while LabourOrder has a fourth entry for it.
    return orders.value(sort, orders.front());
}

QString LabourOrder(int sort) {
    static const QStringList orders{"Matl.ListNo, Matl.Abbr", "Matl.Abbr, Matl.ListNo", "A.[Desc], Matl.ListNo",
                                    "Matl.BrennicPartName, Matl.ListNo"};
    return orders.value(sort, orders.front());
}

// The rows hold one column per location, named by a prefix and the location's FabID:
// "PiecePerHour" at FabID 5 is read from "PiecePerHour5". The prefix has to match a column of the
// queried table.
QString Field(const QString& prefix, const Row& location) {
    return prefix + QString::number(location.Get("FabID").ToInt());
}

// Availability and pieces per hour are looked up by this number, whereas the columns of a row are
// found by FabID. The two are not interchangeable.
int SortOrderOf(const Row& location) {
    return location.Get("SortOrder").ToInt();
}

bool Available(const TModDB& db, const Row& item, const Row& location) {
    return db.Available().ListNoAvailableAtBranch(item.Trimmed("MatlListNo"), SortOrderOf(location));
}

// Stops at the first location that has the item. With no locations the answer is false, so
// WriteItemRows would write no rows.
bool AvailableAnywhere(const TModDB& db, const Row& item, const std::vector<Row>& locations) {
    for (const Row& location : locations)
        if (Available(db, item, location))
            return true;
    return false;
}

/// "TEE      1   x 2   BLK", for the status line.
QString ItemSummary(const Row& item) {
    // Each part is padded or cut to its width, and a missing second size gives three blanks in
    // place of " x ", so that the finish starts at the same character for every item.
    const QString size2 = item.Trimmed("Size2");
    return item.Trimmed("MatlAbbr").leftJustified(8, ' ', true) + " " +
           item.Trimmed("Size1").leftJustified(3, ' ', true) + (size2.isEmpty() ? "   " : " x ") +
           size2.leftJustified(3, ' ', true) + " " + item.Trimmed("Finish");
}

QString CountText(int number, int total) {
    return QString::number(number) + " out of " + QString::number(total);
}

/// Pieces per hour cut to four decimals, without trailing zeros.
QString RateText(double value) {
    // The fixed format with six decimals comes first because it never yields an exponent, which
    // the cutting of the text could not deal with: 12.345678 is passed on as "12.345678" and comes
    // back as "12.3456", not rounded up to 12.3457.
    return LimitDecimals4(QString::number(value, 'f', 6), false);
}

/// "2567:Main Shop", as the titles name a location.
QString WarehouseAndName(const Row& location) {
    return location.Trimmed("Warehouse") + ":" + location.Trimmed("Name");
}

/// The warehouse as the labour reports head it: "0719" is "719".
QString ShortWarehouse(const Row& location) {
    const QString warehouse = location.Trimmed("Warehouse");
    // Only one zero is taken off, so "0071" would become "071".
    return warehouse.startsWith('0') ? warehouse.mid(1) : warehouse;
}

/// The labour cost of one piece at a location, from its burden rate; none without a rate or pieces per hour.
std::optional<double> CostPerPiece(const TModDB& db, const Row& item, const Row& location, double factor) {
    // An abbreviation starting with a capital W takes the welding rate of the location, and any
    // other takes the fabrication rate.
    const bool weld = item.Trimmed("MatlAbbr").startsWith('W');
    const float rate = static_cast<float>(VarToFloatDef(location.Get(weld ? "WeldAbsorption" : "FabAbsorption")));
    const float pieces =
        static_cast<float>(db.Labor().GetPiecePerHour(item.Trimmed("MatlListNo"), SortOrderOf(location)));
    // Written as a negated test so that a value that is not a number is turned away as well as
    // zero and negative ones. It also keeps the division below from dividing by zero.
    if (!(pieces > 0 && rate > 0))
        return std::nullopt;
    // The rate, the pieces and the factor are held in single precision, the sum is not: 62 / 20 x 1.45 is 4.495,
    // which goes to 4.50, where single precision reads 4.4949999.
    return VarRoundTo2(Value(static_cast<double>(rate) / pieces * static_cast<float>(factor)));
}

/// 1 unless above 0.
double Factor(double factor) {
    // A markup left at zero or below counts as no markup, so the cost is neither wiped out nor
    // made negative: 0 gives 1, 1.45 stays 1.45.
    return factor > 0 ? factor : 1;
}

/// Cells written left to right along a row of the open workbook.
class SheetWriter {
public:
    // The writer starts at row 0, column 0, so a title can be written without a call to Row. The
    // workbook is only referred to, and must stay open while cells are written.
    explicit SheetWriter(TXLSmod& xls) : xls_(xls) {}

    // Rows and columns count from 0, so Row(2) is the third row of the sheet. Each Text or Number
    // then moves one column to the right, which is why a cell without a value still has to be
    // written as an empty text.
    void Row(int row) { row_ = row, column_ = 0; }
    int Column() const { return column_; }
    SheetWriter& Text(const QString& text, bool right = false) {
        xls_.SetCellValue(row_, column_, kXLSText, text);
        if (right)
            xls_.SetCellAlignment(row_, column_, kXLSAlignRight);
        ++column_;
        return *this;
    }
    SheetWriter& Number(double value, int format = kCentsFormat) {
        xls_.SetCellValue(row_, column_, kXLSNumber, value);
        xls_.SetCellAlignment(row_, column_, kXLSAlignRight);
        xls_.SetCellNumberFormat(row_, column_, format);
        ++column_;
        return *this;
    }
    /// The cell just written.
    SheetWriter& Bold() {
        // Text and Number have already moved on, so the cell to style is one column back. Bold,
        // Font and Fill therefore have to follow a written cell; straight after Row they would aim
        // at column -1.
        return Style([this] { xls_.SetCellBold(row_, column_ - 1); });
    }
    SheetWriter& Font(const QString& color) {
        return Style([&] { xls_.SetCellFontColor(row_, column_ - 1, color); });
    }
    SheetWriter& Fill(const QString& color) {
        return Style([&] { xls_.SetCellFillColor(row_, column_ - 1, color); });
    }

private:
    template <class Change>
    SheetWriter& Style(Change change) {
        change();
        return *this;
    }

    TXLSmod& xls_;
    int row_ = 0;
    int column_ = 0;
};

/// A new workbook in place of the file; false when an earlier file could not be deleted, which was told.
bool StartWorkbook(const Context& context, const QString& file) {
    if (context.xls.NewWorkbook(file))
        return true;
    // The workbooks are closed on this path too, because the caller returns at once and never
    // reaches SaveWorkbook, where they are otherwise closed.
    context.xls.CloseWorkbooks();
    return false;
}

/// "Labor Costs for Branch 2567:Main Shop", or for several "Labor Costs for Branches 2567, 2610".
QString WorkbookTitle(const ShopExport& choice, const QString& one, const QString& several) {
    // The first location is read without a check, so a choice marked as one location has to hold
    // one.
    if (choice.oneLocation)
        return one + WarehouseAndName(choice.locations.front());
    QStringList codes;
    for (const Row& location : choice.locations)
        codes << location.Trimmed("Warehouse");
    return several + codes.join(", ");
}

/// Saves and closes; a file that cannot be written is told, and nothing is opened.
bool SaveWorkbook(const Context& context, const QString& file, const std::vector<double>& widths) {
    TXLSmod& xls = context.xls;
    for (std::size_t column = 0; column < widths.size(); ++column)
        xls.SetColumnWidth(static_cast<int>(column), widths[column]);
    // The widths are collected first and applied before saving, since they are part of the file.
    xls.ApplyColumnWidths();
    context.progress.SetStatus("Saving spreadsheet");
    const bool saved = xls.SaveWorkbook();
    // The workbook belongs to the context and is used again by the next export. It is closed and
    // its widths cleared whether or not the saving worked, and only then is the user told of a
    // failure.
    xls.CloseWorkbooks();
    xls.ClearColumnWidths();
    if (!saved) {
        context.progress.SetStatus("Saving spreadsheet Failed");
        ShowInfo(context.prompts, "Problem writing: " + ShownPath(file), "Can not create file");
    }
    return saved;
}

/// On the notice: "Add to report  3 out of 40" and the item.
void TellItem(const Context& context, const QString& doing, int number, const Rows& items) {
    context.progress.SetStatus(doing + CountText(number, static_cast<int>(items.size())));
    // The number counts from 1, so the callers raise it before the call: the first item is told as
    // 1 and read from index 0.
    context.progress.SetStatus(ItemSummary(items[number - 1]), 2);
}

/// From row 4, a row for each item available at the one location, or at any of several: the item's `fields` as
/// texts, then what `values` writes.
void WriteItemRows(const TModDB& db, const ShopExport& choice, const Rows& items,
                   std::initializer_list<const char*> fields, SheetWriter& sheet,
                   const std::function<void(const Row& item)>& values) {
    const bool multiple = !choice.oneLocation;
    // Two counters run here: the row moves on only for an item that is written, the number for
    // every item looked at. Skipped items so leave no gap in the sheet, yet the progress still
    // reaches the total. Row 3 counted from 0 is the fourth, below the title, a second row and the
    // headings.
    int row = 3;
    int number = 0;
    for (const korvel::Row& item : items) {
        TellItem(db.context, "Populating spreadsheet  ", ++number, items);
        if (multiple ? !AvailableAnywhere(db, item, choice.locations) : !Available(db, item, choice.locations.front()))
            continue;
        sheet.Row(row++);
        for (const char* field : fields)
            sheet.Text(item.Trimmed(field));
        values(item);
    }
}

/// The pieces per hour, and their costs, of one row of the workbook.
void WriteOperationValues(const TModDB& db, const ShopExport& choice, const Row& item, SheetWriter& sheet) {
    const bool multiple = !choice.oneLocation;
    for (const Row& location : choice.locations) {
        // One location gets a number in every row, 0 when there is no rate. With several locations
        // a rate below 0.01 becomes an empty cell, and any other is written by the first part of
        // the last condition, before availability is tested, so it appears in either case and is
        // only coloured red when the item is not available there.
        const double value = item.Get(Field("PiecePerHour", location)).ToDouble();
        const bool available = Available(db, item, location);
        // The rate as the report prints it, cut to four decimals, but a number that a spreadsheet can reckon with.
        if (!multiple)
            sheet.Number(value > 0 ? RateText(value).toDouble() : 0, kGeneralFormat);
        else if (value < 0.01)
            sheet.Text({}, true);
        else if (sheet.Number(RateText(value).toDouble(), kGeneralFormat); !available)
            sheet.Font("RED");
        if (!choice.labourCost)
            continue;
        // With several locations each has its own markup from its LaborMarkup field. With one, the
        // factor chosen for the export applies instead. When no cost can be worked out, an empty
        // text still takes the cell, so the next location's values stay under their headings.
        const double factor = multiple ? Factor(VarToFloatDef(location.Get("LaborMarkup"))) : Factor(choice.factor);
        if (const auto cost = CostPerPiece(db, item, location, factor))
            sheet.Number(*cost);
        else
            sheet.Text({});
        if (multiple) {
            sheet.Fill("WHITE");
            if (!available)
                sheet.Font("RED");
        }
    }
}

/// One row of cells through the shared printer, each into its tab: a cell too long is shrunk, then cut.
void PrintRow(ReportCells& cells, const QStringList& texts) {
    for (const QString& text : texts)
        cells.ReportPrintCenter(text);
}

/// A heading rule under the column heads, then the body font. The first row stands far enough below the rule that
/// at ten lines to the inch its capitals do not touch it.
void RuleBelow(Report& report, double right) {
    // The position moves 4 points down onto the rule and then one line further. At 0.1 inch a
    // line, the first row lies 0.056 + 0.1, or about 0.156 inch, below the headings.
    report.DrawLine(report.margins.left, report.y + 4 * kPoint, right, report.y + 4 * kPoint);
    report.y += 4 * kPoint;
    report.NewLine();
    report.SetFont("Arial", 7);
}

/// The rows of a report go down the left half of a page, then the right, when it is split in two.
struct Halves {
    bool split = false;
    int half = 1;
    double bodyTop = 0;
    int rowsSinceBlank = 0;

    void Begin(Report& report) {
        // Called at the end of each header, so every page starts again in the left half with a
        // fresh count of rows. The top of the body is kept here because the right half has to
        // start at the same height.
        half = 1;
        rowsSinceBlank = 0;
        bodyTop = report.y;
        if (!split)
            return;
        // With the left margin of 0.25 the dividing line stands at 4.20 inches. It starts a little
        // above the first row and ends above the bottom margin.
        const double middle = report.margins.left + 3.95;
        report.DrawLine(middle, bodyTop - 0.09, middle, report.PageHeight() - report.margins.bottom - 0.2);
    }
    /// After each row: a blank line every fifth row, and the next half or page once this one is full.
    void After(Report& report) {
        // Moved down by hand: the engine's own page break comes at the same place and would leave the right half
        // empty.
        const int lines = ++rowsSinceBlank % 5 == 0 ? 2 : 1;
        // The fifth, tenth and every further fifth row of a half moves down two lines, 0.2 inch
        // instead of 0.1, which leaves the blank line. Going back to the left margin and the first
        // tab readies the next row's cells.
        report.x = report.margins.left;
        report.y += lines * report.LineHeight();
        report.ResetTabs();
        if (report.y <= report.PageHeight() - report.margins.bottom - 0.1)
            return;
        if (split && half == 1) {
            // The right half starts level with the left and counts its rows from 0, so that the
            // blank lines of both halves fall side by side. Tab set 2 must have been saved by the
            // header.
            half = 2;
            report.y = bodyTop;
            rowsSinceBlank = 0;
            report.RestoreTabs(2);
        } else {
            report.NewPage();
        }
    }
};

/// "Page 1" and the program's name and version.
void PrintFooter(const Context& context, Report& report) {
    report.SetFont("Arial", 6);
    report.PrintFooter("Page " + QString::number(report.PageNumber()));
    report.PrintFooter(context.program.appTitle + " " + context.program.FullVersion(), Justify::Right);
}

PageMargins ReportMargins(const Context& context) {
    // The bottom margin comes from the output settings, divided by ten. Halves measures the end of
    // a page from it, so a larger one means fewer rows to a page.
    return {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = context.output.reportBottomMargin / 10};
}

/// The title line with today's date beside it.
void PrintTitle(const Context& context, Report& report, const QString& title, bool redIsNa) {
    report.linesPerInch = kLinesPerInch;
    report.SetFont("Arial", 15);
    report.font.bold = true;
    report.SetTabs({{7.5, Justify::Left, report.margins.left}, {0.6}});
    report.PrintCell(title);
    report.SetFont("Arial", 7);
    report.font.bold = true;
    // The date as the burden report and the workbooks write it, whatever language the computer is set up for.
    report.PrintCell(QLocale::c().toString(context.clock.Now().date(), "M/d/yyyy"));
    if (redIsNa) {
        // The colour is put back to black straight away, or the headings and rows that follow
        // would be printed in red too.
        report.font.color = Qt::red;
        report.PrintAt(6.5, "RED = NA");
        report.font.color = Qt::black;
    }
    report.NewLine();
    report.y += 0.05;
}

std::vector<TabStop> ItemTabs(double leadIn, bool withClass, double description = 1.8) {
    // The first tab is only a lead-in, which is why each line of cells begins with an empty text.
    // Its width places the whole row: 0.01 starts the items at 0.26 inch, for the left half, and
    // 4.0 starts them at 4.25, just right of the dividing line at 4.20.
    std::vector<TabStop> tabs{{leadIn, Justify::Left, 0.25}, {0.45}, {description}, {0.3, Justify::Center},
                              {0.3, Justify::Center},        {0.55}};
    if (withClass)
        tabs.push_back({0.3});
    return tabs;
}

}  // namespace

bool WritePiecesPerHourWorkbook(const TModDB& db, const ShopExport& choice) {
    const Context& context = db.context;
    TXLSmod& xls = context.xls;
    const ProgressScope notice(context.progress, "Populating");
    if (!StartWorkbook(context, choice.file))
        return false;
    context.progress.SetStatus("Populating spreadsheet");
    const bool multiple = !choice.oneLocation;
    SheetWriter sheet(xls);
    sheet.Text(WorkbookTitle(choice, "Operations Per Hour for Branch ", "Operations Per Hour for Branches "));
    if (multiple) {
        sheet.Row(1);
        // Column 6, counted from 0, is the first after the six item columns and holds the first
        // location's rate. With costs the note moves one further, over that location's cost.
        xls.SetCellValue(1, choice.labourCost ? 7 : 6, kXLSText, QString("RED indicates flagged as not available"));
        xls.SetCellFontColor(1, choice.labourCost ? 7 : 6, "RED");
    }
    sheet.Row(2);
    for (const char* heading : {"Brennic", "Abbr", "Description", "Size 1", "Size 2", "Finish"})
        sheet.Text(heading).Bold();
    // The headings go rate first, then cost, for each location in turn. WriteOperationValues
    // writes its cells in the same order, so a change to one needs the same change in the other.
    for (const Row& location : choice.locations) {
        sheet.Text(multiple ? location.Trimmed("Warehouse") : "Oper/Hr", true).Bold();
        if (choice.labourCost) {
            sheet.Text("Cost", true).Bold();
            if (multiple)
                sheet.Fill("WHITE");
        }
    }
    const QString condition = choice.exportChecked ? "PPH.Export = True" : QString();
    WriteItemRows(db, choice, ReportRows(db, kOperations, condition, OperationsOrder(choice.sort)),
                  {"BrennicPartName", "MatlAbbr", "Desc", "Size1", "Size2", "Finish"}, sheet,
                  [&](const Row& item) { WriteOperationValues(db, choice, item, sheet); });
    std::vector<double> widths{14, 11, 42, 6, 6, 11};
    // Six widths for the item columns are followed by one for each value column: three locations
    // with costs give 3 x 2 = 6 more. For one location two are set, whether or not the cost is
    // written.
    const std::size_t values = multiple ? choice.locations.size() * (choice.labourCost ? 2 : 1) : 2;
    widths.insert(widths.end(), values, 8);
    if (!SaveWorkbook(context, choice.file, widths))
        return false;
    ShowInfo(context.prompts, ShownPath(choice.file) + " has been saved.", "COMPLETED");
    return true;
}

ReportDefinition PiecesPerHourReport(const TModDB& db, const ShopExport& choice) {
    const Context& context = db.context;
    context.output.RearmTruncationWarning();
    const bool single = SingleLocation(choice);
    // Shared by the header and print callbacks, which outlive this call. A copy in each would
    // leave the rows unaware of the new page the header has begun.
    auto halves = std::make_shared<Halves>(Halves{.split = single});
    const QString condition = choice.exportChecked ? "PPH.Export = True" : QString();
    // The items are read here, when the report is built, and not when it is printed. Unlike the
    // workbook, the report prints every one of them, whether available or not.
    auto items = std::make_shared<Rows>(ReportRows(db, kOperations, condition, OperationsOrder(choice.sort)));
    const auto header = [&context, choice, single, halves](Report& report) {
        PrintTitle(context, report,
                   single ? "     Operations Per Hour for Location " + WarehouseAndName(choice.locations.front())
                          : QString("     Operations Per Hour for Multiple Locations "),
                   true);
        std::vector<TabStop> left = ItemTabs(0.01, false);
        left.push_back({0.6, Justify::Center});
        // The first location has its tab already, so the loop starts at 1. Together there is one
        // centred tab for each location.
        if (!single)
            for (std::size_t index = 1; index < choice.locations.size(); ++index)
                left.push_back({0.565, Justify::Center});
        std::vector<TabStop> right = ItemTabs(4.0, false);
        right.push_back({0.6, Justify::Center});
        report.SetTabs(right);
        report.SaveTabs(2);
        report.SetTabs(left);
        report.SaveTabs(1);
        QStringList headings{"", "Abbr", "Description", "Size1", "Size2", "Finish"};
        // For one location the page is split, so the headings are printed twice on the same line,
        // with tab set 2 put in force between the two.
        if (single) {
            report.PrintCells(headings + QStringList{"Oper/Hr"});
            report.RestoreTabs(2);
            report.PrintCells(headings + QStringList{"Oper/Hr"});
        } else {
            for (const Row& location : choice.locations)
                headings << location.Trimmed("Warehouse");
            report.PrintCells(headings);
        }
        RuleBelow(report, 8.0);
        report.RestoreTabs(1);
        halves->Begin(report);
    };
    const auto print = [&db, &context, choice, halves, items](Report& report) {
        report.linesPerInch = kLinesPerInch;
        ReportCells cells(context, report);
        int number = 0;
        for (const Row& item : *items) {
            TellItem(context, "Add to report  ", ++number, *items);
            // The half is asked for before each row, because After may have moved to the other
            // half or to a new page since the last one.
            report.RestoreTabs(halves->half);
            PrintRow(cells, {"", item.Trimmed("MatlAbbr"), item.Trimmed("Desc"), item.Trimmed("Size1"),
                             item.Trimmed("Size2"), item.Trimmed("Finish")});
            for (const Row& location : choice.locations) {
                const double value = item.Get(Field("PiecePerHour", location)).ToDouble();
                // The empty cell uses up the location's tab. Without it the rates of the later
                // locations would slide under the wrong warehouse.
                if (value < 0.01) {
                    report.PrintCell({});
                    continue;
                }
                report.font.color = Available(db, item, location) ? Qt::black : Qt::red;
                report.PrintCell(RateText(value));
                report.font.color = Qt::black;
            }
            halves->After(report);
        }
        context.progress.SetStatus("Completed", 2);
    };
    return {.title = "Korvel Operations per Hour Report",
            .margins = ReportMargins(context),
            .print = print,
            .header = header,
            .footer = [&context](Report& report) { PrintFooter(context, report); }};
}

bool WriteLabourWorkbook(const TModDB& db, const ShopExport& choice) {
    const Context& context = db.context;
    TXLSmod& xls = context.xls;
    const ProgressScope notice(context.progress, "Populating");
    context.progress.SetStatus("Opening spreadsheet");
    if (!StartWorkbook(context, choice.file))
        return false;
    context.progress.SetStatus("Searching for worksheet", 2);
    context.progress.SetStatus("Populating spreadsheet");
    const bool multiple = !choice.oneLocation;
    SheetWriter sheet(xls);
    sheet.Text(WorkbookTitle(choice, "Labor Costs for Branch ", "Labor Costs for Branches "));
    sheet.Row(2);
    for (const char* heading : {"Abbr", "Description", "Size 1", "Size 2", "Finish", "Class"})
        sheet.Text(heading).Bold();
    // For several locations the headings carry the warehouse, as in "Cost:719" and "Price:719".
    // For one they are plain, since the title already names it.
    for (const Row& location : choice.locations) {
        const QString suffix = multiple ? ":" + ShortWarehouse(location) : QString();
        if (choice.costsShown)
            sheet.Text("Cost" + suffix, true).Bold().Fill("GRAY");
        sheet.Text("Price" + suffix, true).Bold();
    }
    WriteItemRows(
        db, choice, ReportRows(db, kLabour, {}, LabourOrder(choice.sort)),
        {"MatlAbbr", "Desc", "Size1", "Size2", "Finish", "Class"}, sheet, [&](const Row& item) {
            for (const Row& location : choice.locations) {
                // The fields are named differently from the headings: "Base" holds what stands
                // under "Cost", and "Cost" holds the sell price under "Price". LabourReport reads
                // them the same way, and the cost is left out altogether unless costs are shown.
                if (choice.costsShown)
                    sheet.Number(VarRoundTo2(Value(VarToFloatDef(item.Get(Field("Base", location)))))).Fill("GRAY");
                sheet.Number(VarRoundTo2(Value(VarToFloatDef(item.Get(Field("Cost", location))))));
            }
        });
    // The three rows down to the headings and the six item columns stay in view while the prices
    // are scrolled.
    xls.FreezeRows(3);
    xls.FreezeColumns(6);
    std::vector<double> widths{11, 42, 6, 6, 11, 6};
    for (std::size_t index = 0; index < choice.locations.size(); ++index) {
        if (!multiple) {
            widths.push_back(8);
            if (choice.costsShown)
                widths.push_back(9);
        } else {
            widths.push_back(9);
            if (choice.costsShown)
                widths.push_back(9.5);
        }
    }
    return SaveWorkbook(context, choice.file, widths);
}

ReportDefinition LabourReport(const TModDB& db, const ShopExport& choice) {
    const Context& context = db.context;
    context.output.RearmTruncationWarning();
    const bool single = SingleLocation(choice);
    // Two halves fit only when each item has a single price, that is, for one location without
    // costs. Otherwise the rows run across the full width of the page.
    auto halves = std::make_shared<Halves>(Halves{.split = single && !choice.costsShown});
    auto items = std::make_shared<Rows>(ReportRows(db, kLabour, {}, LabourOrder(choice.sort)));
    const int perLocation = choice.costsShown ? 2 : 1;
    const auto header = [&context, choice, single, halves, perLocation](Report& report) {
        PrintTitle(context, report,
                   single ? "     Labor Costs for Location " + WarehouseAndName(choice.locations.front())
                          : QString("     Labor Costs, Multiple Locations"),
                   false);
        report.font.bold = true;
        // On the page of two halves a narrower description keeps each sell price clear of the rule between them.
        const double description = halves->split ? 1.55 : 1.8;
        // With the narrower description the left half ends at 0.26 + 0.45 + 1.55 + 0.3 + 0.3 +
        // 0.55 + 0.3 + 0.4 = 4.11 inches, short of the dividing line at 4.20. With 1.8 it would
        // end at 4.36, beyond it.
        std::vector<TabStop> left = ItemTabs(0.01, true, description);
        for (std::size_t index = 0; index < choice.locations.size() * perLocation; ++index)
            left.push_back({0.4, Justify::Right});
        std::vector<TabStop> right = ItemTabs(4.0, true, description);
        right.push_back({0.4, Justify::Right});
        report.SetTabs(right);
        report.SaveTabs(2);
        report.SetTabs(left);
        report.SaveTabs(1);
        if (choice.costsShown) {
            // Seven empty texts pass over the lead-in and the six item columns, so that the words
            // "Cost" and "Price" stand over the location columns. The warehouse codes follow on a
            // second line, for which tab set 1 is put in force again.
            QStringList line(7, QString());
            for (std::size_t index = 0; index < choice.locations.size(); ++index)
                line << "Cost"
                     << "Price";
            report.PrintCells(line);
            report.NewLine();
            report.RestoreTabs(1);
        }
        const QStringList items{"", "Abbr", "Description", "Size1", "Size2", "Finish", "Class"};
        if (halves->split) {
            // Both halves hold sell prices, whoever reads them.
            report.PrintCells(items + QStringList{"Sell"});
            report.RestoreTabs(2);
            report.PrintCells(items + QStringList{"Sell"});
        } else {
            QStringList line = items;
            for (const Row& location : choice.locations)
                for (int kind = 0; kind < perLocation; ++kind)
                    line << ShortWarehouse(location);
            report.PrintCells(line);
        }
        RuleBelow(report, 8.1);
        report.RestoreTabs(1);
        halves->Begin(report);
    };
    const auto print = [&context, choice, halves, items](Report& report) {
        report.linesPerInch = kLinesPerInch;
        ReportCells cells(context, report);
        // A price that is null in the database prints as "0", so each location still fills its
        // cell and the line keeps as many cells as there are tabs.
        const auto price = [](const Value& value) {
            return value.IsNull() ? QString("0") : RoundTo2Text(static_cast<float>(VarToFloatDef(value)));
        };
        int number = 0;
        for (const Row& item : *items) {
            TellItem(context, "Add to report  ", ++number, *items);
            report.RestoreTabs(halves->half);
            QStringList line{"",
                             item.Trimmed("MatlAbbr"),
                             item.Trimmed("Desc"),
                             item.Trimmed("Size1"),
                             item.Trimmed("Size2"),
                             item.Trimmed("Finish"),
                             item.Trimmed("Class")};
            // Cost before price for each location, in the order of the headings and the tabs set
            // up by the header.
            for (const Row& location : choice.locations) {
                if (choice.costsShown)
                    line << price(item.Get(Field("Base", location)));
                line << price(item.Get(Field("Cost", location)));
            }
            PrintRow(cells, line);
            halves->After(report);
        }
    };
    return {.title = "Korvel Labor Costs Report",
            .margins = ReportMargins(context),
            .print = print,
            .header = header,
            .footer = [&context](Report& report) { PrintFooter(context, report); }};
}

}  // namespace korvel

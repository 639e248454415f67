/*
 * Builds two labour workbooks for one branch from the catalogue's database. Each public writer
 * queries its items, drops those that the branch does not carry, and collects headings and rows in
 * a `SheetPlan` before any workbook is touched. `WritePlan` then does the spreadsheet work for
 * both through the shared `context.xls`: create, fill, save, close and tell the user. Headings and
 * cells are matched by position alone, so a column added to one must be added to the other at the
 * same place.
 */
#include "spreadsheets/labor_sheets.h"

#include <cmath>

#include "core/context.h"
#include "core/xls_mod.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/rates.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kTitleRow = 0;
constexpr int kHeadingRow = 2;
// Also passed to `FreezeRows`, so that the title, the blank row and the headings stay in view; it
// has to follow the heading row.
constexpr int kFirstItemRow = 3;
constexpr int kMoneyFormat = 3;  // "#,##0.00"
constexpr char kCostFill[] = "SILVER";

struct Heading {
    QString text;
    double width;
    bool right = false;
    bool grey = false;
};

// A null value leaves the cell unwritten, without format or fill. `number` selects the numeric
// type, the two-decimal format and right alignment.
struct Cell {
    Value value;
    bool number = false;
    bool grey = false;
};

struct SheetPlan {
    QString sheetName;
    QString title;
    std::vector<Heading> headings;
    std::vector<std::vector<Cell>> rows;
};

/// The columns that both sheets begin with, as the labour cost window's report has them.
std::vector<Heading> ItemHeadings() {
    return {{"Abbr", 11}, {"Description", 42}, {"Size 1", 6}, {"Size 2", 6}, {"Finish", 11}};
}

// The order must match `ItemHeadings`. The sizes go in as text like the rest, since `number` stays
// false.
std::vector<Cell> ItemCells(const Row& item) {
    std::vector<Cell> cells;
    for (const char* column : {"Abbr", "Desc", "Size1", "Size2", "Finish"})
        cells.push_back({item.Trimmed(column)});
    return cells;
}

// Rounds the stored value itself to two decimals and not just its display: 7.126 becomes 7.13. The
// pieces per hour use it as well as prices.
Cell Money(double amount, bool grey = false) {
    return {std::round(amount * 100) / 100, true, grey};
}

// A warehouse that is not among the branches still gives a title, with nothing after the colon.
QString BranchTitle(const TModDB& db, const QString& warehouse) {
    const Row* branch = db.Branches().LocateBranch(warehouse);
    return Trim(warehouse) + ":" + (branch ? branch->Trimmed("Name") : QString());
}

void WriteHeadings(TXLSmod& xls, const std::vector<Heading>& headings) {
    // Widths from an earlier sheet are cleared first, because the `xls` object is shared. The new
    // ones are collected here and applied by `WritePlan` once the cells are in.
    xls.ClearColumnWidths();
    for (int column = 0; column < static_cast<int>(headings.size()); ++column) {
        const Heading& heading = headings[column];
        xls.SetCellValue(kHeadingRow, column, kXLSText, heading.text);
        xls.SetCellBold(kHeadingRow, column);
        if (heading.right)
            xls.SetCellAlignment(kHeadingRow, column, kXLSAlignRight);
        if (heading.grey)
            xls.SetCellFillColor(kHeadingRow, column, kCostFill);
        xls.SetColumnWidth(column, heading.width);
    }
}

void WriteCells(TXLSmod& xls, int row, const std::vector<Cell>& cells) {
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
        const Cell& cell = cells[column];
        if (cell.value.IsNull())
            continue;
        xls.SetCellValue(row, column, cell.number ? kXLSNumber : kXLSText, cell.value);
        if (cell.number) {
            xls.SetCellNumberFormat(row, column, kMoneyFormat);
            xls.SetCellAlignment(row, column, kXLSAlignRight);
        }
        if (cell.grey)
            xls.SetCellFillColor(row, column, kCostFill);
    }
}

bool WritePlan(const Context& context, const QString& workbook, const SheetPlan& plan) {
    // Checked before `NewWorkbook`, so an empty result leaves an existing file of that name alone.
    if (plan.rows.empty()) {
        ShowInfo(context.prompts, "There are no labor items to put into the spreadsheet.", "NOTHING DONE");
        return false;
    }
    TXLSmod& xls = context.xls;
    const ProgressScope notice(context.progress, "Populating");
    context.progress.SetStatus("Opening spreadsheet");
    if (!xls.NewWorkbook(workbook))
        return false;
    xls.RenameSheet(plan.sheetName);
    xls.SetCellValue(kTitleRow, 0, kXLSText, plan.title);
    xls.SetCellBold(kTitleRow, 0);
    WriteHeadings(xls, plan.headings);
    const int count = static_cast<int>(plan.rows.size());
    for (int i = 0; i < count; ++i) {
        context.progress.SetStatus(QString("Populating spreadsheet  %1 out of %2").arg(i + 1).arg(count));
        WriteCells(xls, kFirstItemRow + i, plan.rows[i]);
    }
    context.progress.SetStatus("Saving spreadsheet");
    xls.FreezeRows(kFirstItemRow);
    xls.ApplyColumnWidths();
    const bool saved = xls.SaveWorkbook();
    // The workbook is closed before the message appears, so it is not held open while the user
    // reads it.
    xls.CloseWorkbooks();
    context.prompts.Tell(saved ? ShownPath(workbook) + " saved!" : "There was a problem saving: " + ShownPath(workbook),
                         "");
    return saved;
}

// The parentheses make the tick in `Selected` a condition for both kinds of item, the labour
// group's and the exported ones. `Desc` stands in brackets because it is a reserved word in SQL.
Rows TickedLaborItems(const TModDB& db) {
    return db.Files().matl->Query(
        "SELECT Matl.ListNo, Matl.Abbr, A.[Desc], Size1, Size2, Finish, PartNo FROM Matl, Abbr A "
        "WHERE Matl.Abbr = A.Abbr AND (Matl.PNGroupName = ? OR A.ExportAsLabor) AND A.Selected "
        "ORDER BY Matl.Abbr, Matl.ListNo",
        {db.Material().endOpGroup});
}

// The join with `LaborCost` is what leaves out items without a price record. Unlike the query
// above, this one does not ask for `Selected`, and it sorts by list number first.
Rows PricedLaborItems(const TModDB& db) {
    return db.Files().matl->Query(
        "SELECT Matl.ListNo, Matl.Abbr, A.[Desc], Size1, Size2, Finish, Class FROM Matl, Abbr A, LaborCost "
        "WHERE Matl.Abbr = A.Abbr AND LaborCost.ListNo = Matl.ListNo AND Matl.PNGroupName = ? "
        "ORDER BY Matl.ListNo, Matl.Abbr",
        {db.Material().endOpGroup});
}

}  // namespace

QString LaborTimeText(double hours) {
    // Rounding to whole seconds before splitting lets the carry reach minutes and hours: 1.5125
    // hours are 5445 seconds, which give "01:30:45". The width of two is a minimum, so 100 hours
    // show three digits.
    const auto seconds = static_cast<long long>(std::llround(hours * 3600));
    return QString("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

bool WriteBrennicLaborSheet(const TModDB& db, const LaborSheetChoice& choice) {
    // The lookups below take the branch by this sort order and not by its warehouse code.
    const int branch = db.Branches().BranchSortOrder(choice.warehouse);
    SheetPlan plan{.sheetName = "Brennic Labor",
                   .title = "Brennic Labor codes and Labor Times for Branch " + BranchTitle(db, choice.warehouse),
                   .headings = ItemHeadings()};
    plan.headings.insert(plan.headings.end(),
                         {{"Merrow", 10}, {"Brennic", 18}, {"Pieces per Hour", 14, true}, {"Labor Time", 11, true}});
    for (const Row& item : TickedLaborItems(db)) {
        const QString listNo = item.Trimmed("ListNo");
        if (!db.Available().ListNoAvailableAtBranch(listNo, branch))
            continue;
        std::vector<Cell> cells = ItemCells(item);
        cells.push_back({item.Trimmed("PartNo")});
        cells.push_back({db.Parts().GetBrennicPartName(listNo, branch)});
        const double perHour = db.Labor().GetPiecePerHour(listNo, branch);
        // A rate of zero means no time can be worked out, so both cells stay empty and the
        // division is avoided. At 80 pieces per hour the cells hold 80.00 and "00:00:45".
        cells.push_back(perHour > 0 ? Money(perHour) : Cell{});
        cells.push_back(perHour > 0 ? Cell{LaborTimeText(1 / perHour)} : Cell{});
        plan.rows.push_back(std::move(cells));
    }
    return WritePlan(db.context, choice.workbook, plan);
}

bool WriteLaborUnitSheet(const TModDB& db, const LaborSheetChoice& choice) {
    const int branch = db.Branches().BranchSortOrder(choice.warehouse);
    SheetPlan plan{.sheetName = "Labor Units",
                   .title = "Labor Unit Costs for Branch " + BranchTitle(db, choice.warehouse),
                   .headings = {{"Code", 14}}};
    const std::vector<Heading> item = ItemHeadings();
    plan.headings.insert(plan.headings.end(), item.begin(), item.end());
    plan.headings.insert(plan.headings.end(), {{"Class", 6}, {"Brennic", 18}});
    // This condition and the one in the loop must stay the same, or the prices would land under
    // the wrong heading. With the cost, the price moves from column 8 to column 9, counted from 0.
    if (choice.withCost)
        plan.headings.push_back({"Cost", 9, true, true});
    plan.headings.push_back({"Price", 9, true});
    for (const Row& row : PricedLaborItems(db)) {
        const QString listNo = row.Trimmed("ListNo");
        if (!db.Available().ListNoAvailableAtBranch(listNo, branch))
            continue;
        // The size code comes first, ahead of the item columns, as in the headings.
        std::vector<Cell> cells{{db.ListNos().GetListNoSizes(listNo)}};
        for (Cell& cell : ItemCells(row))
            cells.push_back(std::move(cell));
        cells.push_back({row.Trimmed("Class")});
        cells.push_back({db.Parts().GetBrennicPartName(listNo, branch)});
        if (choice.withCost)
            cells.push_back(Money(db.Labor().GetLaborBase(listNo, branch), true));
        cells.push_back(Money(db.Labor().GetLaborCost(listNo, branch)));
        plan.rows.push_back(std::move(cells));
    }
    return WritePlan(db.context, choice.workbook, plan);
}

}  // namespace korvel

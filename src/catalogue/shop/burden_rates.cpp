/*
 * Builds the queries for the listed branches, decides how and whether a rate shows, copies one
 * branch's rates over the listed rows, and writes the list to a workbook. Both queries share one
 * category condition and leave out satellites; they differ in their sort order. The export takes
 * rows that have already been read and fills the context's shared spreadsheet object: title, three
 * heading rows, one row for each branch, column widths, then the save. The workbook is closed
 * after a caught failure as well.
 */
#include "catalogue/shop/burden_rates.h"

#include <QDate>
#include <QLocale>

#include "core/context.h"
#include "core/program_info.h"
#include "core/xls_mod.h"
#include "data/mod_db.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace B = cat::Branches;

constexpr int kMoneyFormat = 3;  // "#,##0.00"

QString Today(const Context& context) {
    // The C locale keeps the date the same under any system language: month first, without leading
    // zeros.
    return QLocale::c().toString(context.clock.Now().date(), "M/d/yyyy");
}

void Heading(TXLSmod& xls, int row, int column, const QString& text) {
    xls.SetCell(row, column, text, kXLSText);
    xls.SetCellBold(row, column);
}

/// Columns A, D, E, F and G are centred; H, I and J stand to the right.
void AlignRow(TXLSmod& xls, int row) {
    for (const int column : {0, 3, 4, 5, 6})
        xls.SetCellAlignment(row, column, kXLSAlignCentre);
    for (const int column : {7, 8, 9})
        xls.SetCellAlignment(row, column, kXLSAlignRight);
}

void WriteHeadings(const Context& context, TXLSmod& xls) {
    Heading(xls, 0, 0, "Burden Rates (Absorption)");
    xls.SetCell(0, 7, "Matl Version: " + QString::number(context.program.matlAdminVersion), kXLSText);
    xls.SetCell(0, 9, Today(context), kXLSText);
    // Each inner list is one sheet row of (column, text) pairs, and a column's heading reads
    // downwards over the three: column 7 gives "Fab" over "Burden", column 6 "Exclude Burden",
    // "From", "Pricing Program".
    const std::vector<std::vector<std::pair<int, const char*>>> rows = {
        {{2, "Brennic"}, {4, "XML"}, {6, "Exclude Burden"}},
        {{2, "Account"}, {4, "Post"}, {6, "From"}, {7, "Fab"}, {8, "Weld"}, {9, "Labor"}},
        {{0, "Warehouse"},
         {1, "Name"},
         {2, "Name"},
         {3, "Region"},
         {4, "Available"},
         {5, "Category"},
         {6, "Pricing Program"},
         {7, "Burden"},
         {8, "Burden"},
         {9, "Multipler"}}};
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Rows count from 0, so the headings take rows 2 to 4 and the branches can start at 5.
        const int row = 2 + static_cast<int>(index);
        for (const auto& [column, text] : rows[index])
            Heading(xls, row, column, text);
        AlignRow(xls, row);
    }
}

void WriteBranch(TXLSmod& xls, int row, const Row& branch) {
    // The position in this array is the sheet column, so its order has to match the headings; the
    // same holds for `rates` below, which starts at column 7.
    const ColumnName texts[] = {B::Warehouse, B::Name, B::BrennicAccountName, B::Region};
    for (int column = 0; column < 4; ++column)
        xls.SetCell(row, column, branch.Trimmed(texts[column]), kXLSText);
    xls.SetCell(row, 4, branch.Get(B::XMLavailable).ToBool() ? "True" : "False", kXLSText);
    xls.SetCell(row, 5, branch.Trimmed(B::Group), kXLSText);
    xls.SetCell(row, 6, branch.Get(B::ExcludeBurdenPricingPrg).ToBool() ? "True" : "False", kXLSText);
    const ColumnName rates[] = {B::FabAbsorption, B::WeldAbsorption, B::LaborMarkup};
    for (int index = 0; index < 3; ++index) {
        const double rate = branch.Get(rates[index]).ToDouble();
        // The cell stays empty: a rate of 0.01 is left out, 0.02 is written.
        if (!PrintsRate(rate))
            continue;
        xls.SetCell(row, 7 + index, rate, kXLSNumber);
        xls.SetCellNumberFormat(row, 7 + index, kMoneyFormat);
    }
    AlignRow(xls, row);
}

}  // namespace

// "A, B" gives "([Group] = 'A') OR ([Group] = 'B')". A choice with no category in it, such as an
// empty one, gives an empty condition just as "All" does, and the queries then list every
// category.
QString CategoryCondition(const QString& choice) {
    if (choice == "All")
        return {};
    QStringList terms;
    for (const QChar category : choice)
        if (category != ',' && category != ' ')
            terms << "([Group] = '" + QString(category).replace("'", "''") + "')";
    return terms.join(" OR ");
}

QString BurdenListQuery(const QString& choice) {
    const QString condition = CategoryCondition(choice);
    // The parentheses are needed because AND binds tighter than OR: without them only the first
    // category would be tied to the satellite test.
    return "SELECT * FROM Branches WHERE NOT Satellite" + (condition.isEmpty() ? "" : " AND (" + condition + ")") +
           " ORDER BY SortOrder";
}

QString BurdenPrintQuery(const QString& choice, const QString& order) {
    const QString condition = CategoryCondition(choice);
    // `order` goes into the statement as it is, so it must hold field names only. "Region" gives
    // "ORDER BY Region, SortOrder", where `SortOrder` settles the ties.
    return "SELECT * FROM Branches WHERE NOT Satellite" + (condition.isEmpty() ? "" : " AND (" + condition + ")") +
           " ORDER BY " + (order.isEmpty() ? "" : order + ", ") + "SortOrder";
}

QString ShownRate(const Value& rate) {
    // Only an exact zero is blank here: 0.004 goes on to the rounding, though `PrintsRate` would
    // leave it out.
    if (rate.IsNull() || rate.ToText().trimmed().isEmpty() || VarToFloatParsed(rate) == 0)
        return {};
    return RoundTo2Text(static_cast<float>(VarToFloatParsed(rate)));
}

bool PrintsRate(double rate) {
    return rate > 0.01;
}

void CopyBurdensToListed(DataSet& branches) {
    if (branches.IsEmpty())
        return;
    // The ID and both rates are taken before the loop, because `MoveTo` changes which branch is
    // current.
    const Value id = branches.Get(B::ID);
    const double fab = VarToFloatParsed(branches.Get(B::FabAbsorption));
    const double weld = VarToFloatParsed(branches.Get(B::WeldAbsorption));
    // One transaction spans all the rows, so the rates count as copied only once the last row has
    // been posted.
    Transaction transaction(branches.Database());
    // The reach is whatever the data set holds, so the list's category choice limits the copy. The
    // source branch is rewritten too, with its own rates.
    for (int position = 0; position < branches.RecordCount(); ++position) {
        branches.MoveTo(position);
        branches.Set(B::FabAbsorption, fab);
        branches.Set(B::WeldAbsorption, weld);
        branches.Post();
    }
    transaction.Commit();
    // The loop ends on the last row; this brings the user back to the branch the rates came from.
    branches.Locate(B::ID, id);
}

bool ExportBurdenToXls(const TModDB& db, const Rows& branches, const QString& path) {
    const Context& context = db.context;
    TXLSmod& xls = context.xls;
    Progress& progress = context.progress;
    const ProgressScope notice(progress, "XLS Labor");
    progress.SetCaption("Populating");
    progress.SetStatus("Opening spreadsheet");
    // `complete` turns false when an exception cuts the work short; `written` is what the save
    // reported.
    bool complete = true;
    bool written = false;
    if (xls.NewWorkbook(path)) {
        try {
            progress.SetStatus("Populating spreadsheet");
            WriteHeadings(context, xls);
            int row = 5;
            for (const Row& branch : branches)
                WriteBranch(xls, row++, branch);
            progress.SetStatus({}, 2);
            progress.SetStatus({}, 3);
            progress.SetStatus("Saving spreadsheet");
            // Widths of columns A to J in order; the loop below expects exactly ten.
            const double widths[] = {11, 20, 12, 7, 9, 9, 16, 8, 8, 9};
            for (int column = 0; column < 10; ++column)
                xls.SetColumnWidth(column, widths[column]);
            xls.ApplyColumnWidths();
            written = xls.SaveWorkbook();
            if (written) {
                progress.SetStatus("Done", 2);
                ShowInfo(context.prompts, "File created: \r\n" + ShownPath(xls.workbookFileName), "Success");
            } else {
                ShowInfo(context.prompts, "Problem writing: " + ShownPath(path), "Can not create file");
            }
        } catch (const std::exception&) {
            complete = false;
        }
    }
    // Stands outside the try block, so it runs after a save, a refused save and a caught exception
    // alike.
    xls.CloseWorkbooks();
    progress.SetStatus({}, 2);
    progress.SetStatus({}, 3);
    progress.SetStatus("Closing spreadsheet");
    if (complete)
        progress.SetStatus("Completed");
    else
        ShowInfo(context.prompts, "There was a problem setting data into the spreadsheet.", "EXPORT INCOMPLETE");
    // Both are needed: an exception after a successful save leaves `written` true but `complete`
    // false, and the result is false.
    return written && complete;
}

}  // namespace korvel

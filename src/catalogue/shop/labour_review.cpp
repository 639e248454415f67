/*
 * Builds the compare workbook by reading the source sheet one row at a time and writing each row
 * out at once, both through the one workbook object of the context. ReadHeadings first settles
 * which columns are plain and where the warehouse pairs begin. Review then copies plain cells and
 * turns each warehouse's two time columns into four: stored cost, stored sell price and the two
 * prices reckoned from the times. Row 0 has to go through Review first, because the later rows
 * find their warehouse by the position noted there. Mismatches gather in a list that
 * BuildMcodCompare writes to the report file once the rows are done.
 */
#include "catalogue/shop/labour_review.h"

#include <QHash>

#include "catalogue/shop/value_tables.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/text_editor.h"
#include "core/xls_mod.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/system/files.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

const ValueTable kLabour{.table = "LaborCost", .title = "Labor Cost", .items = ValueItems::EndOps};
// Stands for "no such heading" and is meant to lie beyond the columns in use. With no comment
// heading, `column < comment` then holds for the columns up to it, and with no cost heading no
// plain column before it is right-aligned.
constexpr int kNone = 99;
constexpr int kCentsFormat = 3;

/// Every labour item by part name, whatever the grid's search shows.
QHash<QString, Row> LabourItems(const TModDB& db) {
    // When several items share a part name the first one is kept. The query's default order makes
    // that the one with the lowest list number.
    QHash<QString, Row> items;
    for (const Row& row : db.Files().matl->Query(ValueGridQuery(kLabour, {}), ItemFilterParams(db, kLabour)))
        if (const QString name = row.Trimmed("BrennicPartName"); !items.contains(name))
            items.insert(name, row);
    return items;
}

/// The headings of row 1 and what they tell.
struct Headings {
    int count = 0;
    // Stays -1 when no heading names a known branch, and BuildMcodCompare then stops before a
    // Review is made.
    int firstLocation = -1;
    int cost = kNone;
    int comment = kNone;
    // Taken from the last heading read that is neither the cost nor the comment, and used for all
    // four output columns of each warehouse.
    double locationWidth = 12;
};

Headings ReadHeadings(const TModDB& db) {
    TXLSmod& xls = db.context.xls;
    Headings headings;
    // The first blank heading ends the table, and so does the comment heading, which is still
    // counted. Whatever stands to the right of either is not copied.
    for (int column = 0;; ++column) {
        const QString text = xls.GetSourceCellVariant(0, column).ToText().trimmed();
        if (text.isEmpty())
            break;
        headings.count = column + 1;
        xls.SetColumnWidth(column, xls.GetSourceColumnWidth(column));
        if (text == "Cost") {
            headings.cost = column;
        } else if (text == "Comm.Y/N?") {
            headings.comment = column;
            break;
        } else {
            headings.locationWidth = xls.GetSourceColumnWidth(column);
        }
        // Column 0 holds the part keys, so it is never taken for a warehouse, even if its heading
        // happens to match a branch.
        if (headings.firstLocation < 0 && column > 0 && db.Branches().BranchID(text) != 0)
            headings.firstLocation = column;
    }
    return headings;
}

class Review {
public:
    Review(const TModDB& db, const Headings& headings)
        : db_(db), xls_(db.context.xls), headings_(headings), items_(LabourItems(db)) {}

    /// Answers false once column A is empty.
    bool Row(int row);
    QStringList problems;
    std::vector<int> locationColumns;

private:
    void Text(const QString& text, bool bold, bool right) { Cell(kXLSText, text, bold, right); }
    void Cell(int kind, const Value& value, bool bold, bool right) {
        xls_.SetCellValue(row_, out_, kind, value);
        if (bold)
            xls_.SetCellBold(row_, out_);
        if (right)
            xls_.SetCellAlignment(row_, out_, kXLSAlignRight);
        // Each cell written moves the output one column on. The source column cannot serve for
        // this, since a warehouse takes two columns there and four here.
        ++out_;
    }
    // A missing value still writes an empty cell and moves on, so that the columns after it stay
    // under their headings.
    void Number(const std::optional<double>& value, int format) {
        xls_.SetCellValue(row_, out_, kXLSNumber, value ? Value(*value) : Value());
        xls_.SetCellAlignment(row_, out_, kXLSAlignRight);
        xls_.SetCellNumberFormat(row_, out_, format);
        ++out_;
    }
    void Location(int column, const QString& key, int location);

    const TModDB& db_;
    TXLSmod& xls_;
    // Held by reference, as is the database, so both must outlive the Review.
    const Headings& headings_;
    QHash<QString, korvel::Row> items_;
    // Filled by row 0 in the order of the warehouse pairs; data rows look a name up by the pair's
    // position.
    QStringList warehouses_;
    int row_ = 0;
    int out_ = 0;
};

bool Review::Row(int row) {
    Progress& progress = db_.context.progress;
    row_ = row;
    out_ = 0;
    // In row 0 this is the heading of column A. It cannot be blank there, as ReadHeadings would
    // then have found no warehouse and the build would have ended.
    const QString key = xls_.GetSourceCellVariant(row, 0).ToText().trimmed();
    if (key.isEmpty())
        return false;
    progress.SetStatus("Populating spreadsheet");
    progress.SetStatus("Row: " + QString::number(row + 1), 2);
    progress.SetStatus("Brennic: " + key, 3);
    int location = 0;
    for (int column = 0; column < headings_.count;) {
        // Between the first warehouse and the comment, columns are taken in pairs. With the first
        // warehouse in column 3 and the comment in column 7, the pairs start at 3 and 5; they fill
        // output columns 3 to 6 and 7 to 10, and the comment lands in output column 11.
        const bool locations = column >= headings_.firstLocation && column < headings_.comment;
        if (!locations) {
            // A data row's first cell is written as the part name it stands for; the others as the source holds
            // them: a number cell (which the workbook reads as a double) stays a number that the sheet can reckon with.
            const bool right = column >= headings_.cost && column != headings_.comment;
            const Value cell = xls_.GetSourceCellVariant(row, column);
            if (column == 0 && row > 0)
                Text("M=" + key, false, false);
            else if (cell.Type() == ValueType::Double)
                Cell(kXLSNumber, cell, row == 0, right);
            else
                Text(cell.ToText().trimmed(), row == 0, right);
            if (column == headings_.comment)
                break;
            ++column;
            continue;
        }
        Location(column, key, location++);
        column += 2;
    }
    return true;
}

// Writes exactly four output cells on every path, whether for headings, an unknown branch, an
// unknown part or a full row. A path that wrote fewer would shift the rest of the row to the left.
void Review::Location(int column, const QString& key, int location) {
    const auto cell = [&](int at) { return xls_.GetSourceCellVariant(row_, at).ToText().trimmed(); };
    if (row_ == 0) {
        const QString warehouse = cell(column);
        warehouses_ << warehouse;
        // Output column of the first of the four, kept for setting the widths after the last row.
        locationColumns.push_back(out_);
        for (const QString& heading : {warehouse + " Cost", warehouse + " Sell", cell(column), cell(column + 1)})
            Text(heading, true, true);
        return;
    }
    const QString warehouse = warehouses_.value(location);
    // May be null for a warehouse that is not a branch. The branch number then stays 0 and the
    // four cells are left empty, with no entry in the report and no check of the times.
    const korvel::Row* branch = db_.Branches().LocateBranch(warehouse);
    const int fabId = branch ? branch->Get("FabID").ToInt() : 0;
    const double burden = branch ? VarToFloatDef(branch->Get("FabAbsorption")) : 0;
    const QString partName = "M=" + key;
    const auto found = items_.constFind(partName);
    if (fabId < 1) {
        Number({}, 0), Number({}, 0), Number({}, 0), Number({}, 0);
        return;
    }
    if (found == items_.constEnd()) {
        Text({}, false, false), Text({}, false, false);
        // Told for the first warehouse only, so that an unknown part gives one line in the report
        // and not one for each warehouse.
        if (location == 0)
            problems << "Brennic Value not in Korvel: " + partName;
    } else {
        const QString f = QString::number(fabId);
        // The "Base" column goes under the "Cost" heading and the "Cost" column under the "Sell"
        // heading. Branch number 4 reads Base4 and Cost4.
        Number(VarRoundTo2(found->Get(ColumnName("Base" + f))), kCentsFormat);
        Number(VarRoundTo2(found->Get(ColumnName("Cost" + f))), kCentsFormat);
    }
    // The times are priced even when the part name is unknown. A cell without a colon is reported,
    // an empty one included, but text that is not empty is still converted and written. A time
    // that comes to 1.5 hours at a burden of 60 gives 90. The report counts from 1, so column
    // index 3 in row index 4 is named D5.
    for (const int at : {column, column + 1}) {
        const QString text = cell(at);
        if (!text.contains(':'))
            problems << "Time value not of expected format: Cell " + XLSColumnLetters(at + 1) +
                            QString::number(row_ + 1) + " Location: " + warehouse + " Value found: " + text;
        if (text.isEmpty())
            Text({}, false, false);
        else
            Number(VarRoundTo2(Value(TimeTextToHours(text) * burden)), kCentsFormat);
    }
}

}  // namespace

QString McodCompareName(const QString& source) {
    // The whole extension goes, so that an .xlsx source leaves no dot behind.
    const qsizetype dot = source.lastIndexOf('.');
    // A dot inside a folder name is no extension: in "C:/jobs.v2/labor" the last dot stands at 7
    // and the last slash at 10, so the name is kept whole before the suffix is added.
    const qsizetype folderEnd = std::max(source.lastIndexOf('/'), source.lastIndexOf('\\'));
    return (dot > folderEnd ? source.left(dot) : source) + "_COMPARE.XLS";
}

QString McodProblemReport(const TModDB& db) {
    return db.context.folders.userDataFolder + "MCODReview.txt";
}

bool BuildMcodCompare(const TModDB& db, const QString& source) {
    const Context& context = db.context;
    TXLSmod& xls = context.xls;
    const ProgressScope notice(context.progress, "MCOD populating");
    if (!xls.OpenSourceWorkbook(source, {})) {
        ShowInfo(context.prompts, xls.CannotOpenText(), "PROBLEM");
        return false;
    }
    // Widths left by an earlier use of the shared workbook object must go before ReadHeadings sets
    // new ones. The early returns below do not clear them.
    xls.ClearColumnWidths();
    const Headings headings = ReadHeadings(db);
    if (headings.firstLocation < 0) {
        xls.CloseWorkbooks();
        context.progress.SetStatus("Could not find location in Row A");
        context.progress.SetStatus("File:", 2);
        context.progress.SetStatus(ShownPath(source), 3);
        ShowInfo(context.prompts, "The spreadsheet does not appear to be compatible for this operation.",
                 "NOTHING DONE");
        return false;
    }
    const QString compare = McodCompareName(source);
    const QString sheet = xls.sourceSheetName;
    if (!xls.NewWorkbook(compare)) {
        xls.CloseWorkbooks();
        return false;
    }
    xls.RenameSheet(sheet + " MCOD review_COMPARE");
    const QString report = McodProblemReport(db);
    Review review(db, headings);
    bool saved = false;
    // An exception while filling or saving only marks the workbook as not saved. The report is
    // still written, the workbooks are closed and the user is told.
    try {
        for (int row = 0; review.Row(row); ++row) {
        }
        xls.FreezeColumns(2);
        xls.FreezeRows(1);
        for (const int first : review.locationColumns)
            for (int column = first; column < first + 4; ++column)
                xls.SetColumnWidthNow(column, headings.locationWidth);
        xls.ApplyColumnWidths();
        context.progress.SetStatus("Saving spreadsheet");
        saved = xls.SaveWorkbook();
        if (!saved) {
            context.progress.SetStatus("Saving spreadsheet Failed");
            context.prompts.Tell(ShownPath(compare) + " saving failed!", "");
        }
    } catch (const std::exception&) {
        saved = false;
    }
    // Written even when there is nothing to tell, which replaces the report of an earlier run; the
    // empty file is deleted further down. After a failed save a report with findings stays on disk
    // but is not offered.
    WriteLines(report, review.problems);
    xls.CloseWorkbooks();
    xls.ClearColumnWidths();
    // Any finding is offered, however short the report.
    if (saved && !review.problems.isEmpty() &&
        MessageBoxTop(context.prompts, "Problems existed in the source file.\r\n\r\nDo you want to see the report?",
                      "Abbr Data did not match", Buttons::YesNo, BoxIcon::Question) == Answer::Yes)
        ShowWrittenText(context, report);
    if (review.problems.isEmpty())
        DeleteFile(report);
    context.prompts.Tell(saved ? ShownPath(compare) + " saved!" : "There was a problem saving: " + ShownPath(compare),
                         "");
    return saved;
}

}  // namespace korvel

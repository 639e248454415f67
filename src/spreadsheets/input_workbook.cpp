/*
 * Builds a workbook with a job block on top, a heading row, and below it one row for each line
 * with its outlets following. The kColumns table drives both the headings and the rows: WriteRow
 * looks up there which field a line or an outlet shows in each column. OutletsByLine groups the
 * outlets beforehand, so each line finds its own by ID.
 */
#include "spreadsheets/input_workbook.h"

#include <QRegularExpression>
#include <array>
#include <map>

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/xls_mod.h"
#include "platform/db/data_set.h"
#include "platform/system/paths.h"
#include "platform/system/prompts.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"

namespace korvel {
namespace {

/// A column of the sheet: what a line shows in it, and what an outlet below the line shows.
/// How a column's values go into their cells.
enum class CellKind { Text, Number, Length };

struct InputColumn {
    const char* heading;
    double width;
    // The field names in the data sets of lines and outlets; null leaves the cell blank in that
    // kind of row.
    const char* line;
    const char* outlet;
    CellKind kind = CellKind::Text;
};

// The position in this table is the sheet's column number, so moving an entry moves its column. An
// outlet's row can fill only columns 10 to 13 (Description to mm), 15 and 16.
constexpr std::array kColumns = {
    InputColumn{"Group", 7, "PipeSortOrder", nullptr, CellKind::Number},
    InputColumn{"Pipe Code", 10, "PipeCode", nullptr},
    InputColumn{"Label", 10, "Label", nullptr},
    InputColumn{"Qty", 6, "Qty", nullptr, CellKind::Number},
    InputColumn{"Abbr", 8, "Abbr", nullptr},
    InputColumn{"Size 1", 7, "Size1", nullptr},
    InputColumn{"Size 2", 7, "Size2", nullptr},
    InputColumn{"Size 3", 7, "Size3", nullptr},
    InputColumn{"Size 4", 7, "Size4", nullptr},
    InputColumn{"Finish", 7, "Finish", nullptr},
    InputColumn{"Description", 40, "Desc", "Desc"},
    InputColumn{"Feet", 6, "Feet", "Feet", CellKind::Number},
    InputColumn{"Inches", 8, "sInch", "sInch", CellKind::Length},
    InputColumn{"mm", 8, "MetLen", "MetLen", CellKind::Length},
    InputColumn{"End Op", 8, "EndOp", nullptr},
    InputColumn{"Outlet", 8, nullptr, "Outlet"},
    InputColumn{"Outlet Size", 11, nullptr, "Size"},
};

// Counted from 0. The job block takes rows 0 to 3 and row 4 stays blank, so a block of six lines
// would run into the headings.
constexpr int kHeadingRow = 5;

// An empty value stands for an empty data set or an absent column, so the job block shows a blank
// instead of failing. The test for emptiness must come first, as there is no current row to ask
// otherwise.
Value FieldOf(const DataSet& rows, const char* column) {
    return rows.IsEmpty() || !rows.Current().Has(column) ? Value() : rows.Get(column);
}

void WriteJobBlock(TXLSmod& xls, const DataSet& header, const DataSet& other) {
    // Without a header there is no number; the hybrid form needs a row in `other` as well, and
    // without one the plain job number is shown.
    const QString number = header.IsEmpty()  ? QString()
                           : other.IsEmpty() ? header.Current().Trimmed(JobHeader::JobNumber)
                                             : JobNumberWithHybrid(header.Current(), other.Current());
    const std::pair<const char*, QString> lines[] = {
        {"Job Number", number},
        {"Project Name", FieldOf(header, "Project Name").ToText().trimmed()},
        {"Company Name", FieldOf(header, "CompanyName").ToText().trimmed()},
        {"Warehouse", FieldOf(header, "Warehouse").ToText().trimmed()},
    };
    int row = 0;
    for (const auto& [label, value] : lines) {
        xls.SetCellValue(row, 0, kXLSText, QString(label));
        xls.SetCellBold(row, 0);
        // The value goes into column C, which lets the label run over the empty column B; column A
        // is only 7 wide.
        xls.SetCellValue(row, 2, kXLSText, value);
        ++row;
    }
}

/// A length as the listing keeps it, "10", "2235.5" or "10 1/2", as a number a spreadsheet can add up; a fraction keeps
/// its look. Nothing for a text that is no length.
void WriteLength(TXLSmod& xls, int row, int column, const QString& text) {
    static const QRegularExpression kDecimal(R"(^\d+(\.\d*)?$)");
    // The whole part is optional: "10 1/2" is captured as "10 ", "1" and "2", while "3/4" leaves
    // the first group empty, which converts to 0.
    static const QRegularExpression kFraction(R"(^(\d+ +)?(\d+)/(\d+)$)");
    if (kDecimal.match(text).hasMatch()) {
        xls.SetCellValue(row, column, kXLSNumber, text.toDouble());
        return;
    }
    const QRegularExpressionMatch fraction = kFraction.match(text);
    // A denominator of zero, or one too long for an int, which converts to 0 as well, is written
    // as text; this keeps the division below from dividing by zero.
    if (!fraction.hasMatch() || fraction.captured(3).toInt() == 0) {
        xls.SetCellValue(row, column, kXLSText, text);
        return;
    }
    // "10 1/2" becomes 10 + 1 / 2 = 10.5, and "3/4" becomes 0 + 3 / 4 = 0.75.
    const double value =
        fraction.captured(1).trimmed().toDouble() + fraction.captured(2).toDouble() / fraction.captured(3).toDouble();
    xls.SetCellValue(row, column, kXLSNumber, value);
    xls.SetCellNumberFormat(row, column, kXLSFractionFormat);
}

// Writes one row, taking the outlet's or the line's field names from the table. Columns without a
// field for this kind of row are left untouched.
void WriteRow(TXLSmod& xls, int row, const Row& source, bool outlet) {
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const InputColumn& column = kColumns[i];
        const char* name = outlet ? column.outlet : column.line;
        // A null is left as a blank cell, so a missing quantity does not look like a zero.
        if (!name || !source.Has(name) || source.IsNull(name))
            continue;
        const int at = static_cast<int>(i);
        const QString text = source.Trimmed(name);
        if (column.kind == CellKind::Number)
            xls.SetCellValue(row, at, kXLSNumber, source.Get(name));
        else if (text.isEmpty())
            continue;
        else if (column.kind == CellKind::Length)
            WriteLength(xls, row, at, text);
        else
            xls.SetCellValue(row, at, kXLSText, text);
    }
}

/// Each line's outlets, in their order along the pipe.
std::map<int, std::vector<const Row*>> OutletsByLine(const DataSet& outlets) {
    // Holds pointers into `outlets`, so that data set must stay alive and unchanged while the map
    // is in use.
    std::map<int, std::vector<const Row*>> byLine;
    for (int i = 0; i < outlets.RecordCount(); ++i)
        byLine[outlets.RowAt(i)[Outlets::LineID]].push_back(&outlets.RowAt(i));
    for (auto& [line, rows] : byLine)
        std::stable_sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) {
            // Outlets with an equal SortOrder keep the order of the data set, because the sort is
            // stable.
            return (*a)[Outlets::SortOrder] < (*b)[Outlets::SortOrder];
        });
    return byLine;
}

}  // namespace

QString InputWorkbookName(const QString& jobPath) {
    const QString name = ExtractNamePart(jobPath);
    // Cuts at the last dot only: "A.1.job" gives "A.1_Input.xls", and a name without a dot is kept
    // whole.
    return name.left(name.lastIndexOf('.') < 0 ? name.size() : name.lastIndexOf('.')) + "_Input.xls";
}

// The lines come out in the order of the data set, and the Group column is only shown, not sorted
// by. An outlet whose LineID matches no line is not written.
bool WriteInputWorkbook(const Context& context, const QString& path, const DataSet& header, const DataSet& other,
                        const DataSet& lines, const DataSet& outlets) {
    TXLSmod& xls = context.xls;
    xls.SetWorkbookName(path);
    if (!xls.NewWorkbook(path))
        return false;
    xls.RenameSheet("Input");
    WriteJobBlock(xls, header, other);
    // Old widths are cleared before the table's own are set, and they are applied once all rows
    // are in.
    xls.ClearColumnWidths();
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const int column = static_cast<int>(i);
        xls.SetCellValue(kHeadingRow, column, kXLSText, QString(kColumns[i].heading));
        xls.SetCellBold(kHeadingRow, column);
        xls.SetColumnWidth(column, kColumns[i].width);
    }
    const auto byLine = OutletsByLine(outlets);
    int row = kHeadingRow + 1;
    for (int i = 0; i < lines.RecordCount(); ++i) {
        const Row& line = lines.RowAt(i);
        // `row` runs on through lines and outlets alike: a line with two outlets at row 6 puts the
        // next line at row 9.
        WriteRow(xls, row++, line, false);
        const auto found = byLine.find(line[Line::ID]);
        if (found == byLine.end())
            continue;
        for (const Row* outlet : found->second)
            WriteRow(xls, row++, *outlet, true);
    }
    xls.ApplyColumnWidths();
    // 6 covers rows 0 to 5: the job block, the blank row and the headings.
    xls.FreezeRows(kHeadingRow + 1);
    // The result is kept so that the workbook is closed in either case before the user is told of
    // a failure.
    const bool saved = xls.SaveWorkbook();
    xls.CloseWorkbooks();
    if (!saved)
        context.prompts.Tell("The spreadsheet " + ShownPath(path) + " could not be written.", "PROBLEM");
    return saved;
}

}  // namespace korvel

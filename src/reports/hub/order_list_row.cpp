/*
 * Puts one job into one row of an existing workbook, cell by cell from a fixed table of columns.
 * TransferToOrderList guards the whole run, WriteRow opens, checks, fills and saves, and RowWriter
 * handles the single cells. A cell that fails is reported and passed over, while a failure to
 * open, a refused row or sheet, or a failed save ends the transfer with false. Rows are counted
 * from 1 in the target and in messages, but from 0 in the calls that write cells.
 */
#include "reports/hub/order_list_row.h"

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/xls_mod.h"
#include "platform/db/connection.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The kind decides the cell's type and alignment: the two number kinds differ only in alignment.
enum class CellKind { Text, Date, RightNumber, LeftNumber };

// A null `field` marks a value that is worked out rather than read: column U is the job number,
// and F is today's date.
struct OrderListCell {
    const char* column;
    CellKind kind;
    const char* field;
    bool fromOther;  ///< JobOther, else JobHeader.
};

// In the order in which they are written; the columns between them are the shop's own.
constexpr OrderListCell kCells[] = {
    {"A", CellKind::Text, "CompanyName", false},     {"B", CellKind::Text, "ColorText", false},
    {"C", CellKind::Text, "Project Name", false},    {"F", CellKind::Date, nullptr, false},
    {"G", CellKind::RightNumber, "Nip", true},       {"H", CellKind::RightNumber, "Drops", true},
    {"I", CellKind::RightNumber, "MThrd", true},     {"K", CellKind::RightNumber, "Thrd", true},
    {"L", CellKind::RightNumber, "MainLines", true}, {"M", CellKind::RightNumber, "Mains", true},
    {"O", CellKind::RightNumber, "LineWeld", true},  {"P", CellKind::RightNumber, "MWeld", true},
    {"S", CellKind::RightNumber, "Grv", true},       {"T", CellKind::RightNumber, "HangerPieces", false},
    {"U", CellKind::Text, nullptr, false},           {"W", CellKind::Text, "LooseYN", true},
    {"Z", CellKind::LeftNumber, "Weight", false},
};

constexpr int kWholeNumberFormat = 0;  ///< "###0": a whole number without thousands separators.

class RowWriter {
public:
    // `row` counts from 0. The context and both job rows are held by reference, so they must
    // outlive the writer.
    RowWriter(const Context& context, const Row& header, const Row& other, int row)
        : context_(context), xls_(context.xls), header_(header), other_(other), row_(row) {}

    void Write(const OrderListCell& cell) {
        const int column = XLSColumnToNumber(cell.column) - 1;
        // The guard is around a single cell, so that one failure costs only that cell and the loop
        // goes on with the next.
        try {
            // The shop locks the cells of its order list that no job may change.
            if (xls_.IsCellProtected(row_, column))
                return TellNotSaved(cell);
            WriteCell(cell, column);
        } catch (const std::exception&) {
            TellNotSaved(cell);
        }
    }

private:
    // Adding 1 gives the row as the user sees it: index 2 in column G is reported as "G3".
    void TellNotSaved(const OrderListCell& cell) const {
        ShowInfo(context_.prompts,
                 "Could not save to cell: " + QString(cell.column) + QString::number(row_ + 1) + "." +
                     "\r\nPossibly the cell is protected.",
                 "VALUE NOT SAVED");
    }

    Value ValueOf(const OrderListCell& cell) const {
        // This has to come before the test for a null field, which U would also meet and so
        // receive the date.
        if (QString(cell.column) == "U")
            return JobNumberWithHybrid(header_, other_);
        if (!cell.field)
            return DateTimeOf(context_.clock.Now().date());
        return (cell.fromOther ? other_ : header_).Get(cell.field);
    }

    void WriteCell(const OrderListCell& cell, int column) {
        const Value value = ValueOf(cell);
        switch (cell.kind) {
            case CellKind::Text: return xls_.SetCellValue(row_, column, kXLSText, value.ToText().trimmed());
            case CellKind::Date:
                // A null date is written as empty text, not as a date cell.
                return xls_.SetCellValue(row_, column, value.IsNull() ? kXLSText : kXLSDateTime,
                                         value.IsNull() ? Value(QString()) : value);
            case CellKind::RightNumber: return WholeNumber(column, value, kXLSAlignRight);
            case CellKind::LeftNumber: return WholeNumber(column, value, kXLSAlignLeft);
        }
    }

    /// A count of nothing is left empty, so that the sheet shows only what the job has.
    void WholeNumber(int column, const Value& value, int alignment) {
        // The cast drops the fraction before the test for zero: 12.7 is written as 12, and 0.6
        // leaves the cell empty.
        const int number = static_cast<int>(VarToFloatParsed(value));
        if (number == 0)
            return xls_.SetCellValue(row_, column, kXLSText, QString());
        xls_.SetCellValue(row_, column, kXLSNumber, number);
        xls_.SetCellNumberFormat(row_, column, kWholeNumberFormat);
        xls_.SetCellAlignment(row_, column, alignment);
    }

    const Context& context_;
    TXLSmod& xls_;
    const Row& header_;
    const Row& other_;
    const int row_;
};

// An exception counts as a failed save, so that WriteRow can still close the workbook and give its
// own message about it.
bool Save(TXLSmod& xls) {
    try {
        return xls.SaveWorkbook();
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteRow(const Context& context, Connection& job, const OrderListRow& target,
              const std::function<void(const QString&)>& status) {
    TXLSmod& xls = context.xls;
    status("  Opening spreadsheet");
    // A copy is handed over because OpenWorkbook may change it to the sheet it really opened; the
    // comparison further down relies on that.
    QString sheet = target.sheet;
    if (!xls.OpenWorkbook(target.path, sheet)) {
        context.progress.Hide();
        ShowInfo(context.prompts,
                 "Unable to open file:\r\n  " + ShownPath(target.path) + "\r\nand worksheet:\r\n  " + target.sheet,
                 "Problem");
        return false;
    }
    // Without a row of its own the job would go over the list's headings, and past the last row of the
    // file's format it would be lost.
    const int rows = LastSheetRow(xls.XLSrw().format) + 1;
    if (target.row < 1 || target.row > rows) {
        context.progress.Hide();
        ShowInfo(context.prompts,
                 "Row to enter selected data must be a whole number from 1 to " + QString::number(rows) + ".",
                 "Problem");
        return false;
    }
    // The user must agree before another sheet is written to. Any answer but Yes returns with
    // nothing changed, and the caller closes the workbook.
    if (sheet != target.sheet) {
        context.progress.Hide();
        if (MessageBoxTop(
                context.prompts,
                "Unable to open worksheet:\r\n  " + target.sheet + "\r\nDo you want to coninue using:\r\n  " + sheet,
                "Problem", Buttons::YesNo, BoxIcon::Question) != Answer::Yes)
            return false;
    }
    context.progress.SetStatus("Changing spreadsheet", 2);
    status("  Changing spreadsheet");
    // The counts were written by this run's schedule, after the window read the job.
    const Row header = job.QueryFirst("SELECT * FROM JobHeader").value_or(Row());
    const Row other = job.QueryFirst("SELECT * FROM JobOther").value_or(Row());
    RowWriter writer(context, header, other, target.row - 1);
    for (const OrderListCell& cell : kCells)
        writer.Write(cell);
    status("  Saving spreadsheet");
    // Protection is set after the cells are written and before the save, so that it goes into the
    // saved file.
    xls.SetFullSheetProtection();
    const bool saved = Save(xls);
    xls.CloseWorkbooks();
    if (saved) {
        ShowInfo(context.prompts, "Transfer to Spreadsheet completed", "Success");
        return true;
    }
    ShowInfo(context.prompts,
             "The worksheet " + sheet + " could not be saved.\r\nPossibly you have it open with another application.",
             "NOTHING DONE");
    return false;
}

}  // namespace

bool TransferToOrderList(const Context& context, Connection& job, const OrderListRow& target,
                         const std::function<void(const QString&)>& status) {
    bool written = false;
    try {
        written = WriteRow(context, job, target, status);
    } catch (const std::exception&) {
        ShowInfo(context.prompts, "The spreadsheet may not have been properly saved.", "POSSIBLE PROBLEM");
    }
    // This also covers the early returns and exceptions of WriteRow, which leave the workbook
    // open. After a normal run it is a second call.
    context.xls.CloseWorkbooks();
    status(written ? "  Completed" : "  Terminated");
    return written;
}

}  // namespace korvel

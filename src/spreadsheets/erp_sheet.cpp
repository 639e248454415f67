/*
 * Wraps the shared workbook object for the imports and fills: opening a sheet, finding its last
 * row, reading a trimmed cell and resolving column letters. OpenErpWorkbook comes first, since the
 * row and cell functions work on whichever sheet is open.
 */
#include "spreadsheets/erp_sheet.h"

#include "core/context.h"
#include "core/xls_mod.h"
#include "platform/workbook/formula.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {

// Does not close the workbook when it fails, so callers call CloseWorkbooks on false as well.
bool OpenErpWorkbook(const Context& context, const QString& workbook, const QString& worksheet) {
    TXLSmod& xls = context.xls;
    // A copy, because the name asked for is needed unchanged for the comparison and the message
    // below.
    QString sheet = worksheet;
    if (!xls.OpenWorkbook(workbook, sheet)) {
        ShowInfo(context.prompts, xls.CannotOpenText(), "PROBLEM");
        return false;
    }
    if (!worksheet.isEmpty() && CompareText(sheet, worksheet) != 0) {
        ShowInfo(context.prompts, "The Worksheet " + worksheet + " was not found in " + workbook + ".", "PROBLEM");
        return false;
    }
    return true;
}

int ErpLastRow(const Context& context) {
    // The rows are ordered by number, so the last key is the highest row, whatever gaps lie above
    // it.
    const auto& rows = context.xls.CurrentSheet().Rows();
    return rows.empty() ? -1 : rows.rbegin()->first;
}

void WarnOfRowLimit(const Context& context, int lastRowRead, WorkbookFormat format, RowLimitWording wording) {
    // An index from 0, hence the 1 added for the message: 65535 is shown as 65536 records.
    const int last = LastSheetRow(format);
    if (lastRowRead < last)
        return;
    const QString limit = wording == RowLimitWording::Maximum ? "This is the maximum limit of an Excel file."
                                                              : "This is the maximim limit of an Excel file.";
    ShowInfo(context.prompts,
             "There were " + QString::number(last + 1) + " records in this file.\r\n" + limit +
                 "\r\nYou may not have all the data you intended in this file.",
             "MAXIMUM ROW LIMIT FOUND");
}

std::optional<int> ErpColumn(const Context& context, const QString& letters) {
    // The most columns an .xls worksheet has.
    constexpr int kSheetColumns = 256;
    // Trimmed and in capitals for the lookup only, so " aa " gives 26; the message repeats what
    // was typed.
    const auto column = ColumnOfLetters(letters.trimmed().toUpper(), kSheetColumns);
    if (!column)
        ShowInfo(context.prompts, "Invalid value for Column " + letters, "Parameter Error");
    return column;
}

// A cell holding only blanks reads as empty, which the imports treat as no value.
QString ErpCellText(const Context& context, int row, int column) {
    return Trim(context.xls.GetCellVariant(row, column).ToText());
}

}  // namespace korvel

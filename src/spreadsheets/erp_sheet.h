// What the workbook imports and fills of the Brennic window share: opening the chosen sheet and the warning
// that a sheet was read to the last row an .xls file can hold.
#pragma once

#include <QString>
#include <optional>

#include "platform/workbook/workbook.h"

namespace korvel {

struct Context;

/// Opens the workbook on the named sheet, or the first when none is named; the user is told why it could not.
bool OpenErpWorkbook(const Context& context, const QString& workbook, const QString& worksheet);

/// The last row of the open sheet that holds a cell, counted from 0; -1 for an empty sheet.
int ErpLastRow(const Context& context);

/// How the warning spells "maximum": each import keeps the words its users know.
enum class RowLimitWording { Maximim, Maximum };

/// "MAXIMUM ROW LIMIT FOUND" once the rows read reached the last one that a sheet of the workbook's format
/// can hold.
void WarnOfRowLimit(const Context& context, int lastRowRead, WorkbookFormat format,
                    RowLimitWording wording = RowLimitWording::Maximim);

/// The column, from 0, that letters typed by the user name ("a" is 0); the user is told "Invalid value for Column "
/// and the letters when they name none.
std::optional<int> ErpColumn(const Context& context, const QString& letters);

/// The cell's text as the user sees it, trimmed; a number typed into a cell reads back as one.
QString ErpCellText(const Context& context, int row, int column);

}  // namespace korvel

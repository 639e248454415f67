// The job's lines as they were entered, with their outlets below them, as a workbook that a lister can sort, check
// and print in a spreadsheet program.
#pragma once

#include <QString>

namespace korvel {

class DataSet;
struct Context;

/// The job's own name with "_Input.xls".
QString InputWorkbookName(const QString& jobPath);

/// Writes `lines` in their order, each followed by its outlets. False when the file could not be written; the
/// user has then been told.
bool WriteInputWorkbook(const Context& context, const QString& path, const DataSet& header, const DataSet& other,
                        const DataSet& lines, const DataSet& outlets);

}  // namespace korvel

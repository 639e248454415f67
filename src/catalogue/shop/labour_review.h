// The MCOD review: a workbook of labour times per warehouse, set beside the stored cost and sell price of each
// part name and the prices that the times give at each warehouse's burden rate, in a compare workbook.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// "Labor.xls" or "Labor.xlsx" gives "Labor_COMPARE.XLS" beside it.
QString McodCompareName(const QString& source);
/// The review's own report of what did not match, in the user-data folder.
QString McodProblemReport(const TModDB& db);

/// Writes the compare workbook and tells the user how it went; answers whether it was saved.
bool BuildMcodCompare(const TModDB& db, const QString& source);

}  // namespace korvel

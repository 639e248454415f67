// The burden rates of the branches: which branches the list holds for a choice of categories, how a rate shows,
// copying the current branch's rates to the listed ones, and the workbook of the list.
#pragma once

#include <QString>

#include "platform/db/data_set.h"

namespace korvel {

class TModDB;

/// "All", or the chosen categories joined by ", ". Each character other than a comma or blank is a category.
QString CategoryCondition(const QString& choice);
/// The listed branches: never satellites, and only those of the chosen categories.
QString BurdenListQuery(const QString& choice);
/// The same, in the report's order: `order` (field names joined by ", ") first, then `SortOrder`.
QString BurdenPrintQuery(const QString& choice, const QString& order);

/// In the grid: empty when it reads as zero, else rounded to two decimals.
QString ShownRate(const Value& rate);
/// In the report and the workbook: empty up to 0.01.
bool PrintsRate(double rate);

/// The current branch's two burden rates go to every listed branch; the labour multiplier stays.
void CopyBurdensToListed(DataSet& branches);

/// Writes the listed branches to the workbook at `path`, and tells the user how it went. True when it was written.
bool ExportBurdenToXls(const TModDB& db, const Rows& branches, const QString& path);

}  // namespace korvel

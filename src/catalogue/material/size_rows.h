// The size rows of the catalogue as the sizes window edits them: its filters, a row's code by the rules, the
// sort by code, a row completed before it is saved, and a size row given to an item.
#pragma once

#include <QString>
#include <vector>

#include "catalogue/material/material_marks.h"
#include "platform/db/column.h"
#include "platform/db/data_set.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

class Row;
class TModDB;

/// The five buttons over the grid, by the number of sizes that a row has.
enum class SizeFilter { All, Single, Double, Triple, Quad };

struct SizeFilterSpec {
    SizeFilter filter;
    const char* name;
    const char* caption;
    const char* where;             ///< Empty for every row.
    std::vector<ColumnName> keys;  ///< Get "NEW" in an added row.
};

const std::vector<SizeFilterSpec>& SizeFilters();
const SizeFilterSpec& SpecOf(SizeFilter filter);
QString SizeFilterQuery(SizeFilter filter);
/// The letter tables that the label under the grid shows.
QString SizeFilterLabel(SizeFilter filter);

/// Before a size row is saved: a code shorter than four characters is widened, and the metric first size set.
void CompleteSizeRow(Row& size, FractionMode mode);
/// The current row's code by the rules, set in the row but not posted; empty, and nothing set, without sizes.
QString SetPNByRules(DataSet& sizes);
/// The trimmed sizes and code of the current row, when any of them has blanks around it; false otherwise.
bool TrimSizeRow(DataSet& sizes);

/// Drops one size row of `shown` on another. The whole table is numbered as one list while a filter shows only a
/// part of it, so the row is moved among all of them; `shown` is read again, with the dragged row current.
void DropSizeRow(DataSet& shown, RowId dragged, RowId target);

/// Counts the sizes of the rows that `shownWhere` selects (empty: all), then numbers the whole table by that
/// count and by code.
void SortSizesByPN(const TModDB& db, const QString& shownWhere, MaterialMarks& marks);

/// The current item takes the size row's sizes, code and link, and its number is composed again.
void AssignSizeToItem(DataSet& items, const Row& size, MaterialMarks& marks);

/// "2" for the kind "004", else "1" up to a first size of 2.4, else "3".
QString ClassOfMatl(const Row& item);
/// Before an item is saved: its metric sizes, its class and whether its family has a data sheet.
void CompleteItemRow(const TModDB& db, Row& item);

}  // namespace korvel

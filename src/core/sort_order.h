// Putting the rows of a table in the user's own order, which its SortOrder column counts 1, 2, 3 ...
#pragma once

#include "platform/db/data_set.h"

namespace korvel {

/// Stores `sortOrder` in the current row.
void SetSortOrderField(DataSet& rows, int sortOrder);
/// Numbers the rows so that the current one comes just below `target`. They stay in place until requeried.
void RenumberSortOrder(DataSet& rows, RowId target);
/// What dropping one row of a grid on another does; the dragged row ends as the current one.
void GridDropRows(DataSet& rows, RowId dragged, RowId target);

}  // namespace korvel

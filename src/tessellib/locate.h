// A search by a field's trimmed text which, unlike `DataSet::Locate`, can tell upper case from lower.
#pragma once

#include "platform/db/data_set.h"

namespace korvel {

/// Moves to the first match or, without one, to the end. It reads every row: not for use inside a long loop.
bool LocateInDataSet(DataSet& dataSet, ColumnName column, const Value& value, Qt::CaseSensitivity sensitivity);

}  // namespace korvel

// Where a new row goes, and making room for it in `SortOrder` without reading the job again.
#pragma once

namespace korvel {

class DataSet;

enum class Placement { Append, InsertAfter };

/// Adds `step` to every `SortOrder` of `from` or more, in the file and in the dataset. No check runs.
void ShiftSortOrders(DataSet& rows, int from, int step);

}  // namespace korvel

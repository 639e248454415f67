// Where a new row goes, and making room for it in `SortOrder` without reading the job again.
#pragma once

namespace korvel {

class DataSet;
class JobSession;
class Row;
enum class GridLevel;

enum class Placement { Append, InsertAfter };

/// Adds `step` to every `SortOrder` of `from` or more, in the file and in the dataset. No check runs.
void ShiftSortOrders(DataSet& rows, int from, int step);
/// These two return the `SortOrder` for a new row: right after `row`, and after all.
int MakeRoomAfter(DataSet& rows, const Row& row);
int NextSortOrder(const DataSet& rows);

/// Outlets are numbered line by line: this moves those of one line that come after `sortOrder`.
void ShiftOutletsAfter(JobSession& job, int lineId, int sortOrder, int step);

/// Hands the current row of that level to the user to fill in, unless a batch is adding it.
void ShowNewRow(JobSession& job, GridLevel level);

}  // namespace korvel

// Changes to whole tables, for the editors of the catalogue and of other ordered tables.
// None of them reads a dataset or the catalogue in memory again: that is the caller's part.
#pragma once

#include "platform/db/value.h"

namespace korvel {

class DataSet;
class TModDB;

enum class SortMove { InsertAfter, Delete };

/// Makes room after the current row, or deletes it and closes the gap. Returns the SortOrder of that place.
int MoveSortOrder(DataSet& rows, const QString& table, SortMove move);
/// Of a catalogue table; 0 when it is empty.
int MaxSortOrder(const TModDB& db, const QString& table);

/// A family of columns, one for each branch: {"Matl", "Partno"} is Partno1, Partno2 ...
struct BranchColumnFamily {
    QString table;
    QString prefix;
};
enum class Shift { Left, Right };

/// Over the fabrication branches' own columns (prefix and `FabID`, in branch order), from the branch at `index`
/// (from 1): to the right, it and each after it take their left neighbour's value (the first branch, which has
/// none, is emptied); to the left, the branch before `index` (or the first branch) and those after it take their
/// right neighbour's, and the last is emptied.
/// These two answer false, and have changed nothing, when a statement failed.
bool ShiftBranchColumns(const TModDB& db, DataSet& rows, const BranchColumnFamily& family, Shift shift, int index);
bool ClearFieldAll(const TModDB& db, DataSet& rows, const BranchColumnFamily& family, int index);

/// Rewrites the copies of a name or code in the catalogue rows that refer to its entry.
void UpdateMatlField(const TModDB& db, const QString& table, const QString& column, const Value& value,
                     const QString& keyColumn, int key);

}  // namespace korvel

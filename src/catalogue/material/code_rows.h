// Adding, inserting and deleting rows of the small reference tables, whose SortOrder numbers them 1, 2, 3 ...
// They work on any dataset over such a table, in the material database or in the user's own.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class Connection;
class DataSet;
class TModDB;

class Row;

/// Gives the new row its further values before its one post; `before` is the row that was current, if any.
using CodeRowFill = std::function<void(DataSet& rows, const Row* before)>;

/// A row after the last; the dataset stands on it. Returns its `SortOrder`.
int AddCodeRow(const TModDB& db, DataSet& rows, const QString& table, const CodeRowFill& fill = {});
/// A row just after the current one: the rows behind it move down by one.
int InsertCodeRowAfter(const TModDB& db, DataSet& rows, const QString& table, const CodeRowFill& fill = {});
/// Removes the current row and closes the gap; the dataset stands on the row that took its place, else on the
/// last. Does nothing on an empty table.
void DeleteCodeRow(const TModDB& db, DataSet& rows, const QString& table);
/// For a table without `SortOrder`: a row at the end of the file, which the dataset then stands on.
void AddUnorderedRow(const TModDB& db, DataSet& rows, const QString& table, const CodeRowFill& fill = {});
/// For a table without `SortOrder`: the current row goes, and the one that took its place is current.
void DeleteUnorderedRow(const TModDB& db, DataSet& rows, const QString& table);
/// Read again, on the row of that `ID` when it is still there.
void ReopenOn(DataSet& rows, int id);
/// Read again from the catalogue's database as it was opened anew, keeping the current row.
void ReconnectKeepingRow(DataSet& rows, Connection& file);

}  // namespace korvel

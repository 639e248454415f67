// The shop's own numbers kept per catalogue item and per fabrication branch, in side tables of the catalogue
// (pieces per hour, bin locations, labour costs): what is shown of them, and the commands that change a whole
// branch column or check the side table against the catalogue.
#pragma once

#include <QString>

#include "platform/db/connection.h"

namespace korvel {

class TModDB;

/// Which catalogue items a side table keeps rows for, and which of them its grid shows.
enum class ValueItems {
    Operations,  ///< The end-operation group, and families that count as labour.
    EndOps,      ///< The end-operation group alone.
    Stock,       ///< Every item; the grid leaves out the end operations and the no-fitting family.
};

/// One side table: one row per item, joined by `ListNo`, with value columns named by a prefix and a `FabID`.
struct ValueTable {
    QString table;  ///< "PPH"
    QString title;  ///< "Fab Operations per Hour", as the checks name the table.
    ValueItems items;
    bool repeatsAreOrphans = true;  ///< The orphan check also takes all but the first of a repeated list number.
};

/// The items of the catalogue whose rows the grid shows, with its values.
QString ItemFilter(const ValueTable& table);
Params ItemFilterParams(const TModDB& db, const ValueTable& table);

/// The grid's join of the item, its family and its side row, with a further condition on the items.
QString ValueGridQuery(const ValueTable& table, const QString& condition, const QString& order = {});

/// Every row of the table takes `source` into `target`, in one statement; throws on failure.
void CopyValueColumn(Connection& file, const ValueTable& table, const QString& target, const QString& source);
/// `value` goes into `column` of every row.
void SetValueColumn(Connection& file, const ValueTable& table, const QString& column, const Value& value);

/// Marks the rows whose item is not in the catalogue (and, where the table says so, all but the first of rows
/// that repeat a list number), clearing every other mark first. All or nothing. Answers the rows marked.
int MarkOrphanRows(const TModDB& db, const ValueTable& table);
/// Deletes the marked rows.
void DeleteMarkedRows(Connection& file, const ValueTable& table);
/// Marks and deletes the orphans in one go: a failure leaves every row and mark as it was.
int DeleteOrphanRows(const TModDB& db, const ValueTable& table);
/// Adds an empty row for every item that should have one and has none. Answers the rows added.
int AddMissingRows(const TModDB& db, const ValueTable& table);
/// Deletes all but the first row of each list number. Answers the rows deleted.
int DeleteRepeatedRows(const TModDB& db, const ValueTable& table);

}  // namespace korvel

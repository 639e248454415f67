// The shop's own numbers kept per catalogue item and per fabrication branch, in side tables of the catalogue
// (pieces per hour, bin locations, labour costs): what is shown of them, and the commands that change a whole
// branch column or check the side table against the catalogue.
#pragma once

#include <QString>

#include "platform/db/connection.h"

namespace korvel {

class TModDB;

/// One side table: one row per item, joined by `ListNo`, with value columns named by a prefix and a `FabID`.
struct ValueTable {
    QString table;     ///< "PPH"
    QString title;     ///< "Fab Operations per Hour", as the checks name the table.
    bool labourItems;  ///< Kept for labour items only, else for stock items.
};

/// The items of the catalogue whose rows the grid shows: labour items, or the others.
QString ItemFilter(const ValueTable& table);
Params ItemFilterParams(const TModDB& db);

/// The grid's join of the item, its family and its side row, with a further condition on the items.
QString ValueGridQuery(const ValueTable& table, const QString& condition);

/// Every row of the table takes `source` into `target`, in one statement; throws on failure.
void CopyValueColumn(Connection& file, const ValueTable& table, const QString& target, const QString& source);
/// `value` goes into `column` of every row.
void SetValueColumn(Connection& file, const ValueTable& table, const QString& column, const Value& value);

/// Deletes the rows whose item is not in the catalogue, and all but the first of rows that repeat a list
/// number. All or nothing: a failure leaves every row and mark as it was. Answers the rows deleted.
int DeleteOrphanRows(const TModDB& db, const ValueTable& table);
/// Adds an empty row for every item that should have one and has none. Answers the rows added.
int AddMissingRows(const TModDB& db, const ValueTable& table);

}  // namespace korvel

/*
 * Builds the query behind the value grids and runs the commands that change or check a whole side
 * table. ItemFilter, ItemFilterParams and ValueGridQuery belong together: the query holds the
 * filter's markers, and the parameters must be given in the same order. The checks compare list
 * numbers between the side table and Matl, show their progress as they go and answer a count.
 * Orphans are removed in two steps, with the Selected column carrying the choice from the marking
 * to the delete.
 */
#include "catalogue/shop/value_tables.h"

#include <QSet>

#include "core/context.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_settings.h"
#include "platform/system/progress.h"

namespace korvel {
namespace {

/// A labour item's list number begins with the end-operation group, or its family counts as labour.
bool IsLabourItem(const Row& item, const QString& endOpGroup) {
    // Two characters of the list number are compared, so only a group of exactly two characters
    // can match here.
    return item.Trimmed("ListNo").left(2) == endOpGroup || item.Get("ExportAsLabor").ToBool();
}

/// Whether the table keeps a row for the item.
bool KeepsRowFor(const ValueTable& table, const Row& item, const QString& endOpGroup) {
    // Decides which items AddMissingRows gives a row. For Stock this is wider than the grid's
    // filter, so rows may exist that the grid does not show.
    switch (table.items) {
        case ValueItems::Operations: return IsLabourItem(item, endOpGroup);
        case ValueItems::EndOps: return item.Trimmed("PNGroupName") == endOpGroup;
        case ValueItems::Stock: return true;
    }
    return false;
}

/// At the end of a check of the whole table.
void TellCompleted(Progress& progress) {
    progress.SetStatus("Completed", 2);
    progress.SetStatus({}, 3);
}

}  // namespace

// The number and order of the markers must match ItemFilterParams: two for Stock, one for the
// others. The names Matl and A are those that ValueGridQuery gives the tables.
QString ItemFilter(const ValueTable& table) {
    switch (table.items) {
        case ValueItems::Operations: return "(Matl.PNGroupName = ? OR A.ExportAsLabor = True)";
        case ValueItems::EndOps: return "Matl.PNGroupName = ?";
        case ValueItems::Stock: return "SUBSTR(" + QuoteName(table.table) + ".ListNo, 1, 2) <> ? AND A.Abbr <> ?";
    }
    return {};
}

Params ItemFilterParams(const TModDB& db, const ValueTable& table) {
    if (table.items == ValueItems::Stock)
        return {db.Material().endOpGroup, db.Material().noFittingAbbr};
    return {db.Material().endOpGroup};
}

// Inner joins throughout: an item without a family or without a row in the side table does not
// appear. The side table brings its own ID and ListNo, so the item's are returned as MatlID and
// MatlListNo.
QString ValueGridQuery(const ValueTable& table, const QString& condition, const QString& order) {
    const QString side = QuoteName(table.table);
    QString sql = "SELECT " + side +
                  ".*, Matl.PartNo, Matl.BrennicPartName, A.[Desc], Matl.Abbr AS MatlAbbr, A.ExportAsLabor, "
                  "Matl.Size1, Matl.Size2, Matl.Size3, Matl.Size4, Matl.Finish, Matl.Price, Matl.Class, "
                  "Matl.ListNo AS MatlListNo, Matl.SortOrder AS MatlSortOrder, Matl.ID AS MatlID FROM (Matl INNER "
                  "JOIN Abbr A ON Matl.Abbr = A.Abbr) INNER JOIN " +
                  side + " ON " + side + ".ListNo = Matl.ListNo WHERE " + ItemFilter(table);
    // The brackets keep an OR inside the condition from widening the item filter. Any markers in
    // the condition come after the filter's, so their values go after those of ItemFilterParams.
    if (!condition.isEmpty())
        sql += " AND (" + condition + ")";
    return sql + " ORDER BY " + (order.isEmpty() ? "Matl.ListNo, Matl.Abbr, Matl.ID" : order);
}

// Table and column names cannot be bound as parameters, so they are quoted into the statement.
void CopyValueColumn(Connection& file, const ValueTable& table, const QString& target, const QString& source) {
    Transaction transaction(file);
    file.Execute("UPDATE " + QuoteName(table.table) + " SET " + QuoteName(target) + " = " + QuoteName(source));
    transaction.Commit();
}

void SetValueColumn(Connection& file, const ValueTable& table, const QString& column, const Value& value) {
    Transaction transaction(file);
    file.Execute("UPDATE " + QuoteName(table.table) + " SET " + QuoteName(column) + " = ?", {value});
    transaction.Commit();
}

int MarkOrphanRows(const TModDB& db, const ValueTable& table) {
    Connection& file = *db.Files().matl;
    Progress& progress = db.context.progress;
    progress.SetStatus(table.title + " Orphan Check . .", 1);
    const QString side = QuoteName(table.table);
    QSet<QString> items;
    // All list numbers are read into a set once, so that each side row is checked without a query
    // of its own.
    for (const Row& item : file.Query("SELECT ListNo FROM Matl"))
        items.insert(item.Get("ListNo").ToText());
    // When DeleteOrphanRows calls, its own transaction is already open on this connection and this
    // one runs inside it.
    Transaction transaction(file);
    // DeleteMarkedRows takes every selected row, so a mark left from before would cost a good row.
    file.Execute("UPDATE " + side + " SET Selected = False");
    int found = 0;
    QString previous;
    bool first = true;
    // The order puts equal list numbers next to each other with the lowest ID first, which is the
    // row that stays. With IDs 3 and 7 both on "A1", and 9 on "B2" that the catalogue lacks, rows
    // 7 and 9 are marked and the answer is 2.
    for (const Row& row : file.Query("SELECT ID, ListNo FROM " + side + " ORDER BY ListNo, ID")) {
        const QString listNo = row.Get("ListNo").ToText();
        progress.SetStatus(listNo, 2);
        // `first` is needed because `previous` starts empty: a blank list number in the first row
        // would otherwise pass for a repeat.
        const bool repeat = table.repeatsAreOrphans && !first && listNo == previous;
        first = false;
        previous = listNo;
        if (items.contains(listNo) && !repeat)
            continue;
        file.Execute("UPDATE " + side + " SET Selected = True WHERE ID = ?", {row.Get("ID")});
        ++found;
        progress.SetStatus(QString::number(found) + " found", 3);
    }
    transaction.Commit();
    return found;
}

// Goes by the Selected column alone, whoever set it, and opens no transaction itself.
void DeleteMarkedRows(Connection& file, const ValueTable& table) {
    file.Execute("DELETE FROM " + QuoteName(table.table) + " WHERE Selected");
}

int DeleteOrphanRows(const TModDB& db, const ValueTable& table) {
    Connection& file = *db.Files().matl;
    // Opened before the marking, so that marks and deletions are committed together.
    Transaction transaction(file);
    const int found = MarkOrphanRows(db, table);
    DeleteMarkedRows(file, table);
    transaction.Commit();
    TellCompleted(db.context.progress);
    return found;
}

int AddMissingRows(const TModDB& db, const ValueTable& table) {
    Connection& file = *db.Files().matl;
    Progress& progress = db.context.progress;
    progress.SetStatus(table.title + " Missing Check . .", 1);
    const QString side = QuoteName(table.table);
    const QString endOpGroup = db.Material().endOpGroup;
    QSet<QString> present;
    for (const Row& row : file.Query("SELECT ListNo FROM " + side))
        present.insert(row.Get("ListNo").ToText());
    int added = 0;
    Transaction transaction(file);
    // The left join keeps items whose family is not in Abbr, so a Stock table gets rows for them
    // too.
    for (const Row& item : file.Query("SELECT Matl.ListNo, Matl.PNGroupName, A.ExportAsLabor FROM Matl LEFT JOIN "
                                      "Abbr A ON Matl.Abbr = A.Abbr ORDER BY Matl.SortOrder, Matl.ID")) {
        const QString listNo = item.Get("ListNo").ToText();
        progress.SetStatus(listNo, 2);
        if (!KeepsRowFor(table, item, endOpGroup) || present.contains(listNo))
            continue;
        progress.SetStatus(listNo + " was missing", 3);
        file.Execute("INSERT INTO " + side + " (ListNo) VALUES (?)", {listNo});
        // Two catalogue items may share a list number; noting it here keeps the second from adding
        // another row.
        present.insert(listNo);
        ++added;
        progress.SetStatus(QString::number(added) + " found", 3);
    }
    transaction.Commit();
    TellCompleted(progress);
    return added;
}

// Goes by repeated list numbers only, without looking at the catalogue, and ignores
// `repeatsAreOrphans`. With IDs 3, 7 and 8 on one list number, 7 and 8 are deleted and the answer
// is 2.
int DeleteRepeatedRows(const TModDB& db, const ValueTable& table) {
    Connection& file = *db.Files().matl;
    Progress& progress = db.context.progress;
    progress.SetStatus(table.title + " Duplicate Check . .", 1);
    const QString side = QuoteName(table.table);
    int deleted = 0;
    // Not empty, so that a blank list number in the first row counts as new and its row is kept.
    QString previous = "xx";
    Transaction transaction(file);
    for (const Row& row : file.Query("SELECT ID, ListNo FROM " + side + " ORDER BY ListNo, ID")) {
        const QString listNo = row.Get("ListNo").ToText();
        if (listNo != previous) {
            previous = listNo;
            progress.SetStatus(listNo, 2);
            continue;
        }
        file.Execute("DELETE FROM " + side + " WHERE ID = ?", {row.Get("ID")});
        ++deleted;
        progress.SetStatus(QString::number(deleted) + " found", 3);
    }
    transaction.Commit();
    TellCompleted(progress);
    return deleted;
}

}  // namespace korvel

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
    return item.Trimmed("ListNo").left(2) == endOpGroup || item.Get("ExportAsLabor").ToBool();
}

}  // namespace

QString ItemFilter(const ValueTable& table) {
    const QString labour = "(Matl.PNGroupName = ? OR A.ExportAsLabor = True)";
    return table.labourItems ? labour : "NOT " + labour;
}

Params ItemFilterParams(const TModDB& db) {
    return {db.Material().endOpGroup};
}

QString ValueGridQuery(const ValueTable& table, const QString& condition) {
    const QString side = QuoteName(table.table);
    QString sql = "SELECT " + side +
                  ".*, Matl.PartNo, Matl.BrennicPartName, A.[Desc], Matl.Abbr AS MatlAbbr, A.ExportAsLabor, "
                  "Matl.Size1, Matl.Size2, Matl.Size3, Matl.Size4, Matl.Finish, Matl.Price, "
                  "Matl.SortOrder AS MatlSortOrder, Matl.ID AS MatlID FROM (Matl INNER JOIN Abbr A ON Matl.Abbr = "
                  "A.Abbr) INNER JOIN " +
                  side + " ON " + side + ".ListNo = Matl.ListNo WHERE " + ItemFilter(table);
    if (!condition.isEmpty())
        sql += " AND (" + condition + ")";
    return sql + " ORDER BY Matl.ListNo, Matl.Abbr, Matl.ID";
}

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

int DeleteOrphanRows(const TModDB& db, const ValueTable& table) {
    Connection& file = *db.Files().matl;
    Progress& progress = db.context.progress;
    progress.SetStatus(table.title + " Orphan Check . .", 1);
    const QString side = QuoteName(table.table);
    QSet<QString> items;
    for (const Row& item : file.Query("SELECT ListNo FROM Matl"))
        items.insert(item.Get("ListNo").ToText());
    Transaction transaction(file);
    file.Execute("UPDATE " + side + " SET Selected = False");
    int found = 0;
    QString previous;
    bool first = true;
    for (const Row& row : file.Query("SELECT ID, ListNo FROM " + side + " ORDER BY ListNo, ID")) {
        const QString listNo = row.Get("ListNo").ToText();
        progress.SetStatus(listNo, 2);
        const bool kept = items.contains(listNo) && (first || listNo != previous);
        first = false;
        previous = listNo;
        if (kept)
            continue;
        file.Execute("UPDATE " + side + " SET Selected = True WHERE ID = ?", {row.Get("ID")});
        ++found;
        progress.SetStatus(QString::number(found) + " found", 3);
    }
    file.Execute("DELETE FROM " + side + " WHERE Selected");
    transaction.Commit();
    progress.SetStatus("Completed", 2);
    progress.SetStatus({}, 3);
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
    for (const Row& item : file.Query("SELECT Matl.ListNo, A.ExportAsLabor FROM Matl LEFT JOIN Abbr A ON "
                                      "Matl.Abbr = A.Abbr ORDER BY Matl.SortOrder, Matl.ID")) {
        const QString listNo = item.Get("ListNo").ToText();
        progress.SetStatus(listNo, 2);
        if (IsLabourItem(item, endOpGroup) != table.labourItems || present.contains(listNo))
            continue;
        progress.SetStatus(listNo + " was missing", 3);
        file.Execute("INSERT INTO " + side + " (ListNo) VALUES (?)", {listNo});
        present.insert(listNo);
        ++added;
    }
    transaction.Commit();
    progress.SetStatus("Completed", 2);
    progress.SetStatus({}, 3);
    return added;
}

}  // namespace korvel

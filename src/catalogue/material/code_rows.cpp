/*
 * Adds, inserts and deletes rows through an open dataset, each command in one transaction on that
 * dataset's own connection. In ordered tables the rows behind are renumbered first, and the new
 * row then takes the free SortOrder; tables without it go by ID and position. A change in the
 * catalogue's database is noted, and the copies for the lookups are refreshed after the commit.
 */
#include "catalogue/material/code_rows.h"

#include <optional>

#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/table_edits.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"

namespace korvel {
namespace {

constexpr Column<int> kSortOrder{"SortOrder"};
constexpr Column<int> kId{"ID"};

/// One transaction; a table of the catalogue is then read again into the copies that the lookups use.
template <class Work>
auto RunTableCommand(const TModDB& db, DataSet& rows, const QString& table, Work&& work) {
    Connection& file = rows.Database();
    // Compared by address: rows of another database are committed the same way but leave the
    // catalogue's copies alone.
    const bool catalogue = &file == db.Files().matl.get();
    Transaction transaction(file);
    auto result = work();
    transaction.Commit();
    if (catalogue) {
        db.Tables().NoteChanged(ColumnName(table));
        // Still true after the commit when a caller has its own transaction open on this file; the
        // refresh is then not done here.
        if (!file.InTransaction())
            RefreshCatalogue(db);
    }
    return result;
}

int AppendAt(DataSet& rows, int sortOrder, const CodeRowFill& fill) {
    // Copied before Append, after which the current row is the new one; in an empty table `fill`
    // gets a null pointer.
    const std::optional<Row> before = rows.IsEmpty() ? std::nullopt : std::optional<Row>(rows.Current());
    rows.Append();
    rows.Set(kSortOrder, sortOrder);
    if (fill)
        fill(rows, before ? &*before : nullptr);
    rows.Post();
    rows.Requery();
    rows.Locate(kSortOrder, sortOrder);
    return sortOrder;
}

}  // namespace

int AddCodeRow(const TModDB& db, DataSet& rows, const QString& table, const CodeRowFill& fill) {
    return RunTableCommand(db, rows, table, [&] {
        rows.Post();
        // Asked of the whole table, so rows that the dataset does not show count too: with a
        // highest SortOrder of 4, the new row gets 5.
        const int last = rows.Database().Scalar("SELECT MAX(SortOrder) FROM " + QuoteName(table)).ToInt();
        return AppendAt(rows, last + 1, fill);
    });
}

int InsertCodeRowAfter(const TModDB& db, DataSet& rows, const QString& table, const CodeRowFill& fill) {
    return RunTableCommand(db, rows, table, [&] {
        // With row 3 of 5 current, rows 4 and 5 become 5 and 6 and the new row takes 4. The
        // dataset is read again to see these numbers.
        const int place = MoveSortOrder(rows, table, SortMove::InsertAfter);
        rows.Requery();
        return AppendAt(rows, place, fill);
    });
}

void DeleteCodeRow(const TModDB& db, DataSet& rows, const QString& table) {
    if (rows.IsEmpty())
        return;
    RunTableCommand(db, rows, table, [&] {
        const int place = MoveSortOrder(rows, table, SortMove::Delete);
        rows.Requery();
        // The row that moved up now carries the deleted number. After deleting the last row
        // nothing carries it, hence the step to the new last one.
        if (!rows.IsEmpty() && !rows.Locate(kSortOrder, place))
            rows.Last();
        return place;
    });
}

void AddUnorderedRow(const TModDB& db, DataSet& rows, const QString& table, const CodeRowFill& fill) {
    RunTableCommand(db, rows, table, [&] {
        rows.Post();
        const std::optional<Row> before = rows.IsEmpty() ? std::nullopt : std::optional<Row>(rows.Current());
        rows.Append();
        if (fill)
            fill(rows, before ? &*before : nullptr);
        rows.Post();
        const int id = rows[kId];
        ReopenOn(rows, id);
        return id;
    });
}

void DeleteUnorderedRow(const TModDB& db, DataSet& rows, const QString& table) {
    if (rows.IsEmpty())
        return;
    RunTableCommand(db, rows, table, [&] {
        rows.Post();
        const int position = rows.Position();
        rows.Database().Execute("DELETE FROM " + QuoteName(table) + " WHERE ID = ?", {rows[kId]});
        rows.Requery();
        rows.MoveTo(position);
        // The position no longer exists when the last row was deleted.
        if (rows.Position() != position)
            rows.Last();
        return position;
    });
}

void ReopenOn(DataSet& rows, int id) {
    rows.Requery();
    if (!rows.Locate(kId, id))
        rows.First();
}

void ReconnectKeepingRow(DataSet& rows, Connection& file) {
    // Null for an empty dataset. If the ID is gone after reconnecting, there is no step to the
    // first row as in ReopenOn.
    const Value current = rows.IsEmpty() ? Value() : rows.Get(kId);
    rows.Reconnect(file);
    if (!current.IsNull())
        rows.Locate(kId, current);
}

}  // namespace korvel

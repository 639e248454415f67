/*
 * Writes and prunes rows of MappedListno over a connection that the caller passes in. Storing
 * touches one branch column of one row, while the two deletions sweep the whole table and answer a
 * count taken just before the delete. Each function makes its changes inside a transaction of its
 * own.
 */
#include "catalogue/material/mapped_list_numbers.h"

#include "platform/db/connection.h"

namespace korvel {

void StoreMapping(Connection& file, const QString& listNo, const QString& field, const Value& mapped) {
    Transaction transaction(file);
    const Value id = file.Scalar("SELECT ID FROM MappedListno WHERE ListNo = ?", {listNo});
    if (id.IsNull())
        file.Execute("INSERT INTO MappedListno (ListNo, " + QuoteName(field) + ") VALUES (?, ?)", {listNo, mapped});
    else
        file.Execute("UPDATE MappedListno SET " + QuoteName(field) + " = ? WHERE ID = ?", {mapped, id});
    transaction.Commit();
}

int DeleteOrphanMappings(Connection& file) {
    Transaction transaction(file);
    // Flags left from an earlier pass must go first, or the delete below would also take rows
    // whose item exists.
    file.Execute("UPDATE MappedListno SET Selected = False");
    file.Execute(
        "UPDATE MappedListno SET Selected = True WHERE NOT EXISTS "
        "(SELECT 1 FROM Matl WHERE Matl.ListNo = MappedListno.ListNo)");
    const int count = file.Scalar("SELECT COUNT(*) FROM MappedListno WHERE Selected").ToInt();
    file.Execute("DELETE FROM MappedListno WHERE Selected");
    transaction.Commit();
    return count;
}

int DeleteEmptyMappings(Connection& file) {
    // Every fabrication branch's column counts, a test branch's too: a window may have been opened before its user
    // was allowed to see the test branches.
    const LayoutPtr layout = file.TableLayout("MappedListno");
    QStringList empty;
    for (const Row& branch : file.Query("SELECT FabID FROM Branches WHERE NOT Satellite")) {
        // FabID 3 gives the column ListNo3. A branch without such a column is passed over, since
        // naming it would fail the statement.
        const QString field = "ListNo" + QString::number(branch.Get("FabID").ToInt());
        if (layout->Find(ColumnName(field)) >= 0)
            empty << "(" + QuoteName(field) + " IS NULL OR Trim(" + QuoteName(field) + ") = '')";
    }
    if (empty.isEmpty())
        return 0;
    Transaction transaction(file);
    // Joined with AND, so a single filled branch column keeps the row.
    const QString where = " WHERE " + empty.join(" AND ");
    const int count = file.Scalar("SELECT COUNT(*) FROM MappedListno" + where).ToInt();
    file.Execute("DELETE FROM MappedListno" + where);
    transaction.Commit();
    return count;
}

}  // namespace korvel

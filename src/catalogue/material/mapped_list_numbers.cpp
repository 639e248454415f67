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
    file.Execute("UPDATE MappedListno SET Selected = False");
    file.Execute(
        "UPDATE MappedListno SET Selected = True WHERE NOT EXISTS "
        "(SELECT 1 FROM Matl WHERE Matl.ListNo = MappedListno.ListNo)");
    const int count = file.Scalar("SELECT COUNT(*) FROM MappedListno WHERE Selected").ToInt();
    file.Execute("DELETE FROM MappedListno WHERE Selected");
    transaction.Commit();
    return count;
}

int DeleteEmptyMappings(Connection& file, const QStringList& fields) {
    QStringList empty;
    for (const QString& field : fields)
        empty << "(" + QuoteName(field) + " IS NULL OR Trim(" + QuoteName(field) + ") = '')";
    if (empty.isEmpty())
        return 0;
    Transaction transaction(file);
    const QString where = " WHERE " + empty.join(" AND ");
    const int count = file.Scalar("SELECT COUNT(*) FROM MappedListno" + where).ToInt();
    file.Execute("DELETE FROM MappedListno" + where);
    transaction.Commit();
    return count;
}

}  // namespace korvel

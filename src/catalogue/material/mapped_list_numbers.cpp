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

bool ShiftMappings(Connection& file, const QStringList& fields, int position, Shift shift) {
    const int last = static_cast<int>(fields.size()) - 1;
    if (position < 0 || position > last)
        return true;
    // One statement reads every column as it was before any is written.
    QStringList assignments;
    if (shift == Shift::Right) {
        for (int column = last; column > position; --column)
            assignments << QuoteName(fields[column]) + " = " + QuoteName(fields[column - 1]);
        assignments << QuoteName(fields[position]) + " = Null";
    } else {
        for (int column = std::max(position - 1, 0); column < last; ++column)
            assignments << QuoteName(fields[column]) + " = " + QuoteName(fields[column + 1]);
        assignments << QuoteName(fields[last]) + " = Null";
    }
    try {
        Transaction transaction(file);
        file.Execute("UPDATE MappedListno SET " + assignments.join(", "));
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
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

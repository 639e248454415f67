#include "data/table_edits.h"

#include "data/catalogue/branches.h"
#include "data/open/databases.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr Column<int> kId{"ID"};
constexpr Column<int> kSortOrder{"SortOrder"};

QString BranchColumn(const BranchColumnFamily& family, int number) {
    return QuoteName(family.prefix + QString::number(number));
}

/// Sets columns of the family's table in every row: all of the assignments, or none.
bool AssignAll(Connection& file, const BranchColumnFamily& family, const QStringList& assignments) {
    try {
        Transaction transaction(file);
        for (const QString& assignment : assignments)
            file.Execute("UPDATE " + QuoteName(family.table) + " SET " + assignment);
        transaction.Commit();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

}  // namespace

int MoveSortOrder(DataSet& rows, const QString& table, SortMove move) {
    rows.Post();
    if (rows.IsEmpty())
        return 1;
    const int place = rows[kSortOrder];
    const QString name = QuoteName(table);
    Connection& file = rows.Database();

    Transaction transaction(file);
    if (move == SortMove::Delete)
        file.Execute("DELETE FROM " + name + " WHERE ID = ?", {rows[kId]});
    const int step = move == SortMove::Delete ? -1 : 1;
    file.Execute("UPDATE " + name + " SET SortOrder = SortOrder + ? WHERE SortOrder > ?", {step, place});
    transaction.Commit();
    return move == SortMove::Delete ? place : place + 1;
}

int MaxSortOrder(const TModDB& db, const QString& table) {
    return db.Files().matl->Scalar("SELECT MAX(SortOrder) FROM " + QuoteName(table)).ToInt();
}

bool ShiftBranchColumns(const TModDB& db, DataSet& rows, const BranchColumnFamily& family, Shift shift, int index) {
    rows.Post();
    const int last = db.Branches().BranchCount();
    if (rows.IsEmpty() || (shift == Shift::Right && index >= last))
        return true;

    // Each column is read before it is overwritten.
    QStringList assignments;
    for (int column = index; column <= last; ++column) {
        if (shift == Shift::Right)
            assignments.prepend(BranchColumn(family, column) + " = " + BranchColumn(family, column - 1));
        else
            assignments.append(BranchColumn(family, column) + " = " + BranchColumn(family, column + 1));
    }
    return AssignAll(rows.Database(), family, assignments);
}

bool ClearFieldAll(const TModDB& db, DataSet& rows, const BranchColumnFamily& family, int index) {
    rows.Post();
    if (rows.IsEmpty() || index >= db.Branches().BranchCount())
        return true;
    return AssignAll(rows.Database(), family, {BranchColumn(family, index) + " = ''"});
}

void UpdateMatlField(const TModDB& db, const QString& table, const QString& column, const Value& value,
                     const QString& keyColumn, int key) {
    db.Files().matl->Execute(
        QString("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QuoteName(table), QuoteName(column), QuoteName(keyColumn)),
        {VarToStrTrim(value), key});
}

}  // namespace korvel

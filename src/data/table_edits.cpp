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
    // The fabrication branches' own columns, in branch order; satellites have none.
    QStringList columns;
    for (const QString& fabId : db.Branches().FabBranchIDs().mid(1))
        columns << QuoteName(family.prefix + fabId);
    const int last = static_cast<int>(columns.size());
    if (rows.IsEmpty() || index < 1 || index > last || (shift == Shift::Right && index == last))
        return true;

    // One statement reads every column as it was before any is written. To the right the branch at `index`
    // takes its left neighbour's value, which stays where it was; the first branch has none and is emptied. To
    // the left the branch at `index` and those after it move one place left, over its left neighbour's value (the
    // first branch has no neighbour and gives up its own), and the last is emptied: so a left shift on the column
    // that a right shift filled brings its assignments back.
    QStringList assignments;
    if (shift == Shift::Right) {
        for (int column = last; column > index; --column)
            assignments << columns[column - 1] + " = " + columns[column - 2];
        assignments << columns[index - 1] + " = " + (index > 1 ? columns[index - 2] : QString("Null"));
    } else {
        for (int column = std::max(index - 1, 1); column < last; ++column)
            assignments << columns[column - 1] + " = " + columns[column];
        assignments << columns[last - 1] + " = Null";
    }
    return AssignAll(rows.Database(), family, {assignments.join(", ")});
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

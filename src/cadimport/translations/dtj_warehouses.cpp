/*
 * Keeps three warehouse lists in one table, SuffixBranch, where each row is a slot and each list
 * has a column of its own. A slot is free for a list when that list's column is empty, whatever
 * the other lists hold there. The slot's suffix, joined to fixed stems, gives the override columns
 * in the list's own table. DtjWarehouseChoices offers what a list lacks, AddDtjWarehouse fills a
 * slot, and RemoveDtjWarehouse empties one together with its overrides.
 */
#include "cadimport/translations/dtj_warehouses.h"

#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

constexpr int kCodeLength = 4;

}  // namespace

QString DtjListColumn(DtjList list) {
    // Indexed by the enum's value, so the order must follow DtjList, here and in DtjListTable.
    static const char* const columns[] = {"MaterialBranch", "PipeBranch", "OutletBranch"};
    return columns[static_cast<int>(list)];
}

QString DtjListTable(DtjList list) {
    static const char* const tables[] = {"Abbr", "PipeAbbr", "Outlet"};
    return tables[static_cast<int>(list)];
}

QStringList DtjOverrideColumns(DtjList list, const QString& suffix) {
    switch (list) {
        case DtjList::Material: return {"abbr" + suffix, "CadAbbr" + suffix};
        case DtjList::Pipe: return {"abbr" + suffix};
        case DtjList::Outlet: return {"WeldOutlet" + suffix};
    }
    return {};
}

std::vector<DtjWarehouse> DtjWarehouses(Connection& file, DtjList list) {
    const QString column = DtjListColumn(list);
    std::vector<DtjWarehouse> warehouses;
    // VAL sorts the codes as numbers, so "900" comes before "1000", which sorting as text would
    // turn round. A null code has no length to compare and drops out like an empty one.
    for (const Row& slot :
         file.Query(QString("SELECT * FROM SuffixBranch WHERE LEN(%1) > 0 ORDER BY VAL(%1)").arg(column)))
        warehouses.push_back({slot.Trimmed("Suffix"), slot.Trimmed(ColumnName(column))});
    return warehouses;
}

QStringList DtjWarehouseChoices(const TModDB& db, Connection& file, DtjList list) {
    QStringList taken;
    for (const DtjWarehouse& warehouse : DtjWarehouses(file, list))
        taken << warehouse.code;
    QStringList choices;
    for (const Row& branch : db.Tables().Table(cat::Branches::kTable)) {
        // Cut to four characters before the comparison, because AddDtjWarehouse stores no more
        // than that: a branch with "25671" counts as taken once "2567" is in the list.
        const QString code = branch.Trimmed(cat::Branches::Warehouse).left(kCodeLength);
        if (!code.isEmpty() && !taken.contains(code, Qt::CaseInsensitive))
            choices << code.leftJustified(kCodeLength, ' ') + ": " + branch.Trimmed(cat::Branches::Name);
    }
    return choices;
}

bool AddDtjWarehouse(Connection& file, DtjList list, const QString& code) {
    const QString column = DtjListColumn(list);
    for (const Row& slot : file.Query("SELECT * FROM SuffixBranch ORDER BY Suffix")) {
        if (!slot.Trimmed(ColumnName(column)).isEmpty())
            continue;
        // The column's name can't be a parameter, so it goes into the text; it comes from the
        // fixed names of DtjListColumn. The code itself is bound.
        file.Execute(QString("UPDATE SuffixBranch SET %1 = ? WHERE ID = ?").arg(column),
                     {code.left(kCodeLength).trimmed(), slot.Get("ID")});
        return true;
    }
    return false;
}

void RemoveDtjWarehouse(Connection& file, DtjList list, const QString& suffix) {
    const QString table = DtjListTable(list);
    Transaction transaction(file);
    for (const QString& column : DtjOverrideColumns(list, suffix)) {
        // A file need not have every override column; one that it lacks is passed over, and the
        // slot is still emptied below.
        if (file.HasColumn(table, ColumnName(column)))
            file.Execute(QString("UPDATE %1 SET %2 = ?").arg(table, QuoteName(column)), {QString()});
    }
    file.Execute(QString("UPDATE SuffixBranch SET %1 = ? WHERE Suffix = ?").arg(DtjListColumn(list)),
                 {QString(), suffix});
    transaction.Commit();
}

}  // namespace korvel

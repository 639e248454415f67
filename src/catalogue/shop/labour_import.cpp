#include "catalogue/shop/labour_import.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include "catalogue/shop/value_tables.h"
#include "core/context.h"
#include "core/roles.h"
#include "core/xls_mod.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "platform/system/progress.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kLastSheetRow = 65535;

const ValueTable kLabour{.table = "LaborCost", .title = "Labor Cost", .items = ValueItems::EndOps};

/// The `LaborCost` rows of each part name, among all labour items.
QHash<QString, QList<int>> RowsByPartName(const TModDB& db) {
    QHash<QString, QList<int>> rows;
    const QString sql =
        "SELECT LaborCost.ID, Matl.BrennicPartName FROM (Matl INNER JOIN Abbr A ON Matl.Abbr = "
        "A.Abbr) INNER JOIN LaborCost ON LaborCost.ListNo = Matl.ListNo WHERE " +
        ItemFilter(kLabour);
    for (const Row& row : db.Files().matl->Query(sql, ItemFilterParams(db, kLabour)))
        rows[row.Trimmed("BrennicPartName")].push_back(row.Get("ID").ToInt());
    return rows;
}

/// Ends the import, undoing what it wrote.
struct Stop {};

class Import {
public:
    Import(const TModDB& db, const LabourSheet& sheet)
        : db_(db), context_(db.context), sheet_(sheet), file_(*db.Files().matl), admin_(db.context.roles.adminMode) {}

    LabourImport Run();

private:
    /// Answers false to end the import, keeping what was written.
    bool ReadRow(int row, const QString& key);
    bool StartWarehouse(int row, const QString& warehouse);
    void Store();
    /// A number cell, 0 when empty or not a number; a formula that reads 0 is refused.
    double Number(int row, int column, const QString& refusal);

    const TModDB& db_;
    const Context& context_;
    const LabourSheet& sheet_;
    Connection& file_;
    const bool admin_;
    int costColumn_ = 0;
    int sellColumn_ = -1;
    QHash<QString, QList<int>> items_;
    QSet<QString> cleared_;
    /// What the items of each part name take at each branch, stored once the sheet has been read: a later row
    /// of a part name wins, as it would had it been written at once.
    QMap<QString, QHash<QString, std::pair<double, double>>> prices_;
    QString lastWarehouse_ = "xx";
    QString fabId_;
    bool skipping_ = false;
    LabourImport result_;
};

LabourImport Import::Run() {
    TXLSmod& xls = context_.xls;
    Progress& progress = context_.progress;
    QString sheet;
    if (!xls.OpenWorkbook(sheet_.workbook, sheet)) {
        ShowInfo(context_.prompts,
                 "Could not open XLS file.\r\nPlease make sure it is not opened and locked by another application.",
                 "PROBLEM");
        return result_;
    }
    progress.SetStatus("Reading spreadsheet");
    progress.SetStatus("Reading first Worksheet", 2);
    const int keyColumn = XLSColumnToNumber(sheet_.keyColumn) - 1;
    costColumn_ = XLSColumnToNumber(sheet_.costColumn) - 1;
    const QString sell = sheet_.sellColumn.trimmed().toUpper();
    sellColumn_ = sell.isEmpty() || sell == "A" ? -1 : XLSColumnToNumber(sell) - 1;
    int row = std::max(0, sheet_.startRow - 1);
    try {
        items_ = RowsByPartName(db_);
        Transaction transaction(file_);
        try {
            for (;; ++row) {
                const QString key = xls.GetCellVariant(row, keyColumn).ToText().trimmed();
                if (key.isEmpty() || !ReadRow(row, key))
                    break;
            }
        } catch (const Stop&) {
            xls.CloseWorkbooks();
            return result_;
        }
        Store();
        transaction.Commit();
    } catch (const std::exception&) {
        if (row > kLastSheetRow)
            ShowInfo(context_.prompts,
                     "There were 65536 records in this file.\r\nThis is the maximim limit of an Excel file.\r\n"
                     "You may not have all the data you intended in this file.",
                     "MAXIMUM ROW LIMIT FOUND");
        result_.failed = true;
        result_.rows = 0;
    }
    xls.CloseWorkbooks();
    return result_;
}

bool Import::ReadRow(int row, const QString& key) {
    Progress& progress = context_.progress;
    const LabourKey read = ReadLabourKey(key);
    if (read.warehouse != lastWarehouse_) {
        lastWarehouse_ = read.warehouse;
        if (!StartWarehouse(row, read.warehouse))
            return false;
    }
    if (row % 100 == 0)
        progress.SetStatus(read.partName, 3);
    if (skipping_)
        return true;
    const auto found = items_.constFind(read.partName);
    if (found == items_.constEnd())
        return true;
    const double cost = Number(row, costColumn_, "Cost values are Formulas (must be direct number)");
    const double sell =
        sellColumn_ < 0 ? 0 : Number(row, sellColumn_, "Sell values are Formulas (must be direct number)");
    if (!admin_ && sellColumn_ < 0)
        return true;
    prices_[fabId_][read.partName] = {cost, sell};
    ++result_.rows;
    return true;
}

/// One statement for all the items of a part name.
void Import::Store() {
    constexpr int kMostKeys = 500;
    for (auto branch = prices_.cbegin(); branch != prices_.cend(); ++branch) {
        QStringList sets;
        if (admin_)
            sets << QuoteName("Base" + branch.key()) + " = ?";
        if (sellColumn_ >= 0)
            sets << QuoteName("Cost" + branch.key()) + " = ?";
        for (auto name = branch->cbegin(); name != branch->cend(); ++name) {
            const QList<int>& ids = items_[name.key()];
            for (qsizetype start = 0; start < ids.size(); start += kMostKeys) {
                Params params;
                if (admin_)
                    params.push_back(name->first);
                if (sellColumn_ >= 0)
                    params.push_back(name->second);
                const QList<int> some = ids.mid(start, kMostKeys);
                for (const int id : some)
                    params.push_back(id);
                const QString keys = QStringList(some.size(), "?").join(", ");
                file_.Execute("UPDATE LaborCost SET " + sets.join(", ") + " WHERE ID IN (" + keys + ")", params);
            }
        }
    }
}

/// Only the first block of a warehouse clears its prices, so that a second block adds to the first.
bool Import::StartWarehouse(int row, const QString& warehouse) {
    Progress& progress = context_.progress;
    progress.SetStatus({}, 3);
    // A satellite has no price columns of its own: it counts as unknown, as does a code of no branch.
    const BranchLookups& branches = db_.Branches();
    const Row* branch = branches.LocateBranch(warehouse);
    if (!branch || branches.BranchOfWarehouseUnmapped(warehouse)) {
        progress.SetStatus("Unknown location: " + warehouse, 2);
        skipping_ = true;
        return MessageBoxTop(context_.prompts,
                             "Unable to comprehend Warehouse: " + warehouse + " on line " + QString::number(row + 1),
                             "IMPORT ERROR", Buttons::OkCancel, BoxIcon::Question) != Answer::Cancel;
    }
    progress.SetStatus(branch->Trimmed("Name"), 2);
    skipping_ = false;
    fabId_ = branches.BranchColumnOf(branches.BranchSortOrder(warehouse));
    if (cleared_.contains(fabId_))
        return true;
    cleared_.insert(fabId_);
    QStringList columns;
    if (sellColumn_ >= 0)
        columns << QuoteName("Cost" + fabId_);
    if (admin_)
        columns << QuoteName("Base" + fabId_);
    if (columns.isEmpty())
        return true;
    // Rows that hold no price need no writing.
    file_.Execute("UPDATE LaborCost SET " + columns.join(" = NULL, ") + " = NULL WHERE " +
                  columns.join(" IS NOT NULL OR ") + " IS NOT NULL");
    return true;
}

double Import::Number(int row, int column, const QString& refusal) {
    const double value = VarToFloatDef(context_.xls.GetCellVariant(row, column));
    if (value == 0 && context_.xls.IsFormulaCell(row, column)) {
        ShowInfo(context_.prompts, refusal, "IMPORT ERROR");
        throw Stop{};
    }
    return value;
}

}  // namespace

LabourKey ReadLabourKey(const QString& key) {
    const int length = key.size() > 5 && key[5].isDigit() ? 4 : 3;
    return {key.mid(2, length), "M=" + key.mid(2 + length).trimmed()};
}

LabourImport ImportLabourCosts(const TModDB& db, const LabourSheet& sheet) {
    return Import(db, sheet).Run();
}

int CopyWeldPrepPrices(const TModDB& db, int sourceFabId, int targetFabId) {
    Connection& file = *db.Files().matl;
    const QString source = QString::number(sourceFabId);
    const QString target = QString::number(targetFabId);
    Params params = ItemFilterParams(db, kLabour);
    params.push_back(QString("FMOWP"));
    const Rows rows = file.Query(ValueGridQuery(kLabour, "A.Abbr = ?"), params);
    int changed = 0;
    Transaction transaction(file);
    for (const Row& row : rows) {
        const bool twin = file.Scalar(
                                  "SELECT COUNT(*) FROM Matl INNER JOIN LaborCost ON LaborCost.ListNo = "
                                  "Matl.ListNo WHERE Matl.Abbr = 'FMO' AND Matl.Size1 = ? AND Matl.Finish = ?",
                                  {row.Get("Size1"), row.Get("Finish")})
                              .ToInt() > 0;
        if (!twin)
            continue;
        file.Execute("UPDATE LaborCost SET " + QuoteName("Cost" + target) + " = ?, " + QuoteName("Base" + target) +
                         " = ? WHERE ID = ?",
                     {row.Get(ColumnName("Cost" + source)), row.Get(ColumnName("Base" + source)), row.Get("ID")});
        ++changed;
    }
    transaction.Commit();
    return changed;
}

}  // namespace korvel

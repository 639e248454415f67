#include "catalogue/shop/labour_import.h"

#include <QHash>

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

/// The labour items of one part name in `LaborCost`, and what they take there: for each branch reached, in
/// order, its cost for administrators and its sell price when the sheet has them. Empty while the sheet has
/// given the part name no price; Null at a branch that gave it none.
struct Part {
    QList<int> rows;
    std::vector<Value> prices;
};

/// Where a key's part name begins, after the two unused characters and the warehouse.
qsizetype PartNameStart(QStringView key) {
    return 2 + (key.size() > 5 && key[5].isDigit() ? 4 : 3);
}

/// Ends the import, undoing what it wrote.
struct Stop {};

class Import {
public:
    Import(const TModDB& db, const LabourSheet& sheet)
        : db_(db), context_(db.context), sheet_(sheet), file_(*db.Files().matl), admin_(db.context.roles.adminMode) {}

    LabourImport Run();

private:
    void ReadParts();
    /// Answers false to end the import, keeping what was written.
    bool ReadRow(int row, const QString& key);
    bool StartWarehouse(int row, const QString& warehouse);
    QStringList Columns() const;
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
    /// Price columns of each branch: its cost for administrators, its sell price when the sheet has them.
    int perBranch_ = 0;
    /// By part name without its "M=", as the keys hold it.
    QHash<QString, int> partOf_;
    /// Stored once the sheet has been read: a later row of a part name wins, as it would had it been written
    /// at once.
    std::vector<Part> parts_;
    /// The `FabID` of each warehouse reached, in the order of their first blocks: their prices are cleared.
    QStringList cleared_;
    qsizetype branch_ = -1;
    QString lastWarehouse_ = "xx";
    bool skipping_ = false;
    LabourImport result_;
};

/// The `LaborCost` rows of every labour item, by part name. A name without "M=" matches no key.
void Import::ReadParts() {
    const QString sql =
        "SELECT LaborCost.ID, Matl.BrennicPartName FROM (Matl INNER JOIN Abbr A ON Matl.Abbr = "
        "A.Abbr) INNER JOIN LaborCost ON LaborCost.ListNo = Matl.ListNo WHERE " +
        ItemFilter(kLabour);
    for (const Row& row : file_.Query(sql, ItemFilterParams(db_, kLabour))) {
        const QString name = row.Trimmed("BrennicPartName");
        if (!name.startsWith("M="))
            continue;
        auto part = partOf_.constFind(name.mid(2));
        if (part == partOf_.constEnd()) {
            part = partOf_.insert(name.mid(2), static_cast<int>(parts_.size()));
            parts_.emplace_back();
        }
        parts_[*part].rows.push_back(row.At(0).ToInt());
    }
}

LabourImport Import::Run() {
    TXLSmod& xls = context_.xls;
    Progress& progress = context_.progress;
    QString sheet;
    if (!xls.OpenWorkbook(sheet_.workbook, sheet)) {
        ShowInfo(context_.prompts, xls.CannotOpenText(), "PROBLEM");
        return result_;
    }
    progress.SetStatus("Reading spreadsheet");
    progress.SetStatus("Reading first Worksheet", 2);
    const int keyColumn = XLSColumnToNumber(sheet_.keyColumn) - 1;
    costColumn_ = XLSColumnToNumber(sheet_.costColumn) - 1;
    const QString sell = sheet_.sellColumn.trimmed().toUpper();
    sellColumn_ = sell.isEmpty() || sell == "A" ? -1 : XLSColumnToNumber(sell) - 1;
    perBranch_ = (admin_ ? 1 : 0) + (sellColumn_ >= 0 ? 1 : 0);
    int row = std::max(0, sheet_.startRow - 1);
    const bool xlsx = sheet_.workbook.endsWith(".xlsx", Qt::CaseInsensitive);
    try {
        ReadParts();
        Transaction transaction(file_);
        try {
            for (;; ++row) {
                const QString key = xls.GetCellVariant(row, keyColumn).ToText().trimmed();
                // An .xls sheet has no row past its 65536th: rows were left out of it.
                if (key.isEmpty() && row > kLastSheetRow && !xlsx)
                    throw std::runtime_error("past the last row of the sheet");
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
        // Only an .xls sheet ends at its 65536th row.
        if (row > kLastSheetRow && !xlsx)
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
    const qsizetype partName = PartNameStart(key);
    const QStringView warehouse = QStringView(key).mid(2, partName - 2);
    if (warehouse != lastWarehouse_) {
        lastWarehouse_ = warehouse.toString();
        if (!StartWarehouse(row, lastWarehouse_))
            return false;
    }
    const QString name = key.mid(partName).trimmed();
    if (row % 100 == 0)
        context_.progress.SetStatus("M=" + name, 3);
    if (skipping_)
        return true;
    const auto found = partOf_.constFind(name);
    if (found == partOf_.constEnd())
        return true;
    const double cost = Number(row, costColumn_, "Cost values are Formulas (must be direct number)");
    const double sell =
        sellColumn_ < 0 ? 0 : Number(row, sellColumn_, "Sell values are Formulas (must be direct number)");
    if (perBranch_ == 0)
        return true;
    std::vector<Value>& prices = parts_[*found].prices;
    qsizetype column = branch_ * perBranch_;
    prices.resize(std::max(prices.size(), static_cast<std::size_t>(column + perBranch_)));
    if (admin_)
        prices[column++] = cost;
    if (sellColumn_ >= 0)
        prices[column] = sell;
    ++result_.rows;
    return true;
}

/// The price columns of the branches reached, in the order of each part's prices.
QStringList Import::Columns() const {
    QStringList columns;
    for (const QString& fabId : cleared_) {
        if (admin_)
            columns << QuoteName("Base" + fabId);
        if (sellColumn_ >= 0)
            columns << QuoteName("Cost" + fabId);
    }
    return columns;
}

/// Every branch reached is cleared and set in one pass over `LaborCost`: a row is written once for all of
/// them, and only when it does not already hold what it takes. The rows that take the same prices, those of a
/// part name or those cleared, share a statement.
void Import::Store() {
    constexpr int kMostKeys = 500;
    const QStringList columns = Columns();
    if (columns.isEmpty())
        return;
    const std::vector<Value> cleared(columns.size());
    QHash<int, const std::vector<Value>*> pricesOf;
    for (Part& part : parts_) {
        if (part.prices.empty())
            continue;
        part.prices.resize(columns.size());
        for (const int id : part.rows)
            pricesOf.insert(id, &part.prices);
    }
    std::vector<std::pair<const std::vector<Value>*, QList<int>>> writes;
    QHash<const std::vector<Value>*, std::size_t> writeOf;
    for (const Row& row : file_.Query("SELECT ID, " + columns.join(", ") + " FROM LaborCost ORDER BY ID")) {
        const int id = row.At(0).ToInt();
        const std::vector<Value>* prices = pricesOf.value(id, &cleared);
        bool holds = true;
        for (int column = 0; holds && column < columns.size(); ++column)
            holds = row.At(column + 1) == (*prices)[column];
        if (holds)
            continue;
        auto write = writeOf.constFind(prices);
        if (write == writeOf.constEnd()) {
            write = writeOf.insert(prices, writes.size());
            writes.push_back({prices, {}});
        }
        writes[*write].second.push_back(id);
    }
    const QString update = "UPDATE LaborCost SET " + columns.join(" = ?, ") + " = ? WHERE ID IN (";
    for (const auto& [prices, ids] : writes) {
        for (qsizetype start = 0; start < ids.size(); start += kMostKeys) {
            Params params = *prices;
            const QList<int> some = ids.mid(start, kMostKeys);
            params.insert(params.end(), some.begin(), some.end());
            file_.Execute(update + QStringList(some.size(), "?").join(", ") + ")", params);
        }
    }
}

/// A warehouse's prices are cleared once, however many blocks it has, so that a second block adds to the first.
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
    const QString fabId = branches.BranchColumnOf(branches.BranchSortOrder(warehouse));
    branch_ = cleared_.indexOf(fabId);
    if (branch_ < 0) {
        branch_ = cleared_.size();
        cleared_ << fabId;
    }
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
    const qsizetype partName = PartNameStart(key);
    return {key.mid(2, partName - 2), "M=" + key.mid(partName).trimmed()};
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

/*
 * Turns a shop's catalogue file into one with more branches and a chosen number of items.
 * GrowCatalogue does this in one transaction, branches before items, so that the rows AddItems
 * copies already have the new branch columns filled. UseLargeCatalogue closes the shop's datasets
 * around that change and opens them again afterwards.
 */
#include "kit/large_catalogue.h"

#include "core/roles.h"
#include "data/open/material_file.h"
#include "kit/shop.h"

namespace korvel {
namespace {

constexpr int kShippedBranchColumns = 8;
constexpr int kCopiedFabId = 1;

/// Each family of branch columns gets one more column than there are branches, filled like the main shop's.
void WidenTable(Connection& file, const QString& table, int firstNewFabId) {
    const LayoutPtr layout = file.TableLayout(table);
    QStringList copies;
    for (const ColumnInfo& last : layout->Columns()) {
        // A name ending in 8 marks the last column of a family, so each family is handled once.
        // Takeouts keeps its columns as they are.
        if (!last.name.endsWith(QString::number(kShippedBranchColumns)) || table == "Takeouts")
            continue;
        // Cuts off one character, which is right only while kShippedBranchColumns has a single
        // digit.
        const QString family = last.name.chopped(1);
        for (int fabId = firstNewFabId; fabId <= kLargeCatalogueBranches + 1; ++fabId) {
            const QString name = family + QString::number(fabId);
            // Columns up to 8 exist already and are only filled; those above are added first. With
            // five shipped branches, 6 to 8 would be filled, and 9 onwards added and filled.
            if (fabId > kShippedBranchColumns)
                file.AddColumn(table, {.name = name, .type = last.type, .size = last.size});
            copies << name + " = " + family + QString::number(kCopiedFabId);
        }
    }
    // A table without such columns has nothing to set, and an UPDATE with an empty list would not
    // be valid SQL.
    if (!copies.isEmpty())
        file.Execute("UPDATE " + table + " SET " + copies.join(", "));
}

void AddBranches(Connection& file) {
    const Rows shipped = file.ReadTable("Branches");
    // Takes the shipped branches to be numbered from 1 without gaps.
    const int firstNew = static_cast<int>(shipped.size()) + 1;
    for (const QString& table : file.Tables())
        WidenTable(file, table, firstNew);
    for (int number = firstNew; number <= kLargeCatalogueBranches; ++number) {
        Row branch = shipped.front();
        branch.Set("Warehouse", 3000 + number);
        branch.Set("BranchCode", "Z" + QString::number(number));
        branch.Set("Name", "Shop " + QString::number(number));
        branch.Set("SortOrder", number);
        branch.Set("FabID", number);
        file.Insert("Branches", branch);
    }
    file.Execute("UPDATE System SET LocationsVersion = LocationsVersion + 1");
}

/// Copy 1 of "EC" is "ECZ1", and its list numbers are in groups of their own: "A1-..." for "01-...".
Rows Renamed(Rows rows, int copy) {
    for (Row& row : rows) {
        const QString listNo = row.Trimmed("ListNo");
        // Each copy has three letters of its own, chosen by the first digit modulo 3. In copy 2,
        // "21-..." becomes 'A' + 3 + 2, so "F1-...". Up to copy 8 the results stay within the
        // alphabet.
        row.Set("ListNo", QChar('A' + (copy - 1) * 3 + listNo.left(1).toInt() % 3) + listNo.mid(1));
        if (row.Has("Abbr"))
            row.Set("Abbr", row.Trimmed("Abbr") + 'Z' + QString::number(copy));
    }
    return rows;
}

int ItemCount(Connection& file) {
    return file.Scalar("SELECT COUNT(*) FROM Matl").ToInt();
}

void AddItems(Connection& file, int items) {
    // Read once before the loop, so every copy is made from the shipped rows and not from earlier
    // copies.
    std::map<QString, Rows> shipped;
    for (const char* table : {"Abbr", "Matl", "BinLoc", "PPH", "LaborCost"})
        shipped[table] = file.ReadTable(table);
    // Each pass adds one renamed copy of the tables. From 10000 items to 25000, copy 1 adds 10000
    // and copy 2 is cut to 5000. Matl must have rows to begin with, or the count would never rise.
    for (int copy = 1; ItemCount(file) < items; ++copy) {
        const std::size_t missing = items - ItemCount(file);
        for (const auto& [table, rows] : shipped) {
            Rows copies = Renamed(rows, copy);
            if (table == "Matl" && copies.size() > missing)
                copies.resize(missing);
            file.InsertAll(table, copies);
        }
    }
}

void DropItems(Connection& file, int items) {
    // The conditions sort as 0 or 1, so rows that fail them come first and are dropped first,
    // larger sizes before smaller. Black items of group 01 in small sizes last longest.
    const Rows rarestFirst = file.Query(
        "SELECT ID, ListNo FROM Matl ORDER BY (PNGroupName = '01' AND Kind NOT IN ('Cast Iron', 'Ductile')), "
        "(PNGroupName = '01' AND Finish <> 'Black'), VAL(Size1) DESC");
    // The signed size matters: with no more rows than wanted the difference is zero or less, and
    // nothing is dropped.
    for (int dropped = 0; dropped < std::ssize(rarestFirst) - items; ++dropped)
        file.Execute("DELETE FROM Matl WHERE ID = ?", {rarestFirst[dropped].Get("ID")});
}

}  // namespace

void GrowCatalogue(const QString& path, int items) {
    Connection file(path, OpenMode::Scratch);
    Transaction transaction(file);
    AddBranches(file);
    if (ItemCount(file) < items)
        AddItems(file, items);
    else
        DropItems(file, items);
    transaction.Commit();
}

void UseLargeCatalogue(Shop& shop, int items) {
    // The datasets are closed while the file's tables change beneath them, and opened again to
    // take in the new columns and rows.
    CloseMaterialDatasets(shop.db);
    GrowCatalogue(MaterialFilePath(shop.context), items);
    if (!OpenMaterialDatabase(shop.db))
        throw std::runtime_error("The large catalogue does not open.");
}

void UseLargeCatalogueAsAdmin(Shop& shop, int items) {
    UseLargeCatalogue(shop, items);
    shop.context.roles.adminMode = true;
}

}  // namespace korvel

/*
 * Adds, deletes and marks rows in the table of branches, and gives fabricating shops their
 * numbered columns in the catalogue file. A new branch starts as a satellite without a shop
 * number; once it is no longer one, ProvideStockColumns assigns the next FabID and prepares the
 * columns that end in that number. The functions work on a data set that the caller keeps open.
 * PublishBranchChanges comes after the edits: it raises the version numbers, reopens what depends
 * on the table and then tells the main window.
 */
#include "branches/branch_table.h"

#include "core/context.h"
#include "core/messages.h"
#include "data/catalogue/branches.h"
#include "data/open/databases.h"
#include "data/open/locations.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "data/table_edits.h"
#include "platform/db/data_set.h"
#include "schema/catalogue.h"
#include "tessellib/message_boxes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

namespace Branches = cat::Branches;

/// Every catalogue has this many columns of each family, which tells `Branch1` from `Size1`.
constexpr int kLeastBranchColumns = 8;

// Finds the column families by their first member. `Branch1` gives the family `Branch`, which
// counts if `Branch8` exists too; `Size1` drops out where there is no `Size8`, and `Branch11`
// because `Branch1` still ends in a digit. For fabId 9 the family then needs a `Branch9`.
void ResetBranchColumns(Connection& file, int fabId) {
    for (const QString& table : file.Tables()) {
        const LayoutPtr layout = file.TableLayout(table);
        for (ColumnInfo column : layout->Columns()) {
            const QString family = column.name.chopped(1);
            if (!column.name.endsWith('1') || IsDigit(family.back()) ||
                layout->Find(QString(family + QString::number(kLeastBranchColumns))) < 0)
                continue;
            // `column` is a copy, so renaming it leaves the layout being looped over as it was,
            // while the type and the other properties of the first member carry over to the new
            // column.
            column.name = column.source = family + QString::number(fabId);
            // A column of that number may be there already, with values in it. It is emptied in
            // all rows, so that the shop does not start with stock or part numbers that are not
            // its own.
            if (layout->Find(column.name) < 0)
                file.AddColumn(table, column);
            else
                file.Execute("UPDATE " + QuoteName(table) + " SET " + QuoteName(column.name) + " = ?",
                             {Value().ConvertedTo(column.type)});
        }
    }
}

}  // namespace

// Cancelling the prompt changes nothing, and neither does a number that is refused.
void AddBranch(const TModDB& db, DataSet& branches) {
    const auto typed = db.context.prompts.Input({"Add Branch", "Warehouse number of the new branch:"});
    if (!typed)
        return;
    const QString warehouse = WarehouseDigits(Trim(*typed));
    // toInt() gives 0 for an empty text and for a number too large for an int, so the comparison
    // with 0 refuses those along with zero itself.
    if (DigitsOnly(warehouse) != warehouse || warehouse.toInt() == 0 ||
        branches.Locate(Branches::Warehouse, warehouse)) {
        ShowInfo(db.context.prompts, "A branch needs a warehouse number that no other has.", "Add Branch");
        return;
    }
    // Puts the branch at the end of the order: after a highest SortOrder of 6 it gets 7.
    const int last = branches.Database().Scalar("SELECT MAX(SortOrder) FROM Branches").ToInt();
    Row& added = branches.Append();
    added.Set(Branches::Warehouse, warehouse);
    added.Set(Branches::BranchCode, warehouse.right(2));
    added.Set(Branches::SortOrder, last + 1);
    added.Set(Branches::Satellite, true);
    branches.Post();
}

// The last branch is refused before any question is asked, and an empty table returns without one.
void DeleteBranch(const TModDB& db, DataSet& branches) {
    if (branches.RecordCount() == 1) {
        ShowInfo(db.context.prompts, "Every job needs a branch, so the last one cannot be deleted.", "Delete Branch");
        return;
    }
    if (branches.IsEmpty() ||
        !db.context.prompts.Confirm("Delete branch " + branches[Branches::Warehouse] +
                                        "?\r\nIts jobs will need another location, and its stock list is lost.",
                                    "Delete Branch"))
        return;
    MoveSortOrder(branches, "Branches", SortMove::Delete);
    branches.Requery();
}

// Shops that already have a FabID above 0 are skipped, so a repeated call leaves their columns
// alone.
void ProvideStockColumns(DataSet& branches) {
    Connection& file = branches.Database();
    for (int i = 0; i < branches.RecordCount(); ++i) {
        if (branches.RowAt(i)[Branches::Satellite] || branches.RowAt(i)[Branches::FabID] > 0)
            continue;
        // One transaction per shop ties the columns to the number. If a statement fails, the shop
        // must not keep a FabID whose columns were not prepared.
        Transaction transaction(file);
        // Read anew for each shop, so that two new shops after a highest FabID of 4 get 5 and 6.
        // When the shop with the highest number has been deleted, that number is given out again,
        // which is when ResetBranchColumns meets old columns.
        const int fabId = file.Scalar("SELECT MAX(FabID) FROM Branches").ToInt() + 1;
        ResetBranchColumns(file, fabId);
        branches.Update(branches.IdAt(i), [&](Row& branch) { branch.Set(Branches::FabID, fabId); });
        transaction.Commit();
    }
}

// The stored version is raised before the one in memory: from 7, the file gets 8 and then the
// program holds 8. If the update throws, the memory still says 7. The message goes last, so that
// whoever reacts to it finds the material file and the locations reopened.
void PublishBranchChanges(const TModDB& db) {
    db.Files().matl->Execute("UPDATE System SET LocationsVersion = ?", {db.Material().matlLocationsVersion + 1});
    ++db.Material().matlLocationsVersion;
    BumpMatlAdminVersion(db);
    OpenMatlForBranch(db);
    OpenLocations(db);
    db.context.mainWindow.Post(MainMessage::MaterialChanged);
}

// Stores a pending edit first, so that it is not mixed up with the updates below. Fabrication
// means every branch that is not a satellite, since the comparison then looks for a Satellite mark
// of false.
void SelectBranches(DataSet& branches, BranchKind kind, bool selected) {
    branches.Post();
    Transaction transaction(branches.Database());
    for (int i = 0; i < branches.RecordCount(); ++i) {
        if (kind == BranchKind::Any || branches.RowAt(i)[Branches::Satellite] == (kind == BranchKind::Satellite))
            branches.Update(branches.IdAt(i), [&](Row& branch) { branch.Set(Branches::Selected, selected); });
    }
    transaction.Commit();
}

}  // namespace korvel

// The windows of the shop's numbers kept per catalogue item and per fabrication branch: a grid of the items
// with one column per branch, the commands that set or copy a branch column, and the checks against the
// catalogue. The pieces per hour are one of them.
#pragma once

#include <QLineEdit>

#include "catalogue/shop/value_tables.h"
#include "catalogue/ui/branch_columns.h"
#include "catalogue/ui/code_table_editor.h"
#include "core/requests/catalogue_windows.h"
#include "data/catalogue/search_words.h"

namespace korvel {

/// What makes one of the windows what it is.
struct ShopGrid {
    ValueTable table;
    const char* name;
    QString caption;
    QString title;
    BranchColumnStyle style;
    QString valuePrompt;  ///< "Enter Piece Per Hour for the selected items"
    SizeMemory size;
};

class ShopGridEditor : public CodeTableEditor {
public:
    ShopGridEditor(const TModDB& db, ShopGrid grid);

    BranchColumns& Columns() { return columns_; }

    /// The commands of the grid's menu.
    enum class Targets { Selected, Displayed, All };
    void EnterValue(Targets targets);
    void CopyFromBranch(bool displayed);
    void ClearBranch();
    void SearchForAbbr();
    void SetExportForAll(bool value);
    void SetExportForHighlighted(bool value);
    void FindOrphans();
    void FindMissing();
    void Search();

protected:
    void FormActivate() override;

private:
    /// One statement over the whole table: a failure is told, and the grid is read again either way.
    void RunStatement(const std::function<void(Connection&)>& statement);
    std::vector<RowId> CollectSelected();
    /// The program's copy of the table, which the labour lookups read, catches up with what was written.
    void RefreshTable();
    void Reopen();

    ShopGrid grid_;
    BranchColumns columns_;
    QLineEdit* edtLocate_;
    SqlCondition descFilter_;
};

/// For `EditShopTable`.
void ProvideShopTables(const TModDB& db);

}  // namespace korvel

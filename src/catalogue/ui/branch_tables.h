// The reference tables that keep a column for every fabrication branch: weld outlets, the pipes' availability
// and secondary codes, and the ten-key kinds.
#pragma once

#include <memory>

#include "catalogue/ui/branch_columns.h"
#include "catalogue/ui/code_table_editor.h"
#include "core/requests/catalogue_windows.h"

namespace korvel {

class BranchTableEditor : public CodeTableEditor {
public:
    BranchTableEditor(const TModDB& db, BranchTable which);

    BranchColumns& Columns() { return columns_; }
    BranchTable Which() const { return which_; }

    /// The bulk commands of the menu.
    void SetCurrentBranch(bool value);
    void ClearCurrentBranch();
    void SetAvailabilityFromItems();
    void SetKindForAllBranches();

protected:
    void FormActivate() override;
    /// The close button keeps the weld outlet window open while an outlet names a family it may not have; the
    /// program closing it does not ask.
    void CloseRequested() override;

private:
    /// One statement over the whole table; a failure is told, and the grid shows what is stored either way.
    void RunStatement(const QString& sql);
    /// Every family that an outlet names must be one that outlets may have; the first that is not is shown.
    bool CheckOutletAbbrs();

    BranchTable which_;
    BranchColumns columns_;
};

/// For `EditBranchTable`.
void ProvideBranchTables(const TModDB& db);

}  // namespace korvel

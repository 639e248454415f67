// The windows that keep, for every fabrication branch, an alternate of a catalogue code: the abbreviation a
// branch uses in place of a family's, and the part number it uses in place of an item's.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QSet>

#include "catalogue/ui/branch_columns.h"
#include "catalogue/ui/code_table_editor.h"
#include "core/requests/catalogue_windows.h"
#include "data/catalogue/search_words.h"

namespace korvel {

class MappingWindow : public CodeTableEditor {
public:
    MappingWindow(const TModDB& db, MappingTable which);

    BranchColumns& Columns() { return columns_; }
    MappingTable Which() const { return which_; }

    /// "Set Current Branch to same as another Branch": the whole column of the branch the user picks is copied
    /// into the target branch's column, for every row, in one transaction.
    void CopyFromBranch();
    /// The words of the search box, and the filter box, are applied anew.
    void Reload();
    /// After a change of the filters, once the control's own event is over.
    void PostReload();

    /// Grey where the weld outlet selection defines the row's code for that branch.
    std::optional<CellStyle> DefinedStyle(const GridCell& cell) const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void ReadDefinedOutlets();

    SqlCondition Filter() const;

    MappingTable which_;
    BranchColumns columns_;
    QLineEdit* edtLocate_;
    QCheckBox* chkShowAlternates_;
    QComboBox* cboFilter_;
    QCheckBox* chkSortAbbrSize_;
    QSet<QString> definedOutlets_;  ///< Code and branch column, read when the window is made or activated.
};

/// For `EditMappingTable`.
void ProvideMappingWindows(const TModDB& db);

}  // namespace korvel

// The windows that keep, for every fabrication branch, an alternate of a catalogue code: the abbreviation a
// branch uses in place of a family's, and the part number it uses in place of an item's.
#pragma once

#include <QCheckBox>
#include <QLineEdit>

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

protected:
    void FormActivate() override;

private:
    SqlCondition Filter() const;

    MappingTable which_;
    BranchColumns columns_;
    QLineEdit* edtLocate_;
    QCheckBox* chkShowAlternates_;
};

/// For `EditMappingTable`.
void ProvideMappingWindows(const TModDB& db);

}  // namespace korvel

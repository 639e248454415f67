// The material table: what each branch has available, and picking an item for an open job.
#pragma once

#include <QTimer>
#include <memory>

#include "branches/material_table.h"
#include "core/requests/material_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/tool_window.h"

namespace korvel {

class Grid;
class LookupEdit;
struct Context;

class TfrmBranchAssign : public ToolWindow {
public:
    explicit TfrmBranchAssign(const TModDB& db);

    /// For a listing, whose job then gets the items that are added.
    void Open(const OpenMaterialTable& request);

private:
    void LayOut();
    void ConnectGrid();
    void LoadItems();
    void ShowStockColumns();
    void BuildSearchFilter();
    void ListJobs(int listingIndex);
    void AddToJob();
    void ChooseLocations();
    int ShownBranch() const;

    void FormActivate() override;
    void FormDeactivate() override { table_->PublishChanges(); }
    void FormClose() override { table_->PublishChanges(); }

    const TModDB& db_;
    const Context& context_;
    std::unique_ptr<MaterialTable> table_;
    ListOpenJobs::Result jobs_;
    int lastActiveListing_ = -1;
    bool pickMode_ = false;
    QTimer searchDelay_;

    Grid* grid_;
    QLineEdit* edtLocate_;
    LookupEdit* cboBranchDisplay_;
    QCheckBox* chkAvailable_;
    QCheckBox* chkUnavailable_;
    QCheckBox* chkMultiple_;
    QCheckBox* chkEdit_;
    QWidget* pnlAvailability_;
    QComboBox* cboJob_;
    QLineEdit* edtQtyDefault_;
    QCheckBox* chkLoose_;
    QWidget* pnlJob_;
};

}  // namespace korvel

// The upper part of the header window: the customer, the order and the job's options.
#pragma once

#include "mainwindow/header/header_close.h"
#include "platform/ui/bound_editors.h"
#include "platform/ui/layouts.h"

namespace korvel {

struct Context;

/// Its window must put `Box` into a layout, and then call `Refresh`.
class HeaderFields {
public:
    explicit HeaderFields(HeaderJob& job);

    QWidget* Box() const { return box_; }
    /// Shows, hides and greys the controls as the job, its branch and the user's role have it.
    void Refresh();
    /// False for a field of another part of the window.
    bool Focus(HeaderField field);
    /// Does what leaving the focused editor would.
    void Commit();
    /// The job log has given the number.
    void LockJobNumber();

    Action onWarehouseChanged;

private:
    QLayout* CustomerFields();
    QLayout* OrderFields();
    QLayout* JobNumberRow();
    QLayout* WarehouseRow();
    QLayout* Options();
    QLayout* ImportChoice();
    QCheckBox* Option(const char* name, const QString& caption, ColumnName column);
    void RefreshBranchControls();
    void RefreshOptions();
    /// The letter on a hybrid system's materials; the hybrid type chosen there is the job's.
    void OpenHybridLetterOfJob();
    void LookUpZip();
    bool BothPlastics() const;

    HeaderJob& job_;
    const Context& context_;
    BoundEditors header_, other_, system_;
    std::vector<QWidget*> forRolesOnly_;
    bool warehouseEdited_ = false;

    QLineEdit *edtProjectName_, *edtZip_, *edtJobNumber_;
    LookupEdit *cboBranches_, *cboLooseWarehouse_, *cboColorText_;
    QLabel *lblWarehouse_, *lblLooseWarehouse_, *lblHybridPrefix_;
    QCheckBox *chkNQ_, *chkImportNipples_, *chkHangerTakeout_, *chkHangerAsLooseFullRod_, *chkPlasticCoat_,
        *chkPlasticShip_;
    QPushButton* btnHybridPDF_ = nullptr;
    QWidget* box_;
};

}  // namespace korvel

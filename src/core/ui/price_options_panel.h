// The pricing options of the file-selection dialog.
#pragma once

#include "core/file_selection/price_options.h"
#include "platform/ui/controls.h"

namespace korvel {

class PriceOptionsPanel : public QWidget {
public:
    PriceOptionsPanel(PriceOptions& options, const PriceBookOffer& offer, Action onChange);

private:
    QCheckBox* Option(const char* name, const QString& caption, bool& entry);
    void ShowOptions();

    // Held by reference and written to by the controls, so the options must outlive the panel.
    PriceOptions& options_;
    // Called after a check box has changed its entry and the panel has been refreshed; typing a
    // factor does not call it.
    Action onChange_;

    QLineEdit* edtPRBPriceMarkMat_;
    QLineEdit* edtBurdenMarkLabor_;
    QLineEdit* edtLaborTableFactor_;
    QCheckBox* chkLaborBurden_;
    QCheckBox* chkLaborTable_;
    QCheckBox* chkLaborOnlyPrices_;
    QCheckBox* chkPriceGroup_;
    QCheckBox* chkCostPrice_;
    QCheckBox* chkTypicalLabor_;
    QWidget* grpLabor_;
    QWidget* grpMaterial_;
};

}  // namespace korvel

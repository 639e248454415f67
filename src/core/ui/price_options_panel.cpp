/*
 * Builds the pricing options and keeps their check boxes and factor fields in step with a shared
 * set of entries. Each control writes straight into its entry; a check box click then updates the
 * labour options, refreshes what is visible and tells the owner, while typing in a factor field
 * only stores the text.
 */
#include "core/ui/price_options_panel.h"

#include "platform/ui/layouts.h"

namespace korvel {
namespace {

// The edit handler holds a reference to the entry, which must live as long as the field. The text
// is stored as typed, without a check that it is a number.
QLineEdit* Factor(const char* name, QString& entry) {
    QLineEdit* edit = Narrow(7, NewEdit(name));
    edit->setText(entry);
    OnEdited(edit, [edit, &entry] { entry = edit->text(); });
    return edit;
}

}  // namespace

PriceOptionsPanel::PriceOptionsPanel(PriceOptions& options, const PriceBookOffer& offer, Action onChange)
    : options_(options), onChange_(std::move(onChange)) {
    PriceOptions::Entries& entries = options.entries;
    edtPRBPriceMarkMat_ = Factor("edtPRBPriceMarkMat", entries.materialFactor);
    edtBurdenMarkLabor_ = Factor("edtBurdenMarkLabor", entries.burdenFactor);
    edtLaborTableFactor_ = Factor("edtLaborTableFactor", entries.laborTableFactor);
    chkLaborBurden_ = Option("chkLaborBurden", "Burden rate", entries.laborBurden);
    chkLaborTable_ = Option("chkLaborTable", "Labor Table", entries.laborTable);
    chkLaborOnlyPrices_ = Option("chkLaborOnlyPrices", "Show Labor Only Prices", entries.laborOnly);
    chkCostPrice_ = Option("chkCostPrice", "Include Cost Price", entries.costPrice);
    chkTypicalLabor_ = Option("chkTypicalLabor", "Use Typical Welds", entries.typicalWelds);
    // The grouped report prints labour as a third group, so the box names it wherever the prices carry labour.
    chkPriceGroup_ = Option("chkPriceGroup",
                            offer.priceNoLabor ? "Group Fab material && Loose seperately"
                                               : "Group Fab material, Loose, && Labor seperately",
                            entries.priceGroup);

    grpLabor_ = Group("Labor based on ",
                      Stack({Across({chkLaborBurden_, Spring(), Fields({{"Burden Factor", edtBurdenMarkLabor_}})}),
                             Across({chkLaborTable_, Spring(), Fields({{"Labor Table Factor", edtLaborTableFactor_}})}),
                             chkLaborOnlyPrices_}));
    grpMaterial_ = Panel("pnlMaterial", Stack({Fields({{"Material Factor", edtPRBPriceMarkMat_}}), chkPriceGroup_}));
    QWidget* pnlPRB2 = Panel("pnlPRB2", Stack({chkCostPrice_, chkTypicalLabor_}));
    Fill(*this, Across({Grow(grpLabor_), Grow(Stack({grpMaterial_, pnlPRB2, Spring()}))}));
    setObjectName("pnlPRB");
    // Has to wait until the controls and groups exist, because it dereferences them. The material
    // panel depends on the offer alone, so its visibility is set once, below, and later refreshes
    // leave it as it is.
    ShowOptions();
    grpMaterial_->setVisible(offer.withOptions);
}

// Flips the entry instead of reading the box, so the two must start out equal, which setChecked
// below sees to. The labour options are updated before the refresh so that it shows their outcome.
QCheckBox* PriceOptionsPanel::Option(const char* name, const QString& caption, bool& entry) {
    QCheckBox* box = NewCheckBox(name, caption, [this, &entry] {
        entry = !entry;
        options_.UpdateLaborOptions();
        ShowOptions();
        onChange_();
    });
    box->setChecked(entry);
    return box;
}

void PriceOptionsPanel::ShowOptions() {
    grpLabor_->setVisible(options_.OffersLabor());
    chkLaborBurden_->setVisible(options_.OffersBurden());
    edtBurdenMarkLabor_->setVisible(options_.UsesBurden());
    edtLaborTableFactor_->setVisible(options_.UsesTable());
    // This box alone has its tick written again on a refresh, so it follows its entry even after a
    // click on another box.
    chkLaborOnlyPrices_->setChecked(options_.entries.laborOnly);
    chkLaborOnlyPrices_->setEnabled(!options_.ForcesLaborOnly());
    edtPRBPriceMarkMat_->setVisible(options_.OffersMaterialFactor());
    chkPriceGroup_->setVisible(!options_.LaborOnly());
    chkCostPrice_->setVisible(options_.OffersCostPrice());
    chkTypicalLabor_->setVisible(options_.OffersTypicalWelds());
}

}  // namespace korvel

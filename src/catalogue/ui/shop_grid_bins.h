// The window of the bins in which each fabrication branch keeps every stock item: a pair of columns per branch
// (the bin and the alternate bin), limited by category, with its own searches and checks.
#pragma once

#include <QComboBox>
#include <QRadioButton>

#include "catalogue/ui/shop_grid.h"

namespace korvel {

struct BinRepair;

class BinGridEditor : public ShopGridEditor {
public:
    explicit BinGridEditor(const TModDB& db);

    /// The commands of the grid's menu.
    void CopyPair();
    void ClearPair();
    void SearchForPart(bool brennic);
    void Orphans();
    void AddMissing();
    void RemoveDuplicates();
    bool OrphanView() const { return orphanView_; }

protected:
    QString Condition(Params& params) override;

private:
    void LimitCategory();
    void Repair(const BinRepair& repair);
    void ShowOrphans(bool shown);
    /// The branch of the current location, else of the focused column; else the user is told.
    const BranchColumn* PairTarget(bool currentFirst);

    QComboBox* cbCategories_;
    QRadioButton* rdoBin_;
    QRadioButton* rdoBinAlt_;
    QRadioButton* rdoBinBoth_;
    QCheckBox* chkShowListNo_;
    QString categoryFilter_;
    bool orphanView_ = false;
};

}  // namespace korvel

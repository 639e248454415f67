// The item selection above the grid: four filters, the items and sizes that they leave, and what to do with one.
#pragma once

#include <QWidget>

#include "listing/entry/item_selection.h"
#include "listing/structure/placement.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace korvel {

class ItemBox : public QWidget {
public:
    ItemBox();

    /// Fills every list afresh, and keeps the choices that are still on offer. The job must outlive the box's use.
    void ShowChoicesOf(const JobSession& job);
    SelectedItem Selected(bool withSizes) const;

    /// The right button asks for a quantity first.
    std::function<void(Placement, bool withSizes, bool pickQty)> onAdd;
    std::function<void(bool withSizes)> onReplace;
    std::function<void()> onStockedOnly;
    std::function<void()> onChosen;

private:
    QPushButton* NewAddButton(const char* name, Placement placement, bool withSizes);
    QPushButton* NewReplaceButton(const char* name, bool withSizes);
    ItemFilter Filter() const;
    void FilterPicked(std::initializer_list<QComboBox*> cleared);
    void ShowDefaults();
    void FillItemFilterCombos();
    void SetCboMatl();
    void FillSizes();

    const JobSession* job_ = nullptr;
    QComboBox* cboGroup_;
    QComboBox* cboKind_;
    QComboBox* cboType_;
    QComboBox* cboFinish_;
    QComboBox* cboMatl_;
    QComboBox* cboSizes_;
    QCheckBox* chkStockedOnly_;
    QPushButton* btnItemDefault_;
};

}  // namespace korvel

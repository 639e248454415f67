// Everything above the grid: the window's buttons, the item selection, and what the next line is to be like.
#pragma once

#include <QWidget>

#include "listing/structure/add_line.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvel {

class ItemBox;
struct Listing;

class EntryControls : public QWidget {
public:
    EntryControls();

    /// Once the job is open: gives the controls their commands, and makes room for the grid's hints.
    void Serve(Listing& listing);

    LineEntry NextLine() const;
    QString LabelPrefix() const;
    int QtyDefault() const;
    void SetQtyDefault(int qty);

    /// These follow the options, the branch and the catalogue, and the header.
    void ShowOptions();
    void ShowItems();
    void CheckNonStock();

private:
    void ServeButtons();
    void ServeItemBox();
    void ServeEditors();
    void OnCommand(QPushButton* button, void (*command)(Listing&));
    void AddSelectedItem(Placement placement, bool withSizes, bool pickQty);
    void ReplaceWithSelectedItem(bool withSizes);

    Listing* listing_ = nullptr;
    QPushButton* btnHeader_;
    QPushButton* btnNonStock_;
    QPushButton* btnAddPipeGroup_;
    QPushButton* btnReports_;
    QPushButton* btnOptions_;
    ItemBox* itemBox_;
    QWidget* hintRoom_;
    QCheckBox* chkAutoLine_;
    QCheckBox* chkCopy_;
    QLineEdit* edtLabelPrefix_;
    QLineEdit* edtQtyDefault_;
};

}  // namespace korvel

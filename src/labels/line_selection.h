// The lines that are ticked for a reprint, and how many labels each gets. Every change is stored at once.
#pragma once

#include "labels/zpl/label_options.h"
#include "platform/db/data_set.h"

namespace korvel {

class TModDB;

/// At least one label, and no more than the line has pieces.
int ValidPrintQty(const QString& typed, int jobQty);

class LineSelection {
public:
    LineSelection(const TModDB& db, Connection& job);

    /// Lists the lines of those kinds, and their groups. Vorlets and GxG nipples are no kinds of their own here.
    void LoadJobData(const LabelKinds& kinds);
    void ClearSelected();

    /// Both count the listed lines only.
    int SelectedPipeCount() const { return selectedPipes_; }
    int SelectedLabelTotal() const { return selectedLabels_; }
    QString CountText() const;

    DataSet groups;
    DataSet lines;
    DataSet outlets;
    std::function<void()> onCounted;

private:
    void Recount();

    const TModDB& db_;
    Connection& job_;
    int selectedPipes_ = 0;
    int selectedLabels_ = 0;
};

}  // namespace korvel

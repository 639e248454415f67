// The cut lists that the fabrication report prints for the saw before the labels are made.
#pragma once

#include <QWidget>

#include "core/requests/fab_cut_lists.h"

class QCheckBox;

namespace korvel {

struct LabelChoices;
class LabelJob;
class TModDB;

class CutListPanel : public QWidget {
public:
    CutListPanel(const TModDB& db, LabelJob& job);

    /// Told of each change the user makes.
    std::function<void()> onChanged;

    void ShowChoices();
    /// Either list is chosen where the job has its pieces.
    bool Wanted() const;
    PrintFabCutLists Request() const;

private:
    QCheckBox* Check(const char* name, const QString& caption, bool LabelChoices::*member);

    const TModDB& db_;
    LabelJob& job_;
    bool hasLines_ = false;
    bool hasWeldsOrMains_ = false;
    QCheckBox* chkLineCutList_;
    QCheckBox* chkMainCutList_;
    QCheckBox* chkCutlistCombineWeldMain_;
    QCheckBox* chkCutlistBarcodes_;
    QCheckBox* chkCutlistJobNoBarcodes_;
};

}  // namespace korvel

// The cut lists that the fabrication report prints for the saw before the labels are made.
#pragma once

#include <QWidget>

#include "core/requests/fab_cut_lists.h"

class QCheckBox;
class QLabel;

namespace korvel {

struct LabelChoices;
class LabelJob;
class TModDB;

/// Writes each of the user's changes straight into the choices: a job's, or the defaults of new jobs.
class CutListPanel : public QWidget {
public:
    CutListPanel(const TModDB& db, LabelJob& job);
    explicit CutListPanel(LabelChoices& defaults);

    /// Told of each change the user makes.
    std::function<void()> onChanged;

    void ShowChoices();
    /// Either list is chosen where the job has its pieces.
    bool Wanted() const;
    /// Only for a job's panel.
    PrintFabCutLists Request() const;

private:
    CutListPanel(LabelChoices& choices, LabelJob* job);

    QCheckBox* Check(const char* name, const QString& caption, bool LabelChoices::*member);

    LabelChoices& choices_;
    LabelJob* job_;
    bool hasLines_ = true;
    bool hasWeldsOrMains_ = true;
    QCheckBox* chkLineCutList_;
    QCheckBox* chkMainCutList_;
    QCheckBox* chkCutlistCombineWeldMain_;
    QCheckBox* chkCutlistBarcodes_;
    QCheckBox* chkCutlistJobNoBarcodes_;
    QLabel* lblLineCutlistOptimized_;
    QLabel* lblMainCutlistOptimized_;
};

}  // namespace korvel

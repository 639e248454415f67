/*
 * Shows a row of check boxes for the cut lists and keeps it in step with a LabelChoices that it
 * holds by reference. A click stores the box's state in its member, redraws the row and then calls
 * onChanged, so the listener finds choices and boxes already in agreement. The panel serves either
 * one job, whose lines limit what can be ticked, or the defaults, where no job is held. Request
 * turns the choices into the print request under the same limits on the two lists.
 */
#include "labels/ui/cut_list_panel.h"

#include <QCheckBox>

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/requests/job_labels.h"
#include "core/roles.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "data/ordering/orderings.h"
#include "labels/label_job.h"
#include "labels/ui/label_panel.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"

namespace korvel {

CutListPanel::CutListPanel(const TModDB& db, LabelJob& job) : CutListPanel(job.choices, &job) {
    // The delegated constructor has already drawn the row with both flags at their initial true,
    // so ShowChoices has to run again once the queries have set them.
    const LineQueries has(db, job.Request().job);
    hasLines_ = has.HasLinesOfSecType();
    hasWeldsOrMains_ = has.HasLinesOfSecType3Or4();
    chkCutlistJobNoBarcodes_->setHidden(!db.context.roles.adminMode);
    ShowChoices();
}

CutListPanel::CutListPanel(LabelChoices& defaults) : CutListPanel(defaults, nullptr) {
    lblLineCutlistOptimized_->hide();
    lblMainCutlistOptimized_->hide();
}

CutListPanel::CutListPanel(LabelChoices& choices, LabelJob* job)
    : choices_(choices),
      job_(job),
      chkLineCutList_(Check("chkLineCutList", "Branchline Cut List Report", &LabelChoices::lineCutList)),
      chkMainCutList_(Check("chkMainCutList", "Weld/Main Cut List Report", &LabelChoices::mainCutList)),
      chkCutlistCombineWeldMain_(
          Check("chkCutlistCombineWeldMain", "Combine Welded  && Mains", &LabelChoices::cutlistCombineWeldMain)),
      chkCutlistBarcodes_(Check("chkCutlistBarcodes", "Barcodes", &LabelChoices::cutlistBarcodes)),
      chkCutlistJobNoBarcodes_(
          Check("chkCutlistJobNoBarcodes", "Job #/Label Barcodes", &LabelChoices::cutlistJobNoBarcodes)),
      lblLineCutlistOptimized_(NewLabel("lblLineCutlistOptimized")),
      lblMainCutlistOptimized_(NewLabel("lblMainCutlistOptimized")) {
    setObjectName("pnlCutList");
    Fill(*this,
         Across({chkLineCutList_, chkMainCutList_, chkCutlistCombineWeldMain_, chkCutlistBarcodes_,
                 chkCutlistJobNoBarcodes_, Spring(), Stack({lblLineCutlistOptimized_, lblMainCutlistOptimized_})}));
    SetColors(*this, Blend(ColorOfKind(KindColor::Main), Qt::white, 0.55));
    ShowChoices();
}

QCheckBox* CutListPanel::Check(const char* name, const QString& caption, bool LabelChoices::*member) {
    QCheckBox* box = NewCheckBox(name, caption);
    OnClick(box, [this, box, member] {
        choices_.*member = box->isChecked();
        // Redrawn before the listener is told, because ticking one list can enable the combine and
        // barcode boxes.
        ShowChoices();
        if (onChanged)
            onChanged();
    });
    return box;
}

void CutListPanel::ShowChoices() {
    const LabelChoices& choices = choices_;
    const std::pair<QCheckBox*, bool> states[] = {{chkLineCutList_, choices.lineCutList},
                                                  {chkMainCutList_, choices.mainCutList},
                                                  {chkCutlistCombineWeldMain_, choices.cutlistCombineWeldMain},
                                                  {chkCutlistBarcodes_, choices.cutlistBarcodes},
                                                  {chkCutlistJobNoBarcodes_, choices.cutlistJobNoBarcodes}};
    chkLineCutList_->setEnabled(hasLines_);
    chkMainCutList_->setEnabled(hasWeldsOrMains_);
    // Combining concerns the weld/main list alone: with only the branchline list chosen the box is
    // disabled, though its stored choice stays as it was.
    chkCutlistCombineWeldMain_->setEnabled(hasWeldsOrMains_ && choices.mainCutList);
    chkCutlistBarcodes_->setEnabled(Wanted());
    chkCutlistJobNoBarcodes_->setEnabled(Wanted());
    for (const auto& [box, checked] : states)
        ShowChoice(*box, checked);
    if (job_) {
        lblLineCutlistOptimized_->setText(job_->LineCutListCaption());
        lblMainCutlistOptimized_->setText(job_->MainCutListCaption());
    }
}

// A stored choice does not count without pieces: with lineCutList true, hasLines_ false and
// mainCutList false the result is false, and both barcode boxes are disabled.
bool CutListPanel::Wanted() const {
    const LabelChoices& choices = choices_;
    return (hasLines_ && choices.lineCutList) || (hasWeldsOrMains_ && choices.mainCutList);
}

PrintFabCutLists CutListPanel::Request() const {
    const LabelChoices& choices = choices_;
    // The defaults panel holds a null job_, which is why this can be called only on a job's panel.
    const OpenJobLabels& labels = job_->Request();
    // Beside the job, as the tallies are, and not over the fabrication report's PDF of the job.
    const QString pdfPath = choices.tallyPrint ? QString() : job_->PdfPath("_CutList");
    // The combine flag relies on the box's enabled state from the last ShowChoices, so choices
    // altered from outside must be shown before they are requested. Qt also counts a box as
    // disabled while its parent is.
    return {.job = labels.job,
            .lines = hasLines_ && choices.lineCutList,
            .weldsAndMains = hasWeldsOrMains_ && choices.mainCutList,
            .combineWeldMain = chkCutlistCombineWeldMain_->isEnabled() && choices.cutlistCombineWeldMain,
            .barcodes = choices.cutlistBarcodes,
            .jobNumberBarcodes = choices.cutlistJobNoBarcodes,
            .groupByColor = job_->GroupsWeldsByColor(),
            .jobNumber = JobNumberWithHybrid(job_->Header(), job_->Other()),
            .pdfPath = pdfPath};
}

}  // namespace korvel

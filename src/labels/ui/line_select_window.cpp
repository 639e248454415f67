/*
 * Builds the window in which the lines of a reprint are ticked and keeps its grid in step with the
 * row of kind boxes above it. The constructor makes the selection, the grid over it and the boxes,
 * then calls LoadJobData, which is also the callback of the boxes. Kinds() turns the boxes back
 * into a LabelKinds, and that decides what the selection loads. Grid edits are posted before the
 * selection is cleared or reloaded and before the window closes.
 */
#include "labels/ui/line_select_window.h"

#include "core/job_numbers.h"
#include "data/mod_db.h"
#include "labels/label_job.h"
#include "labels/ui/label_panel.h"
#include "labels/ui/line_select_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/theme.h"
#include "schema/job.h"

namespace korvel {
namespace {

struct KindBox {
    const char* name;
    const char* caption;
    // Points to the bool in LabelKinds that the box stands for, so one loop can read it from the
    // job's kinds and Kinds() can write it back without a case for each kind.
    bool LabelKinds::*kind;
    KindColor color;
};

constexpr KindBox kKindBoxes[] = {
    {"chkLine", "Line", &LabelKinds::branchline, KindColor::Line},
    {"chkNipple", "Nipple", &LabelKinds::nipple, KindColor::Nipple},
    {"chkWeld", "Weld", &LabelKinds::weld, KindColor::Weld},
    {"chkMain", "Main", &LabelKinds::nonWeldMain, KindColor::Main},
    {"chkHanger", "Hanger", &LabelKinds::hanger, KindColor::HangerBox},
    {"chkAssembly", "Assembly", &LabelKinds::assembly, KindColor::Assembly},
};

QLayout* NewJobCaptions(const LabelJob& job) {
    const Row& header = job.Header();
    return Across({Grow(NewHeading("lblJobNumber", "Job #     " + JobNumberWithHybrid(header, job.Other()))),
                   Grow(NewHeading("lblJobName", "Job Name: " + header.Trimmed("Project Name")), 2),
                   Grow(NewHeading("lblCustomer", "Customer: " + header.Trimmed(JobHeader::CompanyName)), 2)});
}

}  // namespace

// selection_ is declared before grid_ and so is constructed first, which matters because the grid
// is built with a reference to it.
TfrmLineSelect::TfrmLineSelect(const TModDB& db, const LabelJob& job)
    : ToolWindow("frmLineSelect", "Select labels to print", WindowKind::Resizable),
      selection_(db, job.Request().job),
      grid_(NewLineSelectGrid(db.context, selection_, job.Header()[JobHeader::Metric])) {
    QLabel* lblSelected = NewHeading("lblSelected");
    selection_.onCounted = [this, lblSelected] { lblSelected->setText(selection_.CountText()); };
    QPushButton* btnSelectNone = NewButton("btnSelectNone", "Clear Selected", [this] {
        // When Post() fails the ticks stay as they are; the focus returns to the grid either way.
        if (grid_->Post())
            selection_.ClearSelected();
        grid_->setFocus();
    });
    btnSelectNone->setToolTip("Press here to remove all locations as Selected");
    SetBody(Stack({NewJobCaptions(job), NewKindBoxes(job), Grow(grid_), NewLineSelectLegend(),
                   ButtonRow({btnSelectNone, lblSelected}, {NewAnswerButton("btnExit", "Exit", Answer::Ok)})}));
    SetHelpPage("Labels_&_Tallys.htm");
    resize(1280, 640);
    LoadJobData();
}

// The grid posts as it loses the focus, so it must go while the selection is still there.
TfrmLineSelect::~TfrmLineSelect() {
    delete grid_;
}

QLayout* TfrmLineSelect::NewKindBoxes(const LabelJob& job) {
    const LabelKinds chosen = job.ChosenKinds();
    const LabelKinds usable = job.Usable().kinds;
    LayoutItems row;
    for (const auto& [name, caption, kind, color] : kKindBoxes) {
        QCheckBox* box = NewCheckBox(name, caption, [this] { LoadJobData(); });
        box->setChecked(chosen.*kind);
        // Disabling leaves the tick alone, and Kinds() reads only the tick, so a kind that is
        // chosen but not usable is still reported as chosen.
        box->setEnabled(usable.*kind);
        kindBoxes_.emplace_back(box, kind);
        QWidget* tile = Panel("", Stack({box}));
        tile->layout()->setContentsMargins(9, 4, 12, 4);
        SetColors(*tile, usable.*kind ? ColorOfKind(color) : Blend(ColorOfKind(color), Qt::white, 0.75));
        row.emplace_back(tile);
    }
    row.push_back(Spring());
    return Across(row);
}

LabelKinds TfrmLineSelect::Kinds() const {
    LabelKinds kinds;
    for (const auto& [box, kind] : kindBoxes_)
        kinds.*kind = box->isChecked();
    return kinds;
}

void TfrmLineSelect::LoadJobData() {
    // Posted before loading, while the lines that an open edit belongs to are still the ones in
    // the selection.
    grid_->Post();
    selection_.LoadJobData(Kinds());
    grid_->Settle();
    for (int i = 0; i < selection_.groups.RecordCount(); ++i)
        grid_->SetExpanded({0, selection_.groups.IdAt(i)}, true);
    // On the first line's tick, so that the arrows and the space bar are all it takes.
    if (!selection_.groups.IsEmpty() && grid_->Focus().MoveTo({0, selection_.groups.IdAt(0)}) &&
        grid_->Focus().MoveToFirstDetail())
        grid_->Focus().MoveToFirstColumn();
    grid_->setFocus();
}

bool TfrmLineSelect::CanClose() {
    return grid_->Post();
}

}  // namespace korvel

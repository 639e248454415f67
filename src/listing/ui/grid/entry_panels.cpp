/*
 * Builds the two strips around the entry grid: clickable keypad hints, and facts and switches for
 * the current line. Both read their contents afresh from the job and the focused level whenever
 * they are refreshed, and keep no line data of their own. Their clicks go through the grid's own
 * methods or commit its edit first, then give the focus back and call `FinishEntry`.
 */
#include "listing/ui/grid/entry_panels.h"

#include <QCheckBox>
#include <QLabel>

#include "data/catalogue/item_key.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/combine.h"
#include "listing/checks/deferred_work.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_grid.h"
#include "platform/ui/controls.h"
#include "platform/ui/layouts.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Ties each label to its hint by member pointer. The position is also the index into `labels_`, so
// the two must have the same length and order.
constexpr std::pair<const char*, KeypadHint HotKeyHints::*> kKeypadLabels[] = {{"lblPlus", &HotKeyHints::plus},
                                                                               {"lblSlash", &HotKeyHints::slash},
                                                                               {"lblAsterisk", &HotKeyHints::asterisk},
                                                                               {"lblEsc", &HotKeyHints::esc}};

// An empty label is hidden, as its frame or gap would otherwise remain.
void ShowIfAny(QLabel& label, const QString& text) {
    label.setText(text);
    label.setVisible(!text.isEmpty());
}

}  // namespace

KeypadPanel::KeypadPanel(EntryGrid& grid) : grid_(grid), level_(NewHeading("lblLevel")) {
    LayoutItems items{level_};
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        QLabel* label = labels_[i] = NewLabel(kKeypadLabels[i].first);
        label->setFrameShape(QFrame::StyledPanel);
        label->setContentsMargins(8, 2, 8, 2);
        label->setCursor(Qt::PointingHandCursor);
        // The action is looked up at the click, not when the label is built, so it follows the
        // last `Refresh`. Just the index is captured.
        OnMouseDown(label, [this, i] { Run((hints_.*kKeypadLabels[i].second).action); });
        items.push_back(label);
    }
    items.push_back(Spring());
    Fill(*this, Across(items));
}

void KeypadPanel::Refresh() {
    // Text and action come from the same `hints_`, so a label does what it says at the time.
    hints_ = ShowHotKeyHints(grid_.Job(), grid_.FocusedLevel());
    level_->setText(hints_.level);
    for (std::size_t i = 0; i < labels_.size(); ++i)
        ShowIfAny(*labels_[i], (hints_.*kKeypadLabels[i].second).text);
}

void KeypadPanel::Run(KeypadAction action) {
    switch (action) {
        // A label without an action leaves the focus alone and finishes nothing.
        case KeypadAction::None: return;
        case KeypadAction::AddPipeGroup: grid_.AddGroupRow(Placement::InsertAfter); break;
        case KeypadAction::AddLine: grid_.AddLineRow(Placement::InsertAfter); break;
        case KeypadAction::InsertOutlet: grid_.AddOutletRow(Placement::InsertAfter); break;
        case KeypadAction::AppendOutlet: grid_.AddOutletRow(Placement::Append); break;
        case KeypadAction::OpenDetails: grid_.MoveToPipeGroupLines(); break;
        case KeypadAction::BackToParent: grid_.MoveToParent(); break;
    }
    // A click passes no key through the grid, so the finishing that follows a key has to be asked
    // for here.
    grid_.setFocus();
    grid_.FinishEntry();
}

LineInfoPanel::LineInfoPanel(EntryGrid& grid)
    : grid_(grid),
      bull_(NewSwitch("chkBull", "Bull", [this](bool on) { SetBull(grid_.Job(), on); })),
      combine_(NewSwitch("chkCombine", "Combine", [this](bool on) { SetCombined(grid_.Job(), on); })),
      sizes_(NewLabel("lblNoSizes")),
      cutLength_(NewLabel("lblCutLength")),
      warning_(NewHeading("lblInfo")) {
    Fill(*this, Across({warning_, cutLength_, sizes_, bull_, combine_}));
}

QCheckBox* LineInfoPanel::NewSwitch(const char* name, const QString& caption, std::function<void(bool)> set) {
    QCheckBox* box = NewCheckBox(name, caption);
    // Keeps a click from pulling the focus out of the cell being edited.
    box->setFocusPolicy(Qt::NoFocus);
    OnClick(box, [this, box, set = std::move(set)] {
        // Read before the commit, because a refresh of the panel sets the box from the stored line
        // and could undo the user's click.
        const bool on = box->isChecked();
        // If the cell refuses its text, the switch is not applied, and the line keeps its stored
        // state.
        if (grid_.CommitEdit())
            set(on);
        grid_.setFocus();
        grid_.FinishEntry();
    });
    return box;
}

void LineInfoPanel::ShowLineInfo() {
    const JobSession& job = grid_.Job();
    const GridLevel level = grid_.FocusedLevel();
    const Row& line = job.lines.Current();
    // On a pipe group's row the current line may be any other group's.
    const bool onLine = level != GridLevel::PipeGroup;
    // Offered for lines with exactly three sizes, or where `BullAvail` says so.
    bull_->setVisible(onLine && (line[Line::NoSizes] == 3 || line[Line::BullAvail]));
    // The bull has no flag of its own: it is a special value in the fourth size.
    bull_->setChecked(line.Trimmed(Line::Size4) == kBull);
    combine_->setEnabled(onLine && !IsExtraItem(job.groups.Current()));
    // An `AddFitToID` of 12 shows as combined, 0 as not. On a pipe group's row the box is always
    // unchecked.
    combine_->setChecked(onLine && line[Line::AddFitToID] > 0);
    ShowIfAny(*sizes_, NumberOfSizesText(job, level));
    ShowIfAny(*cutLength_, CutLengthText(job, level));
    // The warning names the end: an `EndOp` of "X" gives "X short". Without a warning the empty
    // text hides the label.
    ShowIfAny(*warning_, onLine && line[Line::BadLengthWarning] ? line[Line::EndOp] + " short" : QString());
}

}  // namespace korvel

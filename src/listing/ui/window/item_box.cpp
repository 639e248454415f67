/*
 * Lets the user narrow the catalogue by group, kind, type and finish, and then pick a material and
 * its sizes. A change flows one way: the filters are refilled, then the materials that match them,
 * then the sizes of the chosen material. ShowChoicesOf must come before any pick, because it
 * stores the job that every refill reads. The box only reads that job; adding, replacing and the
 * stocked-only switch go out through callbacks that its owner sets.
 */
#include "listing/ui/window/item_box.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>

#include "core/colors.h"
#include "core/context.h"
#include "data/catalogue/material_match.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/pick_lists.h"
#include "listing/job/synch/job_branch.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_watch.h"
#include "platform/ui/layouts.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kFilterRows = 40;
constexpr int kResultRows = 30;
constexpr int kResultWidth = 240;
/// The first real entry, after "All".
constexpr int kFirstChoice = 1;

// The width follows a minimum of 10 characters and not the longest entry, so long catalogue texts
// do not stretch the window. Refill widens the drop-down list instead.
QComboBox* NewChoice(const char* name, int rows, Action onPick) {
    QComboBox* combo = NewCombo(name, {}, std::move(onPick));
    combo->setMaxVisibleItems(rows);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(10);
    return combo;
}

// Keeps the user's pick by its text, wherever it now stands in the list. If it is gone,
// `otherwise` is selected, but no further than the last entry: 1 becomes 0 in a list of one, and
// -1, no selection, in an empty list.
void Refill(QComboBox& combo, const QStringList& entries, int otherwise) {
    // Has to be read before clear(), which empties the current text.
    const int kept = entries.indexOf(combo.currentText());
    combo.clear();
    combo.addItems(entries);
    combo.setCurrentIndex(kept >= 0 ? kept : std::min(otherwise, combo.count() - 1));
    constexpr int kScrollBarRoom = 30;
    combo.view()->setMinimumWidth(combo.view()->sizeHintForColumn(0) + kScrollBarRoom);
}

}  // namespace

// A pick clears the filters that hang on it: group clears kind, type and finish; kind clears type
// and finish; type and finish clear no other filter. Whatever is not cleared survives the refill
// if it is still listed.
ItemBox::ItemBox()
    : cboGroup_(NewChoice("cboGroup", kFilterRows,
                          [this] {
                              FilterPicked({cboKind_, cboType_, cboFinish_});
                          })),
      cboKind_(NewChoice("cboKind", kFilterRows,
                         [this] {
                             FilterPicked({cboType_, cboFinish_});
                         })),
      cboType_(NewChoice("cboType", kFilterRows, [this] { FilterPicked({}); })),
      cboFinish_(NewChoice("cboFinish", kFilterRows, [this] { FilterPicked({}); })),
      cboMatl_(NewChoice("cboMatl", kResultRows,
                         [this] {
                             // Clearing first keeps Refill from holding on to the previous
                             // material's size, so the new material starts at its first entry. The
                             // filters do not depend on the material and are left alone.
                             cboSizes_->clear();
                             FillSizes();
                             onChosen();
                         })),
      cboSizes_(NewChoice("cboSizes", kResultRows, [this] { onChosen(); })),
      chkStockedOnly_(NewCheckBox("chkStockedOnly", "Stocked Only", [this] { onStockedOnly(); })),
      btnItemDefault_(NewButton("btnItemDefault", "De&faults", [this] { ShowDefaults(); })) {
    cboMatl_->setMinimumWidth(kResultWidth);
    QLayout* filters = Tabular({{"Group", Grow(cboGroup_), "Type", Grow(cboType_), btnItemDefault_},
                                {"Kind", Grow(cboKind_), "Finish", Grow(cboFinish_), chkStockedOnly_}});
    QLayout* results = Stack(
        {Across({Grow(cboMatl_), NewAddButton("btnISadd", Placement::Append, false),
                 NewAddButton("btnISinsert", Placement::InsertAfter, false), NewReplaceButton("btnISreplace", false)}),
         Across({Grow(cboSizes_), NewAddButton("btnISaddSizes", Placement::Append, true),
                 NewAddButton("btnISinsertSizes", Placement::InsertAfter, true),
                 NewReplaceButton("btnISreplaceSizes", true)})});
    Fill(*this, Across({Grow(Group("Item selection", filters, "grbItemFilter")),
                        Grow(Group("Selection results", results, "grbAbbr"))}));
}

QPushButton* ItemBox::NewAddButton(const char* name, Placement placement, bool withSizes) {
    const bool appends = placement == Placement::Append;
    // Each row of buttons has keys of its own, so that the keypad hand never needs the mouse.
    const char* caption = appends ? (withSizes ? "A&dd" : "&Add") : (withSizes ? "In&sert" : "&Insert");
    QPushButton* button = NewButton(name, caption, [=, this] { onAdd(placement, withSizes, false); });
    button->setToolTip(QString("Click here to %1 a new item with this Abbreviation%2; Right click to pick Qty as well")
                           .arg(appends ? "add" : "insert", withSizes ? " and Sizes" : ""));
    // A left release is passed on and becomes the button's ordinary click, which adds without
    // asking for a quantity. A release of another mouse button, which Qt's buttons do not count as
    // a click, is taken here and asks for one.
    WatchEvents(button, [=, this](QEvent& event) {
        if (event.type() != QEvent::MouseButtonRelease || !button->isEnabled() ||
            static_cast<QMouseEvent&>(event).button() == Qt::LeftButton)
            return false;
        RunGuarded([&] { onAdd(placement, withSizes, true); });
        return true;
    });
    return button;
}

QPushButton* ItemBox::NewReplaceButton(const char* name, bool withSizes) {
    QPushButton* button = NewButton(name, withSizes ? "Rep&lace" : "Re&place", [=, this] { onReplace(withSizes); });
    button->setToolTip(QString("Click here to replace the current item with this Abbreviation") +
                       (withSizes ? " and Sizes" : ""));
    return button;
}

void ItemBox::ShowChoicesOf(const JobSession& job) {
    // Only the address is kept, so the job must outlive its use by this box.
    job_ = &job;
    chkStockedOnly_->setChecked(job.Marks().limitMaterial);
    chkStockedOnly_->setEnabled(LimitMaterialEnabled(job));
    // The group comes first, as the lists of kinds, types and materials are asked for with the
    // filter texts that stand at that moment.
    Refill(*cboGroup_, GroupChoices(job.db), kFirstChoice);
    FillItemFilterCombos();
    SetCboMatl();
}

SelectedItem ItemBox::Selected(bool withSizes) const {
    const QString sizes = cboSizes_->currentText();
    // kNoneAtWarehouse is an entry in the size list but not a size, so it gives an empty text,
    // just as asking without sizes does.
    return {cboMatl_->currentText(), withSizes && sizes != kNoneAtWarehouse ? sizes : QString(),
            cboFinish_->currentText()};
}

ItemFilter ItemBox::Filter() const {
    return {cboGroup_->currentText(), cboKind_->currentText(), cboType_->currentText(), cboFinish_->currentText()};
}

// Emptying a combo makes Refill fall back to its default entry, because no old text is left to
// find. Material and sizes are emptied on every filter pick, so they start over at their first
// entries.
void ItemBox::FilterPicked(std::initializer_list<QComboBox*> cleared) {
    for (QComboBox* combo : cleared)
        combo->clear();
    cboMatl_->clear();
    cboSizes_->clear();
    FillItemFilterCombos();
    SetCboMatl();
    onChosen();
}

void ItemBox::ShowDefaults() {
    cboGroup_->setCurrentIndex(kFirstChoice);
    FilterPicked({cboKind_, cboType_, cboFinish_});
    // Has to come last: FilterPicked ends in onChosen, which the owner uses to send the focus to
    // the grid.
    cboGroup_->setFocus();
}

void ItemBox::FillItemFilterCombos() {
    // Kinds are settled before types, so that the second call of Filter() already carries the kind
    // now selected.
    Refill(*cboKind_, KindChoices(job_->db, Filter()), 0);
    Refill(*cboType_, TypeChoices(job_->db, Filter()), 0);
    Refill(*cboFinish_, FinishChoices(job_->db), kFirstChoice);
    // Only a group past the first real one counts: index 0 ("All") and 1 leave the button plain, 2
    // colours it.
    const bool offDefault = cboGroup_->currentIndex() > kFirstChoice;
    SetColors(*btnItemDefault_, offDefault ? ColorFromStored(job_->context.colors.buttonStandout) : QColor());
}

void ItemBox::SetCboMatl() {
    Refill(*cboMatl_, MaterialChoices(*job_, Filter()), 0);
    FillSizes();
}

void ItemBox::FillSizes() {
    const bool found = cboMatl_->count() > 0;
    // Without a material the list stays empty and nothing is selected. Selected(false) leaves the
    // old size text out of the question put to SizeChoices.
    Refill(*cboSizes_, found ? SizeChoices(*job_, Selected(false)) : QStringList(), 0);
    cboSizes_->setPlaceholderText(found ? "" : "s");
}

}  // namespace korvel

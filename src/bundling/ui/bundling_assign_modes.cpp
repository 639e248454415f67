// The bundling window's ways of tagging with the mouse: Click Assign, the initials click, Range and Select, drag
// selection, and the grid's own sorting, which Assign then follows.
#include <QLineEdit>
#include <QPushButton>

#include "bundling/pieces.h"
#include "bundling/ui/bundling_form.h"
#include "platform/db/data_set.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_focus.h"
#include "platform/ui/grid/grid_selection.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/grid/row_tree.h"
#include "platform/ui/layouts.h"
#include "schema/job.h"

namespace korvel {
namespace {

const QColor kModeOn(255, 0, 0);
const QColor kModeOff(219, 166, 117);
const QColor kClickAssignHot(217, 211, 145);
const QColor kInitialsOn(255, 0, 0);
const QColor kInitialsOff(232, 183, 13);

/// A disabled mode button looks like the other disabled buttons, whatever its mode.
void SetModeColours(QPushButton& button, bool on, const QColor& hot) {
    const QColor normal = on ? kModeOn : kModeOff;
    const QPalette& colours = button.palette();
    button.setStyleSheet(QString("QPushButton { background: %1; color: black; border: 1px solid #8a6a4a; min-height: "
                                 "24px; padding: 0 8px; } "
                                 "QPushButton:hover { background: %2; } "
                                 "QPushButton:disabled { background: %3; color: %4; border-color: %5; }")
                             .arg(normal.name(), (on ? kModeOn : hot).name(),
                                  colours.color(QPalette::Disabled, QPalette::Window).name(),
                                  colours.color(QPalette::Disabled, QPalette::ButtonText).name(),
                                  colours.color(QPalette::Disabled, QPalette::Mid).name()));
}

}  // namespace

QLayout* TfrmBundling::BuildAssignModes() {
    btnClickAssign_ = NewButton("btnClickAssign", "Click Assign", [this] { ClickAssignClick(); });
    btnClickAssign_->setToolTip("Mouse click will set Bundle value");
    btnRange_ = NewButton("btnRange", "Range", [this] { ToggleKeyMode(rangeMode_); });
    btnSelect_ = NewButton("btnSelect", "Select", [this] { ToggleKeyMode(selectMode_); });
    OnMouseUp(edtInit_, [this](Qt::MouseButton button) { InitialsMouseUp(button); });
    QObject::connect(edtInit_, &QLineEdit::returnPressed, this, [this] { grid_->setFocus(); });
    ShowModes();
    ShowInitialsMode();
    return Across({btnClickAssign_, btnRange_, btnSelect_});
}

void TfrmBundling::BindAssignModes(GridView& level) {
    level.events.mouseDown = [this](const GridClick& click) { GridMouseDown(click); };
    level.events.mouseUp = [this](const GridClick&) { ShowPiecesEnabled(); };
    level.events.focusedRowChanged = [this] { ShowPiecesEnabled(); };
    level.events.headerClick = [this](const GridColumn&) { HeaderSorted(); };
    level.events.dragStart = [this](const GridDrag&) { dragSelecting_ = true; };
    level.events.dragOver = [this](const GridDrag&, const GridHit& hit) {
        DragSelect(hit);
        return true;
    };
    level.events.drop = [this](const GridDrag&, const GridHit&) { dragSelecting_ = false; };
}

void TfrmBundling::ShowModes() {
    SetModeColours(*btnClickAssign_, clickAssignMode_, kClickAssignHot);
    SetModeColours(*btnRange_, rangeMode_, kModeOff);
    SetModeColours(*btnSelect_, selectMode_, kModeOff);
}

void TfrmBundling::ShowInitialsMode() {
    edtInit_->setStyleSheet(QString("QLineEdit { background-color: %1; } QLineEdit:disabled { background-color: %2; }")
                                .arg((initialsClickMode_ ? kInitialsOn : kInitialsOff).name(),
                                     edtInit_->palette().color(QPalette::Disabled, QPalette::Base).name()));
}

// Range holds Shift for the grid's clicks, Select holds Ctrl; only the grid feels them, never the edit boxes.
void TfrmBundling::HoldKeys() {
    grid_->Selection().heldModifiers = rangeMode_    ? Qt::ShiftModifier
                                       : selectMode_ ? Qt::ControlModifier
                                                     : Qt::NoModifier;
    ShowModes();
}

void TfrmBundling::SelectOnlyFocusedRow() {
    grid_->Selection().Clear();
    grid_->Selection().SelectOnlyFocused();
    ShowPiecesEnabled();
}

// Range and Select exclude each other, and either puts Click Assign off.
void TfrmBundling::ToggleKeyMode(bool& mode) {
    if (!presented_)
        return;
    mode = !mode;
    if (mode) {
        (&mode == &rangeMode_ ? selectMode_ : rangeMode_) = false;
        clickAssignMode_ = false;
    }
    SelectOnlyFocusedRow();
    grid_->setFocus();
    HoldKeys();
}

void TfrmBundling::ClickAssignClick() {
    if (!presented_)
        return;
    clickAssignMode_ = !clickAssignMode_;
    grid_->setFocus();
    if (clickAssignMode_ && (selectMode_ || rangeMode_)) {
        selectMode_ = rangeMode_ = false;
        SelectOnlyFocusedRow();
    }
    HoldKeys();
}

// A right click on the Initials turns their click assignment on or off; any other click turns it off.
void TfrmBundling::InitialsMouseUp(Qt::MouseButton button) {
    edtInit_->setToolTip("Right click to \"Click Assign\" Inititals");
    if (button == Qt::RightButton) {
        initialsClickMode_ = !initialsClickMode_;
        if (initialsClickMode_)
            edtInit_->setToolTip("Click to turn off Initials \"Click Assign\"");
        grid_->setFocus();
    } else {
        initialsClickMode_ = false;
    }
    ShowInitialsMode();
}

// With Click Assign a click tags the row (the right button takes its tag away); with the initials click it and
// the selected rows take the Initials.
void TfrmBundling::GridMouseDown(const GridClick& click) {
    if (click.hit.area != GridHit::Area::Cell || shown_->IsEmpty() || (!clickAssignMode_ && !initialsClickMode_))
        return;
    const int current = pieces_.IndexOf(shown_->Current()[BundlingLine::ID]);
    if (current < 0)
        return;
    const QString initials = edtInit_->text().trimmed();
    if (clickAssignMode_) {
        if (click.button == Qt::RightButton)
            pieces_.SetTag(current, {}, {});
        else
            pieces_.SetTag(current, Tag(), initials);
    } else {
        pieces_.SetInitials(current, initials);
        for (const int id : grid_->Selection().Keys())
            if (const int index = pieces_.IndexOf(id); index >= 0)
                pieces_.SetInitials(index, initials);
    }
    WriteChanges();
    CalcTotals();
}

// Once the user has sorted by a heading, the next rows are the grid's next rows.
void TfrmBundling::HeaderSorted() {
    gridUserSorted_ = !grid_->Level().Sort().empty();
}

ShownRows TfrmBundling::RowsInShownOrder() {
    ShownRows shown;
    if (!gridUserSorted_) {
        shown.pieces = view_;
        shown.position = shown_->Position();
        return shown;
    }
    const GridRow focused = grid_->Focus().CurrentRow();
    RowTree& tree = grid_->Tree();
    for (int line = 0; line < tree.LineCount(); ++line) {
        const GridLine at = tree.LineAt(line);
        const Row* record = at.kind == GridLine::Kind::Data ? grid_->Record(at.row) : nullptr;
        const int index = record ? pieces_.IndexOf((*record)[BundlingLine::ID]) : -1;
        if (index < 0)
            continue;
        if (at.row == focused)
            shown.position = static_cast<int>(shown.pieces.size());
        shown.pieces.push_back(index);
        shown.rows.push_back(at.row);
    }
    return shown;
}

void TfrmBundling::MoveToShown(const ShownRows& shown, int position) {
    position = std::clamp(position, 0, static_cast<int>(shown.pieces.size()) - 1);
    if (!gridUserSorted_)
        return void(shown_->MoveTo(std::min(position, shown_->RecordCount() - 1)));
    grid_->Focus().MoveTo(shown.rows[position]);
}

// A drag down the grid selects every row it passes over.
void TfrmBundling::DragSelect(const GridHit& hit) {
    if (dragSelecting_ && hit.area == GridHit::Area::Cell && hit.row)
        grid_->Selection().Set(hit.row, true);
    ShowPiecesEnabled();
}

void TfrmBundling::ShowPiecesEnabled() {
    edtAssignQty_->setEnabled(presented_ && !grid_->Selection().IsSeveral());
}

}  // namespace korvel

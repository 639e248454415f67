/*
 * Floats a lookup editor over one grid cell, with an optional hint beside it, until an entry is
 * taken or the pick is given up. The constructor places, shows and focuses it, and the opener then
 * opens the list through TypeFirst or StartAt. Keys pass through event, which ends the pick, feeds
 * the request's `typed` handler or leaves them to the base editor. The endings meet in Finish,
 * which acts once and calls `take` last.
 */
#include "listing/ui/grid/floating_pick.h"

#include <QKeyEvent>
#include <QLabel>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

constexpr int kRows = 20;
constexpr int kRoomForArrow = 32;

}  // namespace

// The base class is built first, so it reads the entries before `request` is moved into request_.
FloatingPick::FloatingPick(Grid& grid, PickRequest request)
    : LookupEdit(
          MakeLookupList(request.entries),
          {.visibleRows = kRows, .freeText = request.freeText, .upperCase = request.freeText, .filtering = false},
          grid.viewport()),
      grid_(grid),
      request_(std::move(request)) {
    setObjectName(request_.name);
    setAttribute(Qt::WA_NoMousePropagation);
    if (request_.fixedPitch) {
        QFont fixed = font();
        fixed.setFamilies({"Courier New", "Liberation Mono"});
        fixed.setStyleHint(QFont::Monospace);
        setFont(fixed);
        // A list is a window of its own, and does not inherit the font.
        for (QWidget* list : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            list->setFont(fixed);
    }
    onCloseUp = [this](bool taken) { Finish(taken); };
    Place();
    show();
    setFocus();
}

void FloatingPick::Place() {
    int longest = 0;
    for (const QString& entry : request_.entries)
        longest = std::max(longest, fontMetrics().horizontalAdvance(entry));
    QRect cell = grid_.Layout().ScreenRectOfFocus(request_.column);
    cell.moveTopLeft(parentWidget()->mapFromGlobal(cell.topLeft()));
    cell.setWidth(std::max(cell.width(), longest + kRoomForArrow));
    // Keeps a widened list inside the viewport by shifting it left. In a viewport 800 wide, a list
    // 182 wide at x 700 would end at 881; it ends at 799 and starts at 618.
    cell.moveRight(std::min(cell.right(), parentWidget()->width() - 1));
    setGeometry(cell);
    if (request_.hint.isEmpty())
        return;
    hint_ = NewLabel("lblHint", "   " + request_.hint + "   ");
    hint_->setParent(parentWidget());
    hint_->setAutoFillBackground(true);
    hint_->setGeometry(cell.right(), cell.top(), hint_->sizeHint().width(), cell.height());
    hint_->show();
}

void FloatingPick::TypeFirst(QChar key) {
    OpenList();
    // Goes straight to keyPressEvent, past the override of event, so the request's `typed` handler
    // does not see this key.
    QKeyEvent typed(QEvent::KeyPress, key.toUpper().unicode(), Qt::NoModifier, key);
    if (!key.isNull())
        keyPressEvent(&typed);
}

void FloatingPick::StartAt(int entry, int typedLength) {
    SetValue(List().KeyAt(entry));
    OpenList();
    // The negative length selects backwards from the end. For "1-1/2" with one character typed,
    // "-1/2" is selected and the cursor stands after the "1".
    setSelection(static_cast<int>(text().size()), typedLength - static_cast<int>(text().size()));
}

void FloatingPick::Finish(bool taken) {
    // Giving up the focus and hiding can call back into here; the flag makes any second call
    // return.
    if (std::exchange(finished_, true))
        return;
    const QString picked = text();
    // After a click elsewhere the focus already belongs to another widget, and must stay there.
    if (window()->focusWidget() == this)
        grid_.setFocus();
    hide();
    // The hint is a child of the viewport, so it would outlive the pick if it were not deleted
    // here.
    delete hint_;
    setObjectName({});
    deleteLater();
    if (taken)
        request_.take(picked);
}

bool FloatingPick::event(QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const bool handled = LookupEdit::event(event);
        Finish(false);
        return handled;
    }
    if (event->type() != QEvent::KeyPress)
        return LookupEdit::event(event);

    auto& key = static_cast<QKeyEvent&>(*event);
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab: RunGuarded([this] { Finish(true); }); break;
        case Qt::Key_Backtab:
        case Qt::Key_Escape: Finish(false); break;
        default:
            if (request_.typed &&
                (key.key() == Qt::Key_Backspace || (!key.text().isEmpty() && key.text().front().isPrint())))
                RunGuarded([&] { request_.typed(*this, key.key() == Qt::Key_Backspace ? "\b" : key.text()); });
            else
                keyPressEvent(&key);
    }
    // No key may reach the grid, and move the row from under the pick.
    event->accept();
    return true;
}

}  // namespace korvel

/*
 * Handles the keys, mouse and text of an editor that completes what is typed from a list. Keys go
 * first to the list's commands, then to typing or erasing, and the rest to `QLineEdit`. `value_`
 * and `textOfValue_` are a pair: while the text still equals the second, the first is the value,
 * and otherwise the value is worked out from the text. `valueAtOpening_` marks a session that
 * begins before the list is shown and ends in `DropList`; it can be set while the popup is hidden.
 */
#include "platform/ui/lookup_edit.h"

#include <QKeyEvent>
#include <QPainter>

#include "platform/ui/application.h"
#include "platform/ui/lookup_popup.h"
#include "platform/ui/theme.h"

namespace korvel {
namespace {

constexpr int kArrowWidth = 16;

// Enter, Tab and Backspace carry control characters as text, which are not printable, so they fail
// here.
bool IsCharacter(const QKeyEvent& key) {
    return !key.text().isEmpty() && key.text().front().isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool TogglesList(const QKeyEvent& key) {
    const bool alt = key.modifiers() & Qt::AltModifier;
    // With Alt held only the arrows count, so Alt+F4 is left to the window.
    return alt ? key.key() == Qt::Key_Down || key.key() == Qt::Key_Up : key.key() == Qt::Key_F4;
}

}  // namespace

LookupEdit::LookupEdit(LookupListPtr list, LookupOptions options, QWidget* parent)
    : QLineEdit(parent), list_(std::move(list)), options_(options), popup_(new LookupPopup(this)) {
    setTextMargins(0, 0, kArrowWidth - 2, 0);
    // `setText` does not emit `textEdited`, so `SetValue` stays silent, and code that changes the
    // text for the user emits the signal itself.
    connect(this, &QLineEdit::textEdited, this, [this] { RunGuarded(onChange); });
    popup_->onPick = [this](int entry) {
        ShowEntry(entry);
        Q_EMIT textEdited(text());
        CloseList(true);
    };
}

void LookupEdit::SetList(LookupListPtr list) {
    // Read while the old list can still translate the text into a key; the new list then supplies
    // the text for that key.
    const Value value = GetValue();
    list_ = std::move(list);
    popup_->hide();
    SetValue(value);
}

Value LookupEdit::GetValue() const {
    // Comes first so that a value the list lacks, or one whose text is empty, is returned
    // unchanged.
    if (text() == textOfValue_)
        return value_;
    if (text().isEmpty())
        return {};
    // With free text only a full match gives a key: "Oa" stays "Oa" although the list has "Oak".
    // Otherwise the beginning is enough, and "Oa" gives the key of "Oak".
    if (const int index = options_.freeText ? list_->IndexOfText(text()) : list_->Search(text()); index >= 0)
        return list_->KeyAt(index);
    if (options_.freeText)
        return options_.upperCase ? text().toUpper() : text();
    return value_;
}

void LookupEdit::SetValue(const Value& key) {
    value_ = key;
    textOfValue_ = list_->TextOf(key);
    if (text() != textOfValue_)
        setText(textOfValue_);
}

int LookupEdit::CurrentIndex() const {
    return list_->IndexOfKey(GetValue());
}

bool LookupEdit::IsListOpen() const {
    return popup_->isVisible();
}

void LookupEdit::PrepareList() {
    if (!valueAtOpening_) {
        // Taken before the handler runs, as that may refill the list. Later keys of the same
        // session find it set and do not run the handler again.
        valueAtOpening_ = GetValue();
        RunGuarded(onInitPopup);
    }
    if (!IsListOpen())
        popup_->Measure(list_);
}

void LookupEdit::PresentList(const QString& typed) {
    // A text that no entry begins with is passed on even without filtering. It then matches no
    // row, and the popup hides instead of offering the whole list.
    const bool nothingToPick = !typed.isEmpty() && list_->Search(typed) < 0;
    popup_->Present(options_.filtering || nothingToPick ? typed : QString(), options_.visibleRows, CurrentIndex());
}

void LookupEdit::OpenList() {
    if (isReadOnly() || IsListOpen())
        return;
    PrepareList();
    PresentList({});
    selectAll();
}

void LookupEdit::DropList() {
    popup_->hide();
    valueAtOpening_.reset();
}

void LookupEdit::CloseList(bool take) {
    if (!valueAtOpening_)
        return;
    const bool putBack = !take && GetValue() != *valueAtOpening_;
    // Taking also completes the text, as `SetValue` writes the entry's full text. Both this line
    // and the one before need `valueAtOpening_`, which `DropList` clears.
    SetValue(take ? GetValue() : *valueAtOpening_);
    DropList();
    selectAll();
    if (putBack)
        Q_EMIT textEdited(text());
    if (take)
        Q_EMIT editingFinished();
    // The copy keeps the function alive while it runs, even if the handler assigns a new
    // `onCloseUp`.
    if (const auto closeUp = onCloseUp)
        RunGuarded([&] { closeUp(take); });
}

void LookupEdit::ShowEntry(int index, qsizetype typedLength) {
    if (index >= list_->Count())
        return;
    value_ = list_->KeyAt(index);
    textOfValue_ = list_->TextAt(index);
    setText(textOfValue_);
    // Selects backwards from the end, which leaves the cursor after the typed part. For "Ma"
    // completed to "Maple" this is `setSelection(5, -3)`: "ple" is selected, and the next key
    // replaces it. With the default length of 0 the whole text is selected.
    if (typedLength < textOfValue_.size())
        setSelection(textOfValue_.size(), typedLength - textOfValue_.size());
}

bool LookupEdit::Complete(const QString& typed) {
    const int index = list_->Search(typed);
    if (index >= 0)
        ShowEntry(index, typed.size());
    return index >= 0;
}

void LookupEdit::TypeKey(QKeyEvent& key) {
    PrepareList();
    const QString letter = options_.upperCase ? key.text().toUpper() : key.text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    // The key replaces the selection, thus the completion: "p" typed into "Maple" with "ple"
    // selected gives "Map".
    const QString typed = text().replace(start, selectionLength(), letter).left(maxLength());
    // Free text is completed only when typing at its end. A letter put at position 1 of "Oak"
    // gives 1 + 1 < 4, so the rest of the word is left alone.
    const bool atEnd = start + letter.size() >= typed.size();

    if (options_.freeText && !(atEnd && Complete(typed))) {
        setText(typed);
        setCursorPosition(start + letter.size());
    } else if (!options_.freeText && !Complete(typed)) {
        // The key is refused and the text stays; the full list opens to show what can be entered.
        if (!IsListOpen())
            PresentList({});
        return;
    }
    PresentList(typed);
    Q_EMIT textEdited(text());
}

void LookupEdit::Erase(QKeyEvent& key) {
    PrepareList();
    // Only entries can be shown, so Backspace goes back through what was typed and not through the completion.
    QString typed = text().left(hasSelectedText() ? selectionStart() : cursorPosition());
    if (options_.freeText) {
        // Holds back the signal of `QLineEdit`, so that `onChange` runs once, from the end of this
        // method.
        const QSignalBlocker quiet(this);
        QLineEdit::keyPressEvent(&key);
        typed = text();
    } else {
        // In "Maple" with "ple" selected, Backspace cuts "Ma" to "M" and completes again from
        // there. Delete leaves nothing and clears the text.
        typed = key.key() == Qt::Key_Backspace ? typed.left(typed.size() - 1) : QString();
        if (typed.isEmpty() || !Complete(typed))
            clear();
    }
    if (IsListOpen())
        PresentList(typed);
    Q_EMIT textEdited(text());
}

bool LookupEdit::HandleListKey(const QKeyEvent& key) {
    if (TogglesList(key)) {
        IsListOpen() ? CloseList(true) : OpenList();
        return true;
    }
    // With the list closed, arrows, Enter and Escape are not consumed here.
    if (!IsListOpen())
        return false;

    int rows = 0;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: CloseList(true); return true;
        case Qt::Key_Escape: CloseList(false); return true;
        case Qt::Key_Up: rows = -1; break;
        case Qt::Key_Down: rows = 1; break;
        case Qt::Key_PageUp: rows = -popup_->PageRows(); break;
        case Qt::Key_PageDown: rows = popup_->PageRows(); break;
        default: return false;
    }
    // Moving changes the value at once; Escape can still go back to `valueAtOpening_`.
    ShowEntry(popup_->Step(rows));
    Q_EMIT textEdited(text());
    return true;
}

void LookupEdit::keyPressEvent(QKeyEvent* event) {
    if (HandleListKey(*event))
        return;
    if (!isReadOnly() && IsCharacter(*event))
        TypeKey(*event);
    else if (!isReadOnly() && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete))
        Erase(*event);
    else
        QLineEdit::keyPressEvent(event);
}

bool LookupEdit::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsListOpen()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab is caught here because `QWidget::event` uses it to move the focus before
        // `keyPressEvent` would see it. The session is over by the time the focus leaves, so the
        // branch below does not finish it twice.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            CloseList(true);
    } else if ((event->type() == QEvent::FocusOut || event->type() == QEvent::Hide) && valueAtOpening_) {
        DropList();
        SetValue(GetValue());
        Q_EMIT editingFinished();
    }
    return QLineEdit::event(event);
}

QRect LookupEdit::ArrowRect() const {
    return {width() - kArrowWidth - 1, 0, kArrowWidth, height()};
}

void LookupEdit::mousePressEvent(QMouseEvent* event) {
    // Without free text the whole editor works as the arrow does, as the text cannot be edited at
    // a clicked place.
    if (event->button() != Qt::LeftButton || (options_.freeText && !ArrowRect().contains(event->pos())))
        QLineEdit::mousePressEvent(event);
    else if (IsListOpen())
        DropList();
    else
        OpenList();
}

void LookupEdit::mouseMoveEvent(QMouseEvent* event) {
    const bool typing = options_.freeText && !ArrowRect().contains(event->pos());
    if (typing)
        QLineEdit::mouseMoveEvent(event);
    setCursor(typing ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void LookupEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    Icon("drop_down").paint(&painter, ArrowRect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

}  // namespace korvel

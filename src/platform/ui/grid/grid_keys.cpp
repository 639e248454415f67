/*
 * Takes a key through a fixed chain and stops at the first taker that wants it: the open list, the
 * handlers of the focused level, the open editor, then the grid's own commands, moves and typing.
 * eventFilter brings in the keys of the widget it watches, and a false from Press or Release sends
 * such a key on to the grid's parent. The steps act through the grid's editor, focus and
 * selection. The one state kept here is the last match of the incremental search.
 */
#include "platform/ui/grid/grid_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/lookup_edit.h"

namespace korvel {
namespace {

// The Enter key of the keypad counts as Return, so the switches below need one case for both.
int KeyOf(const QKeyEvent& event) {
    return event.key() == Qt::Key_Enter ? Qt::Key_Return : event.key();
}

bool Holds(const QKeyEvent& event, Qt::KeyboardModifier modifier) {
    return event.modifiers().testFlag(modifier);
}

// Ctrl and Alt together are the AltGr key, which types.
bool IsCharacter(const QKeyEvent& event) {
    return !event.text().isEmpty() && event.text().front().isPrint() &&
           Holds(event, Qt::ControlModifier) == Holds(event, Qt::AltModifier);
}

// While Alt is held only Down counts, so Alt+F4 is not mistaken for F4.
bool DropsDown(const QKeyEvent& event) {
    return Holds(event, Qt::AltModifier) ? event.key() == Qt::Key_Down : event.key() == Qt::Key_F4;
}

bool IsFunctionKey(const QKeyEvent& event) {
    return event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35;
}

}  // namespace

// Shift wins when Ctrl is held as well: the two together extend.
GridSelect SelectFor(Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::ShiftModifier))
        return GridSelect::Extend;
    return modifiers.testFlag(Qt::ControlModifier) ? GridSelect::Toggle : GridSelect::Only;
}

const GridOptions& GridKeys::Options() const {
    return grid_.Level(grid_.Focus().Level()).options;
}

bool GridKeys::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Starts as true, so a guarded call that ends before it has an answer does not send the key on
    // to the window.
    bool handled = true;
    RunGuarded([&] { handled = key.type() == QEvent::KeyPress ? Press(key) : Release(key); });
    // Straight to the window: on its way up the key would pass the grid, and be offered twice.
    if (!handled && !grid_.isWindow())
        QCoreApplication::sendEvent(grid_.parentWidget(), event);
    // Accepting the event and answering true keeps Qt from giving the key to the watched widget
    // itself. The editor gets its keys through Deliver.
    event->accept();
    return true;
}

// The member pointer picks one handler from the events of the focused level. An unset handler
// counts as declining, and a key that types nothing is passed with a null character.
bool GridKeys::Offer(std::function<bool(const GridKey&)> GridEvents::*handler, const QKeyEvent& event) {
    const auto& run = grid_.Level(grid_.Focus().Level()).events.*handler;
    return run && run({.key = KeyOf(event),
                       .character = IsCharacter(event) ? event.text().front() : QChar(),
                       .shift = Holds(event, Qt::ShiftModifier),
                       .control = Holds(event, Qt::ControlModifier),
                       .keypad = Holds(event, Qt::KeypadModifier),
                       .editing = grid_.Editor().IsOpen()});
}

bool GridKeys::Press(const QKeyEvent& event) {
    if (grid_.LevelCount() == 0)
        return false;
    const bool handled = Dispatch(event);
    // Runs after the key has had its effect, whether or not anything handled it.
    if (grid_.afterKey)
        grid_.afterKey(KeyOf(event));
    return handled;
}

bool GridKeys::Dispatch(const QKeyEvent& event) {
    grid_.Settle();
    // The list comes before the handlers, so they are not offered a key that it takes.
    if (grid_.Editor().IsListOpen() && PressInList(event))
        return true;
    if (Offer(&GridEvents::keyDown, event) || (IsCharacter(event) && Offer(&GridEvents::keyPress, event)))
        return true;
    // A handler can run any code, so the grid is settled again before its editor and focus are
    // read.
    grid_.Settle();
    if (grid_.Editor().IsOpen() && PressInEditor(event))
        return true;
    // The order matters: Alt+Down must drop the list down in Command before Navigate sees a Down,
    // and a space that Toggle refuses falls through to Type as an ordinary character.
    return Command(event) || Navigate(event) || Type(event);
}

bool GridKeys::Release(const QKeyEvent& event) {
    if (grid_.LevelCount() == 0)
        return false;
    grid_.Settle();
    return Offer(&GridEvents::keyUp, event);
}

bool GridKeys::PressInList(const QKeyEvent& event) {
    GridEditor& editor = grid_.Editor();
    switch (const int key = KeyOf(event)) {
        case Qt::Key_Return:
        case Qt::Key_Tab: {
            // Worked out before CloseList, which may leave the editor closed. Tab moves on by
            // itself, Return only with enterMovesRight, and neither does in a column that has
            // closeUp set.
            const bool movesOn = !editor.column_->closeUp && (key == Qt::Key_Tab || Options().enterMovesRight);
            editor.lookup_->CloseList(true);
            if (movesOn && !editor.IsOpen())
                grid_.Focus().MoveByColumns(1);
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Escape: editor.Deliver(event); return true;
        default: return false;
    }
}

// False hands the key to the grid although the editor is open. Home, End and Ctrl+A are not among
// those keys, so they act on the text and not on the grid.
bool GridKeys::PressInEditor(const QKeyEvent& event) {
    const QLineEdit& edit = *grid_.Editor().Widget();
    // An arrow leaves the cell only from a bare caret at the end of the text. In "abc" Right moves
    // on from position 3, but from position 2 it moves the caret, and with Shift it stays in the
    // editor.
    const bool bareCaret = !edit.hasSelectedText() && !Holds(event, Qt::ShiftModifier);
    switch (KeyOf(event)) {
        case Qt::Key_Return:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return false;
        case Qt::Key_Left:
            if (bareCaret && edit.cursorPosition() == 0)
                return false;
            break;
        case Qt::Key_Right:
            if (bareCaret && edit.cursorPosition() == edit.text().size())
                return false;
            break;
        default:
            if (IsFunctionKey(event))
                return false;
    }
    grid_.Editor().Deliver(event);
    return true;
}

bool GridKeys::Command(const QKeyEvent& event) {
    GridEditor& editor = grid_.Editor();
    const bool control = Holds(event, Qt::ControlModifier);
    if (DropsDown(event)) {
        editor.DropDown();
        return true;
    }
    switch (KeyOf(event)) {
        case Qt::Key_Return: return Enter();
        // Ctrl+Tab is declined here and by the steps that follow, which leaves it to the window.
        case Qt::Key_Tab: return !control && Tab(Holds(event, Qt::ShiftModifier) ? -1 : 1);
        case Qt::Key_Backtab: return !control && Tab(-1);
        case Qt::Key_Escape: return Escape();
        case Qt::Key_F2: return editor.Open();
        case Qt::Key_Space: return editor.Toggle();
        case Qt::Key_A:
            // AltGr+A can type a letter, so it must not select everything.
            if (control && !IsCharacter(event))
                grid_.Selection().SelectAll();
            return control && !IsCharacter(event);
        default: return false;
    }
}

bool GridKeys::Navigate(const QKeyEvent& event) {
    GridFocus& focus = grid_.Focus();
    const bool control = Holds(event, Qt::ControlModifier);
    // Ctrl is masked out of the event because it expands rows or jumps to the ends here. It can
    // toggle the selection only by way of heldModifiers.
    const GridSelect select = SelectFor((event.modifiers() & Qt::ShiftModifier) | grid_.Selection().heldModifiers);
    const int key = KeyOf(event);
    const int sign = key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_Left || key == Qt::Key_Home ? -1 : 1;
    switch (key) {
        // Commit is called apart from the move because MoveByLines answers false both for a
        // refused entry and for no row to go to, and only the second may lead to Post.
        case Qt::Key_Up:
        case Qt::Key_Down:
            // On the first and the last row the key still saves what was typed.
            if (grid_.Editor().Commit() && !focus.MoveByLines(sign, select))
                grid_.Post();
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: focus.MoveByLines(sign * grid_.Layout().PageStep(), select); return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (control)
                grid_.SetExpanded(focus.CurrentRow(), sign > 0);
            else
                focus.MoveByColumns(sign);
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            // LineCount is more than the distance between any two lines, so this step aims at the
            // very first or last row.
            if (control || Options().rowSelect)
                focus.MoveByLines(sign * grid_.Tree().LineCount(), select);
            else
                sign < 0 ? focus.MoveToFirstColumn() : focus.MoveToLastColumn();
            return true;
        default: return false;
    }
}

// Return opens a closed editor, or stores what an open one holds. With enterMovesRight it stores
// and moves right instead, unless the commit itself has already taken the focus to another column.
bool GridKeys::Enter() {
    if (!Options().editable)
        return false;
    const GridColumn* column = grid_.Focus().Column();
    if (!grid_.Editor().IsOpen() && !Options().enterMovesRight)
        return grid_.Editor().Open();
    if (grid_.Editor().Commit() && Options().enterMovesRight && column == grid_.Focus().Column())
        grid_.Focus().MoveByColumns(1);
    return true;
}

// Past the last column Tab goes on to the first column of the next line, and backwards from the
// first column to the last one of the line before. With no line left it answers false, so that the
// key can leave the grid. A refused commit still counts as handled, which keeps the focus on the
// cell.
bool GridKeys::Tab(int direction) {
    GridFocus& focus = grid_.Focus();
    if (!Options().editable || !focus.CurrentRow())
        return false;
    if (!grid_.Editor().Commit() || focus.MoveByColumns(direction))
        return true;
    if (!focus.MoveByLines(direction))
        return false;
    return direction > 0 ? focus.MoveToFirstColumn() : focus.MoveToLastColumn();
}

// Works in stages: the first Escape drops the open editor, the next one cancels the changes of the
// row, and one with nothing left to cancel goes to the window.
bool GridKeys::Escape() {
    DataSet* data = grid_.Level(grid_.Focus().Level()).Data();
    if (grid_.Editor().IsOpen())
        grid_.Editor().Cancel();
    else if (Options().editable && data && data->IsEditing())
        data->Cancel();
    else
        return false;
    return true;
}

bool GridKeys::Type(const QKeyEvent& event) {
    const bool backspace = event.key() == Qt::Key_Backspace;
    if (!backspace && !IsCharacter(event))
        return false;
    // The key that opens the editor is delivered to it as well, or the first character would be
    // lost.
    if (grid_.Editor().Open())
        grid_.Editor().Deliver(event);
    else if (Options().incrementalSearch)
        Search(backspace ? SearchText().left(SearchText().size() - 1) : SearchText() + event.text());
    else {
        TellReadOnly();
        return false;
    }
    return true;
}

void GridKeys::TellReadOnly() {
    const GridRow row = grid_.Focus().CurrentRow();
    const GridColumn* column = grid_.Focus().Column();
    const Row* record = grid_.Record(row);
    // A check box cell gets no message.
    if (!record || !column || column->IsCheckBoxIn(*record))
        return;
    const QRect cell = grid_.Layout().CellRect(row, *column);
    // The cell is passed along so that the tip goes away once the mouse leaves it. The position is
    // global, the cell is in viewport coordinates.
    QApplication::beep();
    QToolTip::showText(grid_.viewport()->mapToGlobal(cell.bottomLeft()), column->Caption() + " is read-only",
                       grid_.viewport(), cell);
}

// The text counts only while the focus is on the cell it matched. After any move to another cell
// the next letter starts a new search, without a call to ForgetSearch.
QString GridKeys::SearchText() const {
    const GridFocus& focus = grid_.Focus();
    return match_.row == focus.CurrentRow() && match_.column == focus.Column() ? match_.text : QString();
}

// From the focused row on and round to the top. A letter that no row continues with is passed over.
void GridKeys::Search(const QString& text) {
    RowTree& tree = grid_.Tree();
    const GridRow focused = grid_.Focus().CurrentRow();
    const GridColumn* column = grid_.Focus().Column();
    if (!column || !tree.Contains(focused))
        return;
    // Only the rows under the same master are searched.
    const GridRow master = tree.Master(focused);
    const int count = tree.DetailCount(master);
    const int start = tree.IndexOf(focused);
    for (int step = 0; step < count; ++step) {
        // Step 0 is the focused row itself, so a longer text stays there while it still fits. With
        // 5 rows and a start at 3 the order is 3, 4, 0, 1, 2.
        const GridRow row = tree.Detail(master, (start + step) % count);
        const Row* record = grid_.Record(row);
        if (record && grid_.Level(row.level).TextOf(*record, *column).trimmed().startsWith(text, Qt::CaseInsensitive)) {
            if (grid_.Focus().MoveTo(row))
                match_ = {text, row, column};
            return;
        }
    }
}

}  // namespace korvel

/*
 * Turns key presses in the entry grid into edits, moves and commands for the focused cell. The
 * constructor hooks one key-down handler to every level and a separate character handler to each
 * of the three. Keys named by their code are dealt with in `KeyDown`, typed characters in the
 * `TypedOn...` methods; a false answer leaves the key to the grid or its open editor. `KeyDown`
 * also notes whether the quantity cell had the focus, and `AfterKey` uses that note once the key
 * has done its work, so the two must run in that order.
 */
#include "listing/ui/grid/entry_keys.h"

#include <QLineEdit>

#include "core/context.h"
#include "core/listing_options.h"
#include "core/run_flags.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/bulk/find_problem.h"
#include "listing/checks/combine.h"
#include "listing/checks/deferred_work.h"
#include "listing/checks/pending_runs.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_grid.h"
#include "listing/ui/grid/entry_picks.h"
#include "platform/ui/help.h"
#include "schema/job.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// Indexed by the level number of the focus, so the order must stay pipe group, line, outlet.
constexpr const char* kHelpPages[] = {"Pipe_Group.htm", "Line_Level.htm", "Weld_Material.htm"};

// F3 alone seeks any problem, Shift+F3 a branch, Ctrl+F3 a weld and Ctrl+Shift+F3 a critical one.
ProblemKind ProblemSoughtBy(const GridKey& key) {
    if (key.control)
        return key.shift ? ProblemKind::Critical : ProblemKind::Weld;
    return key.shift ? ProblemKind::Branch : ProblemKind::Any;
}

// The point counts too, so that a size such as .75 can be begun without a leading zero.
bool StartsANumber(QChar character) {
    return IsDigit(character) || character == u'.';
}

// 0 means that the cell holds no size; callers use it as their test.
int SizeNumberOf(CellKind kind) {
    if (const auto* line = std::get_if<LineColumn>(&kind))
        return SizeNumber(*line);
    const auto* outlet = std::get_if<OutletColumn>(&kind);
    return outlet ? SizeNumber(*outlet) : 0;
}

// The command works on stored data, so the edit is committed first. The answer is true even when
// the cell refuses or the host has no handler: the key is used up and cannot end up as text.
bool Command(EntryGrid& grid, ListingMessage message, int argument = 0) {
    if (grid.CommitEdit() && grid.Host().command)
        grid.Host().command(message, {argument});
    return true;
}

}  // namespace

// The handlers capture `this`, so the object must stay at its address for as long as the grid can
// call them.
EntryKeys::EntryKeys(EntryGrid& grid) : grid_(grid), job_(grid.Job()) {
    for (int level = 0; level < grid.LevelCount(); ++level)
        grid.Level(level).events.keyDown = [this](const GridKey& key) { return KeyDown(key); };
    grid.Level(0).events.keyPress = [this](const GridKey& key) { return TypedOnGroup(key.character); };
    grid.Level(1).events.keyPress = [this](const GridKey& key) { return TypedOnLine(key); };
    grid.Level(2).events.keyPress = [this](const GridKey& key) { return TypedOnOutlet(key.character); };
    grid.afterKey = [this](int key) { AfterKey(key); };
}

const ListingOptions& EntryKeys::Options() const {
    return job_.context.listing;
}

bool EntryKeys::IsIn(CellKind kind) const {
    return FocusedKind(grid_) == kind;
}

// An editor that is open but unchanged does not count, so shortcuts still work in a cell that was
// merely opened.
bool EntryKeys::IsTyping() const {
    return grid_.Editor().IsModified();
}

// Descriptions, part names and feet-and-inch lengths need the characters that are commands everywhere else.
bool EntryKeys::IsTypingWords() const {
    return IsTyping() &&
           (IsIn(LineColumn::Desc) || IsIn(OutletColumn::AbbrDesc) || IsIn(OutletColumn::Running) ||
            IsIn(OutletColumn::Comment) || IsIn(LineColumn::BrennicPartName) || IsIn(OutletColumn::BrennicPartName));
}

bool EntryKeys::KeyDown(const GridKey& key) {
    const bool onLine = grid_.FocusedLevel() == GridLevel::Line;
    // Noted before the key is acted on, because by the time `AfterKey` runs the focus may already
    // be in another cell.
    wasInQty_ = IsIn(LineColumn::Qty);
    qtyTyped_ = wasInQty_ && IsTyping();
    switch (key.key) {
        case Qt::Key_Delete:
            // In an open editor on a line or outlet, Delete belongs to the text. On a pipe group
            // it deletes the row even with the editor open, unless something has been typed.
            if (key.editing && grid_.FocusedLevel() != GridLevel::PipeGroup)
                return false;
            if (!IsTyping())
                grid_.DeleteFocusedRows();
            return !IsTyping();
        case Qt::Key_Insert: return Insert();
        case Qt::Key_Escape: return Escape();
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            // On a line both keys are used up here and never reach `TypedOnLine`, which therefore
            // has no case for '+'. On the other levels the answer is false, and the character
            // handler decides what '+' means. With Ctrl the label of the new line is inverted.
            if (onLine)
                grid_.AddLineRow(Placement::InsertAfter, key.control);
            return onLine;
        default: return FunctionKey(key) || (onLine && key.control && key.character.isNull() && LineShortcut(key.key));
    }
}

bool EntryKeys::FunctionKey(const GridKey& key) {
    // Developer mode moves this function from F12 to F2. The answer stays false, so the key is
    // still open to others after the posting.
    if (key.key == (job_.context.flags.developerMode ? Qt::Key_F2 : Qt::Key_F12)) {
        if (Options().fastWeldEntryChkd && grid_.CommitEdit())
            PostAllIfFastEntry(job_);
        return false;
    }
    switch (key.key) {
        case Qt::Key_F1: ShowHtmlHelp(grid_.window(), kHelpPages[grid_.Focus().Level()]); return true;
        case Qt::Key_F3: return Command(grid_, ListingMessage::FindNextProblem, int(ProblemSoughtBy(key)));
        case Qt::Key_F5: return Command(grid_, ListingMessage::ShowMaterialTable);
        case Qt::Key_F6: return Command(grid_, ListingMessage::ShowPriceBookTable);
        default: return false;
    }
}

bool EntryKeys::LineShortcut(int key) {
    switch (key) {
        case Qt::Key_M: return Command(grid_, ListingMessage::MarkItem);
        case Qt::Key_N: return Command(grid_, ListingMessage::EditNote);
        case Qt::Key_P:
            // Loose material is nothing but its item.
            if (IsLoosePipeCode(job_.lines.Current().Trimmed(Line::PipeCode)) && !job_.lines[Line::PhantomAbbr])
                return true;
            return Command(grid_, ListingMessage::AbbrAsPhantom);
        default: return false;
    }
}

bool EntryKeys::Insert() {
    if (!grid_.Focus().CurrentRow())
        return true;
    if (const int number = SizeNumberOf(FocusedKind(grid_))) {
        // The second size of some lines is a length, which has no list to pick from, so the cell
        // is opened for typing instead.
        if (IsIn(LineColumn::Size2) && SizeIsLength(job_.lines.Current(), number))
            grid_.Editor().Open();
        else
            OpenSizePickIfSized(grid_, number);
    } else if (IsIn(OutletColumn::Outlet)) {
        // The list opens at the first letter of the present outlet. A value such as "2x1", or an
        // empty one, passes a null character instead.
        const QString outlet = job_.outlets[Outlets::Outlet];
        ShowOutletList(grid_, StartsWithLetter(outlet) ? outlet.front() : QChar());
    } else if (!IsIn(LineColumn::Desc)) {
        grid_.Editor().DropDown();
    }
    return true;
}

// What is half typed is taken back first.
bool EntryKeys::Escape() {
    // A pipe group has no parent to go back to, so there Escape just cancels the editor, typed in
    // or not.
    if (IsTyping() || grid_.FocusedLevel() == GridLevel::PipeGroup)
        grid_.Editor().Cancel();
    else
        grid_.MoveToParent();
    return true;
}

// With standardized hotkeys '+' adds a line and '-' a group. Without them '+' adds a group, and
// '-' is left to the cell as text. An outlet cannot stand directly under a group, so '*' is
// refused.
bool EntryKeys::TypedOnGroup(QChar character) {
    const bool standardized = Options().optionsStandardizedHotkeys;
    if (character == u'+' && standardized)
        grid_.AddLineRow(Placement::InsertAfter);
    else if (character == (standardized ? u'-' : u'+'))
        grid_.AddGroupRow(Placement::InsertAfter);
    else if (character == u'*')
        Refuse(job_);
    else if (character == u'/')
        grid_.MoveToPipeGroupLines();
    else
        return false;
    return true;
}

bool EntryKeys::TypedOnLine(const GridKey& key) {
    const QChar character = key.character;
    // Comes before the early returns, so that characters typed as plain words start the timer as
    // well.
    grid_.StartFastEntryTimer();
    if (IsTypingWords())
        return false;
    if (character == u'/') {
        // Without welds there is nothing to open, but the slash is used up all the same.
        if (job_.lines[Line::Welds])
            grid_.MoveToPipeGroupLines();
    } else if (character == u'-' && Options().optionsStandardizedHotkeys && !key.shift) {
        grid_.AddGroupRow(Placement::InsertAfter);
    } else if (character == u'*') {
        grid_.AddOutletRow(Placement::Append);
    } else if (character == u' ') {
        return Blank();
    } else {
        // Labels turn to capitals by themselves, so Shift means that an abbreviation begins.
        const bool toAbbr = key.shift && (IsIn(LineColumn::Qty) || IsIn(LineColumn::Label));
        // If the focus cannot move, the character is dropped rather than typed into the quantity
        // or label. If it can, the cell is judged anew: '-' with Shift in the quantity goes to
        // `colLAbbr` and, with nothing typed there, opens the ten-key list.
        if (toAbbr && !grid_.Focus().MoveToColumn("colLAbbr"))
            return true;
        // On an extra item the answer is false, so its cells take characters as plain text,
        // without lists or size letters.
        return !IsExtraItem(job_.lines.Current()) && TypedInLineCell(character);
    }
    return true;
}

bool EntryKeys::TypedInLineCell(QChar character) {
    // Sizes come before the typing test, because B, R and C must work even after part of a size
    // has been typed.
    if (const int number = SizeNumberOf(FocusedKind(grid_)))
        return TypedInLineSize(number, character);
    if (IsTyping())
        return false;
    if (IsIn(LineColumn::Abbr) && (IsDigit(character) || character == u'-' || character == u'_')) {
        ShowTenKeyList(grid_, character);
        return true;
    }
    if (IsIn(LineColumn::Label) && !grid_.Editor().IsOpen() && grid_.Host().labelPrefix) {
        const QString prefix = grid_.Host().labelPrefix();
        // The editor is filled with the prefix and the key is then left unused, so it goes on as
        // ordinary typing. With prefix "A-" and label "A-12", the editor holds "A-" when a 7 is
        // passed on. A label that begins differently is not touched.
        if (!prefix.trimmed().isEmpty() && job_.lines[Line::Label].startsWith(prefix) && grid_.Editor().Open())
            grid_.Editor().Widget()->setText(prefix);
    }
    return false;
}

bool EntryKeys::TypedInLineSize(int number, QChar character) {
    if (StartsANumber(character)) {
        // The list opens only on the first character. Later digits, lengths, and sizes with the
        // option off are typed into the cell.
        return Options().optionsSizeDrop && !IsTyping() && !SizeIsLength(job_.lines.Current(), number) &&
               OpenSizePick(grid_, number, character);
    }
    const QChar letter = character.toUpper();
    if (letter != u'B' && letter != u'R' && letter != u'C')
        return false;
    // The letters change the stored line, so a half-typed size is stored first; if it is refused,
    // the letter does nothing.
    if (!grid_.CommitEdit())
        return true;
    if (letter == u'C') {
        // C is a toggle: an `AddFitToID` of 0 or less means not combined, so it combines; a
        // positive one is undone. B and R instead set and clear the bull, and move on.
        SetCombined(job_, job_.lines[Line::AddFitToID] <= 0);
    } else {
        SetBull(job_, letter == u'B');
        grid_.Focus().MoveByColumns(1);
    }
    return true;
}

bool EntryKeys::TypedOnOutlet(QChar character) {
    const bool standardized = Options().optionsStandardizedHotkeys;
    // Plus and star stay commands even inside words; minus, slash and blank become text, as a
    // length like 10-6 needs.
    if (IsTypingWords() && character != u'+' && character != u'*')
        return false;
    if (character == (standardized ? u'*' : u'+'))
        grid_.AddOutletRow(Placement::InsertAfter);
    else if (character == (standardized ? u'+' : u'-'))
        grid_.AddLineRow(Placement::InsertAfter);
    else if (character == u'-')
        grid_.AddGroupRow(Placement::InsertAfter);
    else if (character == u' ')
        return Blank();
    else
        return !IsTyping() && TypedInOutletCell(character);
    return true;
}

bool EntryKeys::TypedInOutletCell(QChar character) {
    // Digits open the outlet list as well as letters, whatever `optionsSizeDrop` says; that option
    // governs the size cells below.
    if (IsIn(OutletColumn::Outlet) && (StartsANumber(character) || IsLetter(character))) {
        ShowOutletList(grid_, character);
        return true;
    }
    const int number = SizeNumberOf(FocusedKind(grid_));
    return number > 0 && StartsANumber(character) && Options().optionsSizeDrop &&
           OpenSizePick(grid_, number, character);
}

bool EntryKeys::Blank() {
    const CellKind kind = FocusedKind(grid_);
    const auto* line = std::get_if<LineColumn>(&kind);
    // If the cell may not be cleared, the blank is used up and the focus stays.
    if (!(line ? ClearCell(job_, *line) : ClearCell(job_, std::get<OutletColumn>(kind))))
        return true;
    // Drops the text still in the editor, which could otherwise be stored over the cleared value.
    grid_.Editor().Cancel();
    if (!IsIn(LineColumn::TakeoutSize))
        grid_.Focus().MoveByColumns(1);
    return true;
}

void EntryKeys::AfterKey(int key) {
    const bool enter = key == Qt::Key_Return;
    // `std::exchange` resets the note, so it counts for one key. Enter always counts as leaving
    // the quantity; Tab and Right do so only after typing, so that a user just passing through is
    // not sent to the label.
    const bool leftQty = std::exchange(wasInQty_, false) && !IsIn(LineColumn::Qty) &&
                         (enter || (qtyTyped_ && (key == Qt::Key_Tab || key == Qt::Key_Right)));
    if (leftQty && Options().optionsJumptoLabel) {
        grid_.Focus().MoveToColumn("colLLabel");
    } else if (enter && IsIn(LineColumn::Length) && !grid_.Editor().IsOpen() &&
               job_.lines.Current().Trimmed(Line::SizeP).isEmpty() && !job_.lines[Line::Hanger]) {
        // No pipe, no length.
        grid_.Focus().MoveToColumn("colLAbbr");
    }
    // Comes last, so that the saving, checks and hints see the cell where the focus finally rests.
    grid_.FinishEntry();
}

}  // namespace korvel

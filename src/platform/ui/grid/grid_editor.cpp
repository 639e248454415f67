/*
 * Lays a text or lookup widget over the focused cell and carries its value to the pending row.
 * `Open` remembers the row and column, so a later commit reaches them even when the cursor has
 * moved on. Typing only sets `modified_`; `Commit` validates, stores and closes, and closes
 * without storing when nothing was modified. While `validate` and the store run, `committing_`
 * makes nested commits, typing notes and repositioning do nothing.
 */
#include "platform/ui/grid/grid_editor.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_keys.h"
#include "platform/ui/lookup_edit.h"
#include "platform/ui/text_rules.h"

namespace korvel {
namespace {

void Run(const std::function<void()>& handler) {
    if (handler)
        handler();
}

Value ValueOfText(const QString& text, ValueType type) {
    // Blank text in a number field becomes an empty `Value`, while a text field keeps its spaces
    // as typed.
    return type != ValueType::Text && text.trimmed().isEmpty() ? Value() : Value(text);
}

void Colour(QLineEdit& edit, const CellStyle& style) {
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, style.background);
    palette.setColor(QPalette::Text, style.text);
    edit.setPalette(palette);
}

}  // namespace

GridEditor::~GridEditor() {
    delete edit_;
}

bool GridEditor::IsListOpen() const {
    return lookup_ && lookup_->IsListOpen();
}

bool GridEditor::Open() {
    // Catching up first lets the focus reach the row that the program moved to, which closes an
    // editor left on the old one before the test below.
    grid_.Settle();
    if (edit_)
        return true;
    const GridRow row = grid_.Focus().CurrentRow();
    const GridColumn* column = grid_.Focus().Column();
    const Row* record = grid_.Record(row);
    if (!record || !column || !grid_.Level(row.level).CanEdit(*record, *column) || column->IsCheckBoxIn(*record))
        return false;
    Run(column->initEdit);
    // `initEdit` may have changed or removed the row, so the earlier pointer is not used again.
    record = grid_.Record(row);
    if (!record)
        return false;

    row_ = row;
    column_ = column;
    field_ = column->field;
    edit_ = column->list ? NewLookupEdit() : NewTextEdit(*record);
    edit_->setObjectName(column->name);
    edit_->setFont(grid_.font());
    edit_->installEventFilter(&grid_.Keys());
    Colour(*edit_, lookup_ ? grid_.colors.listEditor : grid_.colors.editor);
    Load(record->Get(field_));
    // The cell has to be in view before `FollowCell` asks for its rectangle, or the editor would
    // be placed out of sight.
    grid_.Layout().Reveal(row, column);
    FollowCell();
    edit_->show();
    edit_->setFocus();
    return true;
}

QLineEdit* GridEditor::NewTextEdit(const Row& record) {
    auto* edit = new QLineEdit(grid_.viewport());
    TextRules rules = column_->rules;
    const ColumnInfo& info = record.Columns()->Columns()[record.Columns()->IndexOf(field_)];
    // The field's size limits the text only where the column sets no limit: a text field of size
    // 30 then takes 30 characters.
    if (rules.maxLength == 0 && info.type == ValueType::Text)
        rules.maxLength = info.size;
    ApplyTextRules(*edit, rules);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this] { RunGuarded([this] { NoteTyped(); }); });
    return edit;
}

QLineEdit* GridEditor::NewLookupEdit() {
    LookupOptions options = column_->lookup;
    options.upperCase = options.upperCase || column_->rules.upperCase;
    lookup_ = new LookupEdit(column_->list, options, grid_.viewport());
    if (column_->rules.maxLength > 0)
        lookup_->setMaxLength(column_->rules.maxLength);
    lookup_->onChange = [this] { NoteTyped(); };
    lookup_->onCloseUp = [this](bool taken) { ListClosed(taken); };
    lookup_->onInitPopup = [this] { Run(column_->initPopup); };
    return lookup_;
}

void GridEditor::Load(const Value& value) {
    loaded_ = value;
    if (lookup_) {
        lookup_->SetValue(value);
    } else {
        KeepStoredText(*edit_, value.ToText());
        // `setText` does not emit `textEdited`, so loading a value does not count as typing.
        edit_->setText(value.ToText());
    }
    edit_->selectAll();
    modified_ = false;
}

void GridEditor::NoteTyped() {
    if (!edit_ || committing_)
        return;
    modified_ = true;
    Run(column_->changed);
}

void GridEditor::SetTypedText(const QString& text) {
    if (!edit_)
        return;
    edit_->setText(text);
    // Noted by hand, since `setText` raises no typing signal; without it `Commit` would close and
    // store nothing.
    NoteTyped();
}

void GridEditor::ListClosed(bool taken) {
    if (!edit_)
        return;
    const auto closeUp = column_->closeUp;
    // Taking the entry that the cell already shows still counts: the row's checks are to run again.
    modified_ = taken;
    // When no entry was taken, nothing counts as modified: `Commit` closes without storing and
    // `closeUp` hears false. A refused entry keeps the editor open and `closeUp` is not called.
    if (Commit() && closeUp)
        closeUp(taken);
}

void GridEditor::DropDown() {
    if (Open() && lookup_ && !lookup_->IsListOpen())
        lookup_->OpenList();
}

bool GridEditor::Toggle() {
    const GridRow row = grid_.Focus().CurrentRow();
    const GridColumn* column = grid_.Focus().Column();
    const Row* record = grid_.Record(row);
    if (!record || !column || !column->IsCheckBoxIn(*record) || !grid_.Level(row.level).CanEdit(*record, *column))
        return false;
    // There is no text here, so `validate` is not asked. `record` may be out of date after the
    // store and is not read again.
    Store(row, *column, !record->Get(column->field).ToBool());
    Run(column->changed);
    Run(column->edited);
    if (const auto& edited = grid_.Level(row.level).events.edited)
        edited(*column);
    return true;
}

void GridEditor::Store(GridRow row, const GridColumn& column, const Value& value) {
    DataSet& data = *grid_.Level(row.level).Data();
    // Text that is no number is turned down here, before the row counts as edited.
    const Value converted =
        column.TypeIn(data.Current()) == ValueType::Null ? value : value.ConvertedTo(column.TypeIn(data.Current()));
    data.Set(edit_ ? field_ : column.field, converted);
}

bool GridEditor::Commit() {
    // True means that the caller may go on, as with nothing open. A handler that gets here during
    // validation also gets true, and the outer commit does the work.
    if (!edit_ || committing_)
        return true;
    if (!modified_ || !grid_.Record(row_)) {
        Close();
        return true;
    }

    // Taken before the handlers run, since they may open the editor on another cell and so change
    // `column_` and `row_`.
    const GridColumn& column = *column_;
    const GridView& level = grid_.Level(row_.level);
    // A command may have moved the cursor from under the editor; the text still belongs to the row it was typed in.
    const RowId cursor = level.Data()->CurrentId();
    const bool strayed = cursor != row_.id;
    // Text typed in row 7 with the cursor now on row 9: go to 7, store and run the handlers there,
    // then return to 9, also after a refusal.
    if (strayed)
        level.Data()->GoTo(row_.id);
    const bool accepted = Validate();
    if (accepted) {
        // Closed before the handlers, so that they find no open editor and may open one elsewhere.
        Close();
        Run(column.edited);
        if (level.events.edited)
            level.events.edited(column);
    }
    if (strayed && level.Data())
        level.Data()->GoTo(cursor);
    return accepted;
}

bool GridEditor::Validate() {
    const Scoped committing(committing_, true);
    QString text = edit_->text();
    const bool accepted = !column_->validate || column_->validate(text);
    // `validate` may have closed the editor or deleted the row. Nothing is left to store then, and
    // the commit counts as accepted.
    const Row* record = edit_ ? grid_.Record(row_) : nullptr;
    if (!record)
        return true;
    const bool rewritten = text != edit_->text();
    if (!accepted) {
        edit_->setText(text);
        edit_->selectAll();
        return false;
    }
    // An entry shown as Red may stand for the value 3, and the lookup's value is stored. Text that
    // `validate` rewrote, or that is empty, no longer matches the entry and is stored as text.
    const bool picked = lookup_ && !rewritten && !text.isEmpty();
    Store(row_, *column_, picked ? lookup_->GetValue() : ValueOfText(text, column_->TypeIn(*record)));
    return true;
}

void GridEditor::Cancel() {
    if (edit_)
        Close();
}

void GridEditor::Leave() {
    if (committing_)
        return;
    const QLineEdit* const leaving = edit_;
    // Runs also when `Commit` throws. An editor that a handler opened meanwhile is a different
    // widget and stays open.
    const Finally close([&] {
        if (edit_ == leaving)
            Cancel();
    });
    Commit();
}

// The widget outlives this call, since the key that closed it may still be on its way through it.
void GridEditor::Close() {
    // Emptied first, so that a call coming back here through the focus change finds nothing to
    // close.
    QLineEdit* edit = std::exchange(edit_, nullptr);
    if (!edit)
        return;
    lookup_ = nullptr;
    modified_ = false;
    // Focus is handed over before hiding, as Qt would otherwise pass it to the next widget. If
    // another control already has it, it stays there.
    if (edit->window()->focusWidget() == edit)
        grid_.setFocus();
    edit->hide();
    // Until it is deleted, the old widget must not be found under the column's name in place of a
    // new editor.
    edit->setObjectName({});
    edit->deleteLater();
    grid_.Refresh();
}

void GridEditor::Deliver(const QKeyEvent& event) {
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat());
    // Needs an open editor. A direct call to `event` skips the event filters, so `GridKeys` does
    // not get the same key a second time.
    static_cast<QObject*>(edit_)->event(&copy);
}

void GridEditor::FollowCell() {
    if (!edit_ || committing_)
        return;
    const Row* record = grid_.Record(row_);
    if (!record) {
        Close();
        return;
    }
    // Reloads only a value that really changed, because `Load` selects the whole text and would
    // disturb the caret on each call.
    if (!modified_ && !IsListOpen() && record->Has(field_) && !(record->Get(field_) == loaded_))
        Load(record->Get(field_));
    // A cell that is scrolled out of sight takes its editor along, still holding the keyboard.
    const QRect cell = grid_.Layout().CellRect(row_, *column_);
    // An editor 20 high goes to y -40, wholly above the viewport.
    edit_->setGeometry(cell.isNull() ? edit_->rect().translated(0, -2 * edit_->height()) : cell.adjusted(-1, -1, 0, 0));
}

}  // namespace korvel

/*
 * Ties editors to the current row of a dataset in both directions. A notice from the dataset leads
 * to `Refresh`, which runs the show function of each binding. An editor's signal leads through
 * `WriteOn` to `Write`, which converts the value to the column's type and sets it. `writing_` and
 * blocked signals keep the two directions from setting each other off. `Attach` may come before or
 * after the editors are made, since both it and `Bind` show the current value.
 */
#include "platform/ui/bound_editors.h"

#include "platform/db/errors.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"

namespace korvel {
namespace {

const QDate kDayZero(1899, 12, 30);

QDate DateOf(const Value& value) {
    const auto days = static_cast<qint64>(value.ToDate().days);
    return days > 0 ? kDayZero.addDays(days) : QDate();
}

Value ValueOf(QDate date) {
    return date.isValid() ? Value(DateTime{static_cast<double>(kDayZero.daysTo(date))}) : Value();
}

}  // namespace

BoundEditors::BoundEditors(DataSet* dataSet) {
    Attach(dataSet);
}

BoundEditors::~BoundEditors() {
    if (dataSet_)
        dataSet_->RemoveObserver(this);
}

void BoundEditors::Attach(DataSet* dataSet) {
    if (dataSet_)
        dataSet_->RemoveObserver(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AddObserver(this);
    Refresh();
}

void BoundEditors::OnClosing() {
    // The pointer is dropped before the editors are emptied, so neither `Show` nor the destructor
    // touches the closed dataset.
    dataSet_ = nullptr;
    Refresh();
}

const ColumnInfo* BoundEditors::InfoOf(ColumnName column) const {
    return dataSet_ ? &dataSet_->Columns()->Columns()[dataSet_->Columns()->IndexOf(column)] : nullptr;
}

void BoundEditors::Bind(QWidget* editor, ColumnName column, std::function<void(const Value&)> show) {
    bindings_.push_back({editor, column, std::move(show)});
    Show(bindings_.back());
}

void BoundEditors::Show(const Binding& binding) {
    // The widget may have been deleted meanwhile, and the editor that is being typed in must keep
    // its text and cursor.
    if (!binding.editor || binding.editor == writing_)
        return;
    // `valueChanged` and `textChanged` also fire when the program sets a value; unblocked, showing
    // a row would write to it.
    const QSignalBlocker quiet(binding.editor);
    binding.show(dataSet_ ? dataSet_->Get(binding.column) : Value());
}

void BoundEditors::Refresh() {
    for (const Binding& binding : bindings_)
        Show(binding);
}

void BoundEditors::Write(QWidget* editor, ColumnName column, const Value& value) {
    if (!dataSet_)
        return;
    const Scoped writing(writing_, editor);
    // Emptied text in a column of another type means no value, not a failed conversion, so the
    // column is cleared.
    const bool noNumber = value == Value("") && InfoOf(column)->type != ValueType::Text;
    try {
        dataSet_->Set(column, noNumber ? Value() : value.ConvertedTo(InfoOf(column)->type));
    } catch (const ConversionError&) {
        // "-" or "." is on its way to being a number.
    }
}

template <class Editor, class Signal, class Read>
void BoundEditors::WriteOn(Editor* editor, Signal signal, ColumnName column, Read read, Action onChange) {
    // With `connections_` as the context the links end with this object, even if the editors live
    // on. When the write throws, `onChange` does not run.
    QObject::connect(editor, signal, &connections_, [=, this] {
        if (RunGuarded([&] { Write(editor, column, read()); }))
            RunGuarded(onChange);
    });
}

QLineEdit* BoundEditors::Text(const char* name, ColumnName column, const TextRules& rules) {
    QLineEdit* edit = NewEdit(name, rules);
    Bind(edit, column, [=, this](const Value& value) {
        const ColumnInfo* info = InfoOf(column);
        // The limit is only ever lowered: a column of 30 leaves an edit limited to 20 as it is,
        // one of 10 cuts it to 10.
        if (info && info->size > 0 && info->size < edit->maxLength())
            edit->setMaxLength(info->size);
        if (edit->text() != value.ToText()) {
            edit->setText(value.ToText());
            edit->setCursorPosition(0);
        }
    });
    WriteOn(edit, &QLineEdit::textEdited, column, [edit] { return edit->text(); });
    // Leaving the field puts back the row's value, so a lone "-" in a number column gives way to
    // the last number.
    QObject::connect(edit, &QLineEdit::editingFinished, &connections_, [this] { Refresh(); });
    return edit;
}

QPlainTextEdit* BoundEditors::Memo(const char* name, ColumnName column) {
    QPlainTextEdit* memo = NewMemo(name);
    Bind(memo, column, [memo](const Value& value) {
        // The row gets CR LF but the memo gives back LF, so the CRs go before comparing; otherwise
        // a refresh would set the same text again and lose the cursor.
        if (const QString text = value.ToText().remove('\r'); memo->toPlainText() != text)
            memo->setPlainText(text);
    });
    WriteOn(memo, &QPlainTextEdit::textChanged, column, [memo] { return memo->toPlainText().replace("\n", "\r\n"); });
    return memo;
}

QSpinBox* BoundEditors::Spin(const char* name, ColumnName column, int minimum, int maximum) {
    QSpinBox* spin = NewSpin(name, minimum, maximum);
    Bind(spin, column, [spin](const Value& value) { spin->setValue(value.ToInt()); });
    WriteOn(spin, &QSpinBox::valueChanged, column, [spin] { return spin->value(); });
    return spin;
}

QCheckBox* BoundEditors::Check(const char* name, const QString& caption, ColumnName column, Action onChange) {
    QCheckBox* box = NewCheckBox(name, caption);
    Bind(box, column, [box](const Value& value) { box->setChecked(value.ToBool()); });
    const auto read = [box] { return box->isChecked(); };
    WriteOn(box, &QCheckBox::clicked, column, read, std::move(onChange));
    return box;
}

DateEdit* BoundEditors::Date(const char* name, ColumnName column, Action onChange) {
    auto* edit = Named(name, new DateEdit);
    Bind(edit, column, [edit](const Value& value) {
        if (edit->Date() != DateOf(value))
            edit->SetDate(DateOf(value));
    });
    const auto read = [edit] { return ValueOf(edit->Date()); };
    WriteOn(edit, &QLineEdit::textEdited, column, read, std::move(onChange));
    return edit;
}

LookupEdit* BoundEditors::Lookup(const char* name, ColumnName column, LookupListPtr list, LookupOptions options,
                                 Action onChange) {
    auto* edit = Named(name, new LookupEdit(std::move(list), options));
    Bind(edit, column, [edit](const Value& value) { edit->SetValue(value); });
    const auto read = [edit] { return edit->GetValue(); };
    WriteOn(edit, &QLineEdit::textEdited, column, read, std::move(onChange));
    if (options.postAtOnce) {
        QObject::connect(edit, &QLineEdit::editingFinished, &connections_, [this] {
            if (dataSet_)
                RunGuarded([this] { dataSet_->Post(); });
        });
    }
    return edit;
}

QLabel* BoundEditors::Label(const char* name, ColumnName column) {
    QLabel* label = NewLabel(name);
    Bind(label, column, [label](const Value& value) { label->setText(value.ToText()); });
    return label;
}

}  // namespace korvel

// Editors that show a column of a dataset's current row and write the user's changes into it.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <functional>
#include <vector>

#include "platform/db/data_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/lookup_edit.h"

namespace korvel {

/// One for each dataset of a window: `header_.Text("edtZip", JobHeader::ShipToZip)`.
///
/// Each change goes into the pending row as it is made, so a `Post` never misses what is on the screen.
/// Posting is the window's business, but for a lookup with `postAtOnce`. An `onChange` runs after the row has the
/// value.
class BoundEditors : private DataSetObserver {
public:
    explicit BoundEditors(DataSet* dataSet = nullptr);
    ~BoundEditors() override;
    BoundEditors(const BoundEditors&) = delete;
    BoundEditors& operator=(const BoundEditors&) = delete;

    /// Without a dataset, also after it was closed, the editors are empty.
    void Attach(DataSet* dataSet);

    /// Takes no more than the column holds. A number column keeps its last value while the text is no number.
    QLineEdit* Text(const char* name, ColumnName column, const TextRules& rules = {});
    QPlainTextEdit* Memo(const char* name, ColumnName column);
    QSpinBox* Spin(const char* name, ColumnName column, int minimum, int maximum);
    QCheckBox* Check(const char* name, const QString& caption, ColumnName column, std::function<void()> onChange = {});
    DateEdit* Date(const char* name, ColumnName column, std::function<void()> onChange = {});
    LookupEdit* Lookup(const char* name, ColumnName column, LookupListPtr list, LookupOptions options = {},
                       std::function<void()> onChange = {});
    QLabel* Label(const char* name, ColumnName column);

    /// Shows the current row again, as after a lookup's list was refilled.
    void Refresh();

private:
    struct Binding {
        QPointer<QWidget> editor;
        ColumnName column;
        std::function<void(const Value&)> show;
    };

    void Bind(QWidget* editor, ColumnName column, std::function<void(const Value&)> show);
    void Show(const Binding& binding);
    void Write(QWidget* editor, ColumnName column, const Value& value);
    template <class Editor, class Signal, class Read>
    void WriteOn(Editor* editor, Signal signal, ColumnName column, Read read, std::function<void()> onChange = {});
    const ColumnInfo* InfoOf(ColumnName column) const;

    void OnRowChanged(RowId) override { Refresh(); }
    void OnRowsRenumbered(ColumnName, std::span<const RowId>, int) override { Refresh(); }
    void OnRowAppended(RowId) override { Refresh(); }
    void OnRowDeleted(RowId) override { Refresh(); }
    void OnCursorMoved() override { Refresh(); }
    void OnReset() override { Refresh(); }
    void OnClosing() override;

    DataSet* dataSet_ = nullptr;
    std::vector<Binding> bindings_;
    QWidget* writing_ = nullptr;
    QObject connections_;
};

}  // namespace korvel

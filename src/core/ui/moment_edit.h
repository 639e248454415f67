// An editor for a column that holds a date and a time of day.
#pragma once

#include <QLineEdit>
#include <functional>

#include "platform/db/data_set.h"

namespace korvel {

class Clock;

/// Takes "3/5/27 2:15 PM", "3/5 14:15" or "2:15p"; a time alone falls on the column's day, or else today.
/// The column is written when the editor is left. A text that cannot be read is refused.
class MomentEdit : public QLineEdit, private DataSetObserver {
public:
    enum class Shows { DateAndTime, Date, Time, AsTyped /* a day, a time of no day in particular, or both */ };

    MomentEdit(const char* name, const Clock& clock, DataSet& rows, ColumnName column,
               Shows shows = Shows::DateAndTime);
    ~MomentEdit() override;

    void SetColumn(ColumnName column);
    /// Stores what was typed, if anything. False when it was refused.
    bool Commit();

    /// Answers why a value cannot be taken, or "".
    std::function<QString(const Value&)> refusal;
    std::function<void()> onAccepted;

private:
    std::optional<Value> TypedValue() const;
    bool Refuse(const QString& reason);
    bool Store(const Value& value);
    void ShowValue();
    void OnRowChanged(RowId) override { ShowValue(); }
    void OnRowsRenumbered(ColumnName, std::span<const RowId>, int) override { ShowValue(); }
    void OnReset() override { ShowValue(); }
    void OnClosing() override { rows_ = nullptr; }

    const Clock& clock_;
    DataSet* rows_;
    ColumnName column_;
    Shows shows_;
    bool typed_ = false;
};

}  // namespace korvel

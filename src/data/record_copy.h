// Appending a copy of a row to another table, whose columns may differ.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class DataSet;

/// A row that cannot be stored throws nothing, so that a loop can go on with the next: look at `failure`.
struct [[nodiscard]] RowCopy {
    int id = 0;  ///< The copy's ID; 0 when it has none.
    std::optional<QString> failure = {};

    explicit operator bool() const { return !failure; }
    /// For callers that must not lose a row: the ID, or a `DatabaseError`.
    int OrThrow() const;
};

/// Copies the columns that both have, but the target's key and any value that does not suit its column.
/// The ID is given only when the source has one too.
RowCopy CopyRecord(const Row& source, DataSet& target);
/// Also copies `sourceColumn`, unless it is empty, into `targetColumn`.
RowCopy CopyRecordAll(const Row& source, DataSet& target, const QString& sourceColumn, const QString& targetColumn);
/// Also sets `targetColumn`, unless it is empty, to `value`.
RowCopy CopyRecordExceptID(const Row& source, DataSet& target, const QString& targetColumn, const Value& value);

/// The copying alone, between rows in memory.
void CopyColumns(const Row& source, Row& target);

}  // namespace korvel

/*
 * Appends a row to a table by matching columns, and reports a database error as a result instead
 * of throwing it. The public copy functions differ in the extra column they hand to AppendCopy,
 * which appends, fills and posts. CopyColumns does the matching and can be used without a table.
 */
#include "data/record_copy.h"

#include "platform/db/data_set.h"
#include "platform/db/errors.h"

namespace korvel {
namespace {

constexpr ColumnName kId = "ID";

RowCopy AppendCopy(const Row& source, DataSet& target, const QString& extraColumn, const Value& extra) {
    Row& copy = target.Append();
    try {
        CopyColumns(source, copy);
        // Set after the matching columns, so that it overrides a value copied from the source.
        if (!extraColumn.isEmpty())
            copy.Set(extraColumn, extra);
        // Counted after Append, so the new row is included. Post can drop the row without an
        // error, and then the count falls, say from 5 to 4.
        const int rowsWithCopy = target.RecordCount();
        target.Post();
        if (target.RecordCount() < rowsWithCopy)
            return {.failure = "The copied row was refused."};
    } catch (const DatabaseError& error) {
        // Takes back the half-filled row, so that the target is ready for the next one.
        target.Cancel();
        return {.failure = QString::fromUtf8(error.what())};
    }
    return {.id = target.Current().Has(kId) ? target.Get(kId).ToInt() : 0};
}

}  // namespace

int RowCopy::OrThrow() const {
    if (failure)
        throw DatabaseError(*failure);
    return id;
}

void CopyColumns(const Row& source, Row& target) {
    const std::vector<ColumnInfo>& columns = target.Columns()->Columns();
    // Holds, for each target column, its index in the source, negative when the source lacks it.
    const std::vector<int> sources = target.Columns()->IndexesIn(*source.Columns());
    for (int column = 0; column < std::ssize(columns); ++column) {
        // The key is skipped so that the copy does not take over the source's.
        if (sources[column] < 0 || columns[column].isKey)
            continue;
        try {
            target.SetAt(column, source.At(sources[column]));
        } catch (const ConversionError&) {
            // The column has changed its type since the source was written, and keeps its default.
        }
    }
}

RowCopy CopyRecord(const Row& source, DataSet& target) {
    return CopyRecordAll(source, target, {}, {});
}

RowCopy CopyRecordAll(const Row& source, DataSet& target, const QString& sourceColumn, const QString& targetColumn) {
    RowCopy result = sourceColumn.isEmpty() ? AppendCopy(source, target, {}, {})
                                            : AppendCopy(source, target, targetColumn, source.Get(sourceColumn));
    if (!source.Has(kId))
        result.id = 0;
    return result;
}

// Unlike CopyRecord, this gives the new ID even when the source has none.
RowCopy CopyRecordExceptID(const Row& source, DataSet& target, const QString& targetColumn, const Value& value) {
    return AppendCopy(source, target, targetColumn, value);
}

}  // namespace korvel

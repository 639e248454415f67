// Reading a column of the row that a lookup found, or did not find.
#pragma once

#include "platform/db/row.h"

namespace korvel {

/// False, 0 or "" without a row.
template <class T>
T ColumnOf(const Row* row, const Column<T>& column) {
    return row ? (*row)[column] : T();
}

inline QString TrimmedOf(const Row* row, ColumnName column) {
    return row ? row->Trimmed(column) : QString();
}

}  // namespace korvel

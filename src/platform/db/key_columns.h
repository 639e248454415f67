// The columns that an index is built on. Keys are packed into bytes that are equal when the database finds
// the values equal, so that a search never has to look at a row.
#pragma once

#include <algorithm>

#include "platform/db/row.h"

namespace korvel {

class KeyColumns {
public:
    KeyColumns(const Layout& layout, std::span<const ColumnName> columns);

    bool Are(std::span<const ColumnName> columns) const;
    bool Include(ColumnName column) const { return std::ranges::count(columns_, column) > 0; }
    QByteArray KeyOf(const Row& row) const;
    /// The key as the columns would hold it, so that 2 finds the text "2" and 0.1 the single 0.1.
    QByteArray Sought(std::span<const Value> key) const;
    /// The same into `packed`, whose room is kept from one search to the next.
    void Sought(std::span<const Value> key, QByteArray& packed) const;

private:
    std::vector<ColumnName> columns_;
    std::vector<ValueType> types_;
};

}  // namespace korvel

// The columns that an index is built on: how a row's key, and a key sought, are hashed and compared.
#pragma once

#include "platform/db/row.h"

namespace korvel {

class KeyColumns {
public:
    KeyColumns(const Layout& layout, std::span<const ColumnName> columns);

    bool Are(std::span<const ColumnName> columns) const;
    std::vector<Value> KeyOf(const Row& row) const;
    /// The key as the columns would hold it, so that 2 finds the text "2" and 0.1 the single 0.1.
    std::vector<Value> Sought(std::span<const Value> key) const;
    bool Matches(const Row& row, const std::vector<Value>& key) const;
    static std::size_t Hash(const std::vector<Value>& key);

private:
    std::vector<ColumnName> columns_;
    std::vector<ValueType> types_;
};

}  // namespace korvel

#include "platform/db/key_columns.h"

#include <algorithm>

#include "platform/db/errors.h"

namespace korvel {
namespace {

Value AsHeld(const Value& value, ValueType type) {
    if (value.IsNull() || value.Type() == type)
        return value;
    if (type == ValueType::Text)
        return value.ToText();
    const auto number = value.AsNumber();
    if (!number)
        return value;
    switch (type) {
        case ValueType::Null:
        case ValueType::Binary: return value;
        case ValueType::Boolean: return *number != 0;
        case ValueType::Single: return static_cast<float>(*number);
        default: return *number;  // Not rounded: 2.5 must not find the whole number 2.
    }
}

}  // namespace

KeyColumns::KeyColumns(const Layout& layout, std::span<const ColumnName> columns)
    : columns_(columns.begin(), columns.end()) {
    for (const ColumnName column : columns)
        types_.push_back(layout.Columns()[layout.IndexOf(column)].type);
}

bool KeyColumns::Are(std::span<const ColumnName> columns) const {
    return std::ranges::equal(columns_, columns);
}

std::vector<Value> KeyColumns::KeyOf(const Row& row) const {
    std::vector<Value> key;
    key.reserve(columns_.size());
    for (const ColumnName column : columns_)
        key.push_back(row.Get(column));
    return key;
}

std::vector<Value> KeyColumns::Sought(std::span<const Value> key) const {
    if (key.size() != columns_.size())
        throw DatabaseError(QString("A search on %1 fields was given %2 values").arg(columns_.size()).arg(key.size()));
    std::vector<Value> sought;
    sought.reserve(key.size());
    for (std::size_t i = 0; i < key.size(); ++i)
        sought.push_back(AsHeld(key[i], types_[i]));
    return sought;
}

bool KeyColumns::Matches(const Row& row, const std::vector<Value>& key) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (CompareValues(row.Get(columns_[i]), key[i]) != 0)
            return false;
    }
    return true;
}

std::size_t KeyColumns::Hash(const std::vector<Value>& key) {
    std::size_t hash = 0;
    for (const Value& value : key)
        hash = (hash ^ HashValue(value)) * 0x9E3779B97F4A7C15ULL + 1;
    return hash;
}

}  // namespace korvel

#include <unordered_map>

#include "platform/db/key_columns.h"
#include "platform/db/row.h"

namespace korvel {

struct RowIndex::Buckets {
    KeyColumns columns;
    /// One list for each different key.
    std::unordered_multimap<std::size_t, std::vector<const Row*>> lists = {};

    std::vector<const Row*>* ListOf(const std::vector<Value>& key) {
        for (auto [list, end] = lists.equal_range(KeyColumns::Hash(key)); list != end; ++list) {
            if (columns.Matches(*list->second.front(), key))
                return &list->second;
        }
        return nullptr;
    }
};

RowIndex::RowIndex() = default;
RowIndex::RowIndex(RowIndex&&) noexcept = default;
RowIndex& RowIndex::operator=(RowIndex&&) noexcept = default;
RowIndex::~RowIndex() = default;

RowIndex::RowIndex(const Rows& rows, std::vector<ColumnName> columns) {
    if (rows.empty())
        return;
    buckets_ = std::make_unique<Buckets>(Buckets{KeyColumns(*rows.front().Columns(), columns)});
    buckets_->lists.reserve(rows.size());
    for (const Row& row : rows) {
        const std::vector<Value> key = buckets_->columns.KeyOf(row);
        if (auto* list = buckets_->ListOf(key))
            list->push_back(&row);
        else
            buckets_->lists.emplace(KeyColumns::Hash(key), std::vector{&row});
    }
}

const Row* RowIndex::First(std::initializer_list<Value> key) const {
    const auto matches = All(key);
    return matches.empty() ? nullptr : matches.front();
}

std::span<const Row* const> RowIndex::All(std::initializer_list<Value> key) const {
    const auto* list = buckets_ ? buckets_->ListOf(buckets_->columns.Sought(key)) : nullptr;
    return list ? std::span<const Row* const>(*list) : std::span<const Row* const>();
}

}  // namespace korvel

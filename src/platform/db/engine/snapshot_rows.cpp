#include "platform/db/engine/snapshot_rows.h"

#include <algorithm>

namespace korvel {
namespace {

template <class List>
auto PlaceIn(List& list, const SnapshotRows::Entry& entry) {
    return std::ranges::lower_bound(list, entry.order, {}, &SnapshotRows::Entry::order);
}

}  // namespace

SnapshotRows::Entry* SnapshotRows::At(int position) const {
    return position >= 0 && position < Count() ? order_[position] : nullptr;
}

SnapshotRows::EntryPtr SnapshotRows::ById(RowId id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : found->second;
}

int SnapshotRows::PositionOf(const Entry& entry) const {
    return static_cast<int>(PlaceIn(order_, entry) - order_.begin());
}

void SnapshotRows::Reserve(std::size_t count) {
    order_.reserve(count);
    entries_.reserve(count);
}

SnapshotRows::EntryPtr SnapshotRows::Append(RowId id, Row row) {
    auto entry = std::make_shared<Entry>(Entry{id, ++lastOrder_, std::move(row)});
    order_.push_back(entry.get());
    return entries_[id] = std::move(entry);
}

void SnapshotRows::Restore(const EntryPtr& entry) {
    order_.insert(PlaceIn(order_, *entry), entry.get());
    entries_[entry->id] = entry;
}

void SnapshotRows::Remove(const Entry& entry) {
    Unindex(entry);
    order_.erase(PlaceIn(order_, entry));
    entries_.erase(RowId{entry.id});
}

void SnapshotRows::HashIndex::Add(const Entry& entry) {
    if (entry.isNew)
        return;
    auto& list = lists[HashOf(entry)];
    list.insert(PlaceIn(list, entry), &entry);
}

void SnapshotRows::Index(const Entry& entry) {
    for (HashIndex& index : indexes_)
        index.Add(entry);
}

void SnapshotRows::Unindex(const Entry& entry) {
    if (entry.isNew)
        return;
    for (HashIndex& index : indexes_) {
        const auto found = index.lists.find(index.HashOf(entry));
        found->second.erase(PlaceIn(found->second, entry));
        if (found->second.empty())
            index.lists.erase(found);
    }
}

SnapshotRows::HashIndex& SnapshotRows::IndexOn(const Layout& layout, std::span<const ColumnName> columns) {
    for (HashIndex& index : indexes_) {
        if (index.columns.Are(columns))
            return index;
    }
    HashIndex index{KeyColumns(layout, columns)};
    for (const Entry* entry : order_)
        index.Add(*entry);
    return indexes_.emplace_back(std::move(index));
}

std::vector<const SnapshotRows::Entry*> SnapshotRows::Find(const Layout& layout, std::span<const ColumnName> columns,
                                                           std::span<const Value> key, std::size_t limit) {
    const HashIndex& index = IndexOn(layout, columns);
    const std::vector<Value> sought = index.columns.Sought(key);
    std::vector<const Entry*> matches;
    const auto list = index.lists.find(KeyColumns::Hash(sought));
    if (list == index.lists.end())
        return matches;
    for (auto entry = list->second.begin(); entry != list->second.end() && matches.size() < limit; ++entry) {
        if (index.columns.Matches((*entry)->Stored(), sought))
            matches.push_back(*entry);
    }
    return matches;
}

}  // namespace korvel

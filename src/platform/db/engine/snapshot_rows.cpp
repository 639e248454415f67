/*
 * Keeps rows in a vector sorted by a rising order number, with a map from id to entry that owns
 * them; the vector and the indexes hold bare pointers. Hash indexes are built by the first search
 * on a set of columns and then kept in step by Index and Unindex, which must enclose a change of
 * stored values.
 */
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

// The remembered position is only a hint: after row 2 is removed, an entry remembered at 5 is no
// longer found there, and bisection gives 4.
int SnapshotRows::PositionOf(const Entry& entry) const {
    if (At(entry.lastPosition) != &entry)
        entry.lastPosition = static_cast<int>(PlaceIn(order_, entry) - order_.begin());
    return entry.lastPosition;
}

void SnapshotRows::Reserve(std::size_t count) {
    order_.reserve(count);
    entries_.reserve(count);
}

SnapshotRows::EntryPtr SnapshotRows::Append(RowId id, Row row) {
    // The counter never goes back, so appending keeps the vector sorted and a removed entry's
    // number stays free for Restore.
    auto entry = std::make_shared<Entry>(Entry{id, ++lastOrder_, std::move(row)});
    entry->lastPosition = Count();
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
    // The id is copied because erasing may destroy the entry that holds it.
    entries_.erase(RowId{entry.id});
}

void SnapshotRows::HashIndex::Add(const Entry& entry) {
    if (entry.isNew)
        return;
    // A row being edited is filed under its stored values, not the typed ones.
    auto& list = lists[columns.KeyOf(entry.Stored())];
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
        // The key is computed again, so the stored values must still be those the entry was
        // indexed under.
        const auto found = index.lists.find(index.columns.KeyOf(entry.Stored()));
        found->erase(PlaceIn(*found, entry));
        if (found->empty())
            index.lists.erase(found);
    }
}

void SnapshotRows::DropIndexesOn(ColumnName column) {
    std::erase_if(indexes_, [&](const HashIndex& index) { return index.columns.Include(column); });
}

SnapshotRows::HashIndex& SnapshotRows::IndexOn(const Layout& layout, std::span<const ColumnName> columns) {
    for (HashIndex& index : indexes_) {
        if (index.columns.Are(columns))
            return index;
    }
    HashIndex index{KeyColumns(layout, columns)};
    // Rows come in order, so each lands at the end of its list.
    for (const Entry* entry : order_)
        index.Add(*entry);
    return indexes_.emplace_back(std::move(index));
}

std::span<const SnapshotRows::Entry* const> SnapshotRows::Find(const Layout& layout,
                                                               std::span<const ColumnName> columns,
                                                               std::span<const Value> key) {
    const HashIndex& index = IndexOn(layout, columns);
    const auto list = index.lists.constFind(index.columns.Sought(key));
    if (list == index.lists.cend())
        return {};
    return {list->begin(), list->end()};
}

}  // namespace korvel

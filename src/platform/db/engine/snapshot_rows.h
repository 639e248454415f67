// The rows of a dataset: their order, their ids and the indexes on them.
#pragma once

#include <QHash>
#include <QVarLengthArray>
#include <unordered_map>

#include "platform/db/data_set.h"
#include "platform/db/key_columns.h"

namespace korvel {

class SnapshotRows {
public:
    struct Entry {
        RowId id = 0;
        std::int64_t order = 0;  ///< Rises along the rows, so that a position is found by bisection.
        Row row;
        std::optional<Row> stored = {};  ///< While `row` is being edited: what the file holds.
        bool isNew = false;              ///< Appended and not yet posted.
        mutable int lastPosition = 0;    ///< Right until a row before it is deleted.

        const Row& Stored() const { return stored ? *stored : row; }
    };
    using EntryPtr = std::shared_ptr<Entry>;

    int Count() const { return static_cast<int>(order_.size()); }
    /// These answer nullptr when there is none.
    Entry* At(int position) const;
    EntryPtr ById(RowId id) const;
    int PositionOf(const Entry& entry) const;

    void Reserve(std::size_t count);
    EntryPtr Append(RowId id, Row row);
    /// Puts a removed entry back in its old place.
    void Restore(const EntryPtr& entry);
    void Remove(const Entry& entry);

    /// The indexes hold posted values only. Call these around every change of an entry's stored row.
    void Unindex(const Entry& entry);
    void Index(const Entry& entry);
    void DropIndexes() { indexes_.clear(); }
    void DropIndexesOn(ColumnName column);

    /// The matches in row order, valid until the next change.
    std::span<const Entry* const> Find(const Layout& layout, std::span<const ColumnName> columns,
                                       std::span<const Value> key);

private:
    struct HashIndex {
        KeyColumns columns;
        QHash<QByteArray, QVarLengthArray<const Entry*, 1>> lists = {};

        void Add(const Entry& entry);
    };
    HashIndex& IndexOn(const Layout& layout, std::span<const ColumnName> columns);

    std::vector<Entry*> order_;
    std::unordered_map<RowId, EntryPtr> entries_;
    std::vector<HashIndex> indexes_;
    std::int64_t lastOrder_ = 0;
};

}  // namespace korvel

// The material catalogue in memory: read once, indexed on demand, shared by every open job.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "platform/db/row.h"

namespace korvel {

class Connection;

/// Rows stay where they are until their table is read again; keep none across a `Load` or `Reload`.
class Catalogue {
public:
    /// `cat::Abbr::kTable`, hashed like a column's name.
    using TableName = ColumnName;

    void Load(Connection& file, bool withTestBranches);
    /// Reads one table again after it was edited.
    void Reload(Connection& file, TableName table);
    /// Counts an edit of a table in the file, which `Refresh` then reads again.
    void NoteChanged(TableName table);
    /// Reads again every table edited since it was last read, so that no lookup answers from a stale copy.
    void Refresh(Connection& file);
    /// The edits counted of one table.
    int Changes(TableName table) const;
    /// Takes the tables of `other` without copying their rows. Later changes to either leave the other alone.
    void ShareTablesOf(const Catalogue& other);
    void Clear();
    /// Rises with every change, so that a pick list can tell that it is stale.
    int Revision() const { return revision_; }

    /// The highest `SortOrder` of any branch, hidden ones included.
    int HighestBranchIndex() const { return highestBranchIndex_; }

    /// The rows in the shop's order: items by list number, most other tables by `SortOrder`.
    const Rows& Table(TableName table) const;
    /// The first match in that order, or nullptr.
    const Row* Find(TableName table, ColumnName column, const Value& key) const;
    const Row* Find(TableName table, std::initializer_list<ColumnName> columns, std::initializer_list<Value> key) const;
    std::span<const Row* const> FindAll(TableName table, std::initializer_list<ColumnName> columns,
                                        std::initializer_list<Value> key) const;

    /// A `T(catalogue)`, built on first use and again after every change.
    template <class T>
    const T& Derived() const {
        auto& slot = derived_[typeid(T)];
        if (!slot)
            slot = std::make_shared<T>(*this);
        return *static_cast<const T*>(slot.get());
    }

private:
    struct Indexed {
        Rows rows;
        mutable std::unordered_map<std::uint64_t, RowIndex> indexes;
    };
    const Indexed& Lookup(TableName table) const;
    const RowIndex& Index(TableName table, std::initializer_list<ColumnName> columns) const;

    std::unordered_map<std::uint64_t, std::shared_ptr<const Indexed>> tables_;
    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> derived_;
    bool withTestBranches_ = false;
    int highestBranchIndex_ = 0;
    int revision_ = 0;
    std::unordered_map<std::uint64_t, int> changes_;
    std::unordered_map<std::uint64_t, int> changesRead_;
};

}  // namespace korvel

// A record held in memory, and the description of its columns.
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/db/column.h"

namespace korvel {

struct ColumnInfo {
    QString name;
    ValueType type = ValueType::Null;  ///< Null for an expression, which keeps whatever it is given.
    int size = 0;                      ///< Most characters of a text column; 0 is no limit.
    bool isKey = false;                ///< The AutoNumber key.
    Value defaultValue = {};
    QString table = {};   ///< Where a query's column comes from; empty for an expression.
    QString source = {};  ///< Its name there.

    /// `value` converted to this column's type and cut to its width. Throws `ConversionError`.
    Value Fit(const Value& value) const;
};

/// The columns of a table or query, shared by all its rows.
class Layout {
public:
    explicit Layout(std::vector<ColumnInfo> columns);

    const std::vector<ColumnInfo>& Columns() const { return columns_; }
    int Count() const { return static_cast<int>(columns_.size()); }
    int Find(ColumnName column) const;     ///< -1 when there is none.
    int IndexOf(ColumnName column) const;  ///< Throws `MissingColumnError`.
    int KeyIndex() const;                  ///< Of the AutoNumber key; -1 when there is none.
    /// For each column, the index of its namesake in `other`, or -1.
    std::vector<int> IndexesIn(const Layout& other) const;

private:
    struct Slot {
        std::uint64_t hash = 0;
        int index = -1;
    };
    std::vector<ColumnInfo> columns_;
    std::vector<ColumnName> names_;
    std::vector<Slot> slots_;
};
using LayoutPtr = std::shared_ptr<const Layout>;

template <class T>
T ValueAs(const Value& value) {
    if constexpr (std::is_same_v<T, QString>)
        return value.ToText();
    else if constexpr (std::is_same_v<T, bool>)
        return value.ToBool();
    else if constexpr (std::is_same_v<T, int>)
        return value.ToInt();
    else if constexpr (std::is_same_v<T, DateTime>)
        return value.ToDate();
    else if constexpr (std::is_same_v<T, QByteArray>)
        return value.ToBytes();
    else
        return static_cast<T>(value.ToDouble());
}

/// One record. Naming a column that it lacks throws `MissingColumnError`.
/// Copies of a row share its values until one of them is changed: the passes over a job repeat a row for every piece
/// of its line, and most pieces are never changed apart. So a reference from `Get` or `At` lasts only while the row
/// is unchanged.
class Row {
public:
    Row();                           ///< A row without columns.
    explicit Row(LayoutPtr layout);  ///< A new row, holding the columns' defaults.
    Row(LayoutPtr layout, std::vector<Value> values);

    /// `line[Line::Qty]`. Null reads as 0, "" or false; texts are not trimmed.
    template <class T>
    T operator[](const Column<T>& column) const {
        return ValueAs<T>(Get(column));
    }
    const Value& Get(ColumnName column) const;
    QString Trimmed(ColumnName column) const;
    bool IsNull(ColumnName column) const { return Get(column).IsNull(); }
    bool Has(ColumnName column) const;

    /// Converts to the column's type, cuts a text to the column's width, and marks the column as assigned.
    void Set(ColumnName column, const Value& value);
    void SetNull(ColumnName column) { Set(column, {}); }
    /// Assigns every column of the same name that `source` has, but the key.
    void CopyFrom(const Row& source, std::initializer_list<ColumnName> except = {});

    const Value& At(int index) const;
    void SetAt(int index, const Value& value);
    bool IsAssigned(int index) const;
    void ClearAssigned();
    /// Puts back a value as it stood before, unconverted and unmarked: for undoing.
    void Restore(int index, Value value);
    const LayoutPtr& Columns() const { return layout_; }

    /// The record of its table that the row was read from or stored as, also when it has no key column.
    std::optional<std::int64_t> Record() const { return record_; }
    void SetRecord(std::optional<std::int64_t> record) { record_ = record; }

private:
    /// The values of a row and of its unchanged copies, in one block that counts its owners.
    class SharedValues {
    public:
        SharedValues() = default;
        explicit SharedValues(const Layout& layout);  ///< The columns' defaults.
        /// `count` values, moved from `values` as far as it reaches, and Null after.
        SharedValues(std::vector<Value>&& values, std::size_t count);
        SharedValues(const SharedValues& other) noexcept;
        SharedValues(SharedValues&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
        SharedValues& operator=(SharedValues other) noexcept {
            std::swap(block_, other.block_);
            return *this;
        }
        ~SharedValues();

        Value* Data() const { return block_ ? block_->Values() : nullptr; }
        /// Gives the owner a copy of its own when another row shares the values.
        void Unshare();

    private:
        /// The values follow it.
        struct Block {
            explicit Block(std::size_t size) : count(size) {}
            Value* Values() { return std::launder(reinterpret_cast<Value*>(this + 1)); }

            std::atomic<std::size_t> owners{1};
            std::size_t count;
        };
        static Block* Allocate(std::size_t count);
        static void Free(Block* block) noexcept;

        Block* block_ = nullptr;
    };

    int Checked(int index) const;

    LayoutPtr layout_;
    SharedValues values_;
    std::vector<bool> assigned_;
    std::optional<std::int64_t> record_;
};
using Rows = std::vector<Row>;

/// Finds rows by the values of some columns, compared as the database compares them, Null apart from "".
/// The rows must outlive the index and stay where they are.
class RowIndex {
public:
    RowIndex();
    RowIndex(const Rows& rows, std::vector<ColumnName> columns);
    RowIndex(RowIndex&&) noexcept;
    RowIndex& operator=(RowIndex&&) noexcept;
    ~RowIndex();

    /// The first match in row order, or nullptr.
    const Row* First(std::initializer_list<Value> key) const;
    /// Every match, in row order.
    std::span<const Row* const> All(std::initializer_list<Value> key) const;

private:
    struct Buckets;
    std::unique_ptr<Buckets> buckets_;
};

}  // namespace korvel

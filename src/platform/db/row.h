// A record held in memory, and the description of its columns.
#pragma once

#include <atomic>
#include <cstdint>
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

    /// A copy that holds what it changes apart, over this row's values, until it has changed a few columns: the
    /// passes over a job repeat a line's row for each of its pieces, and change only a few columns of each.
    Row Repeated() const;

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
    bool AnyAssigned() const { return assigned_.Any(); }
    /// For a pass over many rows, whose values lie all over the memory: the next ones are asked for ahead, so that
    /// the processor need not wait for each in turn.
    void Prefetch() const { values_.Prefetch(); }
    void ClearAssigned();
    /// Puts back a value as it stood before, unconverted and unmarked: for undoing.
    void Restore(int index, Value value);
    const LayoutPtr& Columns() const { return layout_; }

    /// The record of its table that the row was read from or stored as, also when it has no key column.
    std::optional<std::int64_t> Record() const { return record_; }
    void SetRecord(std::optional<std::int64_t> record) { record_ = record; }

private:
    /// The values of a row and of its unchanged copies, in one block that counts its owners. A row holds only the
    /// values that differ from their column's default, unless it differs in nearly all, and the others read as that
    /// default: the passes over a large job make tens of thousands of rows that give a dozen of their fifty columns,
    /// and a catalogue read whole keeps some 70,000 rows in which most columns are empty. Blocks of every value would
    /// fill the memory and crowd out of the cache what the passes read.
    class SharedValues {
    public:
        SharedValues() = default;
        explicit SharedValues(const Layout& layout);  ///< Reads as the columns' defaults.
        /// A value for each column of `layout`, moved from `values` as far as it reaches, and Null after.
        SharedValues(const Layout& layout, std::vector<Value>&& values);
        SharedValues(const SharedValues& other) noexcept;
        SharedValues(SharedValues&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
        SharedValues& operator=(SharedValues other) noexcept {
            std::swap(block_, other.block_);
            return *this;
        }
        ~SharedValues();

        /// The value of the column at `index`, or nullptr where it reads as the column's default.
        const Value* Find(std::size_t index) const;
        /// Asks the processor for the start of the block, where the places and the first values lie.
        void Prefetch() const {
            for (int line = 0; block_ && line < 4; ++line)
                __builtin_prefetch(reinterpret_cast<const char*>(block_) + line * 64);
        }
        /// Gives the column at `index` its value, in a block of the owner's own.
        void Put(std::size_t index, Value value);
        /// Gives the owner a block of its own that will hold only what it changes, over the shared one, where
        /// that saves copying many values.
        void Overlay();

    private:
        /// In a block that holds only some values, there follows for each column the number of its place, counted
        /// from 1, or 0 where the column reads as its default, or from `kFirstCommon` on where it reads as one of
        /// the values that fill many fields of what is read from a file (Null, No, Yes, an empty text), which are
        /// kept once for all rows. So a column is found beside the block's start. Then come the values, and a bit for
        /// each place that may hold a text or bytes.
        ///
        /// A row repeated for the pieces of its line holds the values that it changes over the shared block of the
        /// line's row, of which it holds a share: after the header come that block and the numbers of the columns
        /// changed, then their values and bits.
        struct Block {
            Block(std::size_t columnCount, std::size_t placeCount, bool someOnly, Block* over = nullptr)
                : columns(static_cast<std::uint32_t>(columnCount)),
                  places(static_cast<std::uint32_t>(placeCount)),
                  sparse(someOnly),
                  changes(over != nullptr) {
                if (changes)
                    new (this + 1) Block*(over);
            }
            static std::size_t PlaceBytes(std::size_t columns, std::size_t places, bool sparse, bool changes) {
                const std::size_t bytes = changes ? sizeof(Block*) + places : sparse ? columns : 0;
                return (bytes + alignof(Value) - 1) / alignof(Value) * alignof(Value);
            }
            /// The block that this one holds changes over, or nullptr.
            Block* Base() { return changes ? *std::launder(reinterpret_cast<Block**>(this + 1)) : nullptr; }
            std::uint8_t* PlaceOf() {
                return reinterpret_cast<std::uint8_t*>(this + 1) + (changes ? sizeof(Block*) : 0);
            }
            Value* Values() {
                return std::launder(reinterpret_cast<Value*>(reinterpret_cast<std::uint8_t*>(this + 1) +
                                                             PlaceBytes(columns, places, sparse, changes)));
            }
            std::uint64_t* Held() { return std::launder(reinterpret_cast<std::uint64_t*>(Values() + places)); }

            std::atomic<std::size_t> owners{1};
            std::uint32_t columns;
            std::uint32_t places;
            std::uint32_t used = 0;
            bool sparse;
            bool changes;
        };
        /// A place's number takes one byte, and the highest numbers stand for the common values, so rows of
        /// `kFirstCommon` columns or more hold every value.
        static constexpr std::size_t kCommonValues = 4;
        static constexpr std::size_t kFirstCommon = 256 - kCommonValues;
        static const Value& Common(std::size_t place);
        /// The number that stands for `value` when it is one of the common values, or else 0.
        static std::uint8_t CommonPlace(const Value& value) {
            switch (value.Type()) {
                case ValueType::Null: return kFirstCommon;
                case ValueType::Boolean: return static_cast<std::uint8_t>(kFirstCommon + (value.ToBool() ? 2 : 1));
                case ValueType::Text:
                    return value.IfText()->isEmpty() && !value.IfText()->isNull() ? kFirstCommon + 3 : 0;
                default: return 0;
            }
        }

        static Block* Allocate(std::size_t columns, std::size_t places, bool sparse, Block* base = nullptr);
        static const Value* FindIn(Block* block, std::size_t index);
        /// Gives the column its value in the owner's block, as it is.
        void Store(std::size_t index, Value value);
        /// Gives the owner a block of its own that holds the shared block's values and its changes together.
        void Fold();
        void HoldEvery(std::vector<Value>&& values, std::size_t columns);
        static void Free(Block* block) noexcept;
        /// Takes down the values that need it and frees the block.
        static void Release(Block* block) noexcept;
        /// Gives the owner a block of its own, with room for at least `places` values.
        void Own(std::size_t places);

        Block* block_ = nullptr;
    };

    const Value& ValueAt(int index) const {
        const Value* value = values_.Find(static_cast<std::size_t>(index));
        return value ? *value : layout_->Columns()[index].defaultValue;
    }

    /// The columns assigned since the row was read or stored. The passes over a large job copy a row for every
    /// piece of its line, so the marks of the first 64 columns live in the row itself: a copy allocates nothing.
    class Marks {
    public:
        bool Any() const { return first_ != 0 || !rest_.empty(); }
        bool Test(std::size_t index) const {
            if (index < kInRow)
                return (first_ >> index) & 1;
            const std::size_t word = index / kInRow - 1;
            return word < rest_.size() && (rest_[word] >> (index % kInRow)) & 1;
        }
        void Mark(std::size_t index) {
            if (index < kInRow) {
                first_ |= std::uint64_t{1} << index;
                return;
            }
            const std::size_t word = index / kInRow - 1;
            if (word >= rest_.size())
                rest_.resize(word + 1);
            rest_[word] |= std::uint64_t{1} << (index % kInRow);
        }
        void Clear() {
            first_ = 0;
            rest_.clear();
        }

    private:
        static constexpr std::size_t kInRow = 64;
        std::uint64_t first_ = 0;
        std::vector<std::uint64_t> rest_;
    };

    int Checked(int index) const;

    LayoutPtr layout_;
    SharedValues values_;
    Marks assigned_;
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

/// The rows of records already read, for a pass that reads some of them again, in another order or with others: a
/// report that lists a job's lines in several sections keeps the values of each line once.
class HeldRecords {
public:
    HeldRecords();
    HeldRecords(HeldRecords&&) noexcept;
    HeldRecords& operator=(HeldRecords&&) noexcept;
    ~HeldRecords();

    /// The held row that matches `row`, the same record with the same columns and values and nothing assigned in
    /// either, whose values the copy returned shares; or else `row`, held from now on.
    Row Shared(Row row);
    void Share(Rows& rows);
    /// Holds rows without sharing.
    void Hold(const Rows& rows);

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace korvel

#include "platform/db/row.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/db/errors.h"

namespace korvel {
namespace {

const LayoutPtr& NoColumns() {
    static const LayoutPtr layout = std::make_shared<Layout>(std::vector<ColumnInfo>{});
    return layout;
}

}  // namespace

Value ColumnInfo::Fit(const Value& value) const {
    try {
        Value fitted = value.ConvertedTo(type);
        if (size > 0 && fitted.IfText() && fitted.IfText()->size() > size)
            return fitted.IfText()->left(size);
        return fitted;
    } catch (const ConversionError& error) {
        throw ConversionError(QString("%1 for field '%2'").arg(MessageOf(error), name));
    }
}

Layout::Layout(std::vector<ColumnInfo> columns)
    : columns_(std::move(columns)), slots_(std::bit_ceil(columns_.size() * 4 + 1)) {
    const std::size_t mask = slots_.size() - 1;
    for (int index = 0; index < Count(); ++index) {
        ColumnInfo& column = columns_[index];
        column.defaultValue = column.Fit(column.defaultValue);
        const std::uint64_t hash = names_.emplace_back(column.name).Hash();
        std::size_t slot = hash & mask;
        while (slots_[slot].index >= 0)
            slot = (slot + 1) & mask;
        slots_[slot] = {hash, index};
    }
}

int Layout::Find(ColumnName column) const {
    const std::uint64_t hash = column.Hash();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = slots_[place];
        if (slot.hash == hash || slot.index < 0)
            return slot.index;
    }
}

int Layout::IndexOf(ColumnName column) const {
    const int index = Find(column);
    if (index < 0) {
        const QString table = columns_.empty() ? QString() : columns_.front().table;
        throw MissingColumnError(
            QString("Field '%1' not found%2").arg(column.Name(), table.isEmpty() ? table : " in " + table));
    }
    return index;
}

int Layout::KeyIndex() const {
    const auto key = std::ranges::find_if(columns_, &ColumnInfo::isKey);
    return key == columns_.end() ? -1 : static_cast<int>(key - columns_.begin());
}

std::vector<int> Layout::IndexesIn(const Layout& other) const {
    std::vector<int> indexes;
    indexes.reserve(names_.size());
    for (const ColumnName name : names_)
        indexes.push_back(other.Find(name));
    return indexes;
}

namespace {

/// Constructs the values in place, and takes them down again if one of them fails.
template <class Source>
void ConstructEach(Value* values, std::size_t count, Source&& source) {
    std::size_t made = 0;
    try {
        for (; made < count; ++made)
            new (values + made) Value(source(made));
    } catch (...) {
        std::destroy_n(values, made);
        throw;
    }
}

// Behind the values of a block, one bit for each value that may hold a text or bytes. Only those need taking down:
// freeing the block then reads just them, and not every value of a wide row that lies cold in memory.
constexpr std::size_t HeldWords(std::size_t count) {
    return (count + 63) / 64;
}

std::uint64_t* HeldBits(Value* values, std::size_t count) {
    return std::launder(reinterpret_cast<std::uint64_t*>(values + count));
}

void NoteHeld(Value* values, std::size_t count, std::size_t index) {
    if (values[index].IfText() || values[index].IfBytes())
        HeldBits(values, count)[index / 64] |= std::uint64_t{1} << (index % 64);
}

void NoteEachHeld(Value* values, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index)
        NoteHeld(values, count, index);
}

}  // namespace

Row::SharedValues::Block* Row::SharedValues::Allocate(std::size_t count) {
    static_assert(sizeof(Block) % alignof(Value) == 0 && alignof(Value) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static_assert(sizeof(Value) % alignof(std::uint64_t) == 0);
    const std::size_t words = HeldWords(count);
    auto* block =
        new (::operator new(sizeof(Block) + count * sizeof(Value) + words * sizeof(std::uint64_t))) Block(count);
    std::uninitialized_fill_n(reinterpret_cast<std::uint64_t*>(block->Values() + count), words, 0);
    return block;
}

void Row::SharedValues::Free(Block* block) noexcept {
    block->~Block();
    ::operator delete(block);
}

Row::SharedValues::SharedValues(const Layout& layout) : block_(Allocate(static_cast<std::size_t>(layout.Count()))) {
    try {
        ConstructEach(block_->Values(), block_->count,
                      [&](std::size_t index) -> const Value& { return layout.Columns()[index].defaultValue; });
        NoteEachHeld(block_->Values(), block_->count);
    } catch (...) {
        Free(block_);
        throw;
    }
}

Row::SharedValues::SharedValues(std::vector<Value>&& values, std::size_t count) : block_(Allocate(count)) {
    try {
        ConstructEach(block_->Values(), count,
                      [&](std::size_t index) { return index < values.size() ? std::move(values[index]) : Value(); });
        NoteEachHeld(block_->Values(), count);
    } catch (...) {
        Free(block_);
        throw;
    }
}

Row::SharedValues::SharedValues(const SharedValues& other) noexcept : block_(other.block_) {
    if (block_)
        block_->owners.fetch_add(1, std::memory_order_relaxed);
}

Row::SharedValues::~SharedValues() {
    if (block_ && block_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        Value* values = block_->Values();
        const std::uint64_t* held = HeldBits(values, block_->count);
        for (std::size_t word = 0; word < HeldWords(block_->count); ++word) {
            for (std::uint64_t bits = held[word]; bits != 0; bits &= bits - 1)
                std::destroy_at(values + word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
        }
        Free(block_);
    }
}

void Row::SharedValues::Unshare() {
    if (!block_ || block_->owners.load(std::memory_order_acquire) == 1)
        return;
    SharedValues own;
    own.block_ = Allocate(block_->count);
    try {
        const Value* shared = block_->Values();
        ConstructEach(own.block_->Values(), block_->count,
                      [&](std::size_t index) -> const Value& { return shared[index]; });
        std::ranges::copy_n(HeldBits(block_->Values(), block_->count),
                            static_cast<std::ptrdiff_t>(HeldWords(block_->count)),
                            HeldBits(own.block_->Values(), block_->count));
    } catch (...) {
        Free(std::exchange(own.block_, nullptr));
        throw;
    }
    std::swap(block_, own.block_);
}

Row::Row() : layout_(NoColumns()) {}

Row::Row(LayoutPtr layout) : layout_(std::move(layout)), values_(*layout_) {}

Row::Row(LayoutPtr layout, std::vector<Value> values)
    : layout_(std::move(layout)), values_(std::move(values), static_cast<std::size_t>(layout_->Count())) {}

const Value& Row::Get(ColumnName column) const {
    return values_.Data()[layout_->IndexOf(column)];
}

QString Row::Trimmed(ColumnName column) const {
    return Get(column).ToText().trimmed();
}

bool Row::Has(ColumnName column) const {
    return layout_->Find(column) >= 0;
}

void Row::Set(ColumnName column, const Value& value) {
    SetAt(layout_->IndexOf(column), value);
}

void Row::CopyFrom(const Row& source, std::initializer_list<ColumnName> except) {
    const std::vector<int> sourceIndexes = layout_->IndexesIn(*source.layout_);
    std::vector<int> skipped;
    for (const ColumnName column : except)
        skipped.push_back(layout_->Find(column));
    for (int index = 0; index < layout_->Count(); ++index) {
        if (sourceIndexes[index] >= 0 && !layout_->Columns()[index].isKey && std::ranges::count(skipped, index) == 0)
            SetAt(index, source.values_.Data()[sourceIndexes[index]]);
    }
}

int Row::Checked(int index) const {
    if (index < 0 || index >= layout_->Count())
        throw std::out_of_range("Row has no column " + std::to_string(index));
    return index;
}

const Value& Row::At(int index) const {
    return values_.Data()[Checked(index)];
}

void Row::SetAt(int index, const Value& value) {
    // Fitted first: `value` may be one of this row's own, which a failed conversion must leave as it was.
    Value fitted = layout_->Columns()[Checked(index)].Fit(value);
    values_.Unshare();
    values_.Data()[index] = std::move(fitted);
    NoteHeld(values_.Data(), static_cast<std::size_t>(layout_->Count()), static_cast<std::size_t>(index));
    if (assigned_.empty())
        assigned_.resize(static_cast<std::size_t>(layout_->Count()));
    assigned_[index] = true;
}

void Row::Restore(int index, Value value) {
    Checked(index);
    values_.Unshare();
    values_.Data()[index] = std::move(value);
    NoteHeld(values_.Data(), static_cast<std::size_t>(layout_->Count()), static_cast<std::size_t>(index));
}

bool Row::IsAssigned(int index) const {
    return !assigned_.empty() && assigned_.at(index);
}

void Row::ClearAssigned() {
    assigned_.clear();
}

}  // namespace korvel

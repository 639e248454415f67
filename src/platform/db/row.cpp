#include "platform/db/row.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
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

// One bit for each place of a block that may hold a text or bytes. Only those need taking down: freeing the block
// then reads just them, and not every value of a wide row that lies cold in memory.
constexpr std::size_t HeldWords(std::size_t places) {
    return (places + 63) / 64;
}

void NoteHeld(std::uint64_t* held, const Value& value, std::size_t place) {
    if (value.IfText() || value.IfBytes())
        held[place / 64] |= std::uint64_t{1} << (place % 64);
}

/// Whether a value reads back exactly as another, down to the sign of a zero and a text's being null. A row need
/// not hold one that its column gives as its default anyway.
bool IsTheSame(const Value& value, const Value& other) {
    if (value.Type() != other.Type())
        return false;
    const auto sameBits = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) && !std::isnan(a);
    };
    switch (value.Type()) {
        case ValueType::Null: return true;
        case ValueType::Integer: return value.ToInt64() == other.ToInt64();
        case ValueType::Boolean: return value.ToBool() == other.ToBool();
        case ValueType::Single:
        case ValueType::Double:
        case ValueType::Date: return sameBits(*value.AsNumber(), *other.AsNumber());
        case ValueType::Text:
            return value.IfText()->isNull() == other.IfText()->isNull() && *value.IfText() == *other.IfText();
        default: return false;
    }
}

/// Room for what most rows made afresh are given; a row given more grows.
constexpr std::size_t kFirstPlaces = 16;
/// Room that a copy takes beside its values on its first change: a piece changes a few columns of its line's row.
constexpr std::size_t kCopyRoom = 4;
/// A copy of a row first has room for this many changes over the shared block: the pieces of a large job, each a
/// copy of its line's row, would otherwise fill the memory.
constexpr std::size_t kMostChanges = 4;
/// It grows by as much again, up to this many, while that stays well under a block of its own: a piece that is
/// numbered and tallied changes some ten of the fifty-odd values of its line, and a block of its own for each piece
/// took five times the room. One changed in more columns is read faster from a block of its own.
constexpr std::size_t kMostGrownChanges = 4 * kMostChanges;

}  // namespace

const Value& Row::SharedValues::Common(std::size_t place) {
    static const std::array<Value, kCommonValues> common{Value(), Value(false), Value(true),
                                                         Value(QString(QLatin1String("")))};
    return common[place - kFirstCommon];
}

Row::SharedValues::Block* Row::SharedValues::Allocate(std::size_t columns, std::size_t places, bool sparse,
                                                      Block* base) {
    static_assert(sizeof(Block) % alignof(Value) == 0 && alignof(Value) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static_assert(sizeof(Value) % alignof(std::uint64_t) == 0);
    const std::size_t words = HeldWords(places);
    const std::size_t bytes = sizeof(Block) + Block::PlaceBytes(columns, places, sparse, base != nullptr) +
                              places * sizeof(Value) + words * sizeof(std::uint64_t);
    auto* block = new (::operator new(bytes)) Block(columns, places, sparse, base);
    std::uninitialized_fill_n(block->Held(), words, 0);
    if (sparse && !base)
        std::uninitialized_fill_n(block->PlaceOf(), columns, 0);
    return block;
}

void Row::SharedValues::Free(Block* block) noexcept {
    block->~Block();
    ::operator delete(block);
}

void Row::SharedValues::Release(Block* block) noexcept {
    Value* values = block->Values();
    const std::uint64_t* held = block->Held();
    for (std::size_t word = 0; word < HeldWords(block->used); ++word) {
        for (std::uint64_t bits = held[word]; bits != 0; bits &= bits - 1)
            std::destroy_at(values + word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }
    Block* base = block->Base();
    Free(block);
    if (base && base->owners.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Release(base);
}

Row::SharedValues::SharedValues(const Layout& layout) {
    const auto columns = static_cast<std::size_t>(layout.Count());
    if (columns < kFirstCommon) {
        block_ = Allocate(columns, std::min(columns, kFirstPlaces), true);
        return;
    }
    block_ = Allocate(columns, columns, false);
    try {
        ConstructEach(block_->Values(), columns,
                      [&](std::size_t index) -> const Value& { return layout.Columns()[index].defaultValue; });
    } catch (...) {
        Free(block_);
        throw;
    }
    block_->used = block_->columns;
    for (std::size_t index = 0; index < columns; ++index)
        NoteHeld(block_->Held(), block_->Values()[index], index);
}

Row::SharedValues::SharedValues(const Layout& layout, std::vector<Value>&& values) {
    const auto columns = static_cast<std::size_t>(layout.Count());
    if (columns >= kFirstCommon) {
        HoldEvery(std::move(values), columns);
        return;
    }
    // What reads as the column's default or as a common value takes no place.
    constexpr std::uint8_t kHeld = 1;
    std::array<std::uint8_t, kFirstCommon> marks;
    std::size_t places = 0;
    const std::size_t given = std::min(columns, values.size());
    for (std::size_t index = 0; index < given; ++index) {
        if (const std::uint8_t common = CommonPlace(values[index])) {
            marks[index] = common;
        } else if (IsTheSame(values[index], layout.Columns()[index].defaultValue)) {
            marks[index] = 0;
        } else {
            marks[index] = kHeld;
            ++places;
        }
    }
    for (std::size_t index = given; index < columns; ++index)
        marks[index] = layout.Columns()[index].defaultValue.IsNull() ? 0 : CommonPlace(Value());
    // A row that differs from the defaults in nearly every column is smaller with a place for each.
    if ((columns - places) * sizeof(Value) <= Block::PlaceBytes(columns, places, true, false)) {
        HoldEvery(std::move(values), columns);
        return;
    }
    block_ = Allocate(columns, places, true);
    std::uint8_t* placeNumbers = block_->PlaceOf();
    Value* held = block_->Values();
    for (std::size_t index = 0; index < columns; ++index) {
        if (marks[index] != kHeld) {
            placeNumbers[index] = marks[index];
            continue;
        }
        new (held + block_->used) Value(std::move(values[index]));
        NoteHeld(block_->Held(), held[block_->used], block_->used);
        placeNumbers[index] = static_cast<std::uint8_t>(++block_->used);
    }
}

void Row::SharedValues::HoldEvery(std::vector<Value>&& values, std::size_t columns) {
    block_ = Allocate(columns, columns, false);
    try {
        ConstructEach(block_->Values(), columns,
                      [&](std::size_t index) { return index < values.size() ? std::move(values[index]) : Value(); });
    } catch (...) {
        Free(block_);
        throw;
    }
    block_->used = block_->columns;
    for (std::size_t index = 0; index < columns; ++index)
        NoteHeld(block_->Held(), block_->Values()[index], index);
}

Row::SharedValues::SharedValues(const SharedValues& other) noexcept : block_(other.block_) {
    if (block_)
        block_->owners.fetch_add(1, std::memory_order_relaxed);
}

Row::SharedValues::~SharedValues() {
    if (block_ && block_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1)
        Release(block_);
}

const Value* Row::SharedValues::Find(std::size_t index) const {
    return FindIn(block_, index);
}

const Value* Row::SharedValues::FindIn(Block* block, std::size_t index) {
    if (block->Base()) {
        const std::uint8_t* changed = block->PlaceOf();
        for (std::size_t place = 0; place < block->used; ++place) {
            if (changed[place] == index)
                return block->Values() + place;
        }
        block = block->Base();
    }
    if (!block->sparse)
        return block->Values() + index;
    const std::uint8_t place = block->PlaceOf()[index];
    if (place == 0)
        return nullptr;
    return place >= kFirstCommon ? &Common(place) : block->Values() + place - 1;
}

void Row::SharedValues::Own(std::size_t places) {
    const bool alone = block_->owners.load(std::memory_order_acquire) == 1;
    if (alone && places <= block_->places)
        return;
    Block* base = block_->Base();
    Block* own = Allocate(block_->columns, std::max<std::size_t>(places, block_->places), block_->sparse, base);
    const std::size_t used = block_->used;
    Value* from = block_->Values();
    try {
        // A block of the owner's own gives up its values; a shared one keeps them for its other owners.
        if (alone)
            ConstructEach(own->Values(), used, [&](std::size_t place) { return std::move(from[place]); });
        else
            ConstructEach(own->Values(), used, [&](std::size_t place) -> const Value& { return from[place]; });
    } catch (...) {
        Free(own);
        throw;
    }
    own->used = block_->used;
    std::ranges::copy_n(block_->Held(), static_cast<std::ptrdiff_t>(HeldWords(used)), own->Held());
    if (base) {
        // The copy of a shared block of changes takes a share of the block beneath, which its other owners keep.
        base->owners.fetch_add(1, std::memory_order_relaxed);
        std::ranges::copy_n(block_->PlaceOf(), used, own->PlaceOf());
    } else if (own->sparse) {
        std::ranges::copy_n(block_->PlaceOf(), block_->columns, own->PlaceOf());
    }
    SharedValues before;
    before.block_ = std::exchange(block_, own);
}

void Row::SharedValues::Overlay() {
    // Fewer values are copied faster than they are looked for through two blocks.
    if (block_->Base() || block_->columns >= kFirstCommon || block_->used <= kMostChanges + kCopyRoom)
        return;
    // The share of the block that this owner had passes to its own.
    block_ = Allocate(block_->columns, kMostChanges, false, block_);
}

void Row::SharedValues::Fold() {
    Block* changes = block_;
    SharedValues merged;
    merged.block_ = changes->Base();
    merged.block_->owners.fetch_add(1, std::memory_order_relaxed);
    merged.Own(std::min<std::size_t>(
        merged.block_->sparse ? merged.block_->used + changes->used + kCopyRoom : merged.block_->columns,
        changes->columns));
    for (std::size_t place = 0; place < changes->used; ++place)
        merged.Store(changes->PlaceOf()[place], changes->Values()[place]);
    std::swap(block_, merged.block_);
}

void Row::SharedValues::Put(std::size_t index, Value value) {
    if (block_->Base()) {
        const Value* changed = FindIn(block_, index);
        const bool full = block_->used == block_->places &&
                          (changed < block_->Values() || changed >= block_->Values() + block_->used);
        const std::size_t grown = block_->places + kMostChanges;
        if (block_->Base()->owners.load(std::memory_order_acquire) == 1 ||
            (full && (grown > kMostGrownChanges || grown * 2 > block_->Base()->used)))
            Fold();
        else if (full)
            Own(grown);
    }
    Store(index, std::move(value));
}

void Row::SharedValues::Store(std::size_t index, Value value) {
    if (block_->Base()) {
        Own(block_->places);
        std::size_t place = 0;
        while (place < block_->used && block_->PlaceOf()[place] != index)
            ++place;
        if (place == block_->used) {
            new (block_->Values() + place) Value();
            block_->PlaceOf()[place] = static_cast<std::uint8_t>(index);
            ++block_->used;
        }
        block_->Values()[place] = std::move(value);
        NoteHeld(block_->Held(), block_->Values()[place], place);
        return;
    }
    const std::uint8_t was = block_->sparse ? block_->PlaceOf()[index] : 1;
    const bool makesPlace = was == 0 || was >= kFirstCommon;
    if (const std::uint8_t common = makesPlace ? CommonPlace(value) : 0) {
        Own(block_->places);
        block_->PlaceOf()[index] = common;
        return;
    }
    std::size_t room = block_->places;
    if (makesPlace && block_->used == block_->places) {
        const bool alone = block_->owners.load(std::memory_order_acquire) == 1;
        room = std::min<std::size_t>(
            alone ? std::max<std::size_t>(block_->places * 2, kFirstPlaces) : block_->used + kCopyRoom,
            block_->columns);
    }
    Own(room);
    std::size_t place = index;
    if (block_->sparse) {
        if (makesPlace) {
            place = block_->used++;
            new (block_->Values() + place) Value();
            block_->PlaceOf()[index] = static_cast<std::uint8_t>(place + 1);
        } else {
            place = was - 1u;
        }
    }
    block_->Values()[place] = std::move(value);
    NoteHeld(block_->Held(), block_->Values()[place], place);
}

Row::Row() : layout_(NoColumns()) {}

Row::Row(LayoutPtr layout) : layout_(std::move(layout)), values_(*layout_) {}

Row::Row(LayoutPtr layout, std::vector<Value> values)
    : layout_(std::move(layout)), values_(*layout_, std::move(values)) {}

Row Row::Repeated() const {
    Row copy = *this;
    copy.values_.Overlay();
    return copy;
}

const Value& Row::Get(ColumnName column) const {
    return ValueAt(layout_->IndexOf(column));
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
            SetAt(index, source.ValueAt(sourceIndexes[index]));
    }
}

int Row::Checked(int index) const {
    if (index < 0 || index >= layout_->Count())
        throw std::out_of_range("Row has no column " + std::to_string(index));
    return index;
}

const Value& Row::At(int index) const {
    return ValueAt(Checked(index));
}

void Row::SetAt(int index, const Value& value) {
    // Fitted first: `value` may be one of this row's own, which a failed conversion must leave as it was.
    const ColumnInfo& column = layout_->Columns()[Checked(index)];
    Value fitted = column.Fit(value);
    // A check sets most columns of a row again to what they hold: so a row that shares its values with another, as
    // one being edited does with its stored self, is copied only for a value that differs.
    const Value* held = values_.Find(static_cast<std::size_t>(index));
    if (!IsTheSame(fitted, held ? *held : column.defaultValue))
        values_.Put(static_cast<std::size_t>(index), std::move(fitted));
    assigned_.Mark(static_cast<std::size_t>(index));
}

void Row::Restore(int index, Value value) {
    values_.Put(static_cast<std::size_t>(Checked(index)), std::move(value));
}

bool Row::IsAssigned(int index) const {
    return assigned_.Any() && assigned_.Test(static_cast<std::size_t>(Checked(index)));
}

void Row::ClearAssigned() {
    assigned_.Clear();
}

}  // namespace korvel

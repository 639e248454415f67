#include "platform/db/row.h"

#include <algorithm>
#include <bit>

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

Row::Row() : layout_(NoColumns()) {}

Row::Row(LayoutPtr layout) : layout_(std::move(layout)) {
    values_.reserve(layout_->Count());
    for (const ColumnInfo& column : layout_->Columns())
        values_.push_back(column.defaultValue);
}

Row::Row(LayoutPtr layout, std::vector<Value> values) : layout_(std::move(layout)), values_(std::move(values)) {
    values_.resize(layout_->Count());
}

const Value& Row::Get(ColumnName column) const {
    return values_[layout_->IndexOf(column)];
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
            SetAt(index, source.values_[sourceIndexes[index]]);
    }
}

const Value& Row::At(int index) const {
    return values_.at(index);
}

void Row::SetAt(int index, const Value& value) {
    values_.at(index) = layout_->Columns().at(index).Fit(value);
    if (assigned_.empty())
        assigned_.resize(values_.size());
    assigned_[index] = true;
}

bool Row::IsAssigned(int index) const {
    return !assigned_.empty() && assigned_.at(index);
}

void Row::ClearAssigned() {
    assigned_.clear();
}

}  // namespace korvel

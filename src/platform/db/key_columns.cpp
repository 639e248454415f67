/*
 * Turns the values of some columns into one byte string that can serve as a hash key. `KeyOf`
 * packs what a row holds; `Sought` first brings the searched values to the column types and then
 * packs them the same way. Both must go through `Pack` in column order, or equal keys would not
 * meet.
 */
#include "platform/db/key_columns.h"

#include <algorithm>
#include <cstring>

#include "platform/db/errors.h"

namespace korvel {
namespace {

constexpr int kUsualKeySize = 48;

Value AsHeld(const Value& value, ValueType type) {
    if (value.IsNull() || value.Type() == type)
        return value;
    if (type == ValueType::Text)
        return value.ToText();
    // A value that is no number stays as it is and is packed under its own letter.
    const auto number = value.AsNumber();
    if (!number)
        return value;
    switch (type) {
        case ValueType::Null:
        case ValueType::Binary: return value;
        case ValueType::Boolean: return *number != 0;
        case ValueType::Single: return static_cast<float>(*number);
        default: return *number;  // Not rounded: 2.5 must not find the whole number 2.
    }
}

template <class Plain>
void PackBytes(QByteArray& key, Plain plain) {
    key.append(reinterpret_cast<const char*>(&plain), sizeof plain);
}

// Each value starts with a letter for its kind, and text and bytes also with their length. Without
// the length, "a" and "bc" would pack like "ab" and "c". Case and trailing spaces do not count:
// "Ab " and "ab" both become T, 2, a, b.
void Pack(QByteArray& key, const Value& value) {
    if (const QString* whole = value.IfText()) {
        QStringView text = *whole;
        while (text.endsWith(' '))
            text.chop(1);
        PackBytes(key.append('T'), static_cast<int>(text.size()));
        // Keys are made for every search, so the letters are written in place rather than appended one by one.
        const qsizetype start = key.size();
        key.resize(start + text.size() * static_cast<qsizetype>(sizeof(char16_t)));
        // Taken after `resize`, which may move the buffer.
        char* out = key.data() + start;
        for (const QChar letter : text) {
            const char16_t code = letter.unicode();
            const char16_t lower = code < 0x80 ? static_cast<char16_t>(code >= u'A' && code <= u'Z' ? code + 32 : code)
                                               : letter.toLower().unicode();
            // The letters can begin at an odd offset, after the tag byte and the length, so they
            // are copied as bytes rather than stored through a `char16_t` pointer.
            std::memcpy(out, &lower, sizeof lower);
            out += sizeof lower;
        }
    } else if (const QByteArray* bytes = value.IfBytes()) {
        PackBytes(key.append('B'), static_cast<int>(bytes->size()));
        key.append(*bytes);
    } else if (const auto number = value.AsNumber()) {
        // All numbers are packed as doubles, so a whole 2 and a 2.0 give the same key.
        PackBytes(key.append('N'), *number == 0 ? 0.0 : *number);  // Minus zero is zero.
    } else {
        key.append('0');
    }
}

}  // namespace

KeyColumns::KeyColumns(const Layout& layout, std::span<const ColumnName> columns)
    : columns_(columns.begin(), columns.end()) {
    // `types_` runs parallel to `columns_`; `Sought` relies on the shared index.
    for (const ColumnName column : columns)
        types_.push_back(layout.Columns()[layout.IndexOf(column)].type);
}

bool KeyColumns::Are(std::span<const ColumnName> columns) const {
    return std::ranges::equal(columns_, columns);
}

QByteArray KeyColumns::KeyOf(const Row& row) const {
    QByteArray packed;
    packed.reserve(kUsualKeySize);
    for (const ColumnName column : columns_)
        Pack(packed, row.Get(column));
    return packed;
}

QByteArray KeyColumns::Sought(std::span<const Value> key) const {
    QByteArray packed;
    packed.reserve(kUsualKeySize);
    Sought(key, packed);
    return packed;
}

void KeyColumns::Sought(std::span<const Value> key, QByteArray& packed) const {
    if (key.size() != columns_.size())
        throw DatabaseError(QString("A search on %1 fields was given %2 values").arg(columns_.size()).arg(key.size()));
    // `clear` would give the buffer back; `resize(0)` keeps it for the next search.
    packed.resize(0);
    for (std::size_t i = 0; i < key.size(); ++i)
        Pack(packed, AsHeld(key[i], types_[i]));
}

}  // namespace korvel

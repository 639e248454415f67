#include "tools/access/fields.h"

#include <QtEndian>

#include "platform/db/errors.h"
#include "platform/db/sql/definitions.h"

namespace korvel {
namespace {

struct FieldType {
    int access;
    ValueType type;
    int bytes;  ///< The least that a field of this type holds.
};

constexpr int kLongValueHeader = 12;
constexpr FieldType kFieldTypes[] = {
    {MDB_BOOL, ValueType::Boolean, 0},    {MDB_BYTE, ValueType::Integer, 1},    {MDB_INT, ValueType::Integer, 2},
    {MDB_LONGINT, ValueType::Integer, 4}, {MDB_COMPLEX, ValueType::Integer, 4}, {MDB_MONEY, ValueType::Currency, 8},
    {MDB_FLOAT, ValueType::Single, 4},    {MDB_DOUBLE, ValueType::Double, 8},   {MDB_NUMERIC, ValueType::Double, 17},
    {MDB_DATETIME, ValueType::Date, 8},   {MDB_TEXT, ValueType::Text, 0},       {MDB_MEMO, ValueType::Text, 0},
    {MDB_REPID, ValueType::Text, 16},
};

/// Whatever is not listed is kept as bytes.
FieldType TypeOf(const MdbColumn& column) {
    const auto* known = std::ranges::find(kFieldTypes, column.col_type, &FieldType::access);
    return known == std::end(kFieldTypes) ? FieldType{column.col_type, ValueType::Binary, 0} : *known;
}

QByteArrayView Slice(QByteArrayView bytes, qsizetype start, qsizetype size) {
    if (start < 0 || size < 0 || start + size > bytes.size())
        throw DamagedError("a field lies outside its page");
    return bytes.sliced(start, size);
}

template <class Number>
Number NumberAt(QByteArrayView bytes, int offset = 0) {
    return qFromLittleEndian<Number>(Slice(bytes, offset, sizeof(Number)).data());
}

QByteArrayView OtherPageRow(MdbHandle* file, int pointer) {
    void* page = nullptr;
    int start = 0;
    std::size_t size = 0;
    if (mdb_find_pg_row(file, pointer, &page, &start, &size) != 0)
        throw DamagedError("a part of a long field is missing");
    return Slice({static_cast<const char*>(page), file->fmt->pg_size}, start, size);
}

/// A memo or picture follows its header, fills one row of another page, or is a chain of such rows.
QByteArray LongValue(MdbHandle* file, QByteArrayView field) {
    constexpr quint32 kInline = 0x80000000, kOneRow = 0x40000000;
    if (field.isEmpty())
        return {};
    const auto header = NumberAt<quint32>(field);
    const qsizetype size = header & ~(kInline | kOneRow);
    if (header & kInline)
        return Slice(field, kLongValueHeader, field.size() - kLongValueHeader).toByteArray();
    auto pointer = NumberAt<qint32>(field, 4);
    if (header & kOneRow)
        return OtherPageRow(file, pointer).toByteArray();
    QByteArray bytes;
    while (bytes.size() < size) {
        const QByteArrayView link = OtherPageRow(file, pointer);
        pointer = NumberAt<qint32>(link);
        bytes += link.sliced(4);
    }
    return bytes.left(size);
}

QString Decoded(MdbHandle* file, QByteArrayView bytes) {
    QByteArray text(bytes.size() * 4 + 4, '\0');
    const int size =
        bytes.isEmpty() ? 0 : mdb_unicode2ascii(file, bytes.data(), bytes.size(), text.data(), text.size());
    return QString::fromUtf8(text.constData(), std::max(size, 0));
}

QString Taken(char* text) {
    const std::unique_ptr<char, void (*)(void*)> owner(text, g_free);
    return QString::fromUtf8(text);
}

Value DefaultOf(const MdbColumn& column, const ColumnInfo& info) {
    QString written = QString::fromUtf8(mdb_col_get_prop(&column, "DefaultValue")).trimmed();
    if (written.startsWith('='))
        written.remove(0, 1);
    if (info.type == ValueType::Boolean && QStringList{"yes", "on"}.contains(written.toLower()))
        return true;
    return sql::DeclaredDefault(info, written);
}

}  // namespace

ColumnInfo DescribeColumn(const MdbColumn& column) {
    ColumnInfo info{.name = QString::fromUtf8(column.name), .type = TypeOf(column).type};
    if (column.col_type == MDB_TEXT)
        info.size = IS_JET3(column.table->entry->mdb) ? column.col_size : column.col_size / 2;
    info.isKey = column.is_long_auto && column.col_type == MDB_LONGINT;
    info.defaultValue = DefaultOf(column, info);
    return info;
}

Value ReadField(MdbHandle* file, const MdbColumn& column, const MdbField& field) {
    // A Yes/No field is nothing but its bit in the mask of Nulls.
    if (column.col_type == MDB_BOOL)
        return !field.is_null;
    if (field.is_null)
        return {};
    const QByteArrayView bytes = Slice({file->pg_buf, file->fmt->pg_size}, field.start, field.siz);
    if (bytes.size() < TypeOf(column).bytes)
        throw DamagedError("a field is too short");
    switch (column.col_type) {
        case MDB_BYTE: return int{NumberAt<quint8>(bytes)};
        case MDB_INT: return int{NumberAt<qint16>(bytes)};
        case MDB_COMPLEX:
        case MDB_LONGINT: return NumberAt<qint32>(bytes);
        case MDB_MONEY: return Currency{NumberAt<qint64>(bytes)};
        case MDB_FLOAT: return NumberAt<float>(bytes);
        case MDB_DOUBLE: return NumberAt<double>(bytes);
        case MDB_DATETIME: return DateTime{NumberAt<double>(bytes)};
        case MDB_NUMERIC: return Taken(mdb_numeric_to_string(file, field.start, column.col_scale, column.col_prec));
        case MDB_REPID: return Taken(mdb_uuid_to_string_fmt(file->pg_buf, field.start, MDB_NOBRACES_4_2_2_2_6));
        case MDB_TEXT: return Decoded(file, bytes);
        case MDB_MEMO: return Decoded(file, LongValue(file, bytes));
        case MDB_OLE: return LongValue(file, bytes);
        default: return bytes.toByteArray();
    }
}

}  // namespace korvel

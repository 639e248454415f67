/*
 * Carries values between SQLite's storage classes and the program's `Value`. Reading chooses first
 * by what SQLite actually stored and then by the type asked for, because a column may hold another
 * class than the one it declares. Writing has two outlets, parameters of a statement and results
 * of an SQL function, and they differ in how long the bytes must stay alive.
 */
#include "platform/db/engine/sqlite_values.h"

#include <sqlite3.h>

#include "platform/db/errors.h"

namespace korvel {
namespace {

// `value` is not moved into the conversion, so it is still whole when a `ConversionError` sends it
// back unchanged. Other exceptions pass through.
Value ConvertedIfPossible(Value value, ValueType type) {
    try {
        return value.ConvertedTo(type);
    } catch (const ConversionError&) {
        return value;
    }
}

Value ReadText(sqlite3_value* stored) {
    // The text must be asked for before its size: this call may convert the stored value to UTF-8,
    // and the byte count is then that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
    const int size = sqlite3_value_bytes(stored);
    return size == 0 ? QString(QLatin1String("")) : QString::fromUtf8(text, size);
}

}  // namespace

Value ReadValue(sqlite3_value* stored, ValueType type) {
    switch (sqlite3_value_type(stored)) {
        case SQLITE_INTEGER: {
            const long long whole = sqlite3_value_int64(stored);
            switch (type) {
                case ValueType::Integer: return whole;
                // Any number but zero is true, so a 1 written by another program reads the same as
                // the -1 that `BindValue` writes.
                case ValueType::Boolean: return whole != 0;
                case ValueType::Single: return static_cast<float>(whole);
                default: return ConvertedIfPossible(whole, type);
            }
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_value_double(stored);
            switch (type) {
                case ValueType::Double: return number;
                case ValueType::Single: return static_cast<float>(number);
                default: return ConvertedIfPossible(number, type);
            }
        }
        case SQLITE_TEXT:
            return type == ValueType::Text ? ReadText(stored) : ConvertedIfPossible(ReadText(stored), type);
        case SQLITE_BLOB: {
            // SQLite owns these bytes and may free them at the next step, so the `QByteArray`
            // takes a copy. The wanted type plays no part: a blob comes back as bytes whatever was
            // asked.
            const auto* bytes = static_cast<const char*>(sqlite3_value_blob(stored));
            return QByteArray(bytes, sqlite3_value_bytes(stored));
        }
        // SQL NULL ends here. A Boolean has no third state and reads it as false; other types get
        // a null `Value`.
        default: return type == ValueType::Boolean ? Value(false) : Value();
    }
}

int BindValue(sqlite3_stmt* statement, int parameter, const Value& value) {
    switch (value.Type()) {
        case ValueType::Null: return sqlite3_bind_null(statement, parameter);
        case ValueType::Integer: return sqlite3_bind_int64(statement, parameter, value.ToInt64());
        case ValueType::Boolean: return sqlite3_bind_int(statement, parameter, value.ToBool() ? -1 : 0);
        case ValueType::Text: {
            if (value.IfText()->isEmpty())
                return sqlite3_bind_text(statement, parameter, "", 0, SQLITE_STATIC);
            const QByteArray text = value.IfText()->toUtf8();
            // `text` dies when this function returns, so SQLite must make its own copy.
            return sqlite3_bind_text64(statement, parameter, text.constData(), text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        case ValueType::Binary:
            // SQLite keeps only the pointer here, which saves copying large blobs but makes the
            // caller keep `value` alive and unchanged.
            return sqlite3_bind_blob64(statement, parameter, value.IfBytes()->constData(), value.IfBytes()->size(),
                                       SQLITE_STATIC);
        default: return sqlite3_bind_double(statement, parameter, value.ToDouble());
    }
}

void ReturnValue(sqlite3_context* context, const Value& value) {
    switch (value.Type()) {
        case ValueType::Null: return sqlite3_result_null(context);
        case ValueType::Integer:
        case ValueType::Boolean: return sqlite3_result_int64(context, value.ToInt64());
        case ValueType::Text: {
            const QByteArray text = value.IfText()->toUtf8();
            return sqlite3_result_text64(context, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        case ValueType::Binary:
            return sqlite3_result_blob64(context, value.IfBytes()->constData(), value.IfBytes()->size(),
                                         SQLITE_TRANSIENT);
        default: return sqlite3_result_double(context, value.ToDouble());
    }
}

}  // namespace korvel

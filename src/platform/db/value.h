// The content of one database field: Null or a value of one of the column types.
#pragma once

#include <QByteArray>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <variant>

namespace korvel {

enum class ValueType : std::uint8_t { Null, Integer, Single, Double, Currency, Date, Boolean, Text, Binary };

/// Days since 30 December 1899; the fraction is the time of day.
struct DateTime {
    double days = 0;
    auto operator<=>(const DateTime&) const = default;
};

/// An exact amount with four decimals.
struct Currency {
    std::int64_t tenThousandths = 0;
    auto operator<=>(const Currency&) const = default;
};

class Value {
public:
    Value() = default;
    Value(int number) : data_(std::int64_t{number}) {}
    Value(long number) : data_(std::int64_t{number}) {}
    Value(long long number) : data_(static_cast<std::int64_t>(number)) {}
    Value(float number) : data_(number) {}
    Value(double number) : data_(number) {}
    Value(Currency amount) : data_(amount) {}
    Value(DateTime date) : data_(date) {}
    Value(bool flag) : data_(flag) {}
    Value(QString text) : data_(std::move(text)) {}
    Value(const char* text) : data_(QString::fromUtf8(text)) {}
    Value(QByteArray bytes) : data_(std::move(bytes)) {}
    template <class Enum>
    requires std::is_enum_v<Enum> Value(Enum number) : data_(static_cast<std::int64_t>(number)) {}

    // Inline, since a dataset makes and drops a Value for every field of every row it reads.
    Value(const Value&) = default;
    Value(Value&&) noexcept = default;
    Value& operator=(const Value&) = default;
    Value& operator=(Value&&) noexcept = default;
    ~Value() = default;

    ValueType Type() const { return static_cast<ValueType>(data_.index()); }
    bool IsNull() const { return data_.index() == 0; }

    /// These never throw: Null, and a text that is no number, give "", 0 or false. Text is not trimmed.
    QString ToText() const;
    int ToInt() const;
    double ToDouble() const;
    bool ToBool() const;
    DateTime ToDate() const;
    QByteArray ToBytes() const;

    /// Nothing for Null, bytes, and a text that is no number. True is -1.
    std::optional<double> AsNumber() const;
    std::int64_t ToInt64() const;
    /// The text or bytes held, without a copy; nullptr for a value of another type.
    const QString* IfText() const { return std::get_if<QString>(&data_); }
    const QByteArray* IfBytes() const { return std::get_if<QByteArray>(&data_); }

    /// The value as a column of `type` stores it. Null stays Null, but for Yes/No; a blank text is a Null
    /// number or date. Throws `ConversionError`.
    Value ConvertedTo(ValueType type) const;

    /// Exact equality: numbers by amount, texts letter for letter, Null only with Null.
    bool operator==(const Value& other) const;

private:
    std::variant<std::monostate, std::int64_t, float, double, Currency, DateTime, bool, QString, QByteArray> data_;
};

/// The database's order: Null first, True before False, texts without case or trailing blanks.
int CompareValues(const Value& a, const Value& b);
int CompareText(QStringView a, QStringView b);

/// Equal for values that `CompareValues` finds equal.
std::size_t HashValue(const Value& value);

}  // namespace korvel

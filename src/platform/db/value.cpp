/*
 * Converts, compares and hashes field values of mixed types. AsNumber is the hub: the numeric
 * getters, ConvertedTo and CompareValues bring the numeric types, dates and Yes/No to a double
 * through it, except where two integers can be used directly. The plain getters fall back to zero,
 * false or empty, while ConvertedTo throws when a value does not fit. CompareText and HashValue
 * share the same trimming and case folding, and must go on doing so for hashed lookups to agree
 * with comparisons.
 */
#include "platform/db/value.h"

#include <QHash>
#include <cmath>
#include <limits>

#include "platform/db/errors.h"
#include "platform/db/value_text.h"

namespace korvel {
namespace {

// Just below the limit of a 64-bit integer, about 9.22e18, because casting a larger double would
// be undefined.
constexpr double kLargestWhole = 9e18;

std::optional<std::int64_t> RoundedToEven(std::optional<double> number) {
    // The negated test turns away NaN as well, for which every comparison is false.
    if (!number || !(std::abs(*number) < kLargestWhole))
        return std::nullopt;
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(*number));
}

// A text that reads as a number counts by its amount, so "0" is false and "-1" is true. Otherwise
// only true, false and blank are understood; "yes" gives nothing.
std::optional<bool> AsBool(const Value& value) {
    if (const auto number = value.AsNumber())
        return *number != 0;
    const QString word = value.ToText().trimmed().toLower();
    if (word == "true" || word == "false" || word.isEmpty())
        return word == "true";
    return std::nullopt;
}

std::optional<DateTime> AsDate(const Value& value) {
    // A number, or a text that reads as one, is taken as a count of days, so "1.5" is noon on day
    // 1. Only other texts are parsed as dates.
    if (const auto number = value.AsNumber())
        return DateTime{*number};
    return value.IfText() ? ParseDateTimeText(*value.IfText()) : std::nullopt;
}

// Nothing means that the value does not fit, whereas a Value holding Null is a valid result.
// ConvertedTo has already dealt with Null and with a value of the wanted type.
std::optional<Value> Convert(const Value& value, ValueType type) {
    if (type == ValueType::Text)
        return value.ToText();
    if (type == ValueType::Binary)
        return value.ToBytes();
    // Before the blank test below, since a blank text is false as Yes/No but Null as a number or
    // date.
    if (type == ValueType::Boolean)
        return AsBool(value);
    if (value.IfText() && QStringView(*value.IfText()).trimmed().isEmpty())
        return Value();
    if (type == ValueType::Date)
        return AsDate(value);

    const auto number = value.AsNumber();
    if (!number)
        return std::nullopt;
    if (type == ValueType::Integer)
        return RoundedToEven(number);
    if (type == ValueType::Currency) {
        // Scaling first makes the rounding fall on the fourth decimal: 0.03125 becomes 312.5, then
        // 312, which is 0.0312. An amount too large for the scaled integer does not fit.
        const auto amount = RoundedToEven(*number * 10000);
        return amount ? std::optional<Value>(Currency{*amount}) : std::nullopt;
    }
    // Checked before the cast, since a double beyond the range of float cannot be converted to it.
    // Digits that float cannot hold are lost without an error.
    if (type == ValueType::Single)
        return std::abs(*number) <= std::numeric_limits<float>::max()
                   ? std::optional<Value>(static_cast<float>(*number))
                   : std::nullopt;
    return *number;
}

/// Values of different families are never equal, and sort in this order.
enum class Family { Null, Number, Text, Binary };

Family FamilyOf(const Value& value) {
    switch (value.Type()) {
        case ValueType::Null: return Family::Null;
        case ValueType::Text: return Family::Text;
        case ValueType::Binary: return Family::Binary;
        // Dates, amounts and Yes/No count as numbers, so True equals the integer -1 and sorts
        // before False, which is 0.
        default: return Family::Number;
    }
}

template <class T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

std::u16string_view WithoutTrailingBlanks(QStringView text) {
    const std::u16string_view letters(text.utf16(), text.size());
    // For a text of nothing but blanks the search gives npos, and adding 1 wraps it to 0, which
    // leaves an empty view. Only the space character is cut, not tabs. The view points into the
    // caller's text, which has to outlive it.
    return letters.substr(0, letters.find_last_not_of(u' ') + 1);
}

char16_t Folded(char16_t letter) {
    // Plain ASCII skips the Unicode lookup. Other letters are folded one UTF-16 unit at a time.
    if (letter < 128)
        return letter >= 'A' && letter <= 'Z' ? letter + 32 : letter;
    return QChar(letter).toLower().unicode();
}

}  // namespace

std::optional<double> Value::AsNumber() const {
    switch (Type()) {
        case ValueType::Integer: return static_cast<double>(std::get<std::int64_t>(data_));
        case ValueType::Single: return std::get<float>(data_);
        case ValueType::Double: return std::get<double>(data_);
        case ValueType::Currency: return static_cast<double>(std::get<Currency>(data_).tenThousandths) / 10000;
        case ValueType::Date: return std::get<DateTime>(data_).days;
        case ValueType::Boolean: return std::get<bool>(data_) ? -1 : 0;
        case ValueType::Text: return ParseNumberText(*IfText());
        default: return std::nullopt;
    }
}

QString Value::ToText() const {
    switch (Type()) {
        case ValueType::Text: return *IfText();
        case ValueType::Integer: return QString::number(ToInt64());
        case ValueType::Single:
        case ValueType::Double: return GeneralNumberText(ToDouble());
        case ValueType::Currency: return CurrencyAmountText(std::get<Currency>(data_));
        case ValueType::Date: return DateTimeValueText(std::get<DateTime>(data_));
        case ValueType::Boolean: return std::get<bool>(data_) ? "True" : "False";
        case ValueType::Binary: return QString::fromUtf8(*IfBytes());
        default: return {};
    }
}

std::int64_t Value::ToInt64() const {
    // Returned directly, because a detour through double would change whole numbers beyond 2^53.
    if (const auto* whole = std::get_if<std::int64_t>(&data_))
        return *whole;
    return RoundedToEven(AsNumber()).value_or(0);
}

int Value::ToInt() const {
    const std::int64_t whole = ToInt64();
    // A number outside the range of int gives 0 rather than its cut-off lower bits: 3000000000
    // becomes 0.
    return whole == static_cast<int>(whole) ? static_cast<int>(whole) : 0;
}

double Value::ToDouble() const {
    return AsNumber().value_or(0);
}

bool Value::ToBool() const {
    if (const auto* flag = std::get_if<bool>(&data_))
        return *flag;
    return !IsNull() && AsBool(*this).value_or(false);
}

DateTime Value::ToDate() const {
    return AsDate(*this).value_or(DateTime{});
}

QByteArray Value::ToBytes() const {
    return IfBytes() ? *IfBytes() : ToText().toUtf8();
}

// Text and Binary accept any value, so the exception can only come from the numeric, date and
// Yes/No targets.
Value Value::ConvertedTo(ValueType type) const {
    if (type == Type() || type == ValueType::Null)
        return *this;
    if (IsNull())
        return type == ValueType::Boolean ? Value(false) : Value();
    if (auto converted = Convert(*this, type))
        return std::move(*converted);
    const char* wanted = type == ValueType::Date ? "date" : type == ValueType::Boolean ? "Yes/No value" : "number";
    // Quotes at most 80 characters, so a long text does not swamp the message.
    throw ConversionError(QString("'%1' is not a valid %2").arg(ToText().left(80), wanted));
}

bool Value::operator==(const Value& other) const {
    // CompareValues would find "abc" and "ABC " equal, so two texts have to be compared here
    // first.
    if (IfText() && other.IfText())
        return *IfText() == *other.IfText();
    return CompareValues(*this, other) == 0;
}

int CompareValues(const Value& a, const Value& b) {
    const Family family = FamilyOf(a);
    if (family != FamilyOf(b))
        return Order(family, FamilyOf(b));
    if (family == Family::Text)
        return CompareText(*a.IfText(), *b.IfText());
    if (family == Family::Binary)
        return Order(*a.IfBytes(), *b.IfBytes());
    // Two integers are compared as such, because beyond 2^53 different ones can turn into the same
    // double.
    if (a.Type() == ValueType::Integer && b.Type() == ValueType::Integer)
        return Order(a.ToInt64(), b.ToInt64());
    return Order(a.ToDouble(), b.ToDouble());
}

int CompareText(QStringView a, QStringView b) {
    const auto left = WithoutTrailingBlanks(a);
    const auto right = WithoutTrailingBlanks(b);
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        // Letters that differ only by case are passed over. The first real difference decides, and
        // by the folded letters, so "abc" comes before "ABD".
        if (left[i] != right[i] && Folded(left[i]) != Folded(right[i]))
            return Order(Folded(left[i]), Folded(right[i]));
    }
    // Lengths are taken after trimming: "ab " equals "AB", and "ab" comes before "abc".
    return Order(left.size(), right.size());
}

std::size_t HashValue(const Value& value) {
    if (const QString* text = value.IfText()) {
        std::size_t hash = 5381;
        // Hashes just what CompareText looks at, so "AB " and "ab" land in the same bucket.
        for (const char16_t letter : WithoutTrailingBlanks(*text))
            hash = hash * 131 + Folded(letter);
        return hash;
    }
    if (value.IfBytes())
        return qHash(*value.IfBytes());
    // Numeric types hash as double whatever their type, because the integer 1 and the amount
    // 1.0000 compare equal. Large integers may collide there, which does no harm to a hash.
    return value.IsNull() ? 1 : std::hash<double>()(value.ToDouble());
}

}  // namespace korvel

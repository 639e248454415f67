#include "tessellib/values.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/db/errors.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

bool IsNumber(const Value& value) {
    const ValueType type = value.Type();
    return type == ValueType::Integer || type == ValueType::Single || type == ValueType::Double ||
           type == ValueType::Currency;
}

/// The decimal number that an unsigned text starts with.
double LeadingDecimal(QStringView text) {
    QVarLengthArray<char, 32> digits;
    for (const QChar c : text) {
        if (!IsDigit(c) && c != u'.')
            break;
        digits.append(c.toLatin1());
    }
    double number = 0;
    std::from_chars(digits.begin(), digits.end(), number, std::chars_format::fixed);
    return number;
}

double MixedNumber(QStringView whole, int numerator, int denominator) {
    const double fraction = denominator == 0 ? 0 : static_cast<double>(numerator) / denominator;
    return TextToIntParsed(whole) + (whole.startsWith(u'-') ? -fraction : fraction);
}

double Fraction(QStringView text, qsizetype slash) {
    const QStringView before = text.first(slash);
    const QStringView after = text.sliced(slash + 1);
    if (after.isEmpty())
        return TextToIntParsed(before);
    if (const qsizetype blank = before.lastIndexOf(u' '); blank > 0)
        return MixedNumber(before.first(blank), TextToIntParsed(before.sliced(blank)), TextToIntParsed(after));

    const double numerator = TextToIntParsed(before);
    const qsizetype secondSlash = after.indexOf(u'/');
    if (secondSlash < 0) {
        const int denominator = TextToIntParsed(after);
        return denominator == 0 ? numerator : numerator / denominator;
    }
    // Two slashes close together are a date, which reads as its month.
    if (secondSlash <= slash + 1)
        return numerator;
    const int denominator = TextToIntParsed(after.first(secondSlash - slash));
    return denominator == 0 ? 0 : numerator / denominator;
}

}  // namespace

QString VarToStrTrim(const Value& value) {
    return Trim(value.ToText());
}

QString VarFirstLine(const Value& value) {
    return Trim(StrBefore(VarToStrTrim(value), "\r\n"));
}

QString VarStrFrom(const Value& value, int position) {
    if (value.IsNull())
        throw ConversionError("An empty field has no text");
    return StrFrom(value.ToText(), position);
}

QString VarStrMid(const Value& value, int position, int count) {
    return StrMid(VarToStrTrim(value), position, count);
}

int TextToIntParsed(QStringView text) {
    text = TrimView(text);
    const bool negative = text.startsWith(u'-');
    std::int64_t number = 0;
    for (const QChar c : text.sliced(negative ? 1 : 0)) {
        if (!IsDigit(c))
            break;
        const int digit = c.unicode() - u'0';
        number = number * 10 + (negative ? -digit : digit);
        if (number < kMinInt || number > kMaxInt)
            return 0;
    }
    return static_cast<int>(number);
}

QString TextToWholeNumberText(QStringView text) {
    text = TrimView(text);
    const bool negative = text.startsWith(u'-');
    QStringView digits = text.sliced(negative ? 1 : 0);
    digits = digits.first(std::find_if_not(digits.begin(), digits.end(), IsDigit) - digits.begin());
    while (digits.startsWith(u'0'))
        digits = digits.sliced(1);
    if (digits.isEmpty())
        return "0";
    return (negative ? "-" : "") + digits.toString();
}

int VarToIntParsed(const Value& value) {
    if (!IsNumber(value))
        return TextToIntParsed(value.ToText());
    const double whole = std::trunc(VarToFloatParsed(value));
    return whole >= kMinInt && whole <= kMaxInt ? static_cast<int>(whole) : 0;
}

double TextToFloatParsed(QStringView text) {
    text = TrimView(text);
    const bool negative = text.startsWith(u'-');
    const QStringView magnitude = text.sliced(negative ? 1 : 0);
    if (magnitude.isEmpty() || (!IsDigit(magnitude[0]) && magnitude[0] != u'.'))
        return 0;
    if (const qsizetype slash = text.indexOf(u'/'); slash >= 0)
        return Fraction(text, slash);
    return negative ? 0 - LeadingDecimal(magnitude) : LeadingDecimal(magnitude);
}

double VarToFloatParsed(const Value& value) {
    if (!IsNumber(value))
        return TextToFloatParsed(value.ToText());
    // Fifteen digits drop the residue of arithmetic, so that 2.9999999999999996 counts as 3.
    const double number = RoundSignificant(value.ToDouble());
    return std::isfinite(number) ? number : 0;
}

QString VarToIntStr(const Value& value) {
    return QString::number(VarToIntDef(value));
}

QString VarToWholeText(const Value& value) {
    const double number = VarToFloatDef(value);
    if (!(std::abs(number) <= std::numeric_limits<float>::max()))
        return "0";
    return GroupedText(static_cast<float>(number), 2).chopped(3);
}

QString VarToGroupedDigits(const Value& value) {
    QString digits = VarToIntStr(value);
    for (qsizetype at = 4; at < digits.size(); at += 5)
        digits.insert(at, u' ');
    return digits;
}

double VarToFloatChecked(const Value& value) {
    if (!value.IsNull() && !value.AsNumber())
        throw ConversionError("'" + value.ToText() + "' is not a valid number");
    return value.ToDouble();
}

QString VarToNumText(const Value& value) {
    const double number = VarToFloatChecked(value);
    return number == 0 ? "0" : FloatToText(number);
}

QString VarToNumTextOrEmpty(const Value& value) {
    const double number = VarToFloatChecked(value);
    return number == 0 ? QString() : FloatToText(number);
}

QString VarToNumTextOrEmpty2(const Value& value) {
    const double number = VarToFloatChecked(value);
    return number == 0 ? QString() : QString::number(RoundToInt(number));
}

}  // namespace korvel

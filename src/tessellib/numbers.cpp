/*
 * Rounds numbers, writes them as text and reads loosely typed ones. The common path scales a value
 * by a power of ten, rounds it to a whole number and divides again; the text functions then write
 * that result. Values too large for this to matter come back unrounded. Some helpers send halves
 * to the even neighbour, others away from zero, so one cannot simply replace another. Nothing is
 * kept between calls.
 */
#include "tessellib/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "tessellib/range_error.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// From here up a double has no fraction left to round.
constexpr double kWholeOnly = 9007199254740992.0;

// A negative exponent counts as 0 and gives 1, so negative decimals round to whole numbers.
double PowerOfTen(int exponent) {
    constexpr std::array kPowers{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return exponent < std::ssize(kPowers) ? kPowers[std::max(exponent, 0)] : std::pow(10.0, exponent);
}

/// Adding zero turns -0 into 0, which would otherwise be written with its sign.
double RoundHalfEven(double x) {
    return std::nearbyint(x) + 0.0;
}

double RoundHalfAway(double x, int decimals) {
    const double scale = PowerOfTen(decimals);
    // Cutting the product to 15 digits first removes binary noise: 1.005 * 100 is held as
    // 100.49999999999999, becomes 100.5 and rounds to 101, giving 1.01. Without this step the
    // result would be 1.
    return std::abs(x * scale) < kWholeOnly ? std::round(RoundSignificant(x * scale)) / scale + 0.0 : x;
}

qsizetype DecimalsOf(const QString& text) {
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : text.size() - point - 1;
}

QString BlankIfZero(const QString& text, bool blankZero) {
    return blankZero && text == u"0" ? QString() : text;
}

/// The whole part of "1 1/2" or "1-1/2" ends here; 0 when the text is no mixed number.
qsizetype WholePartLength(QStringView text) {
    qsizetype at = text.indexOf(u'/');
    const auto skipBack = [&](auto test) {
        const qsizetype from = at;
        while (at > 0 && test(text[at - 1]))
            --at;
        return at < from;
    };
    // In "1 1/2" the scan steps back from the slash over the numerator, then over blanks or
    // hyphens, and must land behind a digit. "11/2" has no separator and "-1/2" no digit before
    // it, so both give 0.
    const bool separated = skipBack(IsDigit) && skipBack([](QChar c) { return c == u' ' || c == u'-'; });
    return separated && at > 0 && IsDigit(text[at - 1]) ? at : 0;
}

// The text must hold a slash, which `StrToFloatLoose` checks. A denominator read as zero gives 0
// in place of a division.
double LooseFraction(const QString& text) {
    const QString kept = DigitsDotsSlashes(text);
    const qsizetype slash = kept.indexOf(u'/');
    const QStringView denominator = QStringView(kept).sliced(slash + 1);
    if (TextToIntParsed(denominator) == 0)
        return 0;
    const double divisor = TextToFloatParsed(denominator);
    return divisor == 0 ? 0 : TextToFloatParsed(kept.first(slash)) / divisor;
}

}  // namespace

double RoundDecimals(int decimals, double x) {
    if (x == 0 || decimals > std::numeric_limits<float>::max_exponent10)
        return x;
    const double scale = PowerOfTen(decimals);
    const double scaled = x * static_cast<float>(scale);
    // Written as a negation so that NaN, which fails the comparison, is returned too.
    if (!(std::abs(scaled) < kWholeOnly))
        return x;
    // The nudge is added whatever the sign, so -1.234 at two decimals becomes -1.22999.
    // `FloatToTextDecimals` therefore passes the absolute value and puts the sign back itself.
    return RoundHalfEven(scaled) / scale + 1 / (scale * 1000);
}

double RoundSignificant(double x, int digits) {
    if (x == std::trunc(x) && std::abs(x) < PowerOfTen(std::min(digits, 9)))
        return x;
    std::array<char, 40> text;
    // Scientific form has one digit before the point, hence `digits - 1` after it. If the rounded
    // text lies beyond the range of a double, `from_chars` leaves `x` as it was.
    const auto written = std::to_chars(text.begin(), text.end(), x, std::chars_format::scientific, digits - 1);
    std::from_chars(text.data(), written.ptr, x);
    return x;
}

double VarRoundTo(const Value& value, int decimals) {
    const double x = VarToFloatDef(value);
    // Anything up to a millionth counts as zero, however many decimals are asked for.
    if (std::abs(x) <= 0.000001)
        return 0;
    const double scale = PowerOfTen(decimals);
    return std::abs(x * scale) < kWholeOnly ? RoundHalfEven(x * scale) / scale : x;
}

float RoundToHalfTenth(float x) {
    // Multiplied in single precision, so that 2.1, held as 2.0999999, has its twenty-one tenths.
    const float tenths = std::trunc(std::abs(x) * 10);
    // 1.23 has 12 tenths; 12 / 5 is 2.4, which goes up to 3 halves, so 1.5. Working on the
    // absolute value makes -1.23 give -1.5, and the added zero removes the sign of -0.
    return std::copysign(std::ceil(tenths / 5) / 2, x) + 0.0F;
}

float CeilToTenth(float x) {
    const double hundredths = std::trunc(x * 100.0);
    return static_cast<float>((std::trunc(hundredths / 10) + (std::fmod(hundredths, 10) != 0 ? 1 : 0)) / 10);
}

int TruncToInt(double x) {
    const double whole = std::trunc(x);
    // The negated test makes NaN throw as well. Because the fraction is cut first, 2147483647.9
    // still fits.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        throw RangeError();
    return static_cast<int>(whole);
}

int RoundToInt(double x) {
    return TruncToInt(RoundHalfEven(x));
}

int ProductToInt(qint64 a, qint64 b) {
    qint64 product = 0;
    // The product can outgrow even 64 bits, so overflow has to be tested before the range of
    // `int`.
    if (__builtin_mul_overflow(a, b, &product) || product < std::numeric_limits<int>::min() ||
        product > std::numeric_limits<int>::max())
        throw RangeError();
    return static_cast<int>(product);
}

int CeilToInt(float x) {
    return TruncToInt(std::ceil(x));
}

int RoundToFiveInt(float x) {
    // Rounds twice: 12.5 first becomes 12 and then 10, where a single step would give 15.
    return TruncToInt(std::round(RoundHalfEven(x) / 5) * 5);
}

QString FloatToTextDecimals(int decimals, double x) {
    const QString digits = QString::number(RoundDecimals(decimals, std::abs(x)), 'f', std::max(decimals, 0));
    return x < 0 ? "-" + digits : digits;
}

QString RoundTo2Text(float x) {
    return QString::number(RoundHalfEven(x * 100.0) / 100, 'f', 2);
}

QString FixedText(double x, int decimals) {
    return QString::number(RoundHalfAway(x, decimals), 'f', std::max(decimals, 0));
}

QString GroupedText(double x, int decimals) {
    QString text = FixedText(x, decimals);
    const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
    // Works from the right, so a new comma does not shift the places still to come: "1234567.50"
    // gets commas at 4 and then at 1. Stopping at the first digit keeps "-123" from becoming
    // "-,123".
    for (qsizetype at = StrBefore(text, ".").size() - 3; at > firstDigit; at -= 3)
        text.insert(at, u',');
    return text;
}

QString VarToFloatText(const Value& value, int decimals) {
    return FloatToText(VarRoundTo(value, decimals));
}

QString VarToFloat1Text(const Value& value) {
    const double x = VarToFloatDef(value);
    // The added thousandth lifts values just under a half, so 1.249 becomes "1.3", and it makes
    // -1.25 go up to "-1.2".
    return std::abs(x) <= 0.001 ? "0" : FixedText(x + 0.001, 1);
}

QString VarToFixedDecimalsText(const Value& value, int decimals) {
    QString text = VarToNumText(value);
    if (text.contains(u'E'))
        text = TrimDecimalZeros(QString::number(VarToFloatChecked(value), 'f', 15));
    const int point = PosOf(text, ".");
    return point == 0 ? text + "." + StrRepeat("0", decimals) : StrLeft(text + "00000", point + decimals);
}

QString VarTo2DecimalsPadded(const Value& value, int width) {
    return PadLeft(FixedText(VarRoundTo2(value), 2), width);
}

QString VarToCurrencyText(const Value& value) {
    // Ten digits leave room for cents up to 99,999,999.99. The sign is tested after rounding, so
    // -0.001 shows as "$0.00" without parentheses.
    const double amount = RoundHalfAway(RoundSignificant(VarToFloatDef(value), 10), 2);
    const QString text = "$" + GroupedText(std::abs(amount), 2);
    return amount < 0 ? "(" + text + ")" : text;
}

qint64 VarToCurrencyCents(const Value& value) {
    // The two roundings have to match those of `VarToCurrencyText`. `llround` is needed because
    // 0.29 * 100 falls just short of 29.
    return std::llround(RoundHalfAway(RoundSignificant(VarToFloatDef(value), 10), 2) * 100);
}

QString VarToHalfText(const Value& value) {
    const double tenths = RoundHalfAway((VarToFloatParsed(value) + 0.001) * 10, 0);
    return FloatToText(std::round(tenths / 5) / 2 + 0.0);
}

QString VarToHalfTenthText(const Value& value) {
    if (VarToFloatParsed(value) <= 0)
        return VarToStrTrim(value);
    return VarToHalfText(RoundToHalfTenth(static_cast<float>(VarToFloatChecked(value))));
}

QString VarMaxText(const Value& first, const Value& second) {
    return VarToStrTrim(VarToFloatParsed(second) > VarToFloatParsed(first) ? second : first);
}

QString TrimDecimalText(const QString& text, bool blankZero) {
    return BlankIfZero(text.contains(u'.') ? VarToFloatText(TextToFloatParsed(text), 2) : text, blankZero);
}

QString LimitDecimals4(const QString& text, bool blankZero) {
    QString limited = text;
    if (DecimalsOf(text) > 4) {
        // The text of a tiny number has an exponent, which the reader of typed numbers would stop at.
        const double plain = VarToFloatDef(text);
        limited = VarToFloatText(plain != 0 ? plain : TextToFloatParsed(text), 4);
    }
    // Four decimals that end in 99 are what single precision left of a rounder number.
    if (DecimalsOf(limited) == 4 && limited.endsWith(u"99"))
        limited = VarToFloatText(TextToFloatParsed(limited), 3);
    return BlankIfZero(limited.contains(u'.') ? TrimDecimalZeros(limited) : limited, blankZero);
}

QString TrimDecimalZeros(const QString& text) {
    QString trimmed = Trim(text);
    if (!trimmed.contains(u'.'))
        return trimmed;
    while (trimmed.endsWith(u'0'))
        trimmed.chop(1);
    return trimmed.endsWith(u'.') ? trimmed.chopped(1) : trimmed;
}

QString TrimLeadingZeros(const QString& text) {
    qsizetype zeros = 0;
    while (zeros < text.size() - 1 && text[zeros] == u'0')
        ++zeros;
    return text.mid(zeros);
}

QString LengthTextNormalize(const QString& text) {
    const double length = TextToFloatParsed(text);
    const QString plain = FloatToText(length);
    const qsizetype point = plain.indexOf(u'.');
    if (point < 0)
        return plain;
    if (point >= 2)
        return VarToFloatText(length, point == 2 ? 2 : 1);
    const QString decimals = plain.sliced(point + 1);
    // A zero right after the point earns one more decimal: 0.01234 has one such zero, so it is
    // rounded to three decimals, 0.012.
    return VarToFloatText(length, 2 + static_cast<int>(decimals.size() - TrimLeadingZeros(decimals).size()));
}

QString VarDropPointZero(const Value& value) {
    const QString text = VarToStrTrim(value);
    return text.endsWith(u".0") ? text.chopped(2) : text;
}

QString VarToLeadingZeroText(const Value& value) {
    const QString text = VarToStrTrim(value);
    return text.startsWith(u'.') ? "0" + text : text;
}

QString VarTrimLeadingZeros(const Value& value) {
    QString text = TrimLeadingZeros(VarToStrTrim(value));
    // A sign that first appears behind the front is removed throughout, so "5-3" becomes "53". A
    // repeat of a leading sign is left to `RemoveRepeatedChars`.
    for (const QChar sign : {u'+', u'-'}) {
        if (text.indexOf(sign) > 0)
            text.remove(sign);
    }
    return RemoveRepeatedChars(text, "+-.\\");
}

double StrToFloatLoose(const QString& text) {
    if (!text.contains(u'/')) {
        // Without a point `PosOf` gives 0 and the whole length counts as decimals: "5" is read as
        // 5.0001, while "1.25" is read as 1.25001.
        const int decimals = static_cast<int>(text.size()) - PosOf(text, ".");
        return RoundDecimals(decimals, TextToFloatParsed(DigitsDotsSlashes(text)));
    }
    const qsizetype whole = WholePartLength(text);
    return TextToFloatParsed(DigitsDotsSlashes(text.first(whole))) + LooseFraction(text.sliced(whole));
}

int VersionTextToNumber(const QString& version) {
    const QStringList parts = DigitsDotsSlashes(version).split(u'.');
    // A last part counts only in a version of three or more, and a last fourth part only when it is not "0".
    qsizetype counted = parts.size() < 3 ? parts.size() - 1 : std::min<qsizetype>(parts.size(), 4);
    if (parts.size() == 4 && parts[3] == u"0")
        counted = 3;
    double number = 0;
    for (const QString& part : parts.first(counted))
        number = number * 100 + TextToIntParsed(part);
    return number <= std::numeric_limits<int>::max() ? static_cast<int>(number) : 0;
}

QString VersionNumberToText(int version) {
    // Makes the length even for the cuts by two: 50102 becomes "050102" and then "5.1.2", while
    // 5010203 is padded to eight digits.
    const QString digits = PadLeft(QString::number(version), version < 1000000 ? 6 : 8, "0");
    QStringList parts;
    for (qsizetype at = 0; at < digits.size(); at += 2)
        parts << TrimLeadingZeros(digits.sliced(at, 2));
    if (parts.size() == 4 && parts.last() == u"0")
        parts.removeLast();
    return parts.join(u'.');
}

}  // namespace korvel

// The shop's way of rounding numbers and writing them. Halves go to the even neighbour unless said otherwise.
#pragma once

#include "platform/db/value.h"

namespace korvel {

/// Rounds, then adds a thousandth of the last place, so that a later cut cannot fall one unit short:
/// (2, 1.234) gives 1.23001. Zero stays zero.
double RoundDecimals(int decimals, double x);
/// The number that a text of so many significant digits would read back as.
double RoundSignificant(double x, int digits = 15);
double VarRoundTo(const Value& value, int decimals);
inline double VarRoundTo2(const Value& value) {
    return VarRoundTo(value, 2);
}
/// Drops the hundredths, then goes up to the next half: 1.23 gives 1.5, and so does 1.51.
float RoundToHalfTenth(float x);
/// Drops the hundredths, and adds a tenth when there were any.
float CeilToTenth(float x);

/// These throw `RangeError` when the result does not fit.
int TruncToInt(double x);
int RoundToInt(double x);
int CeilToInt(float x);
int ProductToInt(qint64 a, qint64 b);
/// The nearest multiple of 5.
int RoundToFiveInt(float x);

/// The general float text: at most 15 digits and no trailing zeros.
inline QString FloatToText(double x) {
    return Value(x).ToText();
}
/// Exactly so many decimals.
QString FloatToTextDecimals(int decimals, double x);
QString RoundTo2Text(float x);
/// Exactly so many decimals, halves going away from zero; the second has commas between the thousands.
QString FixedText(double x, int decimals);
QString GroupedText(double x, int decimals);
/// At most so many decimals.
QString VarToFloatText(const Value& value, int decimals);
/// One decimal, halves going up; zero is "0".
QString VarToFloat1Text(const Value& value);
/// Cut, not rounded. Throws `ConversionError` for a text that is no number.
QString VarToFixedDecimalsText(const Value& value, int decimals);
QString VarTo2DecimalsPadded(const Value& value, int width);
/// "$1,234.50"; a negative amount stands in parentheses.
QString VarToCurrencyText(const Value& value);
/// The amount in whole cents, as `VarToCurrencyText` shows it.
qint64 VarToCurrencyCents(const Value& value);
/// To the nearest half: 5.2 gives "5", 5.3 gives "5.5".
QString VarToHalfText(const Value& value);
/// Up to the next half; a text not above zero stays. Throws `ConversionError` for one such as "5 1/2".
QString VarToHalfTenthText(const Value& value);
/// The text of the greater value; of the first when they are equal.
QString VarMaxText(const Value& first, const Value& second);

/// At most two, and at most four, decimals. With `blankZero`, "0" becomes "".
QString TrimDecimalText(const QString& text, bool blankZero);
QString LimitDecimals4(const QString& text, bool blankZero);
/// "5.500" gives "5.5", "5.000" gives "5".
QString TrimDecimalZeros(const QString& text);
/// "007" gives "7", "0.5" gives ".5".
QString TrimLeadingZeros(const QString& text);
/// One decimal from 100 up, else two, or two significant ones.
QString LengthTextNormalize(const QString& text);
QString VarDropPointZero(const Value& value);
/// ".5" gives "0.5".
QString VarToLeadingZeroText(const Value& value);
/// Also drops signs that do not lead, and repeated points.
QString VarTrimLeadingZeros(const Value& value);

/// Reads only digits, points and slashes, so the sign is lost; a decimal gets the nudge of `RoundDecimals`.
/// "1 1/2" and "1-1/2" are both one and a half.
double StrToFloatLoose(const QString& text);
inline double VarToFloatLoose(const Value& value) {
    return StrToFloatLoose(value.ToText());
}

/// "5.1.2.3" is 5010203; "5.1.2" and "5.1.2.0" are 50102.
int VersionTextToNumber(const QString& version);
QString VersionNumberToText(int version);

}  // namespace korvel

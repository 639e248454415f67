/*
 * Converts pipe sizes between decimal inch texts, fractions and metric sizes. The inch and metric
 * directions share one table, compared as text; a size that matches no row is normalised or
 * computed. The fraction directions have tables of their own, one compared by rounded number and
 * one by text. Words pass through unchanged.
 */
#include "tessellib/pipe_sizes.h"

#include <algorithm>

#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// The shop's own metric sizes, which metric jobs store; several differ from the standard's (12, 75).
struct NominalSize {
    QStringView inch;
    QStringView metric;
};
// Both columns are searched, and neither holds a text twice, so a size found here goes to the
// other system and back unchanged. Inch texts have no leading zero.
constexpr NominalSize kNominalSizes[] = {
    {u".1", u"3"},   {u".2", u"5"},   {u".38", u"10"}, {u".5", u"12"},  {u".6", u"15"},  {u".7", u"20"},
    {u".88", u"22"}, {u"1", u"25"},   {u"1.2", u"32"}, {u"1.5", u"40"}, {u"1.7", u"45"}, {u"2", u"50"},
    {u"2.5", u"65"}, {u"2.7", u"70"}, {u"3", u"75"},   {u"3.5", u"90"}, {u"4", u"100"},  {u"4.5", u"115"},
    {u"5", u"125"},  {u"6", u"150"},  {u"8", u"200"},  {u"10", u"250"},
};

/// Tried in this order, each compared at so many decimals.
struct SmallSize {
    double inches;
    int decimals;
    const char* fraction;
};
// The order matters: 0.68 also equals 0.7 at one decimal, so the 5/8 rows have to come before the
// 3/4 ones.
constexpr SmallSize kSmallSizes[] = {
    {0.125, 2, "1/8"}, {0.1, 1, "1/8"},  {0.25, 2, "1/4"},  {0.2, 1, "1/4"},  {0.375, 3, "3/8"},
    {0.38, 2, "3/8"},  {0.5, 1, "1/2"},  {0.675, 3, "5/8"}, {0.68, 2, "5/8"}, {0.625, 3, "5/8"},
    {0.7, 1, "3/4"},   {0.75, 2, "3/4"}, {0.875, 3, "7/8"}, {0.88, 2, "7/8"},
};

struct ShortDecimal {
    QStringView fraction;
    const char* decimal;
};
constexpr ShortDecimal kShortDecimals[] = {
    {u"1/16", ".063"}, {u"1/8", ".125"}, {u"1/4", ".2"}, {u"3/32", ".09"}, {u"5/16", ".31"}, {u"17/32", ".53"},
    {u"3/8", ".38"},   {u"1/2", ".5"},   {u"5/8", ".6"}, {u"3/4", ".7"},   {u"7/8", ".88"},
};

const NominalSize* FindNominal(QStringView NominalSize::*column, QStringView size) {
    const NominalSize* row = std::ranges::find(kNominalSizes, size, column);
    return row == std::end(kNominalSizes) ? nullptr : row;
}

QString RoundedInchSize(const QString& inches, FractionMode mode) {
    // Drops the leading zero so that "0.5" gets the table's spelling, ".5".
    return TrimLeadingZeros(InchTextNormalize(inches, mode));
}

QString BlankIfZero(const QString& size) {
    return size == u"0" ? QString() : size;
}

}  // namespace

QString VarInchSizeToMetric(const Value& size, FractionMode mode) {
    const QString text = VarToStrTrim(size);
    if (text.isEmpty() || StartsWithLetter(text))
        return text;
    if (const NominalSize* row = FindNominal(&NominalSize::inch, text))
        return row->metric.toString();
    const QString rounded = RoundedInchSize(text, mode);
    if (const NominalSize* row = FindNominal(&NominalSize::inch, rounded))
        return row->metric.toString();
    // Rounds to whole millimetres and then to tens: 7 inches are 177.8, so 178, then 17.8 tens and
    // finally "180". Results of 5 mm or less end as "0" and come back empty.
    const double millimetres = VarRoundTo(TextToFloatParsed(rounded) * kMmPerInch, 0);
    return BlankIfZero(FloatToText(VarRoundTo(millimetres / 10, 0) * 10));
}

QString VarMetricSizeToInch(const Value& size, FractionMode mode) {
    const QString text = VarToStrTrim(size);
    if (text.isEmpty() || StartsWithLetter(text))
        return text;
    if (const NominalSize* row = FindNominal(&NominalSize::metric, text))
        return row->inch.toString();
    const QString inches = VarToFloat1Text(RoundDecimals(1, TextToFloatParsed(text) / kMmPerInch));
    // 63 mm come out as "2.5", a table text that is kept. "3.0" and "0.5" are not table spellings,
    // so they go through the normaliser.
    return FindNominal(&NominalSize::inch, inches) ? inches : BlankIfZero(RoundedInchSize(inches, mode));
}

QString SizeTextUsualForm(const QString& text, FractionMode mode) {
    const QString size = Trim(text);
    if (StartsWithLetter(size))
        return size;
    const auto inches = static_cast<float>(StrToFloatLoose(Trim(size.left(5))));
    if (TextToFloatParsed(size) <= 0 || inches >= 1)
        return VarInchesToFractionText(VarToFloat1Text(inches), mode);
    if (size.contains(u"/32"))
        return size;
    for (const SmallSize& row : kSmallSizes) {
        // Both sides pass through the same rounding, nudge included, so equal decimals give
        // identical doubles and `==` can be used.
        if (RoundDecimals(row.decimals, inches) == RoundDecimals(row.decimals, row.inches))
            return row.fraction;
    }
    return size;
}

QString FractionToDecimalText(const QString& text) {
    const QString size = Trim(text);
    for (const ShortDecimal& row : kShortDecimals) {
        if (size == row.fraction)
            return row.decimal;
    }
    // A fraction without a row is computed, so "3/16" gives "0.19", with a leading zero that the
    // table texts lack.
    return size.contains(u'/') ? RoundTo2Text(static_cast<float>(StrToFloatLoose(size))) : size;
}

}  // namespace korvel

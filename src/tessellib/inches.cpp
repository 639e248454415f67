/*
 * Converts lengths between numbers, stored texts, feet and inches, and millimetres, without
 * keeping state between calls. InchesToText is the shared way to a text: RoundInchesToIncrement
 * snaps the length to a step of the mode, the result is written with two decimals, and
 * VarInchesToFractionText tidies it. The functions that split a total into feet and a remainder
 * must use the same tolerance, or they would disagree about a full foot.
 */
#include "tessellib/inches.h"

#include <QRegularExpression>
#include <cmath>
#include <span>

#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using enum FractionMode;

constexpr double kCloseNippleInches = 2;
/// Lengths are single precision, so one that should be a whole number of feet may fall this far short.
constexpr double kTolerance = 0.002;
// Marks the next whole inch while the whole part still reads as the lower one: 5.9 becomes 5.999,
// which rounding to two decimals turns into 6.
constexpr double kNextInch = 0.999;

struct Step {
    double below;
    double fraction;
};
constexpr Step kQuarters[] = {{0.125, 0}, {0.375, 0.25}, {0.625, 0.5}, {0.875, 0.75}};
constexpr Step kEighths[] = {{0.09, 0},   {0.19, 0.125}, {0.35, 0.25}, {0.45, 0.375},
                             {0.59, 0.5}, {0.69, 0.625}, {0.83, 0.75}, {0.93, 0.875}};
constexpr Step kSixteenths[] = {{0.04, 0},    {0.09, 0.063}, {0.18, 0.125}, {0.24, 0.188},
                                {0.29, 0.25}, {0.32, 0.313}, {0.43, 0.375}, {0.48, 0.438},
                                {0.54, 0.5},  {0.58, 0.563}, {0.68, 0.625}, {0.72, 0.688},
                                {0.79, 0.75}, {0.84, 0.813}, {0.91, 0.875}, {0.95, 0.938}};

std::span<const Step> StepsOf(FractionMode mode) {
    switch (mode) {
        case Sixteenth: return kSixteenths;
        case Eighth: return kEighths;
        default: return kQuarters;
    }
}

/// The ways that a fraction is written as decimals, and the coarsest mode that shows it.
struct FractionText {
    FractionMode from;
    const char* fraction;
    QStringView decimals[3];
};
constexpr FractionText kFractionTexts[] = {
    {Sixteenth, "1/16", {u"063", u"062", u"06"}},  {Eighth, "1/8", {u"125", u"12"}},
    {Sixteenth, "3/16", {u"188", u"187", u"19"}},  {Half, "1/4", {u"25", u"2"}},
    {Sixteenth, "5/16", {u"313", u"312", u"31"}},  {Eighth, "3/8", {u"375", u"37", u"38"}},
    {Sixteenth, "7/16", {u"438", u"437", u"44"}},  {Half, "1/2", {u"5"}},
    {Sixteenth, "9/16", {u"563", u"562", u"56"}},  {Eighth, "5/8", {u"625", u"62"}},
    {Sixteenth, "11/16", {u"688", u"687", u"69"}}, {Half, "3/4", {u"75", u"7"}},
    {Sixteenth, "13/16", {u"813", u"812", u"81"}}, {Eighth, "7/8", {u"875", u"87", u"88"}},
    {Sixteenth, "15/16", {u"938", u"937", u"94"}},
};

/// The fraction that the text's decimals stand for in this mode, or nullptr.
const FractionText* FractionOf(QStringView text, FractionMode mode) {
    const qsizetype point = text.lastIndexOf(u'.');
    // A text that ends in its point has no decimals and would match an unfilled place in a row: in
    // eighths "5." would come out as 1/8.
    if (point < 0 || point == text.size() - 1)
        return nullptr;
    for (const FractionText& row : kFractionTexts) {
        if (row.from <= mode && std::ranges::count(row.decimals, text.sliced(point + 1)) > 0)
            return &row;
    }
    return nullptr;
}

qsizetype DecimalsShown(FractionMode mode) {
    return IsFinerMode(mode) ? 3 : 2;
}

QString BeforePointZero(const QString& text) {
    return text.left(text.indexOf(u".0"));
}

float ParsedSingle(const Value& value) {
    return static_cast<float>(VarToFloatParsed(value));
}

}  // namespace

float RoundInchesToIncrement(float inches, FractionMode mode) {
    if (inches < 0)
        return static_cast<float>(0 - std::trunc(RoundDecimals(2, -inches)));
    const auto rounded = static_cast<float>(RoundDecimals(2, inches));
    const float whole = std::trunc(rounded);
    for (const Step& step : StepsOf(mode)) {
        if (rounded - whole < step.below)
            return static_cast<float>(whole + step.fraction);
    }
    return static_cast<float>(whole + kNextInch);
}

float TapeReading(double inches, FractionMode mode) {
    const auto value = static_cast<float>(inches);
    if (mode != Half)
        return RoundInchesToIncrement(value, mode);
    // Half mode reads its number back from the half-inch text, so 5.3 gives 5.5, the same step as
    // that text.
    return static_cast<float>(VarToFloatParsed(InchesToQuarterText(value, mode)));
}

// Neighbouring distances share a reading, which cancels in their sum. In quarters 3.2 to 6.3 is
// 6.25 - 3.25 = 3.
float TapeDistance(double fromInches, double toInches, FractionMode mode) {
    return TapeReading(toInches, mode) - TapeReading(fromInches, mode);
}

int TapeDistanceMm(double fromMm, double toMm) {
    return RoundToInt(toMm) - RoundToInt(fromMm);
}

float CloseNippleLength(const Value& feet, const Value& inches, FractionMode mode) {
    const QString text = VarToStrTrim(inches);
    const double typed = text == u"CLO" ? kCloseNippleInches : VarToFloatParsed(inches);
    // Sixteenths lie too close together for any allowance, which would lift 5/16 to 3/8.
    const bool exact = mode == Sixteenth;
    const auto raised = static_cast<float>(static_cast<float>(typed) + (exact ? 0 : 0.001));
    const double total = VarRoundTo2(raised + 12.0 * VarToIntDef(feet) + (exact ? 0 : kTolerance));
    // The second rounding turns the .999 mark into a whole inch: 1 foot 5.9 in quarters goes from
    // 17.9 to 17.999 to 18.
    return static_cast<float>(VarRoundTo2(RoundInchesToIncrement(static_cast<float>(total), mode)));
}

QString InchesToText(float inches, FractionMode mode) {
    return VarInchesToFractionText(RoundTo2Text(RoundInchesToIncrement(inches, mode)), mode);
}

QString InchTextNormalize(const QString& text, FractionMode mode) {
    return StartsWithLetter(text) ? text : InchesToText(ParsedSingle(text), mode);
}

QString ExpandInchDecimals(const QString& text, FractionMode mode) {
    if (StartsWithLetter(text))
        return text;
    // Halves and quarters are already exact in two decimals, and sixteenths stay at two.
    const QString normal = InchTextNormalize(text, mode);
    const FractionText* fraction = FractionOf(normal, mode);
    if (!fraction || fraction->from != Eighth)
        return normal;
    // The first entry of a row has all three decimals, so "5.12" is cut after its point and
    // becomes "5.125".
    return normal.first(normal.indexOf(u'.') + 1).append(fraction->decimals[0]);
}

QString InchTextToFraction(const QString& text, FractionMode mode) {
    return mode == Half ? InchesToQuarterText(ParsedSingle(text), mode) : ExpandInchDecimals(text, mode);
}

QString InchesToQuarterText(float inches, FractionMode mode) {
    if (mode != Half)
        return InchesToText(inches, mode);
    const float whole = std::trunc(inches);
    const float fraction = std::abs(inches - whole);
    return InchesToText(whole + (fraction < 0.25F ? 0 : fraction < 0.75F ? 0.5F : 1), mode);
}

QString VarCeilToInchText(const Value& value, FractionMode mode) {
    return InchesToText(static_cast<float>(CeilToInt(ParsedSingle(value))), mode);
}

QString VarToSignedTrimmedText(const Value& value, FractionMode mode) {
    const bool typed = value.Type() == ValueType::Text;
    // RoundInchesToIncrement drops the fraction of a negative length, so -5.5 would lose its half
    // if the sign were left on. A magnitude up to .04 counts as zero.
    const double magnitude = std::abs(VarToFloatParsed(typed ? VarTrimLeadingZeros(value) : value));
    const QString text = InchesToText(magnitude <= 0.04 ? 0 : static_cast<float>(magnitude), mode);
    return VarToStrTrim(value).startsWith(u'-') ? "-" + text : text;
}

QString VarInchesToFractionText(const Value& value, FractionMode mode) {
    QString text = VarToStrTrim(value);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text;
    text.truncate(point + 1 + DecimalsShown(mode));
    if (text.endsWith(u"01"))
        text.chop(text.endsWith(u".01") ? 3 : 2);
    // Sixteenths leave early: "5.06" is 1/16 there, and BeforePointZero would cut it to "5".
    if (mode == Sixteenth)
        return TrimDecimalZeros(text);
    // In the coarse modes a second decimal becomes 5 or goes: "5.27" gives "5.25", "5.50" gives
    // "5.5", and "5.00" gives "5.0", which BeforePointZero makes "5".
    if (!IsFinerMode(mode) && text.size() == point + 3) {
        const QChar last = text.back();
        text.chop(1);
        if (last >= u'3' && last <= u'7')
            text += u'5';
    }
    return BeforePointZero(text);
}

QString VarInchesToFractionText2(const Value& value, FractionMode mode) {
    QString text = VarToStrTrim(value);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text;
    text.truncate(point + 1 + DecimalsShown(mode));
    if (mode != Sixteenth)
        text = BeforePointZero(text);
    // The size test keeps one decimal, and also the zero of a whole "10" whose point has already
    // been cut.
    while (text.size() > point + 2 && text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString DecimalSizeToFraction(const QString& text, bool withFraction, FractionMode mode) {
    const QString decimal = VarInchesToFractionText(VarInchesToFractionText2(text, mode), mode);
    const FractionText* fraction = withFraction ? FractionOf(decimal, mode) : nullptr;
    return fraction ? StrBefore(decimal, ".") + " " + fraction->fraction : decimal;
}

// 59.999 inches count as 5 feet; without the tolerance they would be 4.
int InchesToWholeFeet(float inches) {
    return TruncToInt((inches + kTolerance) / 12);
}

float InchesRemainder(float inches) {
    const double rest = inches + kTolerance - 12 * std::trunc(inches / 12.0);
    // Cutting to hundredths takes the tolerance off again: 66.5 leaves 6.502, then 6.5. The extra
    // .001 guards a hundredth that binary arithmetic puts just below its value.
    const auto remainder = static_cast<float>(std::trunc(rest * 100 + 0.001) / 100);
    // The tolerance has already counted a full twelve into the feet.
    return remainder == 12 ? 0 : remainder;
}

QString InchesToFeetInchesText(float inches, FractionMode mode) {
    const int feet = InchesToWholeFeet(inches);
    // The sign stays with the feet, so the remainder is taken of the magnitude. In quarters 71.9
    // gives 5 feet and 11.9, which reads "12" and is carried to "6-0".
    const QString rest = VarToQuarterText(InchesRemainder(std::abs(inches)), mode);
    // Inches that round up to a whole foot are carried: nobody reads a tape as 1-12.
    if (rest == u"12")
        return QString::number(feet + (inches < 0 ? -1 : 1)) + "-0";
    return QString::number(feet) + "-" + rest;
}

QString VarIntWithSuffix(const Value& feet, const Value& inches) {
    const QString suffix = VarToLeadingZeroText(inches);
    return suffix.isEmpty() ? VarToIntStr(feet) : VarToIntStr(feet) + "-" + suffix;
}

double FeetInchesTextToInches(const QString& text) {
    const QStringView view = text;
    // "5-6.5" gives 60 + 6.5 = 66.5. Without a dash the index is -1, so the feet part is empty and
    // the inches start at 0.
    const qsizetype dash = view.indexOf(u'-');
    return 12.0 * TextToIntParsed(view.first(std::max<qsizetype>(dash, 0))) + TextToFloatParsed(view.sliced(dash + 1));
}

float FeetInchesTextToInches2(const QString& text) {
    const double inches = FeetInchesTextToInches(text);
    // The ending is looked for in the sum, not in the typed text: "5-6.2" gives 66.2 and so 66.25.
    const QString written = FloatToText(inches);
    const bool shortQuarter = written.endsWith(u".2") || written.endsWith(u".7");
    return static_cast<float>(shortQuarter ? inches + 0.05 : inches);
}

// Works on the total, as does FeetInchesToInchRemainder, so inches beyond twelve are carried:
// "5-12.5" is 6 feet and .5.
int FeetInchesToFeet(const QString& text) {
    return InchesToWholeFeet(static_cast<float>(FeetInchesTextToInches(text)));
}

float FeetInchesToInchRemainder(const QString& text) {
    return InchesRemainder(static_cast<float>(FeetInchesTextToInches(text)));
}

QString FeetInchesTextToInchText(const QString& text, FractionMode mode) {
    return InchesToText(FeetInchesToInchRemainder(text), mode);
}

QString WithoutIdleBlanks(const QString& text) {
    // A blank goes when no digit stands before it or no digits with a slash follow. "7 - 7 1/2"
    // becomes "7-7 1/2"; without the last blank it would read 71/2.
    static const QRegularExpression kIdleBlank(R"((?<!\d) | (?!\d+/))");
    return text.simplified().remove(kIdleBlank);
}

RunningFeetInches RunningTextToFeetInches(const QString& text) {
    const QString typed = WithoutIdleBlanks(text);
    const qsizetype dash = typed.indexOf(u'-');
    if (dash < 0)
        return {TextToIntParsed(typed), 0};
    return {TextToIntParsed(typed.first(dash)), TextToFloatParsed(typed.sliced(dash + 1))};
}

int MmToFeet(const Value& millimetres) {
    // The .05 inch makes up for whole millimetres that fall short of a foot: 304 mm is 11.97
    // inches but counts as 1 foot, while 303 mm does not.
    const auto inches = static_cast<float>((VarToFloatParsed(millimetres) + 0.02) / kMmPerInch + 0.05);
    return TruncToInt(inches / 12.0);
}

QString MmToInchRemainderText(const Value& millimetres, FractionMode mode) {
    // The feet may have been rounded up, so the rest can be slightly negative: 304 mm leaves -.03,
    // whose magnitude rounds to 0.
    const double rest = VarToIntParsed(millimetres) / kMmPerInch - 12.0 * MmToFeet(millimetres);
    return InchesToText(static_cast<float>(std::abs(rest)), mode);
}

QString MmToInchText(int millimetres, FractionMode mode) {
    return InchesToText(static_cast<float>(millimetres / kMmPerInch), mode);
}

QString InchesToMmText(float inches, FractionMode mode) {
    // Single precision can drop a tiny binary excess that CeilToInt would make a whole millimetre.
    // 10 inches are 254 mm: "255" to the nearest five, "254" in sixteenths.
    const auto millimetres = static_cast<float>(inches * kMmPerInch);
    return QString::number(mode == Sixteenth ? CeilToInt(millimetres) : RoundToFiveInt(millimetres));
}

QString VarFeetInchesToMmText(const Value& feet, const Value& inches, FractionMode mode) {
    return InchesToMmText(CloseNippleLength(feet, inches, mode), mode);
}

}  // namespace korvel

// Lengths: inches in the steps of the fraction mode, feet and inches, and millimetres.
// A text that starts with a letter ("CLO") is a word, not a length.
#pragma once

#include "platform/db/value.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

inline constexpr double kMmPerInch = 25.4;

/// To sixteenths, eighths or (also in half mode) quarters. A fraction of .999 stands for the next whole inch,
/// and a negative length keeps only its whole inches.
float RoundInchesToIncrement(float inches, FractionMode mode);
/// Where the tape reads a place along a pipe: the step that a distance typed in this mode is kept in (in half mode
/// the half inch). A distance between outlets is taken between two such readings, never rounded on its own, so
/// that the roundings along a long row of outlets do not add up.
float TapeReading(double inches, FractionMode mode);
/// From one place along the pipe to the next, as the tape reads both.
float TapeDistance(double fromInches, double toInches, FractionMode mode);
/// The same in whole millimetres: each place to the millimetre first.
int TapeDistanceMm(double fromMm, double toMm);
/// The length of a line or outlet in inches, to two decimals. "CLO", a close nipple, counts as 2.
float CloseNippleLength(const Value& feet, const Value& inches, FractionMode mode);

/// Two decimals at most in every mode ("5.12", "5.38"; "5.50" in eighths). Jobs store these texts and search by them.
QString InchesToText(float inches, FractionMode mode);
/// Reads the text and writes it by `InchesToText`.
QString InchTextNormalize(const QString& text, FractionMode mode);
/// As `InchTextNormalize`, with the eighths written out: "5.125".
QString ExpandInchDecimals(const QString& text, FractionMode mode);
/// The text to store for typed inches. Unlike the above, these two round to halves in half mode.
QString InchTextToFraction(const QString& text, FractionMode mode);
QString InchesToQuarterText(float inches, FractionMode mode);
QString VarCeilToInchText(const Value& value, FractionMode mode);
/// `InchesToText` of the magnitude, with the sign put back.
QString VarToSignedTrimmedText(const Value& value, FractionMode mode);
/// The same: rounding to the increment has already turned ".2" and ".7" into ".25" and ".75".
inline QString VarToQuarterText(const Value& value, FractionMode mode) {
    return VarToSignedTrimmedText(value, mode);
}

/// These two cut the text to the decimals that the mode shows; they do not round it.
QString VarInchesToFractionText(const Value& value, FractionMode mode);
QString VarInchesToFractionText2(const Value& value, FractionMode mode);
/// "12-5.5" gives "12-5 1/2", or only its tidied decimal without `withFraction`.
QString DecimalSizeToFraction(const QString& text, bool withFraction, FractionMode mode);

constexpr int InchesToFeet(int inches) {
    return inches / 12;
}
/// Throws `RangeError` when the result does not fit, as do the others that give feet or millimetres.
int InchesToWholeFeet(float inches);
float InchesRemainder(float inches);
/// 66.5 gives "5-6.5".
QString InchesToFeetInchesText(float inches, FractionMode mode);
/// Feet 5 and inches ".5" give "5-0.5"; without inches, "5".
QString VarIntWithSuffix(const Value& feet, const Value& inches);

/// A text without a dash is all inches.
double FeetInchesTextToInches(const QString& text);
/// Also reads ".2" as .25 and ".7" as .75.
float FeetInchesTextToInches2(const QString& text);
int FeetInchesToFeet(const QString& text);
float FeetInchesToInchRemainder(const QString& text);
QString FeetInchesTextToInchText(const QString& text, FractionMode mode);

/// A place along a pipe as the lister types it: whole feet, a dash and the inches ("12-3", "7 - 7 1/2"), or whole
/// feet alone ("9"). Only the blank before a fraction means something; the others are dropped.
struct RunningFeetInches {
    int feet = 0;
    double inches = 0;
};
QString WithoutIdleBlanks(const QString& text);
RunningFeetInches RunningTextToFeetInches(const QString& text);

int MmToFeet(const Value& millimetres);
QString MmToInchRemainderText(const Value& millimetres, FractionMode mode);
QString MmToInchText(int millimetres, FractionMode mode);
/// To the nearest 5 mm; in sixteenths mode up to the next millimetre.
QString InchesToMmText(float inches, FractionMode mode);
QString VarFeetInchesToMmText(const Value& feet, const Value& inches, FractionMode mode);

}  // namespace korvel

/*
 * Checks option texts by parsing each to a number and handing back either the text untouched or a
 * replacement. The private helpers differ in what an outsider becomes: 0, the nearer limit, or,
 * for ratios, 1 at the bottom and the limit at the top. Most exported functions just bind limits
 * to a helper. No values are kept between calls.
 */
#include "core/options/ranges.h"

#include <QRegularExpression>

#include "tessellib/values.h"

namespace korvel {
namespace {

QString ZeroOutside(const QString& text, int lowest, int highest) {
    const int number = TextToIntParsed(text);
    return number < lowest || number > highest ? "0" : text;
}

QString ClampWhole(const QString& text, int lowest, int highest) {
    const int number = TextToIntParsed(text);
    const int clamped = std::clamp(number, lowest, highest);
    return clamped == number ? text : QString::number(clamped);
}

QString ClampRatio(const QString& text, int highest) {
    const double number = TextToFloatParsed(text);
    if (number <= 0)
        return "1";
    return number > highest ? QString::number(highest) : text;
}

}  // namespace

QString ClampPercent(const QString& text) {
    return ZeroOutside(text, -25, 100);
}

QString ClampPercent2(const QString& text) {
    return ZeroOutside(text, -35, 100);
}

// Cuts, never rounds: "2.55" gives "2.5" and "3" gives "3.0". With two digits before the point
// only the first counts, so "10.5" is read as "1.0" and ends as "2.0".
QString FixDecimalPlace(const QString& text) {
    const bool onlyFirstDigit = text.size() == 1 || (text.size() > 2 && text[2] == '.');
    const QString ratio = onlyFirstDigit ? text.left(1) + ".0" : text;
    const double number = TextToFloatParsed(ratio);
    if (number < 2)
        return "2.0";
    return number > 3 ? "3.0" : ratio.left(3);
}

QString ClampRange8To12(const QString& text) {
    return ClampWhole(text, 8, 12);
}

QString ClampRange1To2(const QString& text) {
    return text.isEmpty() ? "2" : ClampWhole(text, 1, 2);
}

QString ClampRange1To20(const QString& text) {
    return ClampRatio(text, 20);
}

QString ClampRange1To5(const QString& text) {
    return ClampRatio(text, 5);
}

// Gives an empty string when the text starts with no number, which ClampRange1To2 then turns into
// "2".
QString LeadingNumberText(const QString& text) {
    static const QRegularExpression kNumber(R"(^\s*(-?[0-9]*\.?[0-9]+))");
    return kNumber.match(text).captured(1);
}

}  // namespace korvel

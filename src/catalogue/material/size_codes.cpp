/*
 * Turns size texts into the short codes of the size rows. A text is parsed and rounded up to one
 * decimal first, and the code builders then work on that normal form, handing a size to each other
 * when it lies on the other side of 10. SizeCodeByRules picks the builders by the last size filled
 * in; StoredSizeCode is a separate last step that widens the result. Text that is not a finite
 * number ends in a SizeTextError.
 */
#include "catalogue/material/size_codes.h"

#include <cmath>

namespace korvel {

namespace {

double SizeValue(const QString& size) {
    bool ok = false;
    const double value = size.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw SizeTextError("\"" + size + "\" is not a valid floating point value");
    return value;
}

/// Ten times the size, rounded as the shop's codes always were: in single precision, then up.
long long TenthsUp(double size) {
    // The cast to single precision comes before the rounding up and drops tiny tails: 2.00000001
    // gives 20.0000001, which is 20 as a float, so it stays 20 instead of rising to 21.
    const float tenths = std::ceil(static_cast<float>(size * 10));
    // No code can be made of a size beyond this; it would come out as a number of nonsense.
    if (!std::isfinite(tenths) || std::fabs(tenths) > 1e15f)
        throw SizeTextError("\"" + QString::number(size) + "\" is not a valid size");
    return static_cast<long long>(tenths);
}

struct Letter {
    const char* size;
    char letter;
};

constexpr Letter kFirstLetters[] = {{"10", 'A'}, {"11", 'B'}, {"12", 'C'}, {"13", 'D'}, {"14", 'E'}, {"15", 'F'},
                                    {"16", 'G'}, {"17", 'H'}, {"18", 'J'}, {"19", 'K'}, {"20", 'L'}, {"21", 'M'},
                                    {"22", 'N'}, {"23", 'P'}, {"24", 'Q'}, {"25", 'R'}, {"26", 'S'}, {"27", 'T'},
                                    {"28", 'U'}, {"29", 'V'}, {"30", 'W'}, {"72", 'X'}};

constexpr Letter kLaterLetters[] = {{"1", 'A'},  {"1.2", 'B'}, {"1.5", 'C'}, {"2", 'D'},  {"2.5", 'E'},
                                    {"3", 'F'},  {"3.5", 'G'}, {"4", 'H'},   {"5", 'J'},  {"6", 'K'},
                                    {"8", 'L'},  {"10", 'M'},  {"12", 'N'},  {"14", 'P'}, {"16", 'Q'},
                                    {"18", 'R'}, {"20", 'S'},  {"22", 'T'},  {"24", 'U'}};

// Compares text, not numbers, so the caller has to pass a normalised size: "1.50" would miss the
// entry "1.5".
template <std::size_t N>
QString LetterOf(const Letter (&table)[N], const QString& size) {
    for (const Letter& entry : table)
        if (size == entry.size)
            return QString(entry.letter);
    return {};
}

}  // namespace

QString NormalisedSize(const QString& size) {
    const long long tenths = TenthsUp(SizeValue(size));
    // Zero is written directly, because "0.0" would lose its "0" and then its ".0" below and end
    // up empty. Otherwise the added 0.001 does not alter the printed tenth: 13 becomes 1.301 and
    // prints as "1.3".
    QString text = tenths == 0 ? "0" : QString::number(tenths / 10.0 + 0.001, 'f', 1);
    if (text.startsWith("0."))
        text.remove(0, 1);
    if (text.endsWith(".0"))
        text.chop(2);
    return text;
}

QString SizeNumCode(const QString& size, bool noLetters) {
    const QString normal = NormalisedSize(size);
    const QString tenths = QString::number(TenthsUp(SizeValue(normal)));
    QString code = normal.startsWith('.') ? "0" + tenths : tenths;
    code = code.left(4);
    // Sizes from 10 up have three digits or more here, as "10" gives "100". SizeLetterCode comes
    // back only with sizes below 10, at most "99", so the two cannot call each other endlessly.
    if (!noLetters && code.toInt() > 99)
        return SizeLetterCode(normal);
    return code;
}

QString SizeLetterCode(const QString& size) {
    QString normal = size.trimmed() == ".31" ? QString("03") : NormalisedSize(size);
    QString code;
    if (SizeValue(normal) > 120) {
        code = "Z";
        normal = QString::number(static_cast<long long>(SizeValue(normal) - 120));
    }
    if (SizeValue(normal) >= 10) {
        code += normal.startsWith("120") ? QString("Z") : LetterOf(kFirstLetters, normal.left(2));
        if (normal.contains('.'))
            code += normal.back();
        else if (code.size() == 1)
            code += '0';
    } else {
        code = SizeNumCode(normal, false);
    }
    return code;
}

QString LaterSizeCode(const QString& size) {
    const QString normal = NormalisedSize(size);
    if (normal.startsWith('.'))
        return normal.mid(1);
    return LetterOf(kLaterLetters, normal);
}

// The last filled size decides the layout, so a blank size before it throws in SizeValue. "2" and
// "1" give "20" + "10"; "2", "1" and "1.5" give "20" + "A" + "C"; four sizes take one character
// each.
QString SizeCodeByRules(const QString& size1, const QString& size2, const QString& size3, const QString& size4) {
    const QString s1 = size1.trimmed(), s2 = size2.trimmed(), s3 = size3.trimmed(), s4 = size4.trimmed();
    if (!s4.isEmpty())
        return LaterSizeCode(s1) + LaterSizeCode(s2) + LaterSizeCode(s3) + LaterSizeCode(s4);
    if (!s3.isEmpty())
        return SizeNumCode(s1, false) + LaterSizeCode(s2) + LaterSizeCode(s3);
    if (!s2.isEmpty())
        return SizeNumCode(s1, false) + SizeLetterCode(s2);
    if (!s1.isEmpty())
        return SizeNumCode(s1, true);
    return {};
}

QString StoredSizeCode(const QString& code) {
    if (code.size() >= 4)
        return code;
    return ("0000" + code.trimmed()).right(4);
}

}  // namespace korvel

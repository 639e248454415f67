/*
 * Builds compact item codes from abbreviation, finish and sizes, and fits a measure into a
 * customer's item text. `CompactItemCode` relies on `ItemSizesText`, which joins the result of
 * `SizeLetter` for each of the four sizes.
 */
#include "data/catalogue/item_codes.h"

#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// I, O and Q are left out, since they read like digits.
constexpr std::pair<const char*, char> kSizeLetters[] = {
    {".1", 'A'},  {".2", 'B'}, {".38", 'C'}, {".5", 'D'}, {".6", 'E'},  {".7", 'F'}, {"1", 'G'},   {"1.2", 'H'},
    {"1.5", 'J'}, {"2", 'K'},  {"2.5", 'L'}, {"3", 'M'},  {"3.5", 'N'}, {"4", 'P'},  {"4.5", 'R'}, {"5", 'S'},
    {"5.5", 'T'}, {"6", 'U'},  {"6.5", 'V'}, {"7", 'W'},  {"8", 'X'},   {"9", 'Y'},
};

}  // namespace

QString SizeLetter(const QString& given) {
    const QString size = Trim(given);
    // The text must match exactly after trimming, so "2.0" does not find the entry for "2" and
    // goes on to the decimal text.
    for (const auto& [text, letter] : kSizeLetters) {
        if (size == QLatin1String(text))
            return QChar(letter);
    }
    return FractionToDecimalText(size).remove(u'.');
}

QString ItemSizesText(const ItemKey& item) {
    return SizeLetter(item.size1) + SizeLetter(item.size2) + SizeLetter(item.size3) + SizeLetter(item.size4);
}

QString CompactItemCode(const ItemKey& item) {
    const QString finish = Trim(item.finish);
    // `front` needs a non-empty text, so a blank finish is replaced by the default and contributes
    // "B".
    return Trim(item.abbr) + (finish.isEmpty() ? QString(kDefaultFinish) : finish).front() + ItemSizesText(item);
}

QString ParseMeasure(const QString& given, const QString& measure, bool insert) {
    QString text = Trim(given);
    if (!insert)
        return text;
    const qsizetype equals = text.indexOf(u'=');
    // With "A=X" and measure "012" the result is "A=12X".
    return equals < 0 ? "M=" + text : text.insert(equals + 1, TrimLeadingZeros(Trim(measure)));
}

}  // namespace korvel

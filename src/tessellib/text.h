// Cutting, padding, searching, filtering and splitting texts. Positions count from 1, and 0 means "not found".
#pragma once

#include <QString>

namespace korvel {

/// Without the blanks and control characters at either end.
QString Trim(const QString& text);
QStringView TrimView(QStringView text);

QString StrFrom(const QString& text, int position);
/// A position of 0 or less starts that many characters from the end.
QString StrMid(const QString& text, int position, int count);
QString StrLeft(const QString& text, int count);
QString StrRight(const QString& text, int count);
/// The text before the first `mark`; all of it when there is none.
QString StrBefore(const QString& text, const QString& mark);
inline QString StrRepeat(const QString& text, int count) {
    return text.repeated(count);
}
inline QString Blanks(int count) {
    return StrRepeat(" ", count);
}

/// Exactly `width` characters: a longer text loses its start in `PadLeft` and its end in `PadRight`.
QString PadLeft(const QString& text, int width, const QString& fill = {});
QString PadRight(const QString& text, int width, const QString& fill = {});
/// A column of a text file: no line breaks, and exactly `width` characters.
QString FixedWidthField(const QString& text, int width);

/// An empty pattern is never found.
int PosOf(const QString& text, const QString& pattern);
int LastPos(const QString& pattern, const QString& text);
bool Contains(const QString& text, const QString& pattern);
bool ContainsText(const QString& text, const QString& pattern, bool caseSensitive);
/// How much shorter `RemoveAll` makes the text.
int CountOf(const QString& text, const QString& pattern);

[[nodiscard]] QString ReplaceAllText(QString text, const QString& oldText, const QString& newText);
[[nodiscard]] QString ReplaceFromRight(QString text, const QString& oldText, const QString& newText);
/// Trims the text after each removal.
[[nodiscard]] QString RemoveAll(QString text, const QString& pattern);
/// Keeps only the first occurrence of each of the characters.
[[nodiscard]] QString RemoveRepeatedChars(const QString& text, const QString& characters);
/// Removes the delimiters too. Without an opening one, everything up to the closing one goes.
[[nodiscard]] QString RemoveBetween(QChar opening, QChar closing, QString text);
[[nodiscard]] QString RemoveCarriageReturns(QString text);
[[nodiscard]] QString DoubleQuotes(QString text);

constexpr bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
/// A to Z in either case.
constexpr bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool StartsWithLetter(const QString& text);
/// The code of the first character. Throws `RangeError` for an empty text.
int FirstChar(const QString& text);

/// The number characters are the digits and "./-".
QString LeadingNumber(const QString& text);
QString TrailingNumber(const QString& text);
QString KeepNumberChars(const QString& text);
inline QString NumberPart(const QString& text) {
    return KeepNumberChars(text);
}
QString DigitsDotsSlashes(const QString& text);
QString DigitsOnly(const QString& text);
/// Letters, digits, blanks and common punctuation; no quotation marks.
QString KeepPrintable(const QString& text);
QString KeepAsciiPrintable(const QString& text);
QString KeepAlphaNumeric(const QString& text);
/// Letters and digits, and ". -_" up to the first point.
QString SafeFileName(const QString& text);

/// The token at `position`, which moves past the delimiters after it. Loop while it has not passed the length.
QString NextToken(const QString& text, const QString& delimiter, int& position);
/// As `StrBefore`, but a delimiter in the last character is not seen.
QString TokenBefore(const QString& text, const QString& delimiter);
/// Everything before the nearest delimiter to the left of `position`, which moves onto that delimiter.
QString NextTokenAt(const QString& text, const QString& delimiter, int& position);
/// The field at `position`, with its quotation marks; a separator between them does not end it.
QString NextCsvField(const QString& line, QChar separator, int& position);

inline QString BoolToYesNo(bool yes) {
    return yes ? "Yes" : "No";
}

}  // namespace korvel

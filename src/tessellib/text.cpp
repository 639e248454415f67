/*
 * Cuts, pads, filters and splits text. Positions are counted from 1 and 0 means not found, while
 * Qt's indexes start at 0 and use -1, so the functions convert between the two. Counts and
 * positions outside the text are brought into range by the cutting functions. The tokenisers keep
 * no state: the caller holds `position` and passes it back for the next part.
 */
#include "tessellib/text.h"

#include <algorithm>

#include "tessellib/range_error.h"

namespace korvel {
namespace {

// Calls the test once per character, from left to right; `RemoveRepeatedChars` and `SafeFileName`
// pass tests that depend on this order.
template <class Test>
QString Keep(const QString& text, Test keeps) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (keeps(c))
            kept += c;
    }
    return kept;
}

bool IsAlphaNumeric(QChar c) {
    return IsDigit(c) || IsLetter(c);
}

bool IsNumberChar(QChar c) {
    return IsDigit(c) || c == u'.' || c == u'/' || c == u'-';
}

/// At least `missing` characters of fill.
QString Filling(qsizetype missing, const QString& fill) {
    // Rounds the repeats up: 5 missing with a fill of two characters gives 3 repeats, so 6
    // characters, which the caller cuts.
    return fill.isEmpty() ? QString(missing, u' ') : fill.repeated((missing + fill.size() - 1) / fill.size());
}

/// The index of the next delimiter that ends before the last character, or -1.
qsizetype DelimiterIndex(QStringView text, const QString& delimiter, qsizetype from) {
    // Leaving out the last character keeps a closing delimiter from starting one more, empty
    // token.
    return text.isEmpty() || delimiter.isEmpty() ? -1 : text.chopped(1).indexOf(delimiter, from);
}

int PositionOf(qsizetype index) {
    return static_cast<int>(index + 1);
}

}  // namespace

QStringView TrimView(QStringView text) {
    while (!text.isEmpty() && text.front() <= u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() <= u' ')
        text.chop(1);
    return text;
}

QString Trim(const QString& text) {
    const QStringView trimmed = TrimView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString StrFrom(const QString& text, int position) {
    return text.mid(std::max(position, 1) - 1);
}

QString StrMid(const QString& text, int position, int count) {
    // A negative position counts from the end: -3 with a count of 2 takes "de" from "abcdef".
    // Widening first lets even the smallest `int` be negated.
    return StrLeft(position > 0 ? StrFrom(text, position) : text.right(-qsizetype{position}), count);
}

QString StrLeft(const QString& text, int count) {
    // Qt returns the whole text for a negative count, hence the floor of 0.
    return text.left(std::max(count, 0));
}

QString StrRight(const QString& text, int count) {
    return text.right(std::max(count, 0));
}

QString StrBefore(const QString& text, const QString& mark) {
    const int position = PosOf(text, mark);
    return position == 0 ? text : text.first(position - 1);
}

QString PadLeft(const QString& text, int width, const QString& fill) {
    // A text that is too long keeps its last `width` characters here, but its first ones in
    // `PadRight`.
    return StrRight(text.size() < width ? Filling(width - text.size(), fill) + text : text, width);
}

QString PadRight(const QString& text, int width, const QString& fill) {
    return StrLeft(text.size() < width ? text + Filling(width - text.size(), fill) : text, width);
}

QString FixedWidthField(const QString& text, int width) {
    return PadRight(RemoveCarriageReturns(text), width);
}

int PosOf(const QString& text, const QString& pattern) {
    // Qt finds an empty pattern at the start; here it counts as not found.
    return pattern.isEmpty() ? 0 : PositionOf(text.indexOf(pattern));
}

// Takes the pattern first, the reverse of `PosOf`.
int LastPos(const QString& pattern, const QString& text) {
    return pattern.isEmpty() ? 0 : PositionOf(text.lastIndexOf(pattern));
}

bool Contains(const QString& text, const QString& pattern) {
    return PosOf(text, pattern) > 0;
}

bool ContainsText(const QString& text, const QString& pattern, bool caseSensitive) {
    return !pattern.isEmpty() && text.contains(pattern, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int CountOf(const QString& text, const QString& pattern) {
    return static_cast<int>(text.size() - RemoveAll(text, pattern).size());
}

QString ReplaceAllText(QString text, const QString& oldText, const QString& newText) {
    return oldText.isEmpty() ? text : text.replace(oldText, newText);
}

QString ReplaceFromRight(QString text, const QString& oldText, const QString& newText) {
    if (oldText.isEmpty())
        return text;
    // Searching just the part before the last hit keeps inserted text from being replaced again.
    // Overlaps resolve from the right: replacing "aa" by "b" in "aaa" gives "ab", not "ba".
    for (qsizetype end = text.size(); (end = QStringView(text).first(end).lastIndexOf(oldText)) >= 0;)
        text.replace(end, oldText.size(), newText);
    return text;
}

QString RemoveAll(QString text, const QString& pattern) {
    // Starts over after a removal, so a pattern formed by the joined ends goes too: "aabb" without
    // "ab" ends empty. A text without the pattern is not trimmed.
    while (const int position = PosOf(text, pattern))
        text = Trim(text.remove(position - 1, pattern.size()));
    return text;
}

QString RemoveRepeatedChars(const QString& text, const QString& characters) {
    QString seen;
    return Keep(text, [&](QChar c) {
        if (seen.contains(c))
            return false;
        if (characters.contains(c))
            seen += c;
        return true;
    });
}

QString RemoveBetween(QChar opening, QChar closing, QString text) {
    // A missing opening mark has index -1, so the text up to the closing mark goes: "a)b" becomes
    // "b". The loop ends when there is no closing mark or when it comes before the opening one.
    while (text.indexOf(closing) > text.indexOf(opening)) {
        const qsizetype start = std::max<qsizetype>(text.indexOf(opening), 0);
        text.remove(start, text.indexOf(closing) - start + 1);
    }
    return text;
}

QString RemoveCarriageReturns(QString text) {
    return text.remove(u'\r').remove(u'\n');
}

QString DoubleQuotes(QString text) {
    return text.replace(u'"', "\"\"");
}

bool StartsWithLetter(const QString& text) {
    return !text.isEmpty() && IsLetter(text[0]);
}

int FirstChar(const QString& text) {
    if (text.isEmpty())
        throw RangeError();
    return text[0].unicode();
}

QString LeadingNumber(const QString& text) {
    return text.first(std::find_if_not(text.begin(), text.end(), IsNumberChar) - text.begin());
}

QString TrailingNumber(const QString& text) {
    return text.last(std::find_if_not(text.rbegin(), text.rend(), IsNumberChar) - text.rbegin());
}

QString KeepNumberChars(const QString& text) {
    return Keep(text, IsNumberChar);
}

QString DigitsDotsSlashes(const QString& text) {
    return Keep(text, [](QChar c) { return IsDigit(c) || c == u'.' || c == u'/'; });
}

QString DigitsOnly(const QString& text) {
    return Keep(text, IsDigit);
}

QString KeepPrintable(const QString& text) {
    constexpr QStringView kPunctuation = u" .:;{}[]()!@#$%^&*-=+\\/?><,";
    return Keep(text, [&](QChar c) { return IsAlphaNumeric(c) || kPunctuation.contains(c); });
}

QString KeepAsciiPrintable(const QString& text) {
    return Keep(text, [](QChar c) { return c >= u' ' && c <= u'~'; });
}

QString KeepAlphaNumeric(const QString& text) {
    return Keep(text, IsAlphaNumeric);
}

QString SafeFileName(const QString& text) {
    QStringView allowed = u". -_";
    return Keep(text, [&](QChar c) {
        const bool keeps = IsAlphaNumeric(c) || allowed.contains(c);
        // After the first point just letters and digits pass, so "my file.tar.gz" becomes "my
        // file.targz".
        if (c == u'.')
            allowed = {};
        return keeps;
    });
}

QString NextToken(const QString& text, const QString& delimiter, int& position) {
    const qsizetype start = std::max(position, 1) - 1;
    const qsizetype end = DelimiterIndex(text, delimiter, start);
    if (end < 0) {
        position = PositionOf(text.size());
        return ReplaceAllText(text.mid(start), delimiter, {});
    }
    qsizetype next = end;
    // A run of delimiters counts as one: in "a,,b" the first call returns "a" and moves the
    // position to 4.
    while (QStringView(text).sliced(next).startsWith(delimiter))
        next += delimiter.size();
    position = PositionOf(next);
    return text.sliced(start, end - start);
}

QString TokenBefore(const QString& text, const QString& delimiter) {
    const qsizetype end = DelimiterIndex(text, delimiter, 0);
    return end < 0 ? text : text.first(end);
}

QString NextTokenAt(const QString& text, const QString& delimiter, int& position) {
    if (position >= text.size()) {
        position = PositionOf(text.size());
        return text;
    }
    // Works backwards, dropping what follows the last delimiter before `position`: in "a/b/c",
    // position 4 returns "a" and becomes 2, and the next call returns "" with 0.
    const int found = LastPos(delimiter, text.first(std::max(position, 1) - 1));
    position = found == 0 ? 0 : found + static_cast<int>(delimiter.size()) - 1;
    return StrLeft(text, found - 1);
}

QString NextCsvField(const QString& line, QChar separator, int& position) {
    const qsizetype start = std::max(position, 1) - 1;
    bool quoted = false;
    for (qsizetype at = start; at < line.size(); ++at) {
        if (line[at] == u'"') {
            // A doubled quote flips the state twice and so changes nothing. Quotes stay in the
            // returned field, and an unclosed one takes the rest of the line.
            quoted = !quoted;
        } else if (line[at] == separator && !quoted) {
            position = PositionOf(at + 1);
            return line.sliced(start, at - start);
        }
    }
    position = PositionOf(line.size());
    return line.mid(start);
}

}  // namespace korvel

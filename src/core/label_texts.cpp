#include "core/label_texts.h"

#include <algorithm>

#include "tessellib/numbers.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kLabelWidth = 14;

bool IsDigitOrPoint(QChar c) {
    return IsDigit(c) || c == u'.';
}

/// Where the run of characters that pass the test, starting at `from`, ends.
template <class Test>
qsizetype EndOfRun(const QString& text, qsizetype from, Test test) {
    return std::find_if_not(text.begin() + from, text.end(), test) - text.begin();
}

/// Where the run of such characters at the end of the text starts.
template <class Test>
qsizetype StartOfLastRun(const QString& text, Test test) {
    return text.rend() - std::find_if_not(text.rbegin(), text.rend(), test);
}

QString NumberKey(const QString& number) {
    const qsizetype point = number.indexOf(u'.');
    if (point < 0)
        return PadLeft(number, 5, "0") + ".0";
    return number.first(point + 1).rightJustified(6, u'0') + PadLeft(number.sliced(point + 1), 7, "0");
}

/// A label as the part that stays and the letters and digits that count up and down like an odometer.
struct Counter {
    QString fixed;
    QString wheels;
    bool isNumber = false;  ///< The wheels are the label's only number, which grows instead of turning a letter.
};

Counter CounterOf(const QString& label) {
    const QString text = Trim(label).toUpper();
    const qsizetype part = StartOfLastRun(text, [](QChar c) { return IsDigit(c) || IsLetter(c); });
    const qsizetype number = StartOfLastRun(text, IsDigit);
    const bool isNumber = number < text.size() && EndOfRun(text, part, IsLetter) == number;
    const qsizetype start = isNumber ? number : part;
    return {text.first(start), text.sliced(start), isNumber};
}

QString TurnUp(QString wheels) {
    for (auto wheel = wheels.rbegin(); wheel != wheels.rend(); ++wheel) {
        if (*wheel != u'9' && *wheel != u'Z') {
            ++wheel->unicode();
            return wheels;
        }
        *wheel = IsDigit(*wheel) ? u'0' : u'A';
    }
    return wheels.isEmpty() ? wheels : (IsDigit(wheels[0]) ? "1" : "A") + wheels;
}

/// Wheels that are all at their lowest stay, but for "AA", which followed "Z".
QString TurnDown(const QString& wheels) {
    QString turned = wheels;
    for (auto wheel = turned.rbegin(); wheel != turned.rend(); ++wheel) {
        if (*wheel != u'0' && *wheel != u'A') {
            --wheel->unicode();
            const bool lostADigit = wheels.startsWith(u"10") && turned.startsWith(u"09");
            return lostADigit ? turned.sliced(1) : turned;
        }
        *wheel = IsDigit(*wheel) ? u'9' : u'Z';
    }
    return wheels.size() > 1 && !wheels.contains(u'0') ? turned.sliced(1) : wheels;
}

}  // namespace

QString LabelSortKey(const QString& label, bool sortAlphaFirst) {
    const QString text = Trim(label);
    if (text.isEmpty())
        return {};
    const QString first = text.first(EndOfRun(text, 0, IsDigitOrPoint));
    const QString firstKey = !first.isEmpty() ? NumberKey(first) : sortAlphaFirst ? "0000000" : "9999999";

    const qsizetype lettersStart = first.contains(u'.') ? first.indexOf(u'.') + 1 : first.size();
    const qsizetype lettersEnd = EndOfRun(text, lettersStart, std::not_fn(IsDigitOrPoint));
    const QString letters = text.sliced(lettersStart, lettersEnd - lettersStart);
    const QString second = text.sliced(lettersEnd, EndOfRun(text, lettersEnd, IsDigitOrPoint) - lettersEnd);

    return firstKey + "." + letters.right(kLabelWidth).leftJustified(kLabelWidth) + "." + NumberKey(second) +
           NumberKey(text.sliced(letters.size()));
}

QString LabelGroupText(const QString& label, bool groupingBeforePeriod) {
    return groupingBeforePeriod ? StrBefore(Trim(label), ".") : Trim(label);
}

QString NextLabel(const QString& label) {
    const Counter counter = CounterOf(label);
    return StrRight(counter.fixed + TurnUp(counter.wheels), kLabelWidth);
}

QString PreviousLabel(const QString& label) {
    Counter counter = CounterOf(label);
    if (counter.isNumber && TrimLeadingZeros(counter.wheels) == u"0") {
        // Zero has to borrow from the letters before it.
        const qsizetype letters = StartOfLastRun(counter.fixed, IsLetter);
        counter = {counter.fixed.first(letters), counter.fixed.sliced(letters) + counter.wheels};
    }
    const QString wheels = TurnDown(counter.wheels);
    const QString previous = counter.fixed + (counter.isNumber ? TrimLeadingZeros(wheels) : wheels);
    return StrRight(previous.sliced(EndOfRun(previous, 0, [](QChar c) { return c == u'-'; })), kLabelWidth);
}

QString LabelWithSubNumber(const QString& label, int number) {
    return LabelWithSuffix(label, QString::number(number), true);
}

QString LabelWithSuffix(const QString& label, const QString& suffix, bool dotted) {
    const QString stem = Trim(label);
    if (dotted && stem.size() + 1 + suffix.size() <= kLabelWidth)
        return stem + "." + suffix;
    if (stem.size() + suffix.size() <= kLabelWidth)
        return stem + suffix;
    // The suffix is what tells the pieces apart, so the label gives way to it.
    return StrLeft(stem, kLabelWidth) + suffix;
}

}  // namespace korvel

/*
 * Writes numbers, amounts and dates as text and reads numbers and dates back, independent of the
 * system's locale. A date is a count of days whose fraction is the time, and DateTimeValueText and
 * ParseDateTimeText must treat that fraction alike for days before day 0. Parsing matches one
 * pattern and hands the match to DayOf and TimeOf, either of which can reject it.
 */
#include "platform/db/value_text.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace korvel {
namespace {

constexpr int kSecondsPerDay = 86400;
constexpr double kFirstDay = -693593;  // 1 January of year 1
constexpr double kLastDay = 2958465;   // 31 December 9999

QDate DayZero() {
    return {1899, 12, 30};
}

// Expects a text with a decimal point: "2.5000" gives "2.5" and "3.0000" gives "3", but a bare
// "100" would shrink to "1".
QString WithoutTrailingZeros(QString decimal) {
    while (decimal.endsWith('0'))
        decimal.chop(1);
    if (decimal.endsWith('.'))
        decimal.chop(1);
    return decimal;
}

std::optional<double> DayOf(const QRegularExpressionMatch& match) {
    // Only one of the two date forms can have matched, so joining both captures gives the one that
    // is filled. The month and day below work the same way.
    const QString year = match.captured("year") + match.captured("isoYear");
    if (year.isEmpty())
        return 0;
    int fullYear = year.toInt();
    // Years of one or two digits are completed: 49 becomes 2049 and 50 becomes 1950. Longer ones
    // stand as written.
    if (year.size() <= 2)
        fullYear += fullYear < 50 ? 2000 : 1900;
    const QDate date(fullYear, (match.captured("month") + match.captured("isoMonth")).toInt(),
                     (match.captured("day") + match.captured("isoDay")).toInt());
    return date.isValid() ? std::optional<double>(DayZero().daysTo(date)) : std::nullopt;
}

std::optional<double> TimeOf(const QRegularExpressionMatch& match) {
    int hour = match.captured("hour").toInt();
    // 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13. Without a time the captures are
    // empty and read as 0, which is midnight.
    if (const QString marker = match.captured("marker").toUpper(); !marker.isEmpty() && hour <= 12)
        hour = hour % 12 + (marker == "PM" ? 12 : 0);
    const QTime time(hour, match.captured("minute").toInt(), match.captured("second").toInt());
    return time.isValid() ? std::optional(time.msecsSinceStartOfDay() / 1000.0 / kSecondsPerDay) : std::nullopt;
}

}  // namespace

QString GeneralNumberText(double number) {
    // Catches negative zero too, which would otherwise keep its sign.
    if (number == 0)
        return "0";
    const QString text = QString::number(number, 'G', 15);
    const qsizetype mark = text.indexOf('E');
    if (mark < 0)
        return text;
    // The G format turns to an exponent below 0.0001, but numbers above 0.00001 are written out:
    // 5E-05 becomes 0.00005. With 19 decimals even the smallest of these keep 15 significant
    // digits.
    if (std::abs(number) > 0.00001 && std::abs(number) < 1)
        return WithoutTrailingZeros(QString::number(number, 'f', 19));
    // Rewrites the exponent without plus sign or leading zeros: 1E+15 becomes 1E15 and 1E-07
    // becomes 1E-7.
    return text.left(mark + 1) + QString::number(text.mid(mark + 1).toInt());
}

QString CurrencyAmountText(Currency amount) {
    const auto [whole, fraction] = std::lldiv(amount.tenThousandths, 10000);
    // The sign is written separately, because the whole part of -0.5 is 0 and would lose it.
    return WithoutTrailingZeros(
        QString::asprintf("%s%lld.%04lld", amount.tenThousandths < 0 ? "-" : "", std::abs(whole), std::abs(fraction)));
}

QString DateTimeValueText(DateTime date) {
    // The negated form turns away NaN along with days outside the calendar's range.
    if (!(date.days > kFirstDay - 1 && date.days < kLastDay + 1))
        return "0/0/0000";
    // Before day 0 the fraction still counts forward from midnight.
    auto day = static_cast<qint64>(date.days);
    // Rounds to milliseconds before cutting to seconds, so that a time stored a hair too low does
    // not show the second before. For -1.25 the day is -1 and the fraction 0.25, which is 6:00 AM
    // on 12/29/1899.
    auto seconds = static_cast<int>(std::llround(std::abs(date.days - day) * kSecondsPerDay * 1000) / 1000);
    // Rounding can reach a full 86400 seconds, which is midnight of the next day.
    day += seconds / kSecondsPerDay;
    seconds %= kSecondsPerDay;

    const int hour = seconds / 3600;
    // Maps hours 0 and 12 to 12, and 13 to 1.
    const QString time = QString::asprintf("%d:%02d:%02d %s", (hour + 11) % 12 + 1, seconds / 60 % 60, seconds % 60,
                                           hour < 12 ? "AM" : "PM");
    // Day 0 stands for a time without a date, so only the time is shown, even at midnight.
    if (day == 0)
        return time;
    const QDate calendar = DayZero().addDays(day);
    const QString text = QString::asprintf("%d/%d/%04d", calendar.month(), calendar.day(), calendar.year());
    return seconds == 0 ? text : text + ' ' + time;
}

std::optional<double> ParseNumberText(QStringView text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

int YearOfTwoDigits(int lastTwoDigits, QDate today) {
    // Picks the year with these last digits in the hundred years that begin 50 years ago. In 2024
    // they begin with 1974, so 74 gives 1974 and 73 gives 2073. Adding 100 keeps the remainder
    // from going negative.
    const int earliest = today.year() - 50;
    return earliest + (lastTwoDigits - earliest % 100 + 100) % 100;
}

std::optional<DateTime> ParseDateTimeText(const QString& text) {
    static const QRegularExpression pattern(
        R"(^(?:(?:(?<month>\d\d?)/(?<day>\d\d?)/(?<year>\d{1,4})|(?<isoYear>\d{4})-(?<isoMonth>\d\d?)-(?<isoDay>\d\d?)))"
        R"((?:[ T]+|$))?(?:(?<hour>\d\d?):(?<minute>\d\d)(?::(?<second>\d\d))? *(?<marker>[AaPp][Mm])?)?$)");
    const auto match = pattern.match(text.trimmed());
    // Both halves of the pattern are optional, so a blank text matches with length 0 and is turned
    // away here, as is a text that does not match.
    if (match.capturedLength() == 0)
        return std::nullopt;
    const auto day = DayOf(match);
    const auto time = TimeOf(match);
    if (!day || !time)
        return std::nullopt;
    // Before day 0 the time is subtracted, so that the fraction still counts forward from midnight
    // when it is read: 12/29/1899 6:00 is -1.25, not -0.75.
    return DateTime{*day < 0 ? *day - *time : *day + *time};
}

}  // namespace korvel

#include "tessellib/dates.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "platform/db/errors.h"
#include "platform/db/value_text.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr qint64 kJulianDayZero = 2415019;  // 30 December 1899
constexpr double kFirstDay = -693593;       // 1 January of year 1
constexpr double kLastDay = 2958465;        // 31 December 9999
constexpr double kFirstRealDay = 2;         // 1 January 1900
constexpr int kMsPerDay = 86'400'000;

/// The time of day is the size of the fraction, also before day 0. A moment short of midnight is the next day.
qint64 Milliseconds(DateTime moment) {
    return std::abs(moment.days) <= kLastDay + 1 ? std::llround(moment.days * kMsPerDay) : 0;
}

bool IsDatePart(QStringView part) {
    return !part.isEmpty() && part.size() <= 4 && std::all_of(part.begin(), part.end(), IsDigit);
}

int FullYear(QStringView year, QDate today) {
    const int number = TextToIntParsed(year);
    return year.size() > 2 ? number : YearOfTwoDigits(number, today);
}

DateTime RequireDate(const QString& text, QDate today) {
    if (const auto date = ReadShortDate(text, today))
        return DateTimeOf(*date);
    throw ConversionError("'" + text + "' is not a valid date");
}

/// "March 5 2009" or "5 March" as a short date text.
std::optional<QString> NamedMonthAsShortDate(const QString& text, QDate today) {
    for (int month = 1; month <= 12; ++month) {
        const QString name = QLocale::c().monthName(month);
        if (!text.contains(name))
            continue;
        const QString rest = RemoveAll(text, name);
        const QString year = DigitsDotsSlashes(rest.mid(2));
        return QString::number(month) + "/" + DigitsDotsSlashes(rest.left(2)) + "/" +
               (year.isEmpty() ? QString::number(today.year()) : year);
    }
    return std::nullopt;
}

/// The hour of a 24-hour clock, for an hour and the "AM" or "PM" that may follow it.
double HourOfDay(double hour, QStringView marker) {
    if (marker == u"PM" && hour != 12)
        return hour + 12;
    return marker == u"AM" && hour == 12 ? 0 : hour;
}

double TwoDigitsAfter(QStringView text, qsizetype colon) {
    return TextToFloatParsed(text.mid(colon + 1, 2));
}

/// Not valid, and so of year, month and day 0, for a blank date.
QDate RealDateOf(const Value& value) {
    const DateTime moment = VarToDateDef(value);
    return moment.days < kFirstRealDay ? QDate() : DateOf(moment);
}

}  // namespace

DateTime DateTimeOf(QDate date) {
    return date.isValid() ? DateTime{static_cast<double>(date.toJulianDay() - kJulianDayZero)} : kNoDate;
}

DateTime DateTimeOf(const QDateTime& moment) {
    if (!moment.date().isValid())
        return kNoDate;
    const double day = DateTimeOf(moment.date()).days;
    const double time = static_cast<double>(moment.time().msecsSinceStartOfDay()) / kMsPerDay;
    return {day < 0 ? day - time : day + time};
}

QDate DateOf(DateTime moment) {
    if (!(moment.days > kFirstDay - 1 && moment.days < kLastDay + 1))
        return {};
    return QDate::fromJulianDay(kJulianDayZero + Milliseconds(moment) / kMsPerDay);
}

QTime TimeOf(DateTime moment) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::abs(Milliseconds(moment)) % kMsPerDay));
}

DateTime UtcToLocalDateTime(DateTime utc) {
    const QDateTime local = QDateTime(DateOf(utc), TimeOf(utc), Qt::UTC).toLocalTime();
    return local.isValid() ? DateTimeOf(local) : utc;
}

std::optional<QDate> ReadShortDate(QStringView text, QDate today) {
    QList<QStringView> parts = text.split(u'/');
    std::transform(parts.begin(), parts.end(), parts.begin(), TrimView);
    if (parts.size() < 2 || parts.size() > 3 || !std::all_of(parts.begin(), parts.end(), IsDatePart))
        return std::nullopt;
    const int year = parts.size() == 3 ? FullYear(parts[2], today) : today.year();
    const QDate date(year, TextToIntParsed(parts[0]), TextToIntParsed(parts[1]));
    return date.isValid() ? std::optional(date) : std::nullopt;
}

DateTime VarToDateDef(const Value& value) {
    switch (value.Type()) {
        case ValueType::Null:
        case ValueType::Binary: return kNoDate;
        case ValueType::Text: {
            const QString text = VarToStrTrim(value);
            return text == u"12:00:00 AM" || text == u"12:00:00 PM" ? kNoDate : VarToTimeValue(value);
        }
        case ValueType::Date: {
            const DateTime moment = value.ToDate();
            const bool onTheTwelve = TimeOf(moment).msecsSinceStartOfDay() % (kMsPerDay / 2) < 1000;
            return std::abs(moment.days) < 1 && onTheTwelve ? kNoDate : moment;
        }
        default: return {value.ToDouble()};
    }
}

bool VarIsBlankDate(const Value& value) {
    return VarToDateDef(value).days < kFirstRealDay;
}

DateTime VarToTimeValue(const Value& value) {
    const QString text = VarToStrTrim(value);
    const QString datePart = StrBefore(text, " ");
    if (text.startsWith(u"12:00:00") || datePart.isEmpty() || datePart == u"/")
        return {};
    const auto date = ReadShortDate(datePart, QDate::currentDate());
    return {(date ? DateTimeOf(*date).days : 0) + VarToTimeOfDay(text.mid(datePart.size() + 1))};
}

double VarToTimeOfDay(const Value& value) {
    const QString text = VarToStrTrim(value);
    const qsizetype first = text.indexOf(u':');
    const qsizetype second = text.indexOf(u':', first + 1);
    if (second < 0 || text.compare(u"12:00:00 AM", Qt::CaseInsensitive) == 0)
        return 0;
    const double hour = HourOfDay(TextToIntParsed(text), text.mid(second + 4));
    const int minutes = TextToIntParsed(text.mid(first + 1));
    const int seconds = TextToIntParsed(text.mid(second + 1, 2));
    return RoundSignificant((hour + minutes / 60.0 + seconds / 3600.0) / 24);
}

std::optional<QDate> ReadLooseDate(const QString& text, QDate today) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    for (const QChar separator : {u'-', u'.'}) {
        if (const auto date = ReadShortDate(StrBefore(text.trimmed(), " ").replace(separator, u'/'), today))
            return date;
    }
    if (const QString digits = QString(text.trimmed()).remove(u'-'); digits.size() == 6 && digits == DigitsOnly(digits))
        return ReadShortDate(digits.first(2) + "/" + digits.sliced(2, 2) + "/" + digits.last(2), today);
    if (const auto shortDate = NamedMonthAsShortDate(text.trimmed(), today))
        return ReadShortDate(*shortDate, today);
    return std::nullopt;
}

DateTime VarToDateLoose(const Value& value, QDate today) {
    const QString text = VarToStrTrim(value);
    if (text.isEmpty())
        return {};
    if (const auto date = ReadLooseDate(text, today))
        return DateTimeOf(*date);
    if (const QString digits = QString(text).remove(u'-'); digits.size() == 6 && digits == DigitsOnly(digits))
        return RequireDate(digits.first(2) + "/" + digits.sliced(2, 2) + "/" + digits.last(2), today);
    if (const auto shortDate = NamedMonthAsShortDate(text, today))
        return RequireDate(*shortDate, today);
    return DateTimeOf(today);
}

QString VarToDateStr(const Value& value) {
    const QDate date = DateOf(VarToDateDef(value));
    return QString::asprintf("%d/%d/%04d", date.month(), date.day(), date.year());
}

int VarToYYYYMMDD(const Value& value) {
    const QDate date = RealDateOf(value);
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QString VarToYYYYMMDDNum(const Value& value) {
    return QString::number(VarToYYYYMMDD(value));
}

QString VarToMonthDay(const Value& value) {
    return RealDateOf(value).toString(u"M/d");
}

QString VarToHHNNSS(const Value& value) {
    const auto days = value.AsNumber();
    return days ? TimeOf({*days}).toString(u"HH:mm:ss") : QString();
}

QString VarToHHNN(const Value& value) {
    return VarIsBlankDate(value) ? "0000" : TimeOf(VarToDateDef(value)).toString(u"HHmm");
}

QString DateTextToShort(const QString& text) {
    if (text.isEmpty())
        return {};
    const DateTime moment = VarToTimeValue(text);
    return DateOf(moment).toString(u"MM/dd/yy") + TimeOf(moment).toString(u" HH:mm");
}

double DateDiffHours(const Value& first, const Value& second) {
    if (VarIsBlankDate(first) || VarIsBlankDate(second))
        return 0;
    return (VarToDateDef(first).days - VarToDateDef(second).days) * 24;
}

QString HoursToHHMM(float hours) {
    const double size = std::abs(hours);
    const double minutes = std::nearbyint((size - std::trunc(size)) * 60);
    const QString text = VarToWholeText(std::trunc(size) + (minutes == 60 ? 1 : 0)) + ":" +
                         PadLeft(FloatToText(std::fmod(minutes, 60)), 2, "0");
    return hours < 0 && text != u"0:00" ? "-" + text : text;
}

double HHMMToHours(const QString& text) {
    const QStringView time = TrimView(text);
    const qsizetype colon = time.indexOf(u':');
    if (colon < 0)
        return TextToFloatParsed(time);
    return HourOfDay(TextToFloatParsed(time.first(colon)), time.right(2)) + TwoDigitsAfter(time, colon) / 60;
}

double TimeTextToHours(const QString& text) {
    const qsizetype secondColon = text.indexOf(u':', text.indexOf(u':') + 1);
    return HHMMToHours(text) + (secondColon < 0 ? 0 : TwoDigitsAfter(text, secondColon) / 3600);
}

}  // namespace korvel

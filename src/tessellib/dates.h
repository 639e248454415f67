// Dates and times from and to texts: always M/d/yyyy, whatever the locale.
#pragma once

#include <QDateTime>
#include <optional>

#include "platform/db/value.h"

namespace korvel {

inline constexpr DateTime kNoDate{-700000};

DateTime DateTimeOf(QDate date);
/// The date and time as the clock on the wall shows them.
DateTime DateTimeOf(const QDateTime& moment);
/// Not valid for `kNoDate`.
QDate DateOf(DateTime moment);
QTime TimeOf(DateTime moment);
DateTime UtcToLocalDateTime(DateTime utc);

/// "6/5/2009", "6/5/09" or "6/5". `today` supplies a missing century or year.
std::optional<QDate> ReadShortDate(QStringView text, QDate today);

/// `kNoDate` for Null, and for noon or midnight without a date.
DateTime VarToDateDef(const Value& value);
/// Null, unreadable or before 1900, which takes in every time without a date.
bool VarIsBlankDate(const Value& value);
/// Reads "6/5/2009 1:30:00 PM"; a part that is unreadable counts as 0.
DateTime VarToTimeValue(const Value& value);
/// Reads "1:30:00 PM" as a fraction of a day.
double VarToTimeOfDay(const Value& value);
/// "6/5/2009" also written "6-5-09", "6.5.09", "060509" or "June 5 2009"; nothing when the text is none of these.
std::optional<QDate> ReadLooseDate(const QString& text, QDate today);
/// Also reads "6-5-09", "6.5.09", "060509" and "June 5 2009". An empty text gives 0 and an unreadable one `today`.
/// Throws `ConversionError` when six digits, or a text with a month's name, make no date.
DateTime VarToDateLoose(const Value& value, QDate today);

/// "6/5/2009"; "0/0/0000" for no date.
QString VarToDateStr(const Value& value);
/// 20090605; 0 for a blank date.
int VarToYYYYMMDD(const Value& value);
QString VarToYYYYMMDDNum(const Value& value);
/// "6/5"; "" for a blank date.
QString VarToMonthDay(const Value& value);
/// "14:05:00"; "" for a value that is no number.
QString VarToHHNNSS(const Value& value);
/// "1405"; "0000" for a blank date.
QString VarToHHNN(const Value& value);
/// "6/5/2009 2:05:00 PM" gives "06/05/09 14:05".
QString DateTextToShort(const QString& text);
/// The first minus the second; 0 when either is blank.
double DateDiffHours(const Value& first, const Value& second);

/// 1.5 gives "1:30".
QString HoursToHHMM(float hours);
/// "2:15 PM" gives 14.25.
double HHMMToHours(const QString& text);
/// As `HHMMToHours`, with seconds.
double TimeTextToHours(const QString& text);

}  // namespace korvel

// The text forms of numbers and dates, which are the same in every locale.
#pragma once

#include <QDate>
#include <optional>

#include "platform/db/value.h"

namespace korvel {

/// At most 15 significant digits, without trailing zeros: "1.5", "1E-5".
QString GeneralNumberText(double number);
QString CurrencyAmountText(Currency amount);
/// "6/5/2009 1:30:00 PM", without the date on day 0 and without the time at midnight.
QString DateTimeValueText(DateTime date);

/// A decimal number, with blanks around it allowed.
std::optional<double> ParseNumberText(QStringView text);
/// "6/5/2009" or "2009-06-05", a time such as "1:30 PM" or "13:30:00", or both.
std::optional<DateTime> ParseDateTimeText(const QString& text);

/// The year that a user means by typing only its last two digits: the one within fifty years of `today`, so that
/// in 2026 "99" is 1999 and "27" is 2027.
int YearOfTwoDigits(int lastTwoDigits, QDate today);

}  // namespace korvel

// A time zone's rules, for the time stamps of quotes sent to the ordering system.
#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace korvel {

class Clock;

/// By its Windows name ("Eastern Standard Time") or its IANA name. Throws `Error` for an unknown one.
QTimeZone ReadTimeZone(const QString& name);

QDateTime NowUtc(const Clock& clock);
bool IsDaylightTime(const QTimeZone& zone, const QDateTime& moment);

/// UTC is the local time plus the bias. A zone without daylight saving has one bias for both.
double StandardBiasDays(const QTimeZone& zone, int year);
double DaylightBiasDays(const QTimeZone& zone, int year);

/// A date serial moved by `days`. Before day 0 the time of day counts away from zero, so the sign turns.
inline double ShiftDateSerial(double days, double serial) {
    return serial >= 0 ? serial + days : serial - days;
}

/// The change of that year, as the zone's clocks read when it comes. Throws `Error` when there is none.
QDateTime StandardStart(const QTimeZone& zone, int year);
QDateTime DaylightStart(const QTimeZone& zone, int year);

}  // namespace korvel

#include "tessellib/time_zones.h"

#include "platform/system/clock.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

QDateTime NewYear(int year) {
    return QDate(year, 1, 1).startOfDay(Qt::UTC);
}

std::optional<QTimeZone::OffsetData> ChangeOfYear(const QTimeZone& zone, int year, bool toDaylight) {
    for (const QTimeZone::OffsetData& change : zone.transitions(NewYear(year), NewYear(year + 1))) {
        if ((change.daylightTimeOffset != 0) == toDaylight)
            return change;
    }
    return std::nullopt;
}

QDateTime StartOf(const QTimeZone& zone, int year, bool toDaylight, const char* whenNone) {
    const auto change = ChangeOfYear(zone, year, toDaylight);
    if (!change)
        throw Error(whenNone);
    return change->atUtc.toOffsetFromUtc(zone.offsetFromUtc(change->atUtc.addSecs(-1)));
}

}  // namespace

QTimeZone ReadTimeZone(const QString& name) {
    const QByteArray translated = QTimeZone::windowsIdToDefaultIanaId(name.toUtf8());
    const QByteArray id = translated.isEmpty() ? name.toUtf8() : translated;
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        throw Error("Unknown time-zone: " + name + " |");
    return QTimeZone(id);
}

QDateTime NowUtc(const Clock& clock) {
    return clock.Now().toUTC();
}

bool IsDaylightTime(const QTimeZone& zone, const QDateTime& moment) {
    return zone.isDaylightTime(moment);
}

double StandardBiasDays(const QTimeZone& zone, int year) {
    return -zone.standardTimeOffset(NewYear(year)) / kSecondsPerDay;
}

double DaylightBiasDays(const QTimeZone& zone, int year) {
    const auto change = ChangeOfYear(zone, year, true);
    return change ? -change->offsetFromUtc / kSecondsPerDay : StandardBiasDays(zone, year);
}

QDateTime StandardStart(const QTimeZone& zone, int year) {
    return StartOf(zone, year, false, "No start of standard time defined");
}

QDateTime DaylightStart(const QTimeZone& zone, int year) {
    return StartOf(zone, year, true, "No start of daylight time defined");
}

}  // namespace korvel

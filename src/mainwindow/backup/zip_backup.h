// The nightly archive of the jobs that changed during the day.
#pragma once

#include <QDateTime>

namespace korvel {

class TModDB;
struct Context;

/// "24045": the year and its day. The small hours belong to the day before.
QString ZipDayKey(const QDateTime& now);
/// Milliseconds until the clock next shows `time` ("3:00 AM"); a whole day when it shows it now.
int MillisecondsUntil(const QString& time, QTime now);

QString NightlyZipLogPath(const Context& context);

/// Archives the jobs of one location, or with an empty `warehouse` those of the user's own settings.
void AutoCopyFolders(const TModDB& db, const QString& warehouse);
/// Every location that takes part.
void AutoCopyLocations(const TModDB& db);

}  // namespace korvel

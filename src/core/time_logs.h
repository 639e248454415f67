// The start-up trace and the two time logs. Each line is on disk at once, so that it survives a crash.
#pragma once

#include <QString>

namespace korvel {

struct Context;

struct TimeLogs {
    bool jobTimeLogOn = false;
    bool userTimeLogOn = false;
    QString jobTimeLogPath;
    QString userTimeLogPath;

    /// Ask before building a line inside a loop.
    bool AnyOn() const { return jobTimeLogOn || userTimeLogOn; }
};

/// "2:07:09 PM", as the lines of a time log begin.
QString LogTime(const Context& context);

/// Begins "ListLog.txt" afresh when its flag file asks for it.
void BeginStartupTrace(const Context& context);
void LogStartup(const Context& context, const QString& text);

/// Begins the log beside the job when its flag file asks for it. A log ends when its flag is cleared.
void StartJobTimeLog(const Context& context, const QString& jobPath);
/// Begins the administrator's log of user actions; false when its file cannot be made.
bool StartUserTimeLog(const Context& context);

/// Adds a line to each log that is on. A log never stops the work, so errors are ignored.
void WriteTimeLog(const Context& context, const QString& text);

}  // namespace korvel

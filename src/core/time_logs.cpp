#include "core/time_logs.h"

#include <QLocale>

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

QString TracePath(const Context& context) {
    return context.folders.userDataFolder + "ListLog.txt";
}

bool Begin(const QString& path, const QStringList& lines) {
    try {
        WriteLines(path, lines);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

void Append(const QString& path, const QString& line) {
    try {
        AppendLine(path, line);
    } catch (const FileError&) {
        // The work matters more than the record of it.
    }
}

bool BeginTimeLog(const Context& context, const QString& path, const QString& subject) {
    return Begin(path, {LogTime(context) + "  Logging data for " + subject + context.program.appTitle +
                            " Version: " + context.program.FullVersion(),
                        ""});
}

}  // namespace

QString LogTime(const Context& context) {
    return QLocale::c().toString(context.clock.Now().time(), "h:mm:ss AP");
}

void BeginStartupTrace(const Context& context) {
    context.flags.startupTraceOn = !context.flags.bundlingMode && HasFlagFile(context.folders, FlagFile::LogStartup) &&
                                   Begin(TracePath(context), {"Korvel creation"});
}

void LogStartup(const Context& context, const QString& text) {
    if (context.flags.startupTraceOn && HasFlagFile(context.folders, FlagFile::LogStartup))
        Append(TracePath(context), text);
}

void StartJobTimeLog(const Context& context, const QString& jobPath) {
    TimeLogs& logs = context.timeLogs;
    logs.jobTimeLogPath = ChangeFileExt(jobPath, ".log");
    logs.jobTimeLogOn = HasFlagFile(context.folders, FlagFile::TimeLog) &&
                        BeginTimeLog(context, logs.jobTimeLogPath, logs.jobTimeLogPath + "  ");
}

bool StartUserTimeLog(const Context& context) {
    TimeLogs& logs = context.timeLogs;
    logs.userTimeLogPath =
        context.folders.userDataFolder + "Korvel_TimeLog_" + context.clock.Now().toString("yyyyMMdd_HHmmss") + ".log";
    logs.userTimeLogOn = BeginTimeLog(context, logs.userTimeLogPath, "");
    return logs.userTimeLogOn;
}

void WriteTimeLog(const Context& context, const QString& text) {
    const TimeLogs& logs = context.timeLogs;
    if (logs.jobTimeLogOn)
        Append(logs.jobTimeLogPath, text);
    if (logs.userTimeLogOn)
        Append(logs.userTimeLogPath, text);
}

}  // namespace korvel

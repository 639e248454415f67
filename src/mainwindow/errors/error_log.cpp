/*
 * Describes a caught exception as text and keeps it on disk. WriteErrorLog lays the log out under
 * fixed headings and WriteErrorDigest finds its way by them, so a change to a heading must be made
 * in both.
 */
#include "mainwindow/errors/error_log.h"

#include <QCoreApplication>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/program_info.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

QString Stamp(const Context& context) {
    return context.clock.Now().toString(u"M/d/yyyy h:mm:ss AP");
}

// An error without a stack gets a frame with just the program's name as its module, so callers
// need not check for one.
StackFrame Origin(const CaughtError& error) {
    return error.stack.empty() ? StackFrame{.module = QCoreApplication::applicationName()} : error.stack.front();
}

}  // namespace

CaughtError CaughtError::Of(const std::exception& error) {
    return {ExceptionClassName(error), MessageOf(error), CallStackOfLastThrow()};
}

QString CaughtError::Text() const {
    const StackFrame origin = Origin(*this);
    // 0x4A1F becomes "00004A1F"; an address of more than eight digits keeps them all.
    const QString address = QString::number(origin.address, 16).toUpper().rightJustified(8, '0');
    return "Exception '" + className + "' in module " + origin.module + " at " + address + "\r\n" + message;
}

QString ErrorLogPath(const Context& context) {
    return context.folders.userDataFolder + "Error.log";
}

void WriteErrorLog(const Context& context, const CaughtError& error) {
    const QString dashes(27, '-');
    // The 27 dashes on either side of the time mark the start of the entry for WriteErrorDigest,
    // which looks for ten in a row.
    QStringList lines{dashes + Stamp(context) + dashes, error.Text(), "", "Call stack:"};
    for (const StackFrame& frame : error.stack)
        lines << frame.ToText();
    // The log's readers stop at these two headings. A thrown exception leaves no registers worth keeping.
    lines << QString("Main Thread ID = %1, Current Thread ID = %1").arg(QCoreApplication::applicationPid())
          << "Registers:";
    const StackFrame origin = Origin(error);
    lines << "Additional info:" << error.message + " (" + origin.file + ", " + QString::number(origin.line) + ')';
    DeleteFile(ErrorLogPath(context));
    WriteLines(ErrorLogPath(context), lines);
}

QString WriteErrorDigest(const Context& context) {
    if (!FileExists(ErrorLogPath(context)))
        return {};
    const QStringList log = ReadLines(ErrorLogPath(context));
    // Searches from the end. Without a line of dashes the index falls to -1, and the digest is
    // written empty.
    qsizetype line = log.size() - 1;
    while (line >= 0 && !log[line].contains("----------"))
        --line;

    QStringList digest;
    if (line >= 0) {
        digest << context.program.appTitle + " Version " + context.program.FullVersion() + "  " + Stamp(context);
        if (!context.job.jobFileName.trimmed().isEmpty())
            digest << "Job last opened: " + context.job.jobFolder + context.job.jobFileName;
        // Stops short of "Registers:", so the additional info after it stays out of the digest.
        for (; line < log.size() && !log[line].contains("Registers:"); ++line)
            digest << log[line];
    }
    // The name goes down to the minute, so two digests within one minute get the same path.
    const QString path = context.folders.userDataFolder + context.clock.Now().toString(u"MMddHHmm") + ".LOG";
    WriteLines(path, digest);
    return path;
}

}  // namespace korvel

/*
 * Turns an exception into what the user gets: a box, a box with log text, a mail to support, or
 * nothing. ShowError first asks NoticeOfKnownError; an error without a notice goes to the time
 * zone mail or, failing that, to ReportUnanticipated, which silences what comes after it. The
 * constructor also installs a crash handler that writes the log and its digest, and the destructor
 * removes it.
 */
#include "mainwindow/errors/error_filter.h"

#include <QUrl>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/outside_databases.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "mainwindow/errors/error_log.h"
#include "mainwindow/errors/known_errors.h"
#include "platform/system/files.h"
#include "platform/system/processes.h"
#include "platform/system/system_info.h"
#include "tessellib/crash_log.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kLongestBody = 1800;  // Mail programs refuse a longer link.
constexpr char kStackMark[] = "***";
constexpr char kUnknownZone[] = "Unknown time-zone:";

// An empty text means that the error is known but is not to be told, so nothing is shown.
void ShowBox(const Context& context, const ErrorNotice& notice) {
    if (!notice.text.isEmpty())
        MessageBoxTop(context.prompts, notice.text, notice.caption, Buttons::Ok, notice.icon);
}

/// The error may be that the disk is full, and must be told all the same.
CondensedLog Log(const Context& context, const CaughtError& error, bool withDigest) {
    // Stays empty when the log could not be written or read. When only the digest fails it has
    // been filled already and is still returned.
    CondensedLog log;
    try {
        WriteErrorLog(context, error);
        log = ReadExceptionLogText(ErrorLogPath(context));
        if (withDigest)
            WriteErrorDigest(context);
    } catch (const FileError&) {
    }
    return log;
}

QString ProgramName(const Context& context) {
    return context.program.appTitle + ' ' + context.program.FullVersion();
}

void MailSupport(const Context& context, const QString& subjectEnd, const QString& body) {
    const QString subject = "Error occurred in " + ProgramName(context) + subjectEnd;
    // Subject and body are percent-encoded so that an & or a line break in them cannot end their
    // part of the link; the @ of the address is left as it is.
    context.launcher.Open("MailTo:" + QUrl::toPercentEncoding(context.site.supportEmail, "@") +
                          "?subject=" + QUrl::toPercentEncoding(subject) + "&Body=" + QUrl::toPercentEncoding(body));
}

QString ReportBody(const Context& context, const CaughtError& error, const QString& log) {
    const Folders& folders = context.folders;
    QString body = "Ran into an error in " + ProgramName(context) + (folders.sharedExe ? " Shared" : "") +
                   (context.flags.bundlingMode ? " (while Bundling)" : "") +
                   (context.flags.bundlingPdfOnly ? " ( PDF only)" : "") +
                   ", and am sending you this Email to try to resolve the error.  (" + WindowsShortName() +
                   ", Matl:" + QString::number(context.program.matlAdminVersion) + ", EXE:" + folders.exeFolder +
                   ", Data:" + folders.dataFolder + " Warehouse:" + context.job.currentWarehouse +
                   " ZazAdiziSQL:" + (context.outside.schedulerLocation.useSql ? "Yes" : "No") +
                   (folders.virtualInstall ? "" : " Not") + " Virtualized) " + log;
    // What follows the first " SQL=" of the message, empty when there is none. It goes in right
    // behind the first *** of the body, in place of the one character that stands there, and a new
    // *** closes it. Ahead of the rest of the log it is less likely to be lost when the body is
    // cut to 1800 characters.
    const QString sql = error.message.section(" SQL=", 1);
    if (const qsizetype mark = body.indexOf(kStackMark); mark >= 0 && !sql.isEmpty())
        body.replace(mark + std::strlen(kStackMark), 1, " SQL=" + sql + kStackMark);
    return body.left(kLongestBody);
}

void ReportTimeZone(const Context& context, const QString& message) {
    // "Unknown time-zone: Mars|x" yields "Mars".
    const QString zone = message.section(kUnknownZone, 1).section('|', 0, 0).trimmed();
    MailSupport(context, " Time Zone problem",
                QString(kUnknownZone) + ' ' + zone + " (OS: " + WindowsShortName() + ')');
    ShowBox(context, {"Registry read problem",
                      "There was a problem extracting Time Zone info from your computer\r\n\r\n"
                      "Please send the email just created with the information"});
}

}  // namespace

TExcDialogFilter::TExcDialogFilter(const Context& context) : context_(context) {
    // The handler keeps a reference to `context`, which must therefore outlive this filter.
    OnCrash([&context](const QString& reason) { Log(context, {"Crash", reason, CallStackOfLastThrow()}, true); });
}

TExcDialogFilter::~TExcDialogFilter() {
    // An empty handler takes the place of the one that refers to the context, since the context
    // may be gone after this.
    OnCrash({});
}

void TExcDialogFilter::ShowError(const std::exception& thrown) {
    // Comes first because the call stack is that of the last throw, and a later step might throw
    // and catch again.
    const CaughtError error = CaughtError::Of(thrown);
    context_.splash.Send(SplashMessage::Hide);
    // Once an unknown error has been reported, known ones are kept quiet too, and no log is
    // written for them.
    if (errorsSilenced_)
        return;
    if (auto notice = NoticeOfKnownError(context_, error)) {
        // The log of a known error gets no digest, and only its part before " ***" is added to the
        // box. If logging failed, the box shows the notice alone.
        if (const QString log = notice->withLog ? Log(context_, error, false).text : QString(); !log.isEmpty())
            notice->text += "\r\n\r\n" + TextBeforeMarker(log, QString(' ') + kStackMark);
        ShowBox(context_, *notice);
    } else if (error.message.contains(kUnknownZone)) {
        // This leaves `errorsSilenced_` alone, so later errors are still told.
        ReportTimeZone(context_, error.message);
    } else {
        ReportUnanticipated(error);
    }
}

void TExcDialogFilter::ReportUnanticipated(const CaughtError& error) {
    const CondensedLog log = Log(context_, error, true);
    const CurrentJob& job = context_.job;
    const QString lastJob = job.jobFileName.trimmed().isEmpty() ? QString()
                                                                : ", Last selected job: " + job.jobFolder +
                                                                      job.jobFileName + context_.flags.jobLocalNote;
    MailSupport(context_, lastJob, ReportBody(context_, error, log.text));
    // Set before the box opens, so that an error raised while it is up does not start a second
    // report.
    errorsSilenced_ = true;
    constexpr int kLongestPlace = 400;  // A deep stack would push the box's button off the screen.
    ShowBox(context_, {"Future errors during this session will not be notified",
                       error.message +
                           "\r\n\r\nIt is advisable to restart this program!\r\n\r\n"
                           "Please send the email just created with the error information\r\n"
                           "and also add to it what you were doing at the time.\r\n"
                           "If you were working on a JOB file, please attach that for review.\r\n\r\n" +
                           log.crashLogStack.left(kLongestPlace)});
}

}  // namespace korvel

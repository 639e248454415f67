/*
 * Composes a mail from the request, the current job and the user's preferences, sends it by SMTP
 * and reports the outcome. SendMail calls Deliver, which picks the server, builds the message and
 * sends it. A failure reported by the SMTP result is written to the error log and comes back as
 * false, while a thrown Error removes the log and goes on to the caller once the user has been
 * told. The log file is therefore shared by both ways of failing and speaks of the latest one.
 */
#include "mainwindow/mail/sending_email.h"

#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/preferences.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "platform/db/database_file.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "tessellib/downloads.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kDefaultPort = 25;

QString ErrorLogPath(const Context& context) {
    return context.folders.userDataFolder + "errorLog.xml";
}

/// A second listing of the job may still have it open, and be writing to it.
QByteArray ReadAttachment(const QString& path) {
    if (!IsDatabaseOpen(path))
        return ReadFileBytes(path);
    // Holds a copy made through the database while the original is open. The folder is deleted on
    // return, so the bytes are read before that.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw FileError(FileStep::Create, folder.path(), folder.errorString());
    const QString copy = folder.filePath("attachment");
    CopyDatabase(path, copy);
    return ReadFileBytes(copy);
}

MailMessage Compose(const Context& context, const SendEmail& mail) {
    MailMessage message{
        context.preferences.email.address.trimmed(), {mail.recipient.trimmed()}, mail.subject, mail.body};
    // Without a recipient in the request, the mail goes to the addresses kept with the current
    // job.
    if (mail.recipient.isEmpty())
        message.to = {context.job.mailSendTo.trimmed(), context.job.mailSendToCC.trimmed()};
    // Drops blank addresses: with mailSendTo filled in and mailSendToCC empty, one recipient
    // remains.
    message.to.removeAll(QString());
    if (!mail.attachment.isEmpty()) {
        message.attachmentName = ExtractNamePart(mail.attachment);
        message.attachment = ReadAttachment(mail.attachment);
    }
    return message;
}

// Of the server's settings only host and port are written; the account and password are left out.
void WriteErrorLog(const Context& context, const SmtpServer& server, const SmtpResult& result) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("SendMail");
    xml.writeTextElement("Server", server.host + ':' + QString::number(server.port));
    xml.writeTextElement("Error", result.error);
    for (const QString& reply : result.replies)
        xml.writeTextElement("Reply", reply);
    // Also closes the open SendMail element, so `bytes` is complete only after this call.
    xml.writeEndDocument();
    WriteFileBytes(ErrorLogPath(context), bytes);
}

// A connection that ends badly after delivery brings a notice but still counts as success. Errors
// thrown while composing, such as an unreadable attachment, pass through to SendMail.
bool Deliver(const Context& context, const SendEmail& mail) {
    const Scoped batch(context.flags.inBatchOperation, true);
    const SmtpServer server = MailServer(context);
    const SmtpResult result = SendSmtp(server, Compose(context, mail));
    if (!result.delivered)
        WriteErrorLog(context, server, result);
    else if (!result.closedCleanly)
        ShowInfo(context.prompts, "Connection to SMTP server not closed cleanly.", "Email");
    return result.delivered;
}

void TellFailure(const Context& context) {
    ShowInfo(context.prompts,
             "The email was NOT successfully sent.\r\nLog file available at:\r\n  " + ShownPath(ErrorLogPath(context)),
             "FAILURE");
}

}  // namespace

SmtpServer MailServer(const Context& context) {
    EmailPreferences& email = context.preferences.email;
    SmtpServer server{
        .host = context.site.smtpRelay, .port = kDefaultPort, .trustedRoots = TrustedRoots(context.settings)};
    // A custom server that is switched on but has no host falls back to the relay on port 25,
    // without encryption settings or account from the preferences.
    if (!email.smtpUseCustom || email.smtpHost.isEmpty())
        return server;

    // `email` refers to the preferences themselves, so a port filled in here stays there after the
    // call.
    if (email.smtpPort.isEmpty())
        email.smtpPort = QString::number(kDefaultPort);
    server.host = email.smtpHost;
    server.port = email.smtpPort.toInt();
    // Port 465 expects TLS from the first byte. Another port, such as 587, starts in plain text
    // and is upgraded by STARTTLS.
    if (email.smtpSsl)
        server.security = email.smtpPort == "465" ? SmtpSecurity::ImplicitTls : SmtpSecurity::StartTls;
    // Account and password are passed on only when authorization is switched on, even if they are
    // still filled in.
    if (email.smtpAuthorization) {
        server.account = email.smtpAuthAccount;
        server.password = email.smtpAuthPassword;
    }
    return server;
}

void SendMail(const Context& context, const SendEmail& mail) {
    bool delivered = false;
    try {
        delivered = Deliver(context, mail);
    } catch (const Error&) {
        DeleteFile(ErrorLogPath(context));  // It would give the reason for an earlier failure.
        TellFailure(context);
        // The user has seen only the general message, so the caller still receives the error with
        // its cause.
        throw;
    }
    if (delivered)
        ShowInfo(context.prompts, "Email was successful.", "Email sent");
    else
        TellFailure(context);
}

}  // namespace korvel

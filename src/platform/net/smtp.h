// Sending one mail over SMTP. Certificates are always verified.
#pragma once

#include <QStringList>

namespace korvel {

enum class SmtpSecurity { None, StartTls, ImplicitTls };

struct SmtpServer {
    QString host;
    int port = 25;
    SmtpSecurity security = SmtpSecurity::None;  ///< A server that does not offer it is sent nothing.
    QString account = {};                        ///< Empty for no log-in.
    QString password = {};
    QString trustedRoots = {};  ///< A PEM file to trust in place of the system's certificates.
    int patienceSeconds = 30;
};

struct MailMessage {
    QString from;
    QStringList to;
    QString subject;
    QString body;
    QString attachmentName = {};  ///< Empty for no attachment.
    QByteArray attachment = {};
};

struct SmtpResult {
    bool delivered = false;
    bool closedCleanly = false;
    QString error = {};
    QStringList replies = {};  ///< Only the server's side of the exchange, so never the password.
};

SmtpResult SendSmtp(const SmtpServer& server, const MailMessage& message);

}  // namespace korvel

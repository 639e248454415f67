// Mailing a job to the plant.
#pragma once

#include "core/requests/send_mail.h"
#include "platform/net/smtp.h"

namespace korvel {

struct Context;

/// The user's own server when one is set and switched on, and else the installation's relay.
SmtpServer MailServer(const Context& context);

/// Tells the user how it went. The reason for a failure is left in "errorLog.xml".
void SendMail(const Context& context, const SendEmail& mail);

}  // namespace korvel

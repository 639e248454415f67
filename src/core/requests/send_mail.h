// Asks for the mail windows. The addresses are `CurrentJob::mailSendTo` and `mailSendToCC`.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

/// The modal window in which the message is written.
struct WriteMail {
    using Result = std::optional<QString>;  ///< The message's text; nothing after "Abort".

    /// A user with a role edits the two addresses too. Anyone else only sees `recipient`.
    bool addressing = false;
    QString recipient = {};
};

/// Sends one message and tells the user how it went. The attachment must not be open as a database.
struct SendEmail {
    using Result = void;

    QString subject;
    QString body;
    QString recipient = {};  ///< When empty, the two addresses.
    QString attachment = {};
};

}  // namespace korvel

// Real mail and HTTPS servers on the loopback address, with a certificate of their own.
#pragma once

#include <QProcess>

#include "kit/scratch_folder.h"

namespace korvel {

class Settings;

class SecureServer {
public:
    enum class Kind {
        /// Answers "GET /v1/bits" with the file "GET_v1_bits" of `folder`, or with 404, and adds a line to "requests".
        /// A file that begins "SLOW" is never sent, "CUT" only in half, and "OPEN" without its length; one that begins
        /// "TRICKLE" goes three bytes a second.
        Https,
        /// Demands STARTTLS and the log-in "lister", "hunter2". Leaves "envelope", "subject", "body" and each
        /// attachment in `folder`. While that holds a file "rude", it hangs up in place of saying goodbye.
        Mail,
        /// The branch ordering service: takes a POST only as "multipart/form-data;Boundary=SimpleAGB" (else 415),
        /// keeps the n-th body as "bodyN", and answers with "replyN", or else "reply". A reply that begins "SLOW"
        /// is never sent, one that begins "TRICKLE" goes three bytes a second, and one that begins "500 " is sent
        /// without those four characters and with status 500.
        Ordering,
    };

    explicit SecureServer(Kind kind);
    ~SecureServer();

    QString Port() const { return port_; }
    QString Address() const { return "127.0.0.1:" + port_; }
    void BeTrustedBy(Settings& settings) const;

    const ScratchFolder folder;

private:
    QProcess process_;
    QString port_;
};

}  // namespace korvel

// HTTP and HTTPS requests. Certificates are always verified.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace korvel {

struct HttpHeader {
    QString name;
    QString value;
};

struct HttpRequest {
    QString url;
    QByteArray method = "GET";
    std::vector<HttpHeader> headers = {};
    QByteArray body = {};
    QString proxy = {};         ///< "host:port"; empty for the system's proxy, if it has one.
    QString trustedRoots = {};  ///< A PEM file to trust in place of the system's certificates.
    int patienceSeconds = 30;   ///< For connecting, and for any silence after that.
    int limitSeconds = 120;     ///< For the whole of it, however steadily the bytes trickle in.
    /// Told the bytes received so far, several times a second however quiet the line is, so that a window can be
    /// painted and an Abort button heard meanwhile. Answers false to abort.
    std::function<bool(qint64 received)> proceed = {};
    /// Told the bytes of the body sent so far, and their total, each time more have gone.
    std::function<void(qint64 sent, qint64 total)> sending = {};
};

enum class HttpFailure { None, NoProxy, NoConnection, Aborted, Other };

struct HttpResponse {
    HttpFailure failure = HttpFailure::None;  ///< `None` when a whole answer came, whatever its status.
    QString error;                            ///< The failure in words.
    int status = 0;
    QByteArray body;
    /// The server gave no length and simply hung up at the end, so a part looks like the whole.
    bool openEnded = false;

    bool Succeeded() const { return failure == HttpFailure::None && status >= 200 && status < 300; }
};

/// Follows no redirection, so that a key among the headers goes to no other host.
HttpResponse SendHttp(const HttpRequest& request);

/// Follows redirections, though never from HTTPS to HTTP, and asks caches on the way for a fresh copy.
/// Whatever arrives stays in the file, be it an error page or half the content.
HttpResponse DownloadToFile(const HttpRequest& request, const QString& path);

}  // namespace korvel

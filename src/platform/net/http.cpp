/*
 * Runs one HTTP exchange per Transfer, which wraps a libcurl easy handle. The constructor sets the
 * options, headers may still be added after it, and Perform then drives the transfer and turns its
 * outcome into an HttpResponse. Meanwhile the static callbacks hand the body to a sink and note
 * the byte counts, the dialled port and any exception in members that Perform and FailureOf read.
 * SendHttp's sink gathers the body in memory, and DownloadToFile's writes it to disk.
 */
#include "platform/net/http.h"

#include <curl/curl.h>
#include <netinet/in.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/net/transfer_loop.h"
#include "platform/system/paths.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

constexpr long kMostRedirections = 10;
// 268,435,456 bytes. An answer of exactly this size still passes in SendHttp; one byte more makes
// the sink refuse, which ends the transfer as `Other`.
constexpr qsizetype kLargestAnswer = 256 * 1024 * 1024;

class Transfer {
public:
    /// The sink answers false when it cannot take the bytes.
    using Sink = std::function<bool(QByteArrayView)>;

    Transfer(const HttpRequest& request, Sink sink)
        : request_(request), url_(QUrl::fromUserInput(request.url)), sink_(std::move(sink)) {
        SetRoute();
        SetContent();
        SetCallbacks();
    }
    ~Transfer() {
        // The handle goes first, because it still points at the header list.
        curl_easy_cleanup(curl_);
        curl_slist_free_all(headers_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void AddHeader(const QString& name, const QString& value) {
        // A line break in a value would begin a header of its own.
        const QString line = QString(name + ": " + value).remove('\r').remove('\n');
        // libcurl copies the line, so the temporary may go. The first append changes the head of
        // the list from null.
        headers_ = curl_slist_append(headers_, line.toUtf8());
    }

    void FollowRedirections() {
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, kMostRedirections);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, IsSecure() ? "https" : "http,https");
    }

    HttpResponse Perform() {
        // Set only now, because AddHeader may have changed the head of the list since the
        // constructor ran.
        Set(CURLOPT_HTTPHEADER, headers_);
        const CURLcode code =
            PerformInSlices(curl_, [this] { return !request_.proceed || request_.proceed(received_); });
        // An exception must not pass through libcurl's C code, so OnProgress stores it and aborts;
        // it goes on to the caller from here, in place of a response.
        if (thrown_)
            std::rethrow_exception(thrown_);
        // Stays 0 when no status line came.
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        HttpResponse response{.failure = FailureOf(code, status), .status = static_cast<int>(status)};
        response.openEnded = IsOpenEnded();
        if (code == CURLE_ABORTED_BY_CALLBACK)
            response.error = "The transfer was cancelled.";
        else if (code != CURLE_OK)
            response.error = errorText_[0] ? errorText_ : curl_easy_strerror(code);
        return response;
    }

private:
    template <class Option>
    void Set(CURLoption option, Option value) {
        curl_easy_setopt(curl_, option, value);
    }

    // Without a length or chunks, an HTTP/1 body ends where the connection does. From HTTP/2 on,
    // the protocol itself marks the end, so the headers do not matter. The -1 asks for the last
    // answer in a chain of redirections.
    bool IsOpenEnded() const {
        long version = 0;
        curl_easy_getinfo(curl_, CURLINFO_HTTP_VERSION, &version);
        const auto has = [this](const char* name) {
            curl_header* header = nullptr;
            return curl_easy_header(curl_, name, 0, CURLH_HEADER, -1, &header) == CURLHE_OK;
        };
        return version < CURL_HTTP_VERSION_2_0 && !has("Content-Length") && !has("Transfer-Encoding");
    }

    bool IsSecure() const { return url_.scheme() == "https"; }

    void SetRoute() {
        // libcurl copies string options, so temporaries will do here and below; the body given to
        // CURLOPT_POSTFIELDS is the exception.
        Set(CURLOPT_URL, url_.toEncoded().constData());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_CONNECTTIMEOUT, long{request_.patienceSeconds});
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(CURLOPT_LOW_SPEED_TIME, long{request_.patienceSeconds});
        Set(CURLOPT_TIMEOUT, long{request_.limitSeconds});
        if (!request_.proxy.isEmpty()) {
            Set(CURLOPT_PROXY, request_.proxy.toUtf8().constData());
            Set(CURLOPT_NOPROXY, "");
        }
        if (!request_.trustedRoots.isEmpty())
            Set(CURLOPT_CAINFO, QFile::encodeName(LocalPath(request_.trustedRoots)).constData());
    }

    void SetContent() {
        Set(CURLOPT_USERAGENT, QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8().constData());
        // CURLOPT_CUSTOMREQUEST changes only the method's word, while CURLOPT_POSTFIELDS supplies
        // the body. The explicit size lets the body hold zero bytes. libcurl keeps a pointer to
        // the body, so the request must outlive the transfer. With GET a body is not sent.
        if (request_.method != "GET") {
            Set(CURLOPT_CUSTOMREQUEST, request_.method.constData());
            Set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{request_.body.size()});
            Set(CURLOPT_POSTFIELDS, request_.body.constData());
        }
        for (const HttpHeader& header : request_.headers)
            AddHeader(header.name, header.value);
    }

    void SetCallbacks() {
        Set(CURLOPT_ERRORBUFFER, errorText_);
        Set(CURLOPT_WRITEFUNCTION, OnData);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_NOPROGRESS, 0L);
        Set(CURLOPT_XFERINFOFUNCTION, OnProgress);
        Set(CURLOPT_XFERINFODATA, this);
        Set(CURLOPT_OPENSOCKETFUNCTION, OnDial);
        Set(CURLOPT_OPENSOCKETDATA, this);
    }

    // Separates "nobody was reached" from later trouble. A connect time of 0 on a timeout means
    // that no connection was made, while a status means that some server has already answered. For
    // an http URL without a port, a failed dial to 8080 gives `NoProxy` and one to 80 gives
    // `NoConnection`. A dialled port of 0 means that no socket was opened, as when the name was
    // not found.
    HttpFailure FailureOf(CURLcode code, long status) const {
        if (code == CURLE_OK)
            return HttpFailure::None;
        if (code == CURLE_ABORTED_BY_CALLBACK)
            return HttpFailure::Aborted;
        if (code == CURLE_COULDNT_RESOLVE_PROXY)
            return HttpFailure::NoProxy;
        double connectedAfter = 0;
        curl_easy_getinfo(curl_, CURLINFO_CONNECT_TIME, &connectedAfter);
        const bool unreached = code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
                               (code == CURLE_OPERATION_TIMEDOUT && connectedAfter == 0);
        if (!unreached || status != 0)
            return HttpFailure::Other;
        // The library does not say whether it chose a proxy, but the port that it dialled does.
        const bool proxied = dialledPort_ != 0 && dialledPort_ != url_.port(IsSecure() ? 443 : 80);
        return proxied ? HttpFailure::NoProxy : HttpFailure::NoConnection;
    }

    static size_t OnData(char* data, size_t, size_t size, Transfer* self) {
        // libcurl always passes 1 as the first size, so the second is the number of bytes. A
        // refusal by the sink becomes a write error, which FailureOf reports as `Other`.
        self->received_ += size;
        return self->sink_(QByteArrayView(data, size)) ? size : CURL_WRITEFUNC_ERROR;
    }

    static int OnProgress(Transfer* self, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
        try {
            // libcurl calls this often with unchanged numbers, so only growth is passed on: 0,
            // 4096, 4096, 9000 makes two calls. The total is 0 while it is unknown.
            if (self->request_.sending && total > 0 && sent > self->sent_) {
                self->sent_ = sent;
                self->request_.sending(sent, total);
            }
            return self->request_.proceed && !self->request_.proceed(self->received_);
        } catch (...) {
            self->thrown_ = std::current_exception();
            return 1;
        }
    }

    // Runs for each socket that libcurl opens, so after several addresses or redirections the last
    // port stands. SOCK_CLOEXEC keeps child programs from inheriting the connection. The -1 of a
    // failed socket() is also libcurl's mark for a bad socket.
    static curl_socket_t OnDial(Transfer* self, curlsocktype, curl_sockaddr* address) {
        sockaddr_in peer;  // The port lies at the same place in an IPv6 address.
        std::memcpy(&peer, &address->addr, sizeof peer);
        self->dialledPort_ = ntohs(peer.sin_port);
        return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    const HttpRequest& request_;
    const QUrl url_;
    const Sink sink_;
    // Created before the constructor's body runs, since that sets options on it.
    CURL* const curl_ = curl_easy_init();
    curl_slist* headers_ = nullptr;
    char errorText_[CURL_ERROR_SIZE] = {};
    qint64 received_ = 0;
    curl_off_t sent_ = 0;
    int dialledPort_ = 0;
    std::exception_ptr thrown_;
};

}  // namespace

HttpResponse SendHttp(const HttpRequest& request) {
    QByteArray body;
    Transfer transfer(request, [&](QByteArrayView bytes) { return body.append(bytes).size() <= kLargestAnswer; });
    HttpResponse response = transfer.Perform();
    response.body = body;
    return response;
}

HttpResponse DownloadToFile(const HttpRequest& request, const QString& path) {
    QFile file(LocalPath(path));
    // Opening empties an existing file, so it waits for the first bytes: a transfer that fails
    // before any arrive leaves the old file as it was.
    const auto open = [&] { return file.isOpen() || file.open(QIODevice::WriteOnly | QIODevice::Unbuffered); };
    Transfer transfer(request, [&](QByteArrayView bytes) {
        return open() && !WriteFaults::Strikes() && file.write(bytes.data(), bytes.size()) == bytes.size();
    });
    transfer.AddHeader("Cache-Control", "no-cache");
    transfer.AddHeader("Pragma", "no-cache");
    transfer.FollowRedirections();
    HttpResponse response = transfer.Perform();
    // An empty answer still makes a file.
    if (response.failure == HttpFailure::None)
        open();
    file.close();
    // If the file could not be opened, libcurl knows only that a write failed; this names the path
    // and the reason, and keeps the server's status.
    if (file.error() != QFile::NoError)
        return {.failure = HttpFailure::Other, .error = path + ": " + file.errorString(), .status = response.status};
    return response;
}

}  // namespace korvel

// A web server on the loopback address that gives prepared answers, byte for byte.
#pragma once

#include <QByteArrayList>
#include <QString>
#include <mutex>
#include <thread>

namespace korvel {

/// It has a thread of its own, since requests block their caller.
class WebServer {
public:
    /// One answer for each request, in order; the last is repeated. The connection is closed after each.
    explicit WebServer(QByteArrayList answers);
    ~WebServer();

    /// `Reply(200, "text")`. Each header ends in CR LF.
    static QByteArray Reply(int status, const QByteArray& body, const QByteArray& headers = {});

    QString Address() const;  ///< "127.0.0.1:port"
    QString Url(const QString& path = "/") const { return "http://" + Address() + path; }
    /// Each with its headers and body.
    QByteArrayList Requests() const;

private:
    void Serve(const QByteArrayList& answers);

    int listener_;
    int port_ = 0;
    mutable std::mutex mutex_;
    QByteArrayList requests_;
    std::thread thread_;
};

}  // namespace korvel

/*
 * Answers HTTP requests on the loopback address with prepared bytes and keeps each request for the
 * test to read. The socket listens before the thread starts, so a client may connect once the
 * constructor is done. Serve takes one connection at a time and shares `requests_` with Requests
 * under the mutex.
 */
#include "kit/web_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

namespace korvel {
namespace {

bool IsWhole(const QByteArray& request) {
    const qsizetype headersEnd = request.indexOf("\r\n\r\n");
    const QString headers = request.left(headersEnd).toLower();
    const int bodyLength = headers.section("content-length:", 1).section('\r', 0, 0).toInt();
    // Without a Content-Length the body counts as empty; the 4 is the blank line that ends the
    // headers.
    return headersEnd >= 0 && request.size() >= headersEnd + 4 + bodyLength;
}

QByteArray ReadRequest(int connection) {
    QByteArray request;
    char block[4096];
    for (ssize_t count; !IsWhole(request) && (count = read(connection, block, sizeof block)) > 0;)
        request.append(block, count);
    return request;
}

}  // namespace

WebServer::WebServer(QByteArrayList answers) : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // The port stays 0, so the system picks a free one, and getsockname reads it back.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    EXPECT_TRUE(bind(listener_, generic, size) == 0 && listen(listener_, 8) == 0 &&
                getsockname(listener_, generic, &size) == 0);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&WebServer::Serve, this, std::move(answers));
}

WebServer::~WebServer() {
    // Makes the waiting accept4 fail, which ends Serve. Closing comes after the join, so the
    // thread never uses a closed descriptor.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

QByteArray WebServer::Reply(int status, const QByteArray& body, const QByteArray& headers) {
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nConnection: close\r\n" + headers +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QString WebServer::Address() const {
    return QString("127.0.0.1:%1").arg(port_);
}

QByteArrayList WebServer::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void WebServer::Serve(const QByteArrayList& answers) {
    qsizetype served = 0;
    for (int connection; (connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; close(connection)) {
        const QByteArray request = ReadRequest(connection);
        {
            const std::lock_guard lock(mutex_);
            // Stored before the answer is sent, so a client that has its answer finds its request
            // here.
            requests_ << request;
        }
        const QByteArray& answer = answers[std::min(served++, answers.size() - 1)];
        send(connection, answer.constData(), answer.size(), MSG_NOSIGNAL);
    }
}

}  // namespace korvel

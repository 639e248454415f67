// Ports on loopback for the servers that tests start.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

namespace korvel {

inline sockaddr_in Loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

/// One that nothing listens on now.
inline quint16 FreeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

inline bool LoopbackAnswers(quint16 port) {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return connected;
}

/// Some seconds for the server to listen, while it runs.
inline bool WaitUntilListening(const QProcess& server, quint16 port) {
    const QDeadlineTimer patience(10'000);
    while (!patience.hasExpired() && server.state() == QProcess::Running) {
        if (LoopbackAnswers(port))
            return true;
        QThread::msleep(50);
    }
    return false;
}

/// Ends the server as a stopped service goes: asked first, then made to.
inline void StopServer(QProcess& server) {
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished();
}

}  // namespace korvel

/*
 * Lets one process own a name and receive texts that others send to it. Claim decides the owner by
 * a file lock and then opens a local socket; Send reaches that socket through the same path.
 * Accepted texts queue in State until Listen supplies a handler, so early ones are not lost.
 * Receiving and delivery both run from the Qt event loop of the owner's thread.
 */
#include "platform/system/instance_channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace korvel {
namespace {

constexpr int kTimeLimitMs = 2000;
constexpr int kConnectAttempts = 20;

QString SocketPath(const QString& name) {
    if (name.startsWith('/'))
        return name;
    // Either folder belongs to the user, so two users can each own the same name.
    const auto privateFolder =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? QStandardPaths::RuntimeLocation : QStandardPaths::HomeLocation;
    return QStandardPaths::writableLocation(privateFolder) + "/." + name;
}

}  // namespace

struct InstanceChannel::State {
    ~State() {
        // The socket goes while the lock is still held; otherwise closing could disturb a
        // successor that had just claimed the name.
        server.close();
        if (lock >= 0)
            close(lock);
    }

    /// A sender writes its text and hangs up, so it never waits for an instance that is busy.
    void Accept() {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            // The sender hanging up marks the end of its text, so no length or separator is
            // needed.
            QObject::connect(socket, &QLocalSocket::readChannelFinished, &server, [this, socket] {
                received << QString::fromUtf8(socket->readAll());
                socket->deleteLater();
                DeliverSoon();
            });
        }
    }

    void DeliverSoon() {
        // Runs the handler from the event loop, not inside the caller. With the server as context,
        // a pending call is dropped when the server is destroyed.
        QTimer::singleShot(0, &server, [this] {
            while (handler && !received.isEmpty())
                handler(received.takeFirst());
        });
    }

    QString path;
    int lock = -1;
    QStringList received;
    std::function<void(const QString&)> handler;
    QLocalServer server;
};

InstanceChannel::InstanceChannel(const QString& name) : state_(std::make_unique<State>()) {
    state_->path = SocketPath(name);
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::Claim() {
    State& state = *state_;
    // The lock dies with its process, whereas the socket's file outlives a killed one.
    if (state.lock < 0)
        state.lock = open(QFile::encodeName(state.path + ".lock"), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (flock(state.lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    // Only the lock's holder may do this; anyone else would cut off a running instance.
    QLocalServer::removeServer(state.path);
    state.server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&state.server, &QLocalServer::newConnection, &state.server, [&state] { state.Accept(); });
    state.server.listen(state.path);
    return true;
}

void InstanceChannel::Listen(std::function<void(const QString&)> handler) {
    state_->handler = std::move(handler);
    state_->DeliverSoon();
}

bool InstanceChannel::Send(const QString& text) const {
    // The first instance may hold the lock and not be listening yet.
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(state_->path);
        if (socket.waitForConnected(kTimeLimitMs)) {
            socket.write(text.toUtf8());
            // One wait may write only part of the text, so it repeats until nothing is left or a
            // wait fails.
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kTimeLimitMs)) {
            }
            // True means that the bytes were handed over, not that a handler has seen them.
            return socket.bytesToWrite() == 0;
        }
        // 2000 / 20 pauses 100 ms, so refused connections are retried for about two seconds.
        QThread::msleep(kTimeLimitMs / kConnectAttempts);
    }
    return false;
}

}  // namespace korvel

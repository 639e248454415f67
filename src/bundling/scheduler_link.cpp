#include "bundling/scheduler_link.h"

#include <QElapsedTimer>
#include <QLocalSocket>

namespace korvel {
namespace {

// One line a message: "S" (sent, and the receiver answers "R" once it has handled it) or "P" (posted), then the
// message, wParam and lParam in decimal.
QByteArray Line(char kind, const LinkMessage& message) {
    return QByteArray(1, kind) + ' ' + QByteArray::number(message.message) + ' ' + QByteArray::number(message.wParam) +
           ' ' + QByteArray::number(message.lParam) + '\n';
}

}  // namespace

SchedulerLink::SchedulerLink() : socket_(std::make_unique<QLocalSocket>()) {
    QObject::connect(socket_.get(), &QLocalSocket::readyRead, [this] { ReadAll(); });
}

SchedulerLink::~SchedulerLink() = default;

bool SchedulerLink::Connect(const QString& peer, int waitMilliseconds) {
    socket_->connectToServer(peer);
    return socket_->waitForConnected(waitMilliseconds);
}

bool SchedulerLink::IsPeerAlive() const {
    return socket_->state() == QLocalSocket::ConnectedState;
}

bool SchedulerLink::Post(LinkMessage message) {
    if (!IsPeerAlive())
        return false;
    socket_->write(Line('P', message));
    return socket_->flush() || socket_->bytesToWrite() == 0;
}

bool SchedulerLink::Send(LinkMessage message, int waitMilliseconds) {
    if (!IsPeerAlive())
        return false;
    const int before = receipts_;
    socket_->write(Line('S', message));
    socket_->flush();
    QElapsedTimer waited;
    waited.start();
    while (receipts_ == before && IsPeerAlive() && waited.elapsed() < waitMilliseconds)
        if (!socket_->waitForReadyRead(static_cast<int>(waitMilliseconds - waited.elapsed())))
            break;
    ReadAll();
    return receipts_ > before;
}

void SchedulerLink::ReadAll() {
    while (socket_->canReadLine()) {
        const QList<QByteArray> words = socket_->readLine().trimmed().split(' ');
        if (words.value(0) == "R") {
            ++receipts_;
            continue;
        }
        if (words.size() != 4 || (words[0] != "S" && words[0] != "P"))
            continue;
        const LinkMessage message{words[1].toInt(), words[2].toLongLong(), words[3].toLongLong()};
        if (words[0] == "S")
            socket_->write("R\n");
        if (onMessage)
            onMessage(message);
    }
}

}  // namespace korvel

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

// A message is a few words; a line longer than this is nothing the scheduler speaks, and is not kept.
constexpr qint64 kLongestLine = 256;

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
    // Whatever came before this message went out cannot answer it.
    socket_->waitForReadyRead(0);
    ReadAll();
    const qint64 mine = ++sent_;
    socket_->write(Line('S', message));
    socket_->flush();
    QElapsedTimer waited;
    waited.start();
    ReadAll();
    while (handled_ < mine && IsPeerAlive() && waited.elapsed() < waitMilliseconds) {
        if (!socket_->waitForReadyRead(static_cast<int>(waitMilliseconds - waited.elapsed())))
            break;
        ReadAll();
    }
    ReadAll();
    return handled_ >= mine;
}

void SchedulerLink::ReadAll() {
    for (;;) {
        if (!socket_->canReadLine()) {
            // A peer that sends on and on without ending its line is not buffered: the line is dropped as it comes.
            if (socket_->bytesAvailable() > kLongestLine) {
                socket_->skip(socket_->bytesAvailable());
                droppingLine_ = true;
            }
            return;
        }
        const QByteArray line = socket_->readLine();
        const bool dropped = droppingLine_ || line.size() > kLongestLine;
        droppingLine_ = false;
        if (dropped)
            continue;
        // Each "R" answers the oldest message still waiting; one more than went out answers nothing.
        if (line.trimmed() == "R") {
            if (handled_ < sent_)
                ++handled_;
            continue;
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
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

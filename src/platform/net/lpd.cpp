/*
 * Sends a job over one TCP connection as a strict sequence of steps, each acknowledged before the
 * next begins: the receive-job command, the control file with its names, then the data.
 * Conversation connects in its constructor and does all its waiting in WaitUntil, which runs a
 * local event loop. A failure leaves as a TransferError, and the socket closes as Conversation is
 * destroyed.
 */
#include "platform/net/lpd.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include "platform/net/host_address.h"
#include "platform/system/system_info.h"

namespace korvel {
namespace {

constexpr char kReceiveJob = '\2';
constexpr char kControlFile = '\2';
constexpr char kDataFile = '\3';
constexpr int kLongestName = 31;
constexpr int kLongestTitle = 99;

/// Blanks part the operands and a line feed ends the command, so a name holds neither.
QByteArray Operand(const QString& text, int longest) {
    // Characters beyond printable ASCII go the same way as blanks: "Büro 2" becomes "B_ro_2".
    QByteArray operand = text.left(longest).toLatin1();
    std::replace_if(
        operand.begin(), operand.end(), [](uchar c) { return c <= ' ' || c > '~'; }, '_');
    return operand;
}

class Conversation {
public:
    explicit Conversation(const LpdJob& job) : job_(job) {
        // An application-wide proxy is not used for the printer.
        socket_.setProxy(QNetworkProxy::NoProxy);
        socket_.connectToHost(job.host, job.port);
        WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }

    /// The printer acknowledges everything with a zero byte.
    void Send(const QByteArray& bytes) {
        // This only queues the bytes; the event loop inside WaitUntil sends them.
        socket_.write(bytes);
        WaitUntil([this] { return socket_.bytesAvailable() > 0; });
        if (socket_.read(1).front() != '\0')
            Fail("The print job was refused");
    }

    void SendFile(char kind, const QByteArray& name, const QByteArray& content) {
        // For 120 bytes named cfA007PC1 the command is the kind byte, then "120 cfA007PC1" and a
        // line feed. The count leaves out the zero byte that ends the content.
        Send(kind + QByteArray::number(content.size()) + ' ' + name + '\n');
        Send(content + '\0');
    }

private:
    void WaitUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer patience;
        patience.setSingleShot(true);
        QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::stateChanged, &loop, &QEventLoop::quit);
        QObject::connect(&socket_, &QTcpSocket::readyRead, &loop, &QEventLoop::quit);
        // A printer takes a long file only as fast as it prints.
        QObject::connect(&socket_, &QTcpSocket::bytesWritten, &patience, [&] { patience.start(); });
        patience.start(job_.patienceMs);
        // The condition is tested before the connection's state, so an answer that arrives
        // together with a hang-up still counts. Each signal only wakes the loop to test again. The
        // timer restarts whenever bytes leave, so it limits a silence and not the whole job.
        while (!done()) {
            if (socket_.state() == QAbstractSocket::UnconnectedState)
                Fail(socket_.errorString());
            if (!patience.isActive())
                Fail("No answer");
            // exec() answers -1 at once when the application is quitting; without this check the
            // loop would spin.
            if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0)
                Fail("The program is closing");
        }
    }

    [[noreturn]] void Fail(const QString& reason) const {
        throw TransferError(QString("Printer at %1: %2.").arg(job_.host, reason));
    }

    const LpdJob& job_;
    QTcpSocket socket_;
};

}  // namespace

void SendLpdJob(const LpdJob& job) {
    if (!IsHostAddress(job.host))
        throw TransferError(QString("\"%1\" is not a host name or IP address.").arg(job.host));
    // A length of 0 tells the printer to read without end.
    if (job.data.isEmpty())
        return;

    const QByteArray computer = Operand(ComputerName(), kLongestName);
    const QByteArray title = Operand(job.name, kLongestTitle);
    // Always three digits, so 7 becomes "007". Both file names share this number and the
    // computer's name.
    const QByteArray number = QByteArray::number(QRandomGenerator::global()->bounded(1000)).rightJustified(3, '0');
    const QByteArray dataName = "dfA" + number + computer;
    // "l" prints the file with its control characters left in; "U" deletes it afterwards.
    const QByteArrayList control = {'H' + computer, 'P' + Operand(WindowsUserName(), kLongestName),
                                    'J' + title,    'l' + dataName,
                                    'U' + dataName, 'N' + title};

    Conversation printer(job);
    printer.Send(kReceiveJob + Operand(job.queue, kLongestTitle) + '\n');
    // The added line feed ends the last line, since join() puts them only between lines.
    printer.SendFile(kControlFile, "cfA" + number + computer, control.join('\n') + '\n');
    printer.SendFile(kDataFile, dataName, job.data);
}

}  // namespace korvel

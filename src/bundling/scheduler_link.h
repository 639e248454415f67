// The link with the job scheduler program over a local socket: the scheduler's messages (a code and two numbers)
// sent, posted and received. docs/scheduler_link.md describes what goes over it.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLocalSocket;

namespace korvel {

/// The messages of the link, by the numbers both programs know them by.
enum class SchedulerMessage {
    Change = 0x720,   ///< A change or total code and its count; a check of the connection.
    Closed = 0x721,   ///< Bundling closed this section; from the scheduler, a request to close.
    Section = 0x722,  ///< Which section this window works on.
    Answer = 0x725,   ///< From the scheduler: the code answered, and 1 or -1.
};

struct LinkMessage {
    int message = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
};

class SchedulerLink {
public:
    SchedulerLink();
    ~SchedulerLink();
    SchedulerLink(const SchedulerLink&) = delete;
    SchedulerLink& operator=(const SchedulerLink&) = delete;

    /// `peer` names the scheduler's socket, as the command line gives it. False when nobody listens there.
    bool Connect(const QString& peer, int waitMilliseconds = 2000);
    bool IsPeerAlive() const;

    /// Waits until the scheduler has handled it, at most `waitMilliseconds`; false when it did not. The scheduler
    /// answers the messages in the order they went, so a late answer to an earlier one never stands for this one.
    bool Send(LinkMessage message, int waitMilliseconds = 18000);
    /// Goes out at once; nothing is awaited.
    bool Post(LinkMessage message);

    /// Runs for each message from the scheduler, the only peer the link listens to.
    std::function<void(const LinkMessage&)> onMessage;

private:
    void ReadAll();

    std::unique_ptr<QLocalSocket> socket_;
    qint64 sent_ = 0;            ///< Messages that wait for the scheduler, numbered from 1 as they went.
    qint64 handled_ = 0;         ///< Of those, how many the scheduler has said it handled, in their order.
    bool droppingLine_ = false;  ///< The rest of a line too long to be a message is being thrown away.
};

}  // namespace korvel

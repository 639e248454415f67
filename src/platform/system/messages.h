// Deferred work between windows: one first-in, first-out queue, and one idle handler.
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace korvel {

class MessageQueue {
public:
    MessageQueue();
    ~MessageQueue();

    /// Queues `work`, to be dropped if `receiver` is gone by its turn.
    void Post(std::weak_ptr<void> receiver, std::function<void()> work);
    /// The handler runs whenever the queue is empty, and answers whether it has more to do.
    void SetIdleHandler(std::function<bool()> handler);
    /// Told when there is something to do; the event loop then calls `RunOne`.
    void SetWakeHandler(std::function<void()> wake);

    /// Asks for a turn of the idle handler, as after a key press.
    void Wake();

    bool HasMessages() const;
    /// Runs the next message, or else the idle handler. Answers whether more is waiting.
    bool RunOne();
    /// Runs messages and idle work until neither is left.
    void Drain();

private:
    struct State;
    std::unique_ptr<State> state_;
};

struct MessageArgs {
    qint64 first = 0;
    qint64 second = 0;
    QString text = {};
};

/// Where messages of one enum are sent. It may be copied freely, and outlive its mailbox.
template <class Message>
class Address {
public:
    using Handler = std::function<void(Message, const MessageArgs&)>;

    Address() = default;
    Address(MessageQueue& queue, std::weak_ptr<Handler> handler) : queue_(&queue), handler_(std::move(handler)) {}

    bool IsOpen() const { return !handler_.expired(); }

    void Post(Message message, MessageArgs args = {}) const {
        if (IsOpen())
            queue_->Post(handler_, [to = *this, message, args = std::move(args)] { to.Send(message, args); });
    }
    /// Delivers at once, ahead of the queue.
    void Send(Message message, const MessageArgs& args = {}) const {
        if (const auto handler = handler_.lock())
            (*handler)(message, args);
    }

private:
    MessageQueue* queue_ = nullptr;
    std::weak_ptr<Handler> handler_;
};

/// Receives messages for as long as it lives.
template <class Message>
class Mailbox : public Address<Message> {
public:
    using Handler = typename Address<Message>::Handler;

    Mailbox(MessageQueue& queue, Handler handler) : Mailbox(queue, std::make_shared<Handler>(std::move(handler))) {}
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

private:
    Mailbox(MessageQueue& queue, std::shared_ptr<Handler> handler)
        : Address<Message>(queue, handler), owned_(std::move(handler)) {}

    std::shared_ptr<Handler> owned_;
};

}  // namespace korvel

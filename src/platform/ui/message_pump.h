// Runs a `MessageQueue` from Qt's event loop.
#pragma once

#include <QTimer>
#include <functional>

namespace korvel {

class MessageQueue;

/// Posted messages run before the next key or click, so fast typing finds the focus where they put it.
/// The idle handler gets a turn after every message, key and click.
class MessagePump : public QObject {
public:
    explicit MessagePump(MessageQueue& queue);
    ~MessagePump() override;

    /// Runs whenever nothing is left to do; the place to flush the settings.
    std::function<void()> onQuiet;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void Turn();

    MessageQueue& queue_;
    QTimer timer_;
};

}  // namespace korvel

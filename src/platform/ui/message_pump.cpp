#include "platform/ui/message_pump.h"

#include "platform/system/messages.h"
#include "platform/ui/application.h"

namespace korvel {

MessagePump::MessagePump(MessageQueue& queue) : queue_(queue) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Turn(); });
    queue_.SetWakeHandler([this] { timer_.start(); });
    qApp->installEventFilter(this);
    timer_.start();
}

MessagePump::~MessagePump() {
    queue_.SetWakeHandler({});
}

void MessagePump::Turn() {
    // A message may open a modal window, and those behind it must not have to wait until that closes.
    if (queue_.HasMessages())
        timer_.start();
    bool more = false;
    RunGuarded([&] { more = queue_.RunOne(); });
    if (more)
        timer_.start();
    else if (!timer_.isActive())
        RunGuarded(onQuiet);
}

bool MessagePump::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool pressed = type == QEvent::KeyPress || type == QEvent::MouseButtonPress;
    if (!receiver->isWindowType() || !(pressed || type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease))
        return false;
    timer_.start();

    // A message that posts itself again must not keep the user out.
    constexpr int kMostMessages = 200;
    const QPointer<QObject> window = receiver;
    for (int count = 0; pressed && count < kMostMessages && queue_.HasMessages(); ++count)
        RunGuarded([this] { queue_.RunOne(); });
    return window.isNull();
}

}  // namespace korvel

/*
 * Stores deferred work in arrival order and runs one piece per call, turning to the idle handler
 * once nothing waits. Posting or waking only calls the wake handler; the work itself runs when
 * RunOne is called, which tells its caller whether to come back. The state has no lock, so callers
 * must keep to one thread.
 */
#include "platform/system/messages.h"

#include <deque>

#include "platform/system/scoped.h"

namespace korvel {

struct MessageQueue::State {
    struct Entry {
        std::weak_ptr<void> receiver;
        std::function<void()> work;
    };
    std::deque<Entry> waiting;
    std::function<bool()> idle;
    std::function<void()> wake;
    bool idling = false;
};

MessageQueue::MessageQueue() : state_(std::make_unique<State>()) {}
MessageQueue::~MessageQueue() = default;

void MessageQueue::Post(std::weak_ptr<void> receiver, std::function<void()> work) {
    state_->waiting.push_back({std::move(receiver), std::move(work)});
    Wake();
}

void MessageQueue::SetIdleHandler(std::function<bool()> handler) {
    state_->idle = std::move(handler);
    Wake();
}

void MessageQueue::SetWakeHandler(std::function<void()> wake) {
    state_->wake = std::move(wake);
    if (!state_->waiting.empty() || state_->idle)
        Wake();
}

void MessageQueue::Wake() {
    if (state_->wake)
        state_->wake();
}

bool MessageQueue::HasMessages() const {
    return !state_->waiting.empty();
}

bool MessageQueue::RunOne() {
    State& state = *state_;
    if (!state.waiting.empty()) {
        // Taken off first: the work may throw, or open a dialog whose loop runs the next messages.
        const State::Entry entry = std::move(state.waiting.front());
        state.waiting.pop_front();
        if (!entry.receiver.expired())
            entry.work();
        // A set idle handler counts as more to do, so the last message is followed by an idle
        // turn.
        return !state.waiting.empty() || state.idle;
    }
    // A loop opened inside the idle handler still runs messages, but never enters that handler
    // again.
    if (!state.idle || state.idling)
        return false;
    const Scoped idling(state.idling, true);
    const auto idle = state.idle;  // It may replace itself.
    return idle() || !state.waiting.empty();
}

void MessageQueue::Drain() {
    while (RunOne()) {
    }
}

}  // namespace korvel

/*
 * Passes the events of one object to a function through an event filter, which is a child of the
 * watched object so that Qt deletes both together.
 */
#include "platform/ui/event_watch.h"

namespace korvel {
namespace {

class Watcher : public QObject {
public:
    Watcher(QObject* watched, std::function<bool(QEvent&)> handler) : QObject(watched), handler_(std::move(handler)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override { return handler_(*event); }

private:
    std::function<bool(QEvent&)> handler_;
};

}  // namespace

void WatchEvents(QObject* watched, std::function<bool(QEvent&)> handler) {
    new Watcher(watched, std::move(handler));
}

}  // namespace korvel

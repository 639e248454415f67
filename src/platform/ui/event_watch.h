// Listening to another object's events without deriving from it.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

namespace korvel {

/// `handler` sees the events of `watched` first, and answers true to swallow one. It ends with `watched`.
void WatchEvents(QObject* watched, std::function<bool(QEvent&)> handler);

}  // namespace korvel

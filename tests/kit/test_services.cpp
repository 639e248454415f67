/*
 * Bounds two kinds of waiting: Drain by a number of turns, WaitUntil by time.
 */
#include "kit/test_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace korvel {

void TestServices::Drain() {
    constexpr int kMostTurns = 200'000;
    for (int turn = 0; turn < kMostTurns; ++turn) {
        if (!messages.RunOne())
            return;
    }
    ADD_FAILURE() << "The messages and the idle work never come to an end.";
}

bool WaitUntil(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(10'000);
    // The condition is tested before the deadline, so one that already holds succeeds without
    // running any events.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return true;
}

}  // namespace korvel

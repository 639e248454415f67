/*
 * Answers from the system's own clocks and blocks the calling thread to wait.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <thread>

namespace korvel {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

qint64 SystemClock::Ticks() const {
    using namespace std::chrono;
    // Counts from an arbitrary start, so only differences between two results mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace korvel

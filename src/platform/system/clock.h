// The time of day, and waiting.
#pragma once

#include <QDateTime>

namespace korvel {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;  ///< Local time.
    virtual qint64 Ticks() const = 0;   ///< Milliseconds that only ever rise.
    virtual void Sleep(int milliseconds) = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime Now() const override;
    qint64 Ticks() const override;
    void Sleep(int milliseconds) override;
};

}  // namespace korvel

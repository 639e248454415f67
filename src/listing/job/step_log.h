// Timing the steps of a command in the time log, so that a slow one can be found on the user's machine.
#pragma once

#include <QString>

namespace korvel {

class JobSession;

class StepLog {
public:
    explicit StepLog(const JobSession& job);

    /// Ask before building a text inside a loop.
    bool IsOn() const;
    /// The time of day and the text; `Step` adds the milliseconds since this was made.
    void Note(const QString& text) const;
    void Step(const QString& text) const;
    /// The last step, and an empty line.
    void End(const QString& text) const;
    /// "Weld Delay On"
    QString WeldDelay() const;
    /// The tick that `Step` counts from.
    qint64 Start() const { return start_; }

private:
    const JobSession& job_;
    qint64 start_;
};

}  // namespace korvel

// A clock that waits for nobody, and services that only note what they were asked to do.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/processes.h"
#include "platform/system/progress.h"
#include "platform/system/sounds.h"

namespace korvel {

/// Stands still until it is advanced or slept on.
class FakeClock : public Clock {
public:
    QDateTime Now() const override { return now; }
    qint64 Ticks() const override { return ticks_; }
    void Sleep(int milliseconds) override {
        slept += milliseconds;
        Advance(milliseconds);
        if (onSleep)
            onSleep();
    }
    void Advance(qint64 milliseconds) {
        now = now.addMSecs(milliseconds);
        ticks_ += milliseconds;
    }

    QDateTime now{QDate(2024, 3, 5), QTime(14, 7, 9)};
    qint64 slept = 0;
    std::function<void()> onSleep;  ///< What happens in the world while the program waits.

private:
    qint64 ticks_ = 1'000'000;
};

class RecordingProgress : public Progress {
public:
    void Show(const QString& caption, bool withAbort = false) override {
        shown_ = true;
        abortOffered = withAbort;
        SetCaption(caption);
    }
    void Hide() override { shown_ = false; }
    bool IsShown() const override { return shown_; }
    void SetCaption(const QString& caption) override { captions << caption; }
    void SetStatus(const QString& text, int line = 1) override {
        status.at(line - 1) = text;
        if (keepsEveryStatus)
            statuses << text;
    }
    void SetWarning(const QString& text) override { warning = text; }
    void SetBar(double percent) override { bar = percent; }
    bool Aborted() override { return abortWhen && abortWhen(); }

    /// A pass over a large job sets a status for each of its lines; where nobody reads them afterwards, the notice
    /// keeps only its lines as they read now, as the program's does.
    bool keepsEveryStatus = true;

    QStringList captions;           ///< Every one so far.
    QStringList statuses;           ///< Every one so far, of all three lines, while `keepsEveryStatus`.
    std::array<QString, 3> status;  ///< As the lines read now.
    QString warning;
    double bar = 0;
    std::function<bool()> abortWhen;
    bool abortOffered = false;  ///< The notice now shown, or the last, has an Abort button.

private:
    bool shown_ = false;
};

class RecordingSounds : public Sounds {
public:
    void Beep() override { ++beeps; }
    void Play(const QString& sound) override { played << sound; }

    int beeps = 0;
    QStringList played;
};

class RecordingLauncher : public Launcher {
public:
    LaunchStatus Start(const Command& command) override {
        started.push_back(command);
        return status;
    }
    ProcessResult Run(const Command& command) override {
        started.push_back(command);
        return onRun ? onRun(command) : ProcessResult{status};
    }
    LaunchStatus Open(const QString& target) override {
        opened << target;
        return status;
    }

    std::vector<Command> started;
    QStringList opened;
    LaunchStatus status = LaunchStatus::Started;
    std::function<ProcessResult(const Command&)> onRun;
};

}  // namespace korvel

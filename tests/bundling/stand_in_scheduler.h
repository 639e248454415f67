// The job scheduler, played by another process (stand_in_scheduler.py): it logs each message it gets and answers
// as the scheduler must.
#pragma once

#include <QProcess>
#include <QStringList>

#include "kit/scratch_folder.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {

class StandInScheduler {
public:
    /// `mode` "refuse" answers every change with -1; "close" asks Korvel to close once it names its section;
    /// "start" starts the program given by `more` for a section, as the shop's scheduler does.
    explicit StandInScheduler(const ScratchFolder& folder, const QString& mode = {}, const QStringList& more = {})
        : socket_(folder.Local("scheduler.sock")), log_(folder.Local("scheduler.log")) {
        if (FileExists(log_))
            DeleteFile(log_);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A program it starts runs whole, not as one shard of a test run.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER"})
            environment.remove(name);
        process_.setProcessEnvironment(environment);
        process_.start(
            "python3",
            QStringList{QString(KORVEL_TESTS_FOLDER) + "bundling/stand_in_scheduler.py", socket_, log_, mode} + more);
        process_.waitForReadyRead(10000);
    }
    ~StandInScheduler() {
        process_.kill();
        process_.waitForFinished();
    }
    const QString& Socket() const { return socket_; }
    /// "0x720 23345 2" for each message, in the order they came.
    QStringList Received() const {
        return FileExists(log_) ? ReadTextFile(log_).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
    /// The same, less the checks of the connection, which come at their own pace.
    QStringList ReceivedBesideChecks() const {
        QStringList received = Received();
        received.removeIf([](const QString& line) { return line.startsWith("0x720 99"); });
        return received;
    }
    /// Whether it has ended, or ends in time. It may have ended already, while the window that it served was closing.
    bool WaitForEnd(int milliseconds = 10000) {
        if (process_.state() == QProcess::NotRunning)
            return process_.error() != QProcess::FailedToStart;
        return process_.waitForFinished(milliseconds);
    }

private:
    QString socket_;
    QString log_;
    QProcess process_;
};

}  // namespace korvel

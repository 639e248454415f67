#include "bundling/scheduler_link.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "kit/scratch_folder.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

using testing::ElementsAre;

/// The scheduler, played by another process.
class StandInScheduler {
public:
    explicit StandInScheduler(const ScratchFolder& folder, const QString& mode = {})
        : socket_(folder.Local("scheduler.sock")), log_(folder.Local("scheduler.log")) {
        process_.start("python3",
                       {QString(KORVEL_TESTS_FOLDER) + "bundling/stand_in_scheduler.py", socket_, log_, mode});
        process_.waitForReadyRead(10000);
    }
    ~StandInScheduler() {
        process_.kill();
        process_.waitForFinished();
    }
    const QString& Socket() const { return socket_; }
    QStringList Received() const {
        return FileExists(log_) ? ReadTextFile(log_).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
    bool WaitForEnd() { return process_.waitForFinished(10000); }

private:
    QString socket_;
    QString log_;
    QProcess process_;
};

TEST(SchedulerLinkTest, AChangeIsHandledAndAnsweredAndTheCloseNoticeEndsTheSection) {
    ScratchFolder folder;
    StandInScheduler scheduler(folder);
    SchedulerLink link;
    std::vector<LinkMessage> answers;
    link.onMessage = [&](const LinkMessage& message) { answers.push_back(message); };
    ASSERT_TRUE(link.Connect(scheduler.Socket()));
    EXPECT_TRUE(link.IsPeerAlive());

    EXPECT_TRUE(link.Post({int(SchedulerMessage::Section), 3, 77}));
    EXPECT_TRUE(link.Send({int(SchedulerMessage::Change), 23345, 2}));
    QElapsedTimer waited;
    waited.start();
    while (answers.empty() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].message, int(SchedulerMessage::Answer));
    EXPECT_EQ(answers[0].wParam, 23345);
    EXPECT_EQ(answers[0].lParam, 1);

    EXPECT_TRUE(link.Post({int(SchedulerMessage::Closed), 3, 0}));
    EXPECT_TRUE(scheduler.WaitForEnd());
    EXPECT_THAT(scheduler.Received(), ElementsAre("0x722 3 77", "0x720 23345 2", "0x721 3 0"));
}

TEST(SchedulerLinkTest, NobodyListeningIsNoPeer) {
    ScratchFolder folder;
    SchedulerLink link;
    EXPECT_FALSE(link.Connect(folder.Local("nobody.sock"), 200));
    EXPECT_FALSE(link.IsPeerAlive());
    EXPECT_FALSE(link.Send({int(SchedulerMessage::Change), 21, 1}, 200));
}

}  // namespace
}  // namespace korvel

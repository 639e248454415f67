#include "bundling/scheduler_link.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include "bundling/stand_in_scheduler.h"
#include "kit/scratch_folder.h"
#include "platform/system/files.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

using testing::ElementsAre;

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

#include "bundling/scheduler_link.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_ASAN
#endif
#endif
#ifdef KORVEL_ASAN
// The sanitizer's runtime has it; its header does not come with every compiler.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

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

// A send counts as handled only by the scheduler's word for that very message: not by a late word for an earlier
// one that timed out, nor by words said once too often.
TEST(SchedulerLinkTest, ASendIsHandledOnlyByItsOwnReceipt) {
    ScratchFolder folder;
    {
        StandInScheduler late(folder, "late");
        SchedulerLink link;
        ASSERT_TRUE(link.Connect(late.Socket()));
        EXPECT_FALSE(link.Send({int(SchedulerMessage::Change), 21345, 1}, 300));
        // The first message's receipt comes within this wait, its own two seconds after it.
        EXPECT_FALSE(link.Send({int(SchedulerMessage::Change), 22345, 1}, 2700));
        EXPECT_TRUE(link.Send({int(SchedulerMessage::Change), 26345, 1}, 8000));
    }
    {
        StandInScheduler many(folder, "many");
        SchedulerLink link;
        ASSERT_TRUE(link.Connect(many.Socket()));
        EXPECT_TRUE(link.Send({int(SchedulerMessage::Change), 21345, 1}, 5000));
        // The two words too many come while Korvel is busy, before it sends again.
        QThread::msleep(1500);
        EXPECT_FALSE(link.Send({int(SchedulerMessage::Change), 22345, 1}, 500));
        EXPECT_FALSE(link.Send({int(SchedulerMessage::Change), 23345, 1}, 300));
        EXPECT_THAT(many.Received(), ElementsAre("0x720 21345 1", "0x720 22345 1", "0x720 23345 1"));
    }
}

// What the program holds at this moment, counted by its allocator. The resident size would not do: the sanitized
// build keeps what was freed, and its shadow of it, so data that merely passed through would count as kept.
qint64 HeldKb() {
#ifdef KORVEL_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes()) >> 10;
#else
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd) >> 10;
#endif
}

TEST(SchedulerLinkTest, ALineWithoutAnEndIsNotKeptAndTheLinkGoesOn) {
    ScratchFolder folder;
    StandInScheduler scheduler(folder, "endless");
    SchedulerLink link;
    std::vector<LinkMessage> answers;
    link.onMessage = [&](const LinkMessage& message) { answers.push_back(message); };
    ASSERT_TRUE(link.Connect(scheduler.Socket()));
    const qint64 before = HeldKb();
    EXPECT_TRUE(link.Post({int(SchedulerMessage::Section), 3, 77}));
    QElapsedTimer waited;
    waited.start();
    while (!scheduler.Received().contains("sent without end") && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(scheduler.Received().contains("sent without end"));
    EXPECT_LT(HeldKb() - before, 16 << 10);

    EXPECT_TRUE(link.Post({int(SchedulerMessage::Change), 99345, 0}));
    while (answers.empty() && waited.elapsed() < 40000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].wParam, 99345);
    EXPECT_EQ(answers[0].lParam, 1);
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

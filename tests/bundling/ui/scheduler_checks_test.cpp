#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "bundling/stand_in_scheduler.h"
#include "bundling/ui/bundling_window_job.h"
#include "core/run_flags.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class SchedulerChecksTest : public BundlingWindowJobTest {
protected:
    // Set before the window opens, as a start from the scheduler's command line leaves it.
    SchedulerChecksTest() { context.flags.bundlingMode = true; }

    // The handler is registered before the window opens, because a modal window holds up the
    // caller until it closes; `work` therefore runs inside that call and has to close the window
    // itself.
    void OpenFor(const StandInScheduler& scheduler, const QString& keyword, const std::function<void(QWidget&)>& work) {
        const WhenModal bundling("frmBundling", [&](QWidget& window) {
            Settle();
            Click(window, "chkUnTagged");
            work(window);
        });
        // The 2 is the section number, which comes back in the closing message "0x721 2 0".
        context.windows.Open(ForScheduler(scheduler.Socket(), keyword, 2, 5));
    }
    static bool LabelIsPink(QWidget& window, int id) {
        return StyleOf(Find<Grid>(window, "grdLineLabel"), id, "colLabel").background == QColor(0xF7, 0x9F, 0xBA);
    }
    // Runs the event loop in passes of up to 50 ms until `done` holds, for about 5 seconds at
    // most. It gives up silently, so the caller has to check the condition again afterwards.
    static void WaitFor(const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

TEST_F(SchedulerChecksTest, TheTotalsGoOutEvenAsNoughtAndATagGivenStartsTheConnectionCheck) {
    AddLine(SecType::LinePipe, "1", 1);
    AddLine(SecType::LinePipe, "2", 1);
    Build();
    // Tagged in the table before the window opens, so row 1 starts pink while row 2 has no tag
    // yet.
    job.Execute("UPDATE BundlingLine SET BundlingTag='BDL1' WHERE ID=1");
    StandInScheduler scheduler(folder);
    OpenFor(scheduler, "LINES", [&](QWidget& window) {
        auto& send = Find<QPushButton>(window, "btnZazAdiziSend");
        EXPECT_TRUE(LabelIsPink(window, 1));
        // The right button reports the totals, where a plain click sends the pieces that are due.
        ClickAt(send, send.rect().center(), {}, Qt::RightButton);
        Settle();
        EXPECT_FALSE(LabelIsPink(window, 1)) << "the totals report every tag as it stands";

        // A tag given: the scheduler is asked whether it is there, and its answer makes the button usable.
        ClickCell(Find<Grid>(window, "grdLineLabel"), 2, "colLabel");
        TypeInto(window, "edtTag", "BDL2");
        Click(window, "btnAssign");
        Settle();
        const auto& panel = Find<QLabel>(window, "pnlSchCk");
        WaitFor([&] { return panel.text() == "Connection"; });
        EXPECT_EQ(panel.text(), "Connection");
        EXPECT_TRUE(send.isEnabled());
        EXPECT_EQ(send.text(), "ZazAdizi\r\nUpdate");
        Screenshot(window, "bundling_scheduler");
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::No);
        Click(window, "btnExit");
    });
    EXPECT_TRUE(scheduler.WaitForEnd());
    // The 1 in "0x720 115 1" counts the piece tagged BDL1. Nothing follows for BDL2, which was
    // given after the totals and left unsent by answering No.
    EXPECT_THAT(scheduler.Received().mid(1), ElementsAre("0x720 115 1", "0x720 995 0", "0x721 2 0"));
}

TEST_F(SchedulerChecksTest, TheReminderOfUnsentTagsOnlyAsks) {
    // A single line, so the queries below need no WHERE.
    AddLine(SecType::LinePipe, "1", 1);
    Build();
    StandInScheduler scheduler(folder);
    OpenFor(scheduler, "LINES", [&](QWidget& window) {
        auto& reminder = *window.findChild<QTimer*>("TimerAutoSave");
        reminder.setInterval(50);  // the shop waits 12 minutes
        TypeInto(window, "edtTag", "BDL1");
        Click(window, "btnAssign");
        // Counted after the tag is assigned, so that only a later prompt ends the wait.
        const std::size_t before = prompts.shown.size();
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::Cancel);
        WaitFor([&] { return prompts.shown.size() > before; });
        prompts.Verify();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(job.Scalar("SELECT BundlingTag FROM BundlingLine").ToText(), "BDL1") << "nothing is dropped";
        EXPECT_FALSE(job.Scalar("SELECT SentToZazAdizi FROM BundlingLine").ToBool()) << "nor sent";
        // The reminder and Exit ask with the same text; a timer still running at 50 ms could use
        // up the No meant for Exit.
        reminder.stop();
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::No);
        Click(window, "btnExit");
    });
    EXPECT_TRUE(scheduler.WaitForEnd());
}

TEST_F(SchedulerChecksTest, ARefusedSectionIsNamedAndItsPiecesStayDue) {
    AddLine(SecType::LinePipe, "1", 1);
    AddLine(SecType::Nipple, "2", 1, {}, {{"Inches", 3}});
    Build();
    job.Execute("UPDATE BundlingLine SET BundlingTag='BDL1'");
    StandInScheduler scheduler(folder, "refuse");
    prompts.Allow("Check that you have at least one printer installed");
    const WhenModal idSheets("frmBundlingIDPrint", [](QWidget& window) { Click(window, "btnExit"); });
    OpenFor(scheduler, "LINEANDNIPPLE", [&](QWidget& window) {
        prompts.Expect("ZazAdizi was unable to update the values for this section");
        Click(window, "btnZazAdiziSend");
        Settle();
        EXPECT_TRUE(LabelIsPink(window, 1));
        // Row 2 is still due because it was never sent, row 1 because it was refused.
        EXPECT_TRUE(LabelIsPink(window, 2));
        EXPECT_TRUE(Find<QPushButton>(window, "btnZazAdiziSend").isEnabled());
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::No);
        Click(window, "btnExit");
    });
    EXPECT_TRUE(scheduler.WaitForEnd());
    // The nipples are not sent once the lines were refused.
    EXPECT_THAT(scheduler.ReceivedBesideChecks().mid(1), ElementsAre("0x720 215 1", "0x721 2 0"));
}

}  // namespace
}  // namespace korvel

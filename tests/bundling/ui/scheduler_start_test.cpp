// The job scheduler starts the program for one section of a job, in a process of its own, and hears of every tag
// the shop sends it. The program here is this test program, which starts up as Korvel does from the scheduler's
// command line and then works the bundling window as a user would.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include "bundling/stand_in_scheduler.h"
#include "bundling/ui/bundling_window_job.h"
#include "core/run_flags.h"
#include "core/startup.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "mainwindow/startup/startup_steps.h"
#include "mainwindow/ui/main/main_window.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

using testing::ElementsAre;

const QColor kPink(0xF7, 0x9F, 0xBA);

class SchedulerStartTest : public BundlingWindowJobTest {
protected:
    /// The scheduler starts this program, which runs only the bundling the scheduler asked for.
    QStringList Received(const QString& jobPath) {
        StandInScheduler scheduler(
            folder, "start",
            {"WELD", "345", "7", jobPath, QCoreApplication::applicationFilePath(), "--gtest_also_run_disabled_tests",
             "--gtest_filter=SchedulerStartTest.DISABLED_StartedByTheScheduler"});
        EXPECT_TRUE(scheduler.WaitForEnd(180000));
        const QStringList received = scheduler.ReceivedBesideChecks();
        if (received.isEmpty() || received.last() != "exit 0")
            ADD_FAILURE() << ReadTextFile(folder.Local("scheduler.log.out")).toStdString();
        return received;
    }
    static bool LabelIsPink(Grid& grid, int id) { return StyleOf(grid, id, "colLabel").background == kPink; }
};

TEST_F(SchedulerStartTest, TheSchedulerStartsBundlingForWeldedPiecesAndHearsOfEachChangeAndOfTheClose) {
    const int first = AddLine(SecType::WeldedPiece, "W1", 1, {}, {{"SizeP", "4"}});
    AddLine(SecType::WeldedPiece, "W2", 1, {}, {{"SizeP", "4"}});
    AddLine(SecType::WeldedPiece, "W3", 1, {}, {{"SizeP", "4"}});
    Insert("Outlets", {{"LineID", first}, {"Outlet", "P"}, {"Size", "1"}});
    Insert("Outlets", {{"LineID", first}, {"Outlet", "P"}, {"Size", "1"}});
    Build();
    const QStringList received = Received(folder.Local("Mill.job"));
    ASSERT_FALSE(received.isEmpty());
    EXPECT_TRUE(received[0].startsWith("0x722 7 ")) << received[0].toStdString();
    // The two pieces sent: their outlets first, then the pieces. The third piece, tagged after, goes out when the
    // user answers Yes at the close, and then the scheduler hears that bundling has ended.
    EXPECT_THAT(received.mid(1), ElementsAre("0x720 25345 2", "0x720 23345 2", "0x720 23345 1", "0x721 7 0", "exit 0"));
    EXPECT_EQ(ListOf(first), "1:BDL1`|");

    // A job that is gone never opens, and the scheduler still hears that the section has ended.
    const QStringList gone = Received(folder.Local("Gone.job"));
    ASSERT_FALSE(gone.isEmpty());
    EXPECT_THAT(gone.mid(1), ElementsAre("0x721 7 0", "exit 0"));
}

// Only ever run by the test above, through the scheduler: the program as the scheduler starts it.
TEST_F(SchedulerStartTest, DISABLED_StartedByTheScheduler) {
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    ASSERT_TRUE(PrepareRun(context, {folder.Path(), profile.Path("Temp\\"), profile.Path("Local\\"), {}}, arguments));
    ASSERT_TRUE(context.flags.bundlingMode);
    std::optional<StartRequest> request = PrepareMainWindow(context, arguments);
    ASSERT_TRUE(request);
    if (!FileExists(LocalPath(request->jobPath))) {
        prompts.Expect("There was a problem trying to open the job file");
        TfrmMain main(db, std::move(*request));
        return main.FinishStartup();
    }
    // The ID sheets come up before each send with new bundles in it, so that they get their sheets.
    const auto leave = [](QWidget& window) { Click(window, "btnExit"); };
    prompts.Allow("Check that you have at least one printer installed");
    const WhenModal idSheets("frmBundlingIDPrint", leave), idSheetsAtTheClose("frmBundlingIDPrint", leave);
    const WhenModal bundling("frmBundling", [&](QWidget& window) {
        Settle();
        Grid& grid = Find<Grid>(window, "grdLineLabel");
        Click(window, "chkUnTagged");
        TypeInto(window, "edtTag", "BDL1");
        TypeInto(window, "edtAssignQty", "2");
        Click(window, "btnAssign");
        Settle();
        EXPECT_TRUE(LabelIsPink(grid, 1));
        EXPECT_TRUE(LabelIsPink(grid, 2));
        EXPECT_FALSE(LabelIsPink(grid, 3));
        // The button is usable once the scheduler has answered the check that the tags started.
        auto& send = Find<QPushButton>(window, "btnZazAdiziSend");
        QElapsedTimer waited;
        waited.start();
        while (!send.isEnabled() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Click(window, "btnZazAdiziSend");
        Settle();
        EXPECT_FALSE(LabelIsPink(grid, 1));
        EXPECT_FALSE(LabelIsPink(grid, 2));

        TypeInto(window, "edtTag", "BDL2");
        TypeInto(window, "edtAssignQty", "1");
        Click(window, "btnAssign");
        Settle();
        EXPECT_TRUE(LabelIsPink(grid, 3));
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::Cancel);
        Click(window, "btnExit");
        Settle();
        EXPECT_TRUE(window.isVisible()) << "Cancel goes on bundling";
        prompts.Expect("Some tagged items have not been updated in ZazAdizi", Answer::Yes);
        Click(window, "btnExit");
    });
    TfrmMain main(db, std::move(*request));
    main.FinishStartup();
}

}  // namespace
}  // namespace korvel

/*
 * Follows a job on a network share through check-out: it is edited in a local copy while the share
 * keeps the original under a .CheckedOut name beside a Mill.Loc note, and it goes home when its
 * last window closes. Each test opens through the fixture, changes the job number as a mark,
 * closes through desk.jobs, and then looks at the files on the share and the number in the job.
 * Later tests break that path by taking the share away, failing writes or killing the process. The
 * rule they hold to is that a number once saved is found again after the next open and close.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "desk.h"
#include "kit/failing_writes.h"
#include "mainwindow/jobfiles/job_names.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class CheckOutTest : public DeskTest {
protected:
    // Leaves the share as another user's check-out would: the note naming the holder, and the job
    // under its checked-out name.
    void LetSamHoldIt() {
        server.Write("Mill.Loc", "The JOB file\r\nsam on SHOP-9\r\n");
        RenameJobFile(mill, mill + ".CheckedOut");
    }
    void CloseWithTheShareGone() {
        // An empty mapping hides the fixture's share for the length of this call, so the closing
        // windows cannot take the job home.
        const MappedPaths gone({});
        prompts.Expect("Could not find network drive")
            .Expect("(server) is ON", Answer::No)
            .Expect("Work is saved locally");
        desk.jobs.CloseAllJobWindows();
    }

    const QString mill = share + "Mill.job";
    const QString local = context.folders.localWorkFolder + "Mill.job";
    // Declared after mill because members are initialised in order of declaration and MakeJob
    // needs the path.
    const int millID = MakeJob(mill);
};

TEST_F(CheckOutTest, TheLastWindowTakesTheEditHomeAndBacksItUpWhoeverIsShown) {
    context.preferences.backup.backupFolderPath1 = folder.Path("Safe\\");
    // Emptied so that the last check can tell that bringing the job home filled it in.
    desk.list.Update(millID, [](Row& row) { row.SetNull(files::File::Modified); });
    Open().Number("77");
    EXPECT_EQ(listing->request.workingPath, local);
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job.CheckedOut", "Mill.Loc"));
    EXPECT_EQ(server.Read("Mill.Loc"),
              "The JOB file of this name is currently being utilized in a Local folder by\r\n" +
                  UserIdentity().toLatin1() + "\r\n");
    const int first = listing->request.index;
    EXPECT_EQ(Open({.marks = {.fromListing = true}}).request.workingPath, local);

    // From here the list shows a customer without this job, so the closing windows must find its
    // row by other means than the rows shown.
    desk.list.ShowCustomer(AddCustomer("Other"));
    desk.jobs.CloseJobWindow(first);
    // Closing the same index again must not count as closing the second window, or the job would
    // go home while still in use.
    desk.jobs.CloseJobWindow(first);
    EXPECT_FALSE(FileExists(mill));
    desk.jobs.CloseAllJobWindows();

    EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
    EXPECT_FALSE(FileExists(local));
    EXPECT_EQ(NumberOf(mill), "77");
    EXPECT_EQ(NumberOf(folder.Path("Safe\\Mill.job")), "77");
    EXPECT_FALSE(RowOf(millID).IsNull(files::File::Modified));
}

TEST_F(CheckOutTest, TheJobComesHomeAsUsableByTheBranchAsItLeft) {
    // Qt reports the owner's rights also as those of the current user, so both sets of flags are
    // needed for the comparison to match.
    const auto groupOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                           QFile::ReadGroup | QFile::WriteGroup;
    ASSERT_TRUE(QFile::setPermissions(LocalPath(mill), groupOnly));
    Open().Number("80");
    desk.jobs.CloseAllJobWindows();
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
    EXPECT_EQ(QFile::permissions(LocalPath(mill)), groupOnly);
}

TEST_F(CheckOutTest, ASecondUserIsToldWhoHoldsTheJobAndMayOverride) {
    LetSamHoldIt();
    prompts.Expect("over the network:\r\nsam on SHOP-9", Answer::No);
    OpenSelectedJob(desk);
    EXPECT_EQ(desk.jobs.OpenJobCount(), 0);
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job.CheckedOut", "Mill.Loc"));

    prompts.Expect("Open network job anyway?", Answer::Yes).Expect("opened by:\r\nsam on SHOP-9", Answer::Yes);
    Open().Number("78");
    desk.jobs.CloseAllJobWindows();
    EXPECT_EQ(NumberOf(mill), "78");
}

TEST_F(CheckOutTest, WorkThatCouldNotGoHomeIsRecoveredAtTheNextOpen) {
    Open().Number("79");
    CloseWithTheShareGone();
    EXPECT_TRUE(progress.statuses.contains("Attempt: 5"));

    // A namesake in another folder leaves the waiting copy alone.
    MakeFolder(share + "Old");
    // This job has the same file name and so the same place in the local work folder, which is
    // taken; it is therefore opened where it is.
    MakeJob(share + "Old\\Mill.job", "5");
    EXPECT_EQ(Open().request.workingPath, share + "Old\\Mill.job");
    desk.jobs.CloseAllJobWindows();

    desk.list.GoTo(millID);
    // No edit is made this time: opening and closing alone must bring 79 home.
    Open();
    desk.jobs.CloseAllJobWindows();
    EXPECT_EQ(NumberOf(mill), "79");
}

TEST_F(CheckOutTest, StrandedWorkIsOfferedAfterAnotherUserOverrodeTheCheckOut) {
    Open().Number("80");
    CloseWithTheShareGone();
    // Puts the share as an override leaves it: the job has its plain name and no note, while the
    // edit to 80 exists only in the local copy.
    QFile::rename(server.Local("Mill.job.CheckedOut"), server.Local("Mill.job"));
    DeleteFile(share + "Mill.Loc");

    prompts.Expect("Open old Local version?", Answer::Yes);
    Open();
    desk.jobs.CloseAllJobWindows();
    EXPECT_EQ(NumberOf(mill), "80");
}

TEST_F(CheckOutTest, AJobThatSomeoneHasOpenInPlaceIsNotTakenAway) {
    // Held open to the end of the test, so the job can be neither renamed nor moved away.
    const Connection theirs(mill);
    EXPECT_EQ(Open().request.workingPath, mill);
    EXPECT_THAT(server.Files(), ElementsAre("Mill.job", "Mill.LDB"));
}

TEST_F(CheckOutTest, AFullDiskAtAnyWriteLosesNothing) {
    prompts.Allow("Failed to create Localized file")
        .Allow("Continue trying", Answer::No)
        .Allow("Work is saved locally");
    // Starts at the number MakeJob gives. It rises only after Number has returned, so an edit that
    // failed is not expected back.
    int saved = 1;
    const auto work = [&] {
        Open().Number(QString::number(saved + 1));
        ++saved;
        desk.jobs.CloseAllJobWindows();
    };
    const auto recover = [&] {
        // A run cut short by a failed write may have left a window open; it must go before the job
        // can be opened afresh.
        desk.jobs.CloseAllJobWindows();
        Open();
        desk.jobs.CloseAllJobWindows();
        EXPECT_EQ(NumberOf(mill).toInt(), saved);
        EXPECT_THAT(server.Files(), ElementsAre("Mill.job"));
    };
    EXPECT_GT(FailEachWrite({.run = work, .check = recover, .kind = WriteFaults::Kind::FromThenOn}), 4);
}

TEST_F(CheckOutTest, KillingTheProgramAtAnyMomentLosesNoSavedEdit) {
    // Edits count up from 1000, 2000 and so on, so numbers of a later round exceed those of
    // earlier ones and can be compared by size.
    for (int round = 1; round <= 40; ++round) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t worker = fork();
        // The condition holds only in the child, which loops until it is killed; the parent passes
        // straight on. A number is reported only after it has been saved.
        for (int edit = round * 1000; worker == 0; ++edit) {
            Open().Number(QString::number(edit));
            if (write(report[1], &edit, sizeof edit) < 0)
                _exit(1);
            desk.jobs.CloseAllJobWindows();
        }
        // With its own writing end closed, the parent reads end of file once the worker is dead;
        // otherwise the draining loop below would wait for ever.
        close(report[1]);
        int saved = 0;
        ASSERT_GT(read(report[0], &saved, sizeof saved), 0);
        // The delay grows from 0.7 to 28 milliseconds, so the kill falls at different points of
        // opening, saving and closing.
        usleep(round * 700);
        kill(worker, SIGKILL);
        waitpid(worker, nullptr, 0);
        while (read(report[0], &saved, sizeof saved) > 0) {
        }
        close(report[0]);

        Open();
        desk.jobs.CloseAllJobWindows();
        // Greater is allowed too: the worker may have saved one more edit and died before
        // reporting it.
        ASSERT_GE(NumberOf(mill).toInt(), saved) << "round " << round;
    }
}

}  // namespace
}  // namespace korvel

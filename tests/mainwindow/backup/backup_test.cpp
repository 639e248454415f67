/*
 * Runs the job backup, the nightly zip and the per-location zip against real folders, then judges
 * them by the files, database rows, prompts and log they leave. Archives are read back with the
 * external unzip tool. File change times, set relative to the test clock, decide which jobs a run
 * picks up, so they are set before the run. The clock stands at 5 March 2024, 2:07:09 PM, day 31 +
 * 29 + 5 = 65 of the year, which gives the 24065 in the archive names.
 */
#include "../jobfiles/desk.h"
#include "kit/failing_writes.h"
#include "mainwindow/backup/job_backup.h"
#include "mainwindow/backup/zip_backup.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class BackupTest : public DeskTest {
protected:
    BackupTest() {
        backup.zipBackupSourcePath = jobs;
        backup.zipBackupFolderPath = share;
        backup.zipBackupSuffixName = "SHOP";
        // Mill.job changed an hour ago and counts as today's work; Old.job, two days old, is left
        // out of the nightly zip but not out of a location's first archive.
        SetFileChangeTime(mill, clock.now.addSecs(-3600));
        SetFileChangeTime(folder.Write("Jobs\\Old.job", "old"), clock.now.addDays(-2));
    }

    static QStringList JobsIn(const QString& archive) {
        // Listing names reads only the directory of the archive, so its contents are tested first.
        // Names come back without folders and in archive order, which the ElementsAre checks rely
        // on.
        EXPECT_TRUE(RunProcess({"unzip", {"-t", LocalPath(archive)}}).Succeeded());
        QStringList names = SplitLines(QString::fromUtf8(RunProcess({"unzip", {"-Z1", LocalPath(archive)}}).output));
        for (QString& name : names)
            name = name.section('/', -1);
        return names;
    }

    // A reference into the live preferences, so a test's change reaches the code under test.
    BackupPreferences& backup = context.preferences.backup;
    const QString mill = jobs + "Mill.job";
    // Members are initialized in declaration order, so this must stay below mill. It also runs
    // before the constructor body, which then sets the change time of the finished file.
    const int millID = MakeJob(mill, "4711");
};

TEST_F(BackupTest, OnlyACompleteCopyCountsAndTheOldOneStaysUntilThen) {
    // The job's own folder in other letter case: the copy would land on its source. It must be
    // refused, leave the job readable and record no first folder, while the second folder still
    // gets its copy.
    backup.backupFolderPath1 = jobs.toUpper();
    backup.backupFolderPath2 = share;
    prompts.Expect("Could not overwrite existing file").Expect("Could not backup file: ");
    BackupSelectedJobs(desk, {millID});
    EXPECT_EQ(NumberOf(mill), "4711");
    EXPECT_EQ(RowOf(millID)[files::File::BackupFolder1], "");
    EXPECT_EQ(RowOf(millID)[files::File::BackupFolder2], share);

    backup.backupEnabled1 = false;
    // The row outlives its deleted file, so one job of the batch fails and the other must still be
    // copied and counted.
    const int gone = MakeJob(jobs + "Gone.job");
    DeleteFile(jobs + "Gone.job");
    prompts.Expect("Could not backup file: " + LocalPath(jobs + "Gone.job")).Expect("Backed up 1 job.");
    BackupSelectedJobs(desk, {gone, millID});

    // Source and existing copy now differ, which lets the check below tell the old copy from the
    // new. After a reported success only "new" will do; after a failure either is accepted, but it
    // must be a readable job.
    Connection(mill).Execute("UPDATE JobHeader SET JobNumber = 'new'");
    prompts.Allow("Backup Failure");
    bool done = false;
    FailEachWrite(
        {.run = [&] { done = BackupJob(context, desk.list, mill); },
         .check = [&] { EXPECT_THAT(NumberOf(share + "Mill.job"), testing::AnyOf("new", done ? "new" : "4711")); }});
}

TEST(ZipSchedule, TheSmallHoursBelongToYesterdayAndNowMeansTomorrow) {
    // The key is the two-digit year and the three-digit day of the year. 1 March 2024 is day 61,
    // but at 1:30 it still counts as day 60; likewise 3:00 on 1 January 2025 falls back to day 366
    // of 2024.
    EXPECT_EQ(ZipDayKey({{2024, 3, 1}, {1, 30}}), "24060");
    EXPECT_EQ(ZipDayKey({{2024, 3, 1}, {6, 0}}), "24061");
    EXPECT_EQ(ZipDayKey({{2025, 1, 1}, {3, 0}}), "24366");
    EXPECT_EQ(MillisecondsUntil("3:00 AM", {2, 59, 30}), 30'000);
    // At exactly the set time the wait is a full day, not zero. The next case crosses midnight:
    // 23:50 to 0:10 is 20 minutes, or 1,200,000 ms.
    EXPECT_EQ(MillisecondsUntil("3:00 AM", {3, 0}), 86'400'000);
    EXPECT_EQ(MillisecondsUntil("12:10 AM", {23, 50}), 1'200'000);
}

TEST_F(BackupTest, TheNightlyZipHoldsTheDaysJobsAndNeverReplacesAnEarlierOne) {
    // Held open for the whole test, so the zip has to cope with a job that is in use.
    const Connection stillOpen(mill);
    backup.zipBackupFolderPath = context.folders.dataFolder;
    AutoCopyFolders(db, {});
    // The clock was set back after the next job was changed.
    SetFileChangeTime(folder.Write("Jobs\\Later.job", "later"), clock.now.addSecs(3600));
    AutoCopyFolders(db, {});
    // Read after the second run, so the first archive must still hold Mill.job alone; the second
    // run took the name with (1).
    EXPECT_THAT(JobsIn(folder.Path("24065-SHOP.ZIP")), ElementsAre("Mill.job"));
    const QString second = folder.Local("24065-SHOP(1).ZIP");
    EXPECT_THAT(JobsIn(second), ElementsAre("Later.job", "Mill.job"));
    // Unpacks the job and opens it as a database, which shows that the archived copy is usable and
    // not merely listed.
    EXPECT_EQ(NumberOf(server.Write("Out.job", RunProcess({"unzip", {"-p", second, "*Mill.job"}}).output)), "4711");
    EXPECT_FALSE(folder.Has("ZipErrors-20240305.TXT"));

    backup.zipBackupFolderPath = "\\\\server\\gone\\";
    AutoCopyFolders(db, {});
    backup.zipBackupFolderPath = share;
    // A later run with a reachable target must not wipe the earlier error from the log.
    AutoCopyFolders(db, {});
    EXPECT_THAT(folder.Read("ZipErrors-20240305.TXT").toStdString(), HasSubstr("Unable to find Target folder."));
}

TEST_F(BackupTest, OnAFullDiskTheNightlyZipIsWholeOrReported) {
    prompts.Allow("Failure").Allow("FAILURE");
    // Each round starts with no archive and no prompts, so nothing left from the last one can
    // satisfy the check: either the target holds a file and no message was shown, or it is empty
    // and one was.
    FailEachWrite({.prepare = [&] { prompts.shown.clear(), DeleteFile(share + "24065-SHOP.ZIP"); },
                   .run = [&] { AutoCopyFolders(db, {}); },
                   .check = [&] { EXPECT_EQ(server.Files().isEmpty(), !prompts.shown.empty()); }});
    EXPECT_THAT(JobsIn(share + "24065-SHOP.ZIP"), ElementsAre("Mill.job"));
}

TEST_F(BackupTest, TheLogOfAJobLeftOutIsNamedWhenNoProgramOnTheDesktopCanShowIt) {
    // Half written by a program that then crashed: its journal is beside it, and it cannot be read as a database.
    const QString broken = folder.Write("Jobs\\Broken.job", "not a database");
    folder.Write("Jobs\\Broken.job-journal", "torn");
    SetFileChangeTime(broken, clock.now.addSecs(-60));
    // With no program to open the log, the user has to be told its path in a prompt instead.
    launcher.status = LaunchStatus::NoAssociation;
    const QString log = context.folders.dataFolder + "ZipErrors-20240305.TXT";
    prompts.Expect("File: \r\n" + LocalPath(log) + "\r\nhas been created");
    AutoCopyFolders(db, {});
    EXPECT_THAT(folder.Read("ZipErrors-20240305.TXT").toStdString(),
                HasSubstr("Unable to include in Zip: " + broken.toStdString()));
    // One unreadable job is left out and logged without costing the others their place in the
    // archive.
    EXPECT_THAT(JobsIn(share + "24065-SHOP.ZIP"), ElementsAre("Mill.job"));
}

TEST_F(BackupTest, ALocationArchivesAnOldJobUntilItWasDeliveredOnce) {
    Connection& locations = *db.Files().locations;
    locations.Execute(
        "UPDATE Branches SET ActiveCopy = True, FolderCopySource = ?, FolderCopyTarget = ? WHERE Warehouse = '2567'",
        {jobs, share});
    // Boils the location's row down to one string: "! " in front marks a failure, followed by the
    // stored comment.
    const auto run = [&] {
        AutoCopyLocations(db);
        const Row row = locations.QueryFirst("SELECT * FROM Branches WHERE Warehouse = '2567'").value();
        return ((row.Get("CopyFailure").ToBool() ? "! " : "") + row.Trimmed("CopyComment")).toStdString();
    };
    // The folder has the archive's name and is not empty, so it cannot simply be replaced by a
    // file.
    MakeFolder(share + "24065-.ZIP\\24065.ZIP");  // In the archive's way.
    EXPECT_EQ(run(), "! Unable to copy ZIP file. 3/5/2024 2:07:09 PM");
    RemoveFolder(share + "24065-.ZIP\\24065.ZIP");
    RemoveFolder(share + "24065-.ZIP");
    // The failed run did not count as delivery, so Old.job is still due beside Mill.job. The next
    // run takes only the recently changed Mill.job, yet Old.job stays in the archive.
    EXPECT_THAT(run(), StartsWith("2 jobs copied."));
    EXPECT_THAT(run(), StartsWith("1 jobs copied."));
    EXPECT_THAT(JobsIn(share + "24065-.ZIP"), ElementsAre("Mill.job", "Old.job"));
}

TEST_F(BackupTest, ALocationsRowTellsWhichFolderWasMissingAndAnEmptyFolderLeavesItAsItWas) {
    Connection& locations = *db.Files().locations;
    const QString source = folder.Path("Loc jobs\\");
    MakeFolder(source);
    const auto run = [&](const QString& from, const QString& to) {
        locations.Execute(
            "UPDATE Branches SET ActiveCopy = True, FolderCopySource = ?, FolderCopyTarget = ?, "
            "NameSuffix = ' North 1 ' WHERE Warehouse = '2567'",
            {from, to});
        AutoCopyLocations(db);
        const Row row = locations.QueryFirst("SELECT * FROM Branches WHERE Warehouse = '2567'").value();
        return ((row.Get("CopyFailure").ToBool() ? "! " : "") + row.Trimmed("CopyComment")).toStdString();
    };
    const QString gone = folder.Path("Gone\\");
    EXPECT_EQ(run(gone, share), "! Unable to find Source folder. 3/5/2024 2:07:09 PM");
    EXPECT_EQ(run(source, gone), "! Unable to find Target folder. 3/5/2024 2:07:09 PM");
    // Both folders exist now, but the source is empty, so the row keeps the previous run's
    // message. The order of these calls matters: that message is what shows the row was left
    // alone.
    EXPECT_EQ(run(source, share), "! Unable to find Target folder. 3/5/2024 2:07:09 PM");
    SetFileChangeTime(folder.Write("Loc jobs\\North yard.job", "x"), clock.now.addSecs(-60));
    EXPECT_EQ(run(source, share), "1 jobs copied. 3/5/2024 2:07:09 PM");
    // The blanks around the stored suffix ' North 1 ' are dropped from the archive name, while the
    // one inside stays.
    EXPECT_THAT(JobsIn(share + "24065-North 1.ZIP"), ElementsAre("North yard.job"));
}

}  // namespace
}  // namespace korvel

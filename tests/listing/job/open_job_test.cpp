// Opening, upgrading, resynchronising and closing jobs, on copies of the sample job.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRegularExpression>

#include "core/current_customer.h"
#include "core/flag_files.h"
#include "core/listing_options.h"
#include "core/preferences.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/open/databases.h"
#include "data/open/side_databases.h"
#include "kit/failing_writes.h"
#include "kit/job.h"
#include "kit/lookalike_jobs.h"
#include "kit/old_job.h"
#include "kit/outside_database.h"
#include "kit/scratch_folder.h"
#include "listing/bulk/cad_adjustments.h"
#include "listing/job/open/cad_checks.h"
#include "listing/job/open/close_job.h"
#include "listing/job/open/define_job.h"
#include "listing/job/open/job_upgrade.h"
#include "listing/job/pick_lists.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/error.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/scoped.h"

namespace korvel {
namespace {

using namespace testing;

// Gives each test its own writable copy of the sample job. Tests change the file through short
// connections of their own, open it as the program would, and then compare the rows held in memory
// with those in the file.
class SampleJobTest : public ShopTest {
protected:
    SampleJobTest() { TakeSample(); }

    // Overwrites the job with the unchanged sample, which is why loops call it to start each case
    // afresh. The loops let go of the open session before they come back here.
    void TakeSample() {
        Connection sample(ShippedFolder() + "examples\\Sample.job", OpenMode::ReadOnly);
        CopyDatabase(sample, path);
    }
    // The connection lives for this one statement, so the change is in the file at once. While a
    // session is open, this stands for another program writing behind its back. The text may hold
    // several statements.
    void Change(const QString& sql) { Connection(path).ExecuteNative(sql); }
    Value Stored(const QString& sql) { return Connection(path).Scalar(sql); }
    JobSession& Open() {
        // The old session is released before the new one opens; a plain assignment would still
        // hold the file while DefineJob works on it. The returned reference points into opened, so
        // it is good only until the next Open, Close or reset. Tests that expect a refusal call
        // DefineJob themselves, since this throws.
        opened = {};
        opened = DefineJob(db, {path});
        if (!opened)
            throw Error("The job did not open.");
        return *opened.job;
    }
    void Close() {
        // Closing as a user does saves the options first. Tests that write opened = {} instead
        // drop the session without that step, so the two are not interchangeable.
        SaveJobOptions(*opened.job);
        opened = {};
    }
    // The result of Find is used unchecked, so the label must exist. Tests look the piece up again
    // after a resynchronisation and copy beforehand the values they want to compare.
    const Row& Piece(const QString& label) { return *opened.job->lines.Find({Line::Label}, {label}); }
    QStringList Problems() {
        QStringList found;
        // Reads the rows held in memory, not the file, so a test that cares about both must also
        // ask Stored.
        for (const DataSet* rows : {&opened.job->groups, &opened.job->lines, &opened.job->outlets})
            for (int position = 0; position < rows->RecordCount(); ++position)
                found << ShopWithJob::Problems(rows->RowAt(position));
        return found;
    }
    /// What gets cut, in the order of the listing.
    QStringList Listing() {
        QStringList rows;
        Connection file(path);
        // The LEFT JOIN keeps a line without outlets as one row, and a line with three outlets
        // gives three. The INNER JOIN drops a line whose group is gone. No ID is selected, so a
        // job that was merely renumbered lists the same.
        for (const Row& row : file.Query(
                 "SELECT G.Color, L.Qty, L.Label, L.SizeP, L.Feet, L.sInch, L.Abbr, L.Size1, L.Size2, O.Running FROM "
                 "(PipeGroup AS G INNER JOIN Line AS L ON L.PipeID = G.ID) LEFT JOIN Outlets AS O ON O.LineID = L.ID "
                 "ORDER BY G.SortOrder, L.SortOrder, O.SortOrder")) {
            rows << "";
            for (int column = 0; column < row.Columns()->Count(); ++column)
                rows.last() += row.At(column).ToText() + "|";
        }
        return rows;
    }
    /// With gaps in its IDs, a plug on A6's elbow, an orphan outlet, and without a column and a table.
    void MakeOld() {
        // The dropped column and table serve as tell-tales: tests see from ImportNip and
        // BundlingLabel whether the upgrade took place.
        Change(QString(kAgedJob) + "ALTER TABLE JobHeader DROP COLUMN ImportNip; DROP TABLE BundlingLabel");
    }

    // The dots in the folder and in the name make sure that only the last extension is replaced:
    // the files beside this job must be called Mill.v2.log or Mill.v2.Orig. It is declared before
    // opened, so a session is destroyed before the path.
    const QString path = folder.Write("Jobs.2024\\Mill.v2.job");
    OpenedJob opened;
};

TEST_F(SampleJobTest, OpensWithNoProblemAndNothingOwed) {
    JobSession& job = Open();
    EXPECT_FALSE(job.Marks().syncPending || job.Marks().openHeader || job.Marks().loadingJob);
    EXPECT_FALSE(context.flags.inBatchOperation);
    EXPECT_THAT(Problems(), IsEmpty());
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::SaveNewJobId));

    const QStringList before = Listing();
    const QString lineId = Piece("A1")[Line::LineID];
    ASSERT_TRUE(ReSynch(job));
    EXPECT_EQ(Listing(), before);
    // The line's LineID is new after each resynchronisation. That shows the work was really done,
    // although the listing came out the same.
    EXPECT_NE(Piece("A1")[Line::LineID], lineId);
}

TEST_F(SampleJobTest, OnceInStepAJobStaysAsItIsThroughEveryLaterResynchronisation) {
    const char* cases[] = {
        "",
        "UPDATE JobHeader SET Metric = -1",
        // A plug combined onto A6's elbow, a cap whose piece does not point back, a line that names itself, one
        // left without its group, and an outlet without its line.
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, Abbr, Size1, AddFitToID) "
        "SELECT 5000, PipeID, SortOrder, Qty, 'Plug', 'PLUGC', '.5', ID FROM Line WHERE Label = 'A6';"
        "UPDATE Line SET AddFitFromID = 5000 WHERE Label = 'A6';"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, Abbr, Size1, AddFitToID) "
        "SELECT 5001, PipeID, SortOrder, Qty, 'Cap', 'CAPC', '1', ID FROM Line WHERE Label = 'A5';"
        "UPDATE Line SET AddFitFromID = ID WHERE Label = 'B3';"
        "INSERT INTO Line (PipeID, SortOrder, Qty, Label, Abbr) VALUES (999, 1, 1, 'Lost', 'EC');"
        "INSERT INTO Outlets (LineID, SortOrder, Outlet, Size) VALUES (999, 1, 'P', '1')",
    };
    for (const char* change : cases) {
        SCOPED_TRACE(change);
        TakeSample();
        Change(change);
        // The first pass may change the job, since it puts the broken links right; its result is
        // the yardstick. The second pass runs in the same session, and the third is a ReSynchAll
        // after closing and reopening, so both memory and file are shown to have settled.
        ASSERT_TRUE(ReSynch(Open()));
        // GUIDs are left out because a resynchronisation gives the lines new ones, and no two
        // dumps would agree.
        const QStringList first = DumpWithoutGuidsOf(path);
        ASSERT_TRUE(ReSynch(*opened.job));
        const QStringList second = DumpWithoutGuidsOf(path);
        Close();
        ASSERT_TRUE(ReSynchAll(Open()));
        const QStringList third = DumpWithoutGuidsOf(path);
        for (const QStringList* later : {&second, &third}) {
            // Equal sizes are asserted first, because the loop below indexes both lists by the
            // rows of the first.
            ASSERT_EQ(later->size(), first.size());
            for (int row = 0; row < first.size(); ++row)
                EXPECT_EQ(later->at(row).toStdString(), first.at(row).toStdString());
        }
        opened = {};
    }
}

TEST_F(SampleJobTest, AJobsTimeLogBeginsWithItsOwnName) {
    CreateFlagFile(FlagFile::TimeLog);
    opened = DefineJob(db, {.path = path, .timeLog = true});
    ASSERT_TRUE(opened);
    // Dropping three characters takes off "job" and keeps the dot, so Mill.v2.job becomes
    // Mill.v2.log.
    const QString log = path.chopped(3) + "log";
    EXPECT_THAT(QString::fromLatin1(folder.Read("Jobs.2024\\Mill.v2.log")).section("\r\n", 0, 0).toStdString(),
                EndsWith("  Logging data for " + log.toStdString() + "  Korvel Version: 1.0.0"));
}

TEST_F(SampleJobTest, ANewJobGetsAHeaderAGroupAndALine) {
    // The empty template takes the place of the sample, so that the header, the group and the line
    // have to be made on opening.
    CopyDatabase(folder.Path("JobInit.mdb"), path);
    JobSession& job = Open();
    EXPECT_EQ(job.header[JobHeader::JobID].size(), 36);
    EXPECT_EQ(job.header[JobHeader::WeldSize], "2.5");
    EXPECT_EQ(job.lines.RecordCount(), 1);
    EXPECT_GT(job.Marks().limitBranchIndex, 0);
    // The label is set but not posted. Closing has to write it, or the second opening would not
    // find it.
    job.lines.Set(Line::Label, "Typed last");
    Close();
    EXPECT_FALSE(Open().Marks().syncPending);
    EXPECT_EQ(opened.job->lines[Line::Label], "Typed last");
}

// The ordering system's numbers can be longer than a whole number of the program.
TEST_F(SampleJobTest, AJobTakesItsCustomersIdHoweverLongItIs) {
    db.Files().files->Execute("INSERT INTO Cust (CustID, Name, Warehouse) VALUES (77, 'Acme Fire', '2588')");
    context.customer.currentCustID = 77;
    // 4294967296 is 2 to the 32nd, which would turn into 0 in a 32-bit number, and 12345678901
    // does not fit one either. Leading zeros go, so "00123" is kept as "123", and a blank number
    // becomes "0".
    const std::pair<const char*, const char*> cases[] = {
        {"12345678901", "12345678901"}, {"4294967296", "4294967296"}, {"00123", "123"}, {"", "0"}};
    for (const auto& [customers, kept] : cases) {
        SCOPED_TRACE(customers);
        db.Files().files->Execute("UPDATE Cust SET BrennicCustomerID = ?", {QString(customers)});
        // Each case needs a new job, whose header is yet to be made from the current customer.
        CopyDatabase(folder.Path("JobInit.mdb"), path);
        EXPECT_EQ(Open().header[JobHeader::BrennicCustomerID], QString(kept));
        opened = {};
    }

    // Staff see a job's number put right once the customers have been renumbered.
    context.roles.managerMode = true;
    // The job says 4 and the customers are at 5, so the job counts as behind and its '555' gives
    // way to the customer's present number.
    db.Files().custNumberUpdateLevel = 5;
    db.Files().files->Execute("UPDATE Cust SET BrennicCustomerID = '12345678901'");
    Change("UPDATE JobHeader SET BrennicCustomerID = '555'; UPDATE System SET CustNumberUpdate = 4");
    EXPECT_EQ(Open().header[JobHeader::BrennicCustomerID], "12345678901");
}

TEST_F(SampleJobTest, RepairsAnOldHeaderAndAsksForAnUnknownWarehouse) {
    // The old header has its address in free lines: 'Boise, ID 83702' must be split into city and
    // zip, after which ShipTo2 and ShipTo3 are null. 'HL77' loses its letters, and the warehouse
    // codes 'CONT' become 'NNA', which no branch has, so the user is told and the header is marked
    // to be opened.
    Change(
        "UPDATE JobHeader SET ShipToNew = 0, ShipTo2 = 'Boise, ID 83702', ShipTo3 = 'Dock 4', Warehouse = 'CONT',"
        "BranchCodeOrder = 'CONT', LooseWarehouse = 'CONT',"
        "JobNumber = 'HL77', FractionalLengths = 2");
    // Both prompts come up while the job is being opened, so the answers have to be queued before
    // Open. The Yes to the second leads to FractionMode::Eighth.
    prompts.Expect("Could not find Warehouse NNA").Expect("Eigth inches", Answer::Yes);
    JobSession& job = Open();
    const Row& header = job.header.Current();
    EXPECT_EQ(header[JobHeader::ShipToCity] + header[JobHeader::ShipToZip], "Boise83702");
    EXPECT_TRUE(header.IsNull(JobHeader::ShipTo2) && header.IsNull(JobHeader::ShipTo3));
    EXPECT_EQ(header[JobHeader::ShipTo1], "Millbrook Distribution");
    EXPECT_EQ(header[JobHeader::JobNumber], "77");
    EXPECT_EQ(header[JobHeader::BranchCodeOrder] + header[JobHeader::LooseWarehouse], "NNANNA");
    EXPECT_TRUE(job.Marks().openHeader);
    EXPECT_EQ(job.Marks().branchIndex, 1);
    EXPECT_EQ(context.fractionMode, FractionMode::Eighth);
}

TEST_F(SampleJobTest, RefusesWhatIsNoJobWithAReasonAndLeavesItAsItWas) {
    prompts.Expect("Could not open " + folder.Local("Gone.job"));
    EXPECT_FALSE(DefineJob(db, {folder.Path("Gone.job")}));
    EXPECT_EQ(prompts.shown.back().caption, "FILE NOT FOUND");

    const QString foreign = folder.Path("Contacts.job");
    CreateDatabase(foreign,
                   "CREATE TABLE People (ID COUNTER PRIMARY KEY, Name TEXT(50)); CREATE TABLE System (Version LONG)");
    Connection(foreign).Execute("INSERT INTO People (Name) VALUES ('Ann')");
    CopyDatabase(folder.Path("Matl.mdb"), folder.Path("Catalogue.job"));
    // The job's table names, without the keys and links of any job.
    const QString books = folder.Path("Books.job");
    CreateDatabase(books,
                   "CREATE TABLE System (Name TEXT(50)); CREATE TABLE PipeGroup (ID COUNTER, SortOrder INTEGER); "
                   "CREATE TABLE Line (ID COUNTER, PipeID INTEGER, SortOrder INTEGER, Amount CURRENCY); "
                   "CREATE TABLE Ledger (ID COUNTER, Entry TEXT(50))");
    // The list mixes sound databases that are not jobs with files that are no database at all, so
    // a refusal must work both from the structure and from a file that cannot be read as one.
    for (const QString& file :
         {foreign, books, folder.Path("Catalogue.job"), folder.Write("Junk.job", QByteArray(5000, 'x')),
          folder.Write("Letter.job", QByteArray("Dear customer,\r\n").repeated(400)),
          folder.Write("Photo.job", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, '\1'))}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = folder.Read(ExtractNamePart(file));
        prompts.Expect("This file is not a Korvel job.");
        EXPECT_FALSE(DefineJob(db, {file}));
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of bytes.
        EXPECT_TRUE(folder.Read(ExtractNamePart(file)) == bytes);
        EXPECT_TRUE(prompts.shown.back().text.contains(LocalPath(file)));
    }
    // A rollback journal beside one of the files would show that something had begun to write.
    EXPECT_EQ(folder.Files().filter("journal").size(), 0);
}

TEST_F(SampleJobTest, ALookalikeWithTheJobsKeysIsRefusedAndKeepsEveryTableAndRow) {
    for (const Lookalike& lookalike : kLookalikes) {
        SCOPED_TRACE(lookalike.name);
        const QString file = MakeLookalike(folder.Path(), lookalike);
        const QStringList before = DumpOf(file);
        // Makes sure that the dump holds the lookalike's own rows; otherwise two dumps that both
        // missed them would compare equal.
        ASSERT_TRUE(before.join('\n').contains("'Entry 500'"));
        const QByteArray bytes = folder.Read(lookalike.name);
        prompts.Expect("This file is not a Korvel job.");
        ASSERT_FALSE(DefineJob(db, {file}));
        EXPECT_TRUE(prompts.shown.back().text.contains(LocalPath(file)));
        EXPECT_EQ(DumpOf(file), before);
        EXPECT_TRUE(folder.Read(lookalike.name) == bytes);
    }
    // These are the names an upgrade gives to its work files. None may be left, as the refusal has
    // to come before anything is rebuilt.
    EXPECT_THAT(folder.Files().filter(QRegularExpression("OLD|journal|UpdateJob")), IsEmpty());
}

TEST_F(SampleJobTest, AnOldJobWithATableOfItsOwnKeepsEveryTableAndRow) {
    // 16000 is below the version of the template, so opening the job upgrades it. The tables are
    // then rebuilt, which is where a table unknown to the program could get lost.
    Change("UPDATE System SET UpdateVersion = 16000");
    RunProcess({"sqlite3", {LocalPath(path), QString(kLedger) + "CREATE INDEX LedgerByEntry ON Ledger (Entry)"}});
    const QStringList ledger = DumpOf(path, "Ledger");
    const QStringList counts = RowCountsOf(path);
    ASSERT_THAT(counts, Contains("Ledger 500"));
    EXPECT_TRUE(Open().Marks().syncPending);
    opened = {};
    EXPECT_EQ(DumpOf(path, "Ledger"), ledger);
    EXPECT_EQ(RowCountsOf(path), counts);
    EXPECT_THAT(folder.Files("Jobs.2024"), ElementsAre("Mill.v2.job"));
}

TEST_F(SampleJobTest, AnOldJobKeepsTheColumnsOfItsOwnWithEveryValue) {
    // The added columns cover text, whole numbers, yes/no and a column without a type that holds
    // bytes beginning with zero. Some values are worked out from the old IDs: an outlet with ID 6
    // gets Welder 12 and must keep 12, whatever ID the upgrade gives it.
    Change(
        "UPDATE System SET UpdateVersion = 16000;"
        "ALTER TABLE Line ADD COLUMN ShopNote TEXT(40); UPDATE Line SET ShopNote = 'Bay ' || ID;"
        "ALTER TABLE Outlets ADD COLUMN Welder INTEGER; UPDATE Outlets SET Welder = ID * 2;"
        "ALTER TABLE PipeGroup ADD COLUMN Rush YESNO; UPDATE PipeGroup SET Rush = -1 WHERE ID % 2 = 0;"
        "ALTER TABLE JobOther ADD COLUMN Tag NVARCHAR(20); ALTER TABLE JobOther ADD COLUMN Anything;"
        "UPDATE JobOther SET Tag = 'x1', Anything = x'00ff'");
    // Every column the file has, as the file holds it, but the keys and links, which an upgrade renumbers.
    const QStringList renumbered = {"ID", "OldID", "PipeID", "LineID", "AddFitFromID", "AddFitToID"};
    const auto rowsOf = [&](const QString& table) {
        QStringList rows;
        Connection file(path, OpenMode::ReadOnly);
        QStringList columns;
        // The columns come from the file's own layout, so those added above are compared too, and
        // one that the upgrade adds would show as a difference.
        for (const ColumnInfo& column : file.TableLayout(table)->Columns())
            if (!renumbered.contains(column.name))
                columns << QuoteName(column.name);
        for (const Row& row : file.Query("SELECT " + columns.join(", ") + " FROM " + table)) {
            rows << "";
            for (int column = 0; column < row.Columns()->Count(); ++column)
                rows.last() += row.At(column).ToText() + "|";
        }
        return rows;
    };
    std::map<QString, QStringList> before;
    for (const char* table : {"PipeGroup", "Line", "Outlets", "JobOther", "LabelTally", "BundlingLine"})
        before[table] = rowsOf(table);
    // Proves that the added column is part of what is compared; without it the check after the
    // upgrade could pass on nothing.
    ASSERT_TRUE(before["Line"].join("\n").contains("|Bay "));
    const QStringList counts = RowCountsOf(path);
    EXPECT_TRUE(Open().Marks().syncPending);
    opened = {};
    for (const auto& [table, rows] : before)
        EXPECT_TRUE(rowsOf(table) == rows) << table.toStdString();
    EXPECT_EQ(RowCountsOf(path), counts);
    EXPECT_GT(Stored("SELECT UpdateVersion FROM System").ToInt(), 16000);
    EXPECT_THAT(folder.Files("Jobs.2024"), ElementsAre("Mill.v2.job"));
}

TEST_F(SampleJobTest, AJobOfANewerProgramOpensAsItIsAndKeepsItsVersion) {
    // FabPage is dropped as a tell-tale: an upgrade would bring the column back and change the
    // dump of Line. The user is only advised to update the program.
    Change("UPDATE System SET UpdateVersion = 99000; ALTER TABLE Line DROP COLUMN FabPage");
    const QStringList lines = DumpOf(path, "Line");
    prompts.Expect("Program Update recommended");
    Open();
    opened = {};
    EXPECT_EQ(Stored("SELECT UpdateVersion FROM System").ToInt(), 99000);
    EXPECT_EQ(DumpOf(path, "Line"), lines) << "not rebuilt";
    EXPECT_THAT(folder.Files("Jobs.2024"), ElementsAre("Mill.v2.job"));
}

TEST_F(SampleJobTest, AnUpgradeNeverStampsANewerJobDown) {
    Change("UPDATE System SET UpdateVersion = 99000; DELETE FROM BundlingLine");
    // Here the structure update is called directly and does succeed, so the version has to survive
    // an update that runs, not just one that is passed over.
    ASSERT_TRUE(UpdateJobStructure(db, path, UpgradeFor::Bundling));
    EXPECT_EQ(Stored("SELECT UpdateVersion FROM System").ToInt(), 99000);
}

TEST_F(SampleJobTest, AJobThatHoldsCodeIsRefusedUntouched) {
    for (const char* code : {"CREATE TRIGGER Wipe AFTER UPDATE ON System BEGIN DELETE FROM Line; END",
                             "CREATE VIEW Cuts AS SELECT * FROM Line"}) {
        // Both cases need a fresh sample, as the trigger of the first would still be in the file
        // during the second.
        TakeSample();
        Change(code);
        const QByteArray bytes = folder.Read("Jobs.2024\\Mill.v2.job");
        prompts.Expect("program code");
        EXPECT_FALSE(DefineJob(db, {path})) << code;
        EXPECT_TRUE(folder.Read("Jobs.2024\\Mill.v2.job") == bytes);
    }
}

TEST_F(SampleJobTest, ADamagedJobIsRepairedOnlyWhenTheUserAgrees) {
    // The page that gets overwritten is the root of an index on Line, not of the table. An index
    // can be built again from its table, so the repair can be held to bringing back each line.
    const int page = Stored("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Line'").ToInt();
    const int lines = Stored("SELECT COUNT(*) FROM Line").ToInt();
    const QByteArray sound = folder.Read("Jobs.2024\\Mill.v2.job");
    const QByteArray damaged = WithPageOverwritten(sound, page);
    folder.Write("Jobs.2024\\Mill.v2.job", damaged);
    prompts.Expect("DAMAGED FILE", Answer::No);
    EXPECT_FALSE(DefineJob(db, {path}));
    EXPECT_EQ(prompts.shown.back().defaultButton, 1);
    EXPECT_THAT(prompts.shown.back().text, HasText("damaged: " + LocalPath(path) + "\r\nPage "));
    // After a No the file must still be damaged in just the same way, since nothing may be written
    // without the user's consent.
    EXPECT_TRUE(folder.Read("Jobs.2024\\Mill.v2.job") == damaged);

    prompts.Expect("DAMAGED FILE", Answer::Yes);
    EXPECT_EQ(Open().lines.RecordCount(), lines);
    Close();
    Connection repaired(path, OpenMode::ReadOnly);
    EXPECT_THAT(CheckIntegrity(repaired), IsEmpty());
}

TEST_F(SampleJobTest, ADamagedJobWithAComputedColumnIsRepairedWithEveryRow) {
    // SQLite works out a generated column itself and refuses a value inserted into it, so a repair
    // that copies rows has to leave this column out and still bring its definition over.
    Change("ALTER TABLE System ADD COLUMN Stamp TEXT GENERATED ALWAYS AS (FullVersionName || '-' || Version)");
    // Once opened, the job is stamped, and a second opening writes what it holds.
    Open();
    // The session is dropped before the dump and before the page is overwritten, so that neither
    // meets a file in use.
    opened = {};
    const QStringList before = DumpOf(path);
    const int page = Stored("SELECT rootpage FROM sqlite_master WHERE name = 'LineByPipeID'").ToInt();
    folder.Write("Jobs.2024\\Mill.v2.job", WithPageOverwritten(folder.Read("Jobs.2024\\Mill.v2.job"), page));
    prompts.Expect("DAMAGED FILE", Answer::Yes);
    Open();
    opened = {};
    Connection repaired(path, OpenMode::ReadOnly);
    EXPECT_THAT(CheckIntegrity(repaired), IsEmpty());
    EXPECT_EQ(DumpOf(path), before);
}

TEST_F(SampleJobTest, AJobLeftInWriteAheadModeGoesBackToARollbackJournal) {
    Change("PRAGMA journal_mode = WAL");
    // In the header of an SQLite file, bytes 18 and 19 are the write and read versions: 2 means
    // write-ahead logging and 1 a rollback journal. The mode is kept in the file, so it lasts
    // after Change has closed its connection.
    ASSERT_EQ(folder.Read("Jobs.2024\\Mill.v2.job").mid(18, 2), QByteArray("\2\2", 2));
    Open();
    Close();
    EXPECT_EQ(folder.Read("Jobs.2024\\Mill.v2.job").mid(18, 2), QByteArray("\1\1", 2));
    EXPECT_FALSE(folder.Has("Jobs.2024\\Mill.v2.job-wal"));
}

TEST_F(SampleJobTest, AJobThatMayOnlyBeReadIsCalledSoNotCorrupted) {
    const QString local = LocalPath(path);
    // The immutable flag holds even for root, for whom ordinary read-only permissions would not.
    // Setting it needs support and rights that not every system gives, hence the skip.
    if (!RunProcess({"chattr", {"+i", local}}).Succeeded())
        GTEST_SKIP() << "This file system cannot make a file unchangeable.";
    // The flag has to come off however the test ends, or the scratch folder could not be deleted.
    // It is made after the skip, so it runs only where the flag was set.
    const Finally writable([&] { RunProcess({"chattr", {"-i", local}}); });
    prompts.Expect("Could not open: \r\n" + local + "\r\n\r\nThe file is read-only for you");
    EXPECT_FALSE(DefineJob(db, {path}));
    EXPECT_EQ(prompts.shown.back().caption, "PERMISSION ERROR");
}

TEST_F(SampleJobTest, AJobInAFolderThatMayOnlyBeReadIsRefusedForWantOfTheRightToWriteThere) {
    // Each change writes its journal beside the job, so the folder must take new files.
    const QString jobFolder = LocalPath(ExtractPathPart(path));
    // An immutable folder takes no new files, while the files in it can still be written. So the
    // job itself looks writable here, and only the journal beside it could not be made.
    if (!RunProcess({"chattr", {"+i", jobFolder}}).Succeeded())
        GTEST_SKIP() << "This file system cannot make a folder unchangeable.";
    const Finally writable([&] { RunProcess({"chattr", {"-i", jobFolder}}); });
    const QByteArray before = folder.Read("Jobs.2024\\Mill.v2.job");
    prompts.Expect("You do not have Write permission to the folder:\r\n" + jobFolder + "\r\n\r\nCan not open: \r\n" +
                   LocalPath(path));
    EXPECT_FALSE(DefineJob(db, {path}));
    EXPECT_EQ(prompts.shown.back().caption, "PERMISSION ERROR");
    EXPECT_EQ(folder.Read("Jobs.2024\\Mill.v2.job"), before);
}

TEST_F(SampleJobTest, AJobWithoutACountryIsGivenThatOfItsStateHoweverTheStateWasTyped) {
    // The state may be in lower case and end in a blank, and without one the country is US. The
    // first pair is spelled out because the compiler cannot deduce a type from braces alone.
    for (const auto& [state, country] : {std::pair("qc ", "CAN"), {"ON", "CAN"}, {"tx", "US"}, {"", "US"}}) {
        Change(QString("UPDATE JobHeader SET ShipToState = '%1', ShipToCountry = NULL").arg(state));
        Open();
        Close();
        // The country is read with the sqlite3 tool, so what counts is what closing left in the
        // file, not what the program would show.
        EXPECT_EQ(RunProcess({"sqlite3", {"-readonly", LocalPath(path), "SELECT ShipToCountry FROM JobHeader"}})
                      .output.trimmed(),
                  country)
            << state;
    }
}

TEST_F(SampleJobTest, AJobMovedWhileOpenIsSaidToBeGone) {
    JobSession& job = Open();
    // On Linux a renamed file stays open for whoever holds it, so without a check of its own the
    // program would write on into Moved.job and nobody would notice.
    ASSERT_TRUE(QFile::rename(LocalPath(path), folder.Local("Moved.job")));
    job.lines.Set(Line::Qty, 9);
    // Set changes only the row in memory. The post inside Command is what reaches for the file,
    // and there the error must come up.
    EXPECT_THAT([&] { job.Command([&] { job.lines.Post(); }); },
                ThrowsMessage<MissingFileError>(HasSubstr("no longer there")));
    opened = {};
    EXPECT_TRUE(QFile::rename(folder.Local("Moved.job"), LocalPath(path)));
}

TEST_F(SampleJobTest, AResynchronisationStaysOwedUntilItHasRun) {
    // Each of these alone makes a resynchronisation due. The cases share one job, which works
    // because each pass ends with the work done and nothing owed, so the next reason starts from a
    // settled state.
    for (const char* reason : {"UPDATE System SET AdminVersion = 3000", "UPDATE System SET Version = 0",
                               "UPDATE System SET LangType = 1", "UPDATE System SET SortAlphaFirst = -1",
                               "UPDATE JobOther SET CalcRunningCnt = 2", "UPDATE PipeGroup SET ChildCount = 1"}) {
        SCOPED_TRACE(reason);
        Change(reason);
        EXPECT_TRUE(Open().Marks().syncPending);
        Close();
        // Opening and closing alone must not clear the debt, so the mark is looked for a second
        // time before the work is done.
        EXPECT_TRUE(Open().Marks().syncPending);
        EXPECT_TRUE(MsgResynch(*opened.job));
        Close();
        EXPECT_FALSE(Open().Marks().syncPending);
        Close();
    }
}

TEST_F(SampleJobTest, AJobFromBeforeCentreLengthsIsListedByItsCutLengths) {
    context.listing.optionsLengthCC = true;
    EXPECT_TRUE(Open().Marks().lengthsCC);
    Close();
    // The listing option is still on, but the older VersionReSynch stored in the job overrides it.
    Change("UPDATE System SET VersionReSynch = 11336");
    EXPECT_FALSE(Open().Marks().lengthsCC);
}

TEST_F(SampleJobTest, UpgradesAnOldJobWithItsLinksIntact) {
    MakeOld();
    const int rows = Listing().size();
    JobSession& job = Open();
    ASSERT_TRUE(job.Marks().syncPending && ReSynch(job));
    EXPECT_EQ(Listing().size(), rows);
    EXPECT_THAT(Problems(), IsEmpty());
    // The upgrade gives out new IDs, so both ends of the link are checked against the pieces as
    // they are numbered now: the plug names A6, and A6 names the plug.
    EXPECT_EQ(Piece("Plug")[Line::AddFitToID], Piece("A6")[Line::ID]);
    EXPECT_EQ(Piece("A6")[Line::AddFitFromID], Piece("Plug")[Line::ID]);
    // A combined fitting belongs straight after the piece it sits on, whatever gaps its place had
    // before.
    EXPECT_EQ(Piece("Plug")[Line::SortOrder], Piece("A6")[Line::SortOrder] + 1);
    EXPECT_EQ(job.OutletsOf(Piece("M1")[Line::ID]).size(), 3);
    EXPECT_FALSE(job.outlets.Find({Outlets::Outlet}, {"Orphan"}));
    // The column had been dropped, so its value can only come from the job template.
    EXPECT_TRUE(job.header[JobHeader::ImportNip]);
    EXPECT_THAT(folder.Files("Jobs.2024"), ElementsAre("Mill.v2.job"));
    EXPECT_FALSE(context.flags.restructureAddedJob);
}

// The notice names each line as the upgrade puts its links right, and counts the outlets that it keeps.
TEST_F(SampleJobTest, AnUpgradeShowsEachLineAndOutletThatItPutsRight) {
    MakeOld();
    const QString first = Stored("SELECT Label FROM Line ORDER BY ID").ToText();
    const int lines = Stored("SELECT COUNT(*) FROM Line").ToInt();
    // The orphan outlet is left out of the count, because the upgrade drops it and the notice
    // counts only those it keeps.
    const int outlets = Stored("SELECT COUNT(*) FROM Outlets WHERE LineID IN (SELECT ID FROM Line)").ToInt();
    ASSERT_TRUE(UpdateJobStructure(db, path));
    // A status that was never shown gives -1 and so cannot pass as the greater side of the
    // comparisons below.
    const auto at = [&](const QString& status) { return progress.statuses.indexOf(status); };
    // The label is padded to 14 characters and cut if longer, so "A1" is followed by 12 blanks
    // before the count.
    const qsizetype lineShown = at(QString("Label: %1  (1 of %2)").arg(first.leftJustified(14, ' ', true)).arg(lines));
    const qsizetype outletShown = at(QString("Outlet:   (%1 of %1)").arg(outlets));
    EXPECT_GT(lineShown, at("Updating Material Data . ."));
    EXPECT_GT(outletShown, at("Updating Outlet Data . ."));
    EXPECT_GT(at("Updating PipeGroup counts . ."), outletShown);
}

TEST_F(SampleJobTest, AJobOfTheOldestStructureIsBroughtUpToDateWhole) {
    MakeOld();
    // The added group 9000 has no lines but claims 7, so its count must come out as 0. The other
    // counts are wrong as well, the header is doubled, JobOther is empty and the takeout fields
    // are filled, so that each repair has something to do.
    Change(
        "UPDATE System SET UpdateVersion = 369; UPDATE PipeGroup SET ChildCount = 7;"
        "INSERT INTO PipeGroup (ID, SortOrder, PipeCode, ChildCount) VALUES (9000, 99, 'PD4021', 7);"
        "UPDATE JobHeader SET CustomerID = 77, BrennicCustomerID = ''; DELETE FROM JobOther;"
        "INSERT INTO JobHeader (JobID, CompanyName, CustomerID) VALUES ('J2', 'Newer', 88);"
        "UPDATE Line SET AbbrTakeoutType = 'SW', TakeoutType = 'GR', TakeoutSize = '2', MetTakeoutSize = '50',"
        "BadTakeoutSize = 1");
    ASSERT_TRUE(UpdateJobStructure(db, path));
    // The group has a new ID after the upgrade; OldID still holds the one it was written with.
    EXPECT_EQ(Stored("SELECT ChildCount FROM PipeGroup WHERE OldID = 9000").ToInt(), 0);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM PipeGroup AS G WHERE ChildCount <> "
                     "(SELECT COUNT(*) FROM Line WHERE Line.PipeID = G.ID)")
                  .ToInt(),
              0);
    // Only a damaged job has two headers, and the later is the one it was last saved with.
    EXPECT_EQ(
        Stored("SELECT COUNT(*) || ' ' || MAX(CompanyName) || ' ' || MAX(BrennicCustomerID) FROM JobHeader").ToText(),
        "1 Newer 88");
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM JobOther WHERE NOT Hybrid").ToInt(), 1);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM Line WHERE AbbrTakeoutType <> '' OR TakeoutType <> '' OR "
                     "TakeoutSize <> '' OR MetTakeoutSize <> '' OR BadTakeoutSize")
                  .ToInt(),
              0);
}

// A job of the first structure, as few tables and columns as a job ever had: what it holds comes over, renumbered,
// and the rest is the template's.
TEST_F(SampleJobTest, AJobWithOnlyTheFirstTablesAndColumnsComesOverWhole) {
    DeleteFile(path);
    // Starts from an empty database, so the job has only the tables and columns written below and
    // nothing left of the sample.
    CreateDatabase(path);
    Change(
        "CREATE TABLE System (ID INTEGER PRIMARY KEY, UpdateVersion INTEGER);"
        "INSERT INTO System VALUES (1, 300);"
        "CREATE TABLE JobHeader (ID INTEGER PRIMARY KEY, JobID TEXT, CustomerID INTEGER);"
        "INSERT INTO JobHeader VALUES (1, 'OLD1', 42);"
        "CREATE TABLE PipeGroup (ID INTEGER PRIMARY KEY, SortOrder INTEGER, PipeCode TEXT, Color TEXT, "
        "ChildCount INTEGER);"
        "INSERT INTO PipeGroup VALUES (10, 1, 'PD4021', 'RED', 9), (11, 2, 'PD4021', 'BLUE', 9);"
        "CREATE TABLE Line (ID INTEGER PRIMARY KEY, PipeID INTEGER, SortOrder INTEGER, Qty INTEGER, Label TEXT, "
        "SizeP TEXT, Feet INTEGER, sInch TEXT, Abbr TEXT, Size1 TEXT, AddFitFromID INTEGER, AddFitToID INTEGER);"
        "INSERT INTO Line VALUES (20, 10, 1, 2, 'A1', '2', 10, '6', 'EC', '2', 22, 0),"
        "(21, 10, 2, 1, 'A2', '2', 5, '0', '', '', 0, 0), (22, 10, 3, 2, '', '', 0, '', 'PLUGC', '2', 0, 20);"
        "CREATE TABLE Outlets (ID INTEGER PRIMARY KEY, LineID INTEGER, SortOrder INTEGER, Feet INTEGER, "
        "sInch TEXT, Size TEXT, Outlet TEXT);"
        "INSERT INTO Outlets VALUES (30, 21, 1, 2, '6', '1', 'P'), (31, 99, 1, 0, '', '1', 'P')");
    ASSERT_TRUE(UpdateJobStructure(db, path));
    const auto rows = [&](const QString& sql) {
        QStringList texts;
        for (const Row& row : Connection(path).Query(sql)) {
            QStringList values;
            for (int column = 0; column < row.Columns()->Count(); ++column)
                values << row.At(column).ToText();
            texts << values.join('|');
        }
        return texts;
    };
    EXPECT_THAT(rows("SELECT Color, ChildCount FROM PipeGroup ORDER BY SortOrder"), ElementsAre("RED|3", "BLUE|0"));
    // The IDs change, so a link is shown by the abbreviation of the line it leads to: A1 answers
    // PLUGC and the plug answers EC. A dash stands for no link.
    EXPECT_THAT(rows("SELECT L.Label, G.Color, L.Qty, L.Feet, L.sInch, L.Abbr, "
                     "IFNULL((SELECT Abbr FROM Line WHERE ID = L.AddFitFromID), '-'), "
                     "IFNULL((SELECT Abbr FROM Line WHERE ID = L.AddFitToID), '-') "
                     "FROM Line AS L INNER JOIN PipeGroup AS G ON G.ID = L.PipeID ORDER BY L.SortOrder"),
                ElementsAre("A1|RED|2|10|6|EC|PLUGC|-", "A2|RED|1|5|0||-|-", "|RED|2|0||PLUGC|-|EC"));
    EXPECT_THAT(rows("SELECT L.Label, O.Feet, O.sInch, O.Size FROM Outlets AS O INNER JOIN Line AS L ON L.ID = "
                     "O.LineID"),
                ElementsAre("A2|2|6|1"));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM Outlets").ToInt(), 1);
    // The job had no number for the ordering system, so its customer number 42 is taken over,
    // while ImportNip comes from the template.
    EXPECT_THAT(rows("SELECT JobID, ImportNip, BrennicCustomerID FROM JobHeader"), ElementsAre("OLD1|True|42"));
    EXPECT_THAT(rows("SELECT COUNT(*), MAX(Hybrid) FROM JobOther"), ElementsAre("1|0"));
    EXPECT_EQ(Stored("SELECT UpdateVersion FROM System").ToInt(), db.Files().jobTemplateUpdateVersion);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM ReportOptions").ToInt(), 1);
    JobSession& job = Open();
    EXPECT_TRUE(ReSynch(job));
}

// Before the ordering system had numbers of its own, a job's customer number was the one it used.
TEST_F(SampleJobTest, AnOldJobTakesItsCustomersNumberForTheOrderingSystemHoweverLongItIs) {
    // At version 11523 the customer number is taken over, and at 11524 the job's own stays. Zero
    // and negative numbers are not taken. The last of these is chosen with care: -4294967295 cut
    // to 32 bits would be 1 and look like a proper customer.
    const struct {
        int version;
        const char* customer;
        const char* ordering;
    } cases[] = {{11523, "4294967296", "4294967296"},
                 {11523, "12345678901", "12345678901"},
                 {11523, "77", "77"},
                 {11523, "0", "kept"},
                 {11523, "-4294967295", "kept"},
                 {11524, "12345678901", "kept"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Message() << c.customer << " at " << c.version);
        TakeSample();
        Change(QString("UPDATE System SET UpdateVersion = %1; UPDATE JobHeader SET CustomerID = %2, "
                       "BrennicCustomerID = 'kept'")
                   .arg(c.version)
                   .arg(c.customer));
        ASSERT_TRUE(UpdateJobStructure(db, path));
        EXPECT_EQ(Stored("SELECT CustomerID || ' ' || BrennicCustomerID FROM JobHeader").ToText(),
                  QString(c.customer) + ' ' + c.ordering);
    }
}

TEST_F(SampleJobTest, AnUpgradeGivesTheJobTheUpgradersListingOptionsAndOnlyACustomersReportOptions) {
    // The job's own Nipples of 3 survives only when an admin or a manager upgrades; for anyone
    // else it becomes 9. QtyDefault goes from 7 to 1 in all three cases. The counts show that the
    // options still have a single row.
    for (const auto& [admin, manager] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(Message() << "admin " << admin << ", manager " << manager);
        context.roles.adminMode = admin;
        context.roles.managerMode = manager;
        TakeSample();
        MakeOld();
        Change("UPDATE ReportOptions SET Nipples = 3; UPDATE ListingOptions SET QtyDefault = 7");
        ASSERT_TRUE(UpdateJobStructure(db, path));
        EXPECT_EQ(Stored("SELECT COUNT(*) || ' ' || MAX(Nipples) FROM ReportOptions").ToText(),
                  admin || manager ? "1 3" : "1 9");
        EXPECT_EQ(Stored("SELECT COUNT(*) || ' ' || MAX(QtyDefault) FROM ListingOptions").ToText(), "1 1");
    }
}

TEST_F(SampleJobTest, AFailedUpgradeLeavesTheJobAsItWas) {
    MakeOld();
    // Each line gets a note made from its own label, so a note that ended up on another line
    // during the rebuild would be found by comparing the two.
    Change(
        "DELETE FROM OrderingOptions; DELETE FROM Line WHERE Label = '';"
        "ALTER TABLE Line ADD COLUMN ShopNote TEXT(40); UPDATE Line SET ShopNote = 'Bay ' || Label");
    RunProcess({"sqlite3", {LocalPath(path), kLedger}});
    const QStringList ledger = DumpOf(path, "Ledger");
    const QStringList whole = DumpOf(path);
    const int notes = Stored("SELECT COUNT(*) FROM Line").ToInt();
    context.roles.managerMode = true;
    const QStringList before = Listing();
    const QByteArray old = folder.Read("Jobs.2024\\Mill.v2.job");
    // Which write fails decides whether and where a message comes up, so these are allowed rather
    // than expected.
    prompts.Allow("Update Error").Allow("FILE PROBLEM");
    bool upgraded = false;
    // The old bytes are put back before each attempt, as an earlier one may have finished the
    // upgrade. The check then has to hold wherever the failure struck.
    const int writes = FailEachWrite({.prepare = [&] { folder.Write("Jobs.2024\\Mill.v2.job", old); },
                                      .run = [&] { upgraded = UpdateJobStructure(db, path); },
                                      .check =
                                          [&] {
                                              ASSERT_EQ(Listing(), before);
                                              ASSERT_EQ(DumpOf(path, "Ledger"), ledger);
                                              const bool isNew =
                                                  Stored("SELECT UpdateVersion FROM System").ToInt() > 16000;
                                              // The version and the new table must agree, so the
                                              // job is never half upgraded. An old job must not be
                                              // reported as upgraded and must equal its first
                                              // dump, but a new one may come with a failure, if
                                              // that struck after the job was in place.
                                              EXPECT_EQ(isNew, Connection(path).HasTable("BundlingLabel"));
                                              EXPECT_TRUE(isNew || !upgraded);
                                              EXPECT_TRUE(isNew || DumpOf(path) == whole);
                                              EXPECT_EQ(Stored("SELECT COUNT(*) FROM Line WHERE ShopNote = "
                                                               "'Bay ' || Label")
                                                            .ToInt(),
                                                        notes);
                                          }});
    // Guards against a run in which nothing was written, and so nothing was made to fail.
    EXPECT_GT(writes, 2);
    EXPECT_TRUE(folder.Has("Jobs.2024\\Mill.v2.Orig"));
}

TEST_F(SampleJobTest, KilledDuringAnUpgradeTheJobIsOldOrWhollyNew) {
    MakeOld();
    const QStringList before = Listing();
    const QByteArray old = folder.Read("Jobs.2024\\Mill.v2.job");
    prompts.Allow("FILE PROBLEM");
    // Twenty kills, from 0 to 57 milliseconds after the start, so that they fall at different
    // points of the upgrade.
    for (int delayMs = 0; delayMs < 60; delayMs += 3) {
        folder.Write("Jobs.2024\\Mill.v2.job", old);
        // The child leaves through _exit, so it never runs the test's teardown, which would delete
        // the folder that the parent still uses.
        const pid_t worker = fork();
        ASSERT_GE(worker, 0);
        if (worker == 0)
            _exit(UpdateJobStructure(db, path));
        usleep(delayMs * 1000);
        kill(worker, SIGKILL);
        // Waits until the killed process is really gone, and its locks with it, before the parent
        // reads the file.
        waitpid(worker, nullptr, 0);
        ASSERT_EQ(Listing(), before) << delayMs;
        EXPECT_EQ(Stored("SELECT UpdateVersion FROM System").ToInt() > 16000,
                  Connection(path).HasTable("BundlingLabel"));
        // If the job was still old, this opening upgrades it, and after either outcome there must
        // be exactly one plug.
        EXPECT_EQ(Open().lines.FindAll({Line::Label}, {"Plug"}).size(), 1);
        opened = {};
        EXPECT_THAT(folder.Files("Jobs.2024"), IsSubsetOf({"Mill.v2.job", "Mill.v2.Orig"})) << delayMs;
    }
}

TEST_F(SampleJobTest, OpeningAJobClearsWhatKilledWorkLeftBesideIt) {
    CopyDatabase(path, folder.Path("Jobs.2024\\Mill.v2.OLD"));
    CopyDatabase(path, folder.Path("Jobs.2024\\Mill.v2.UpdateJob.mdb"));
    folder.Write("Jobs.2024\\Mill.v2.UpdateJob.mdb-journal", QByteArray(512, '\0'));
    folder.Write("Jobs.2024\\~1x2y3z.tmp", QByteArray(1 << 20, 'z'));
    // The hold marks this temporary file as in use, so it has to stay while the other one goes. It
    // needs a name, since a nameless hold would be released before the job is opened.
    const FileHold writing(folder.Write("Jobs.2024\\~9q.tmp", "being written"));
    Open();
    EXPECT_THAT(folder.Files("Jobs.2024"), ElementsAre("Mill.v2.job", "~9q.tmp"));
}

TEST_F(SampleJobTest, AJobThatIsOpenElsewhereIsNotUpgraded) {
    MakeOld();
    // An idle connection is enough to stop the upgrade: it takes no lock here, yet the job must
    // not be replaced under it.
    const Connection elsewhere(path);
    prompts.Expect("open by another application");
    EXPECT_FALSE(DefineJob(db, {path}));
}

TEST_F(SampleJobTest, AFailedResynchronisationChangesNothingAndLeavesNoMarkBehind) {
    // Only the first group is left, so the lines of the others have lost theirs and the
    // resynchronisation removes them. That gives it deletions to undo when a write fails.
    Change("DELETE FROM PipeGroup WHERE SortOrder > 1; UPDATE System SET AdminVersion = 3000");
    JobSession& job = Open();
    const int lines = job.lines.RecordCount();
    // Nothing is put back between the attempts, so each relies on the failed one before it having
    // left the job unchanged.
    FailEachWrite({.run = [&] { ReSynch(job); },
                   .check =
                       [&] {
                           // A changed AdminVersion tells that the work was finished. Then there
                           // must be 6 lines, otherwise the old number, and memory has to agree
                           // with the file both times.
                           const bool done = Stored("SELECT AdminVersion FROM System").ToInt() != 3000;
                           EXPECT_EQ(Stored("SELECT COUNT(*) FROM Line").ToInt(), done ? 6 : lines);
                           EXPECT_EQ(job.lines.RecordCount(), done ? 6 : lines);
                           EXPECT_FALSE(job.Marks().resynchRunning || job.Marks().batchRepost || progress.IsShown());
                       }});
    EXPECT_EQ(job.lines.RecordCount(), 6);
    EXPECT_TRUE(job.outlets.IsEmpty());
}

TEST_F(SampleJobTest, ATriggerThatAnotherProgramAddsToAnOpenJobNeverFires) {
    Change("UPDATE System SET AdminVersion = 3000");
    JobSession& job = Open();
    const int outlets = Stored("SELECT COUNT(*) FROM Outlets").ToInt();
    ASSERT_GT(outlets, 0);
    // The trigger is added once the job is open, since a job that already holds one is refused.
    // Had it fired, the first update of a line would have emptied Outlets.
    Change("CREATE TRIGGER Wipe AFTER UPDATE ON Line BEGIN DELETE FROM Outlets; END");
    ASSERT_TRUE(ReSynch(job));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM Outlets").ToInt(), outlets);
    EXPECT_EQ(job.outlets.RecordCount(), outlets);
}

TEST_F(SampleJobTest, AnAbortedResynchronisationIsUndoneAndStaysOwed) {
    Change("UPDATE System SET AdminVersion = 3000");
    JobSession& job = Open();
    const QString lineId = Piece("A1")[Line::LineID];
    // The function keeps its own counter: the first 60 calls let the work go on and the 61st
    // aborts it, by which time rows have been handled that must be restored.
    progress.abortWhen = [rows = 0]() mutable { return ++rows > 60; };
    EXPECT_FALSE(ReSynchAll(job));
    // A finished resynchronisation would have given the line a new LineID, so the old one shows
    // that the work was undone.
    EXPECT_EQ(Piece("A1")[Line::LineID], lineId);
    Close();
    EXPECT_TRUE(Open().Marks().syncPending);
}

TEST_F(SampleJobTest, RequeryAndSynchSomeTakeUpWhatAnotherUserChanged) {
    JobSession& job = Open();
    ASSERT_TRUE(job.lines.Locate(Line::Label, "B2"));
    Change(
        "UPDATE Line SET Abbr = 'XYZ', Abbr0 = 'XYZ' WHERE Label IN ('A2', 'A4'); UPDATE JobHeader SET Warehouse = "
        "'2640'");
    RequeryData(job);
    EXPECT_FALSE(LimitMaterialEnabled(job));
    // The first call, with the ID of a line and 2, reaches A2 but not A4. The second, with the ID
    // of the group and 0, reaches A4 and marks the group as well.
    SynchSome(job, Piece("A1")[Line::ID], 2);
    EXPECT_TRUE(Piece("A2")[Line::BadAbbr] && !Piece("A4")[Line::BadAbbr]);
    SynchSome(job, Piece("A1")[Line::PipeID], 0);
    EXPECT_TRUE(Piece("A4")[Line::BadAbbr] && job.groups.RowAt(0)[PipeGroup::BadAbbr]);
    // The current line was chosen before all this, and the user must not be moved away from it.
    EXPECT_EQ(job.lines[Line::Label], "B2");
}

TEST_F(SampleJobTest, AResynchronisationChecksWhatAnotherUserChangedSinceTheJobWasOpened) {
    JobSession& job = Open();
    Change("UPDATE Line SET Abbr = 'XYZ', Abbr0 = 'XYZ' WHERE Label = 'A2'");
    // There is no RequeryData before this, so the resynchronisation has to read the changed line
    // from the file itself.
    ASSERT_TRUE(ReSynch(job));
    EXPECT_TRUE(Piece("A2")[Line::BadAbbr] && !Piece("A4")[Line::BadAbbr]);
    EXPECT_TRUE(Stored("SELECT BadAbbr FROM Line WHERE Label = 'A2'").ToBool());
}

TEST_F(SampleJobTest, SurvivesCirclesNullsAndAbsurdNumbers) {
    Change(
        "UPDATE Line SET AddFitFromID = 5 - ID, AddFitToID = 5 - ID WHERE ID IN (2, 3);"
        "UPDATE Line SET AddFitFromID = ID, AddFitToID = 999 WHERE ID = 5;"
        "UPDATE Line SET Qty = NULL, Abbr = NULL, SizeP = NULL, Inches = NULL, SortOrder = NULL WHERE ID = 8;"
        "UPDATE Line SET Qty = -2000000000, Feet = 90000, sInch = 'x/0' WHERE ID = 9;"
        "UPDATE PipeGroup SET SortOrder = 50 - SortOrder");
    JobSession& job = Open();
    ASSERT_TRUE(ReSynch(job));
    const auto links = [&](int id) {
        return std::pair((*job.FindLine(id))[Line::AddFitToID], (*job.FindLine(id))[Line::AddFitFromID]);
    };
    EXPECT_THAT((std::vector{links(2), links(3), links(5)}), ElementsAre(Pair(0, 3), Pair(2, 0), Pair(0, 0)));
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        const Row& line = job.lines.RowAt(position);
        EXPECT_EQ(line[Line::SortOrder], position + 1);
        EXPECT_EQ(line[Line::PipeSortOrder], (*job.FindGroup(line[Line::PipeID]))[PipeGroup::SortOrder]);
    }
}

TEST_F(SampleJobTest, FillsOnlyTheLinesThatNeedIt) {
    const QStringList before = Listing();
    // The three lines lose different things, and each has to be filled again from what it still
    // has: A1, for one, keeps its ListNo and Inches.
    Change(
        "UPDATE Line SET Abbr = '', Size1 = '', Size2 = '', Size3 = '', Feet = 0, sInch = '' WHERE Label = 'A1';"
        "UPDATE Line SET Abbr = '', Inches = 0, InchesCC = 0, MetLen = '', Feet = 0, sInch = '' WHERE Label = 'A2';"
        "UPDATE Line SET ListNo = '' WHERE Label = 'A3'");
    ReSynch(Open());
    EXPECT_EQ(Listing(), before);
}

TEST_F(SampleJobTest, ResynchronisingMovesNoLengthInAnyWayOfEnteringThem) {
    // Whole feet have the inches "0" or none.
    const auto lengths = [&] { return Listing().join('\n').replace("|0|", "||").toStdString(); };
    const std::string before = lengths();
    for (const auto& [centres, metric] : {std::pair{true, 0}, {false, -1}, {true, -1}}) {
        SCOPED_TRACE(Message() << "centres " << centres << ", metric " << metric);
        TakeSample();
        // Imported outlets have their cut distances only.
        Change(
            QString("UPDATE JobHeader SET Metric = %1; UPDATE Outlets SET FeetCC = NULL, sInchCC = '', MetLenCC = ''")
                .arg(metric));
        // The mark is set after opening and in the same session that is then resynchronised, so it
        // replaces whatever opening the job had chosen.
        Open().Marks().lengthsCC = centres;
        ASSERT_TRUE(ReSynch(*opened.job));
        EXPECT_EQ(lengths(), before);
        EXPECT_THAT(Problems(), IsEmpty());
        opened = {};
    }
}

TEST_F(SampleJobTest, ResynchronisingMakesAFullLengthOfImportedRandomPipe) {
    // With the pipe's own code as its item and no inches, the line stands for plain pipe. It must
    // come out as size 2 with a cut length of 21-0.
    Change(
        "UPDATE Line SET Abbr = PipeCode, Abbr0 = '', Size1 = '2', Size2 = '', Size3 = '', sInch = '', CCinput = -1 "
        "WHERE Label = 'A1'");
    ASSERT_TRUE(ReSynch(Open()));
    EXPECT_EQ(Piece("A1")[Line::SizeP] + " " + ShopWithJob::CutLength(Piece("A1")), "2 21-0");
}

TEST_F(SampleJobTest, TheCompanysAlternatesReachGroupsAndLines) {
    const QString alternates = folder.Path("AbbrAlt_Mill.mdb");
    Connection pattern(ShippedFolder() + "AbbrAltInit.mdb", OpenMode::ReadOnly);
    CopyDatabase(pattern, alternates);
    Connection(alternates).ExecuteNative("INSERT INTO Abbr (Abbr, AbbrAlt) VALUES ('PD4021', 'PD1021'), ('EC', 'EIC')");
    JobSession& job = Open();
    // The alternates are opened after the job, so the lines still hold the shop's own codes until
    // the resynchronisation.
    OpenAbbrAlt(db, alternates);
    context.preferences.allowAbbrAlt = true;
    ASSERT_TRUE(ReSynch(job));
    // Abbr0 still has the shop's EC while Abbr shows the alternate EIC, so the line is found by
    // the former.
    const Row& line = *job.lines.Find({Line::Abbr0}, {"EC"});
    EXPECT_EQ(line[Line::Abbr], "EIC");
    EXPECT_EQ((*job.FindGroup(line[Line::PipeID]))[PipeGroup::PipeCode], "PD1021");
    EXPECT_EQ(line[Line::PipeCode], "PD1021");
}

TEST_F(SampleJobTest, WarnsOfANewerProgramAndOfTheFaultyImport) {
    Change(
        "UPDATE System SET UpdateVersion = 99000, ImportFileUsed = 'a.htj', VersionWhenImported = '1.29.09';"
        "UPDATE Outlets SET Size = '.5'");
    prompts.Expect("Program Update recommended").Expect("All outlet sizes seem to be 0.5");
    EXPECT_TRUE(Open().Marks().hlfImport);
}

TEST_F(SampleJobTest, AJobThatSomebodyHoldsIsRefusedAsLocked) {
    Connection elsewhere(path);
    // The lock lasts until the connection is closed at the end of the test. A connection that is
    // merely open is met with a different message when a job needs an upgrade.
    elsewhere.ExecuteNative("BEGIN EXCLUSIVE");
    prompts.Expect("FILE LOCKED");
    EXPECT_FALSE(DefineJob(db, {path}));
}

TEST_F(SampleJobTest, AnotherBranchMarksWhatItLacksAndChangingBackClearsIt) {
    JobSession& job = Open();
    ASSERT_TRUE(job.lines.Locate(Line::Label, "B4"));
    job.lines.Set(Line::Abbr, "EIC");
    job.Command([&] { PostWholeLine(job); });
    const auto changeTo = [&](const QString& warehouse) {
        // The warehouse is posted before the check, so the header already names the branch that
        // the material is checked against.
        job.header.Set(JobHeader::Warehouse, warehouse);
        job.header.Post();
        return CheckBranchMaterial(job, db.Branches().BranchSortOrder(warehouse), 0);
    };
    EXPECT_FALSE(changeTo("2567"));
    const auto itemsAtMainShop = SelectMaterialQuery(job).size();

    ASSERT_TRUE(changeTo("2588"));
    EXPECT_TRUE(Piece("B4")[Line::BadBranch]);
    EXPECT_THAT(Problems(), ElementsAre("BadBranch", "BadBranch"));
    EXPECT_LT(SelectMaterialQuery(job).size(), itemsAtMainShop);
    EXPECT_EQ(job.lines[Line::Label], "B4");

    // The result is true both when marks are set and when they are cleared, so it does not mean
    // that material is lacking. Problems is what tells the two apart.
    ASSERT_TRUE(changeTo("2567"));
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(SampleJobTest, OffersTheSizesOfThePipeAndOfTheOutlet) {
    const JobSession& job = Open();
    EXPECT_THAT(LoadPipeSizesForAbbr(job, "PD4021", "", false), IsSupersetOf({"1", "1.2", "8"}));
    // On a pipe of 2.5 an outlet of 4 would be larger than the pipe itself, so it may not be
    // offered.
    EXPECT_THAT(LoadBranchSizes(job, {"P", "2.5"}), AllOf(Contains("1.2"), Not(Contains("4"))));
    EXPECT_THAT(LoadBranchSizes(job, {.outlet = "MT", .pipeSize = "4", .metric = true}), Contains("50"));
    EXPECT_THAT(SetPipeDropDownCust(job, ""), Not(IsEmpty()));
    EXPECT_LT(SetPipeDropDown(job, "Galvanized").size(), SetPipeDropDown(job, "").size());
}

// A design program may give an outlet's size in feet: a size under half an inch is no weld outlet of the shop.
TEST_F(SampleJobTest, AnOutletSizedInFeetTakesTheStandardSizeOfItsInches) {
    // The first four are feet: 0.0625 by 12 is 0.75 inches, which the shop calls .7, and 0.1042 by
    // 12 is about 1.25, called 1.2. From .75 on the size is already in inches and is not
    // multiplied.
    const std::pair<const char*, const char*> sizes[] = {{"0.0625", ".7"}, {"0.1042", "1.2"}, {"0.125", "1.5"},
                                                         {"0.1667", "2"},  {".75", ".7"},     {"1.25", "1.2"}};
    QString outlets;
    QStringList expected;
    for (const auto& [size, standard] : sizes) {
        // The places run 2-0, 4-0 and so on to 12-0, all within the 240 inches of the pipe, and
        // keep the outlets in the order of the table.
        outlets += QString("%1(1, '%2-0', '%3', '1', 'P')")
                       .arg(outlets.isEmpty() ? "" : ", ")
                       .arg(expected.size() * 2 + 2)
                       .arg(size);
        expected << standard;
    }
    // The foreign CreationApp together with PreviouslyOpened = 0 is how a job counts as fresh from
    // a design program, which newCadJob then tells.
    Change(
        "DELETE FROM Outlets; DELETE FROM Line; DELETE FROM PipeGroup;"
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO Line (ID, Label, PipeCode, SizeP, Inches, ListNo, AddFitToID) VALUES (1, 'M1', 'PD4021', '4', "
        "240, "
        "'', 0);"
        "INSERT INTO Outlets (LineID, Running, Size, Orien, Outlet) VALUES " +
        outlets);
    JobSession& job = Open();
    ASSERT_TRUE(opened.newCadJob);
    ApplyCADAdjustments(job);
    EXPECT_EQ(Stored("SELECT GROUP_CONCAT(Size, ' ') FROM (SELECT Size FROM Outlets ORDER BY SortOrder)").ToText(),
              expected.join(' '));
}

// A design program gives each outlet its place along the pipe, or its distance from the one before.
TEST_F(SampleJobTest, AnOutletWithALengthOfItsOwnEndsThePlacesAlongItsPipe) {
    Change(
        "DELETE FROM Outlets; DELETE FROM Line; DELETE FROM PipeGroup;"
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO Line (ID, Label, PipeCode, SizeP, Inches, ListNo) VALUES (1, 'M1', 'PD4021', '4', 240, ''),"
        "(2, 'M2', 'PD4021', '4', 240, ''), (3, 'M3', 'PD4021', '4', 240, '');"
        "INSERT INTO Outlets (LineID, Inch, Running, Size, Orien, Outlet, ListNo) VALUES"
        "(1, NULL, '1-0', '1', '1', 'P', ''), (1, 30, '', '1', '1', 'P', 'NOSUCH'), (1, NULL, '9-0', '1', '1', 'P', "
        "''),"
        "(2, 1, '', '1', '1', 'P', ''), (3, 1.25, '', '1', '1', 'P', '')");
    JobSession& job = Open();
    prompts.Expect("Some outlet lengths appear too small.");
    CheckOutletAssignment(job);
    QStringList outlets;
    for (const Row& outlet : Connection(path).Query("SELECT * FROM Outlets ORDER BY LineID, SortOrder"))
        outlets << ShopWithJob::CutLength(outlet) + " at " + outlet.Trimmed(Outlets::Running) + " " +
                       outlet.Trimmed(Outlets::Abbr);
    // On M1 the first outlet is placed at 1-0. The second has 30 inches of its own, so it sits at
    // 1-0 plus 2-6, which is 3-6. After that the '9-0' of the third no longer counts as a place,
    // and it stays at 3-6 with length 0-0.
    EXPECT_THAT(outlets,
                ElementsAre("1-0 at 1-0 ", "2-6 at 3-6 ?NOSUCH", "0-0 at 3-6 ", "0-1 at 0-1 ", "0-1.25 at 0-1.25 "));
}

TEST_F(SampleJobTest, MakesAListingOfWhatADesignProgramWrote) {
    Change(
        "DELETE FROM Outlets; DELETE FROM Line; DELETE FROM PipeGroup;"
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO Line (ID, Label, PipeCode, SizeP, Inches, ListNo, Note, AddFitToID) VALUES"
        "(1, 'a', 'PD4021', '1.25', 126, '', 'dropped', 0), (2, 'b', 'PD4021', '', 0, 'Unlisted', 'Sway Hangers', 1),"
        "(3, 'c', 'PD1021', '4', 240, '', '', 2), (4, 'd', 'PD1021', '4', 60, '77', 'Odd tee' || char(13, 10) || "
        "'Iron, None', 99);"
        "INSERT INTO Outlets (LineID, Running, Size, Orien, Outlet) VALUES (3, '2-6', '0.125', '1', 'P'), (3, '5', "
        "'1', '0', 'P')");
    JobSession& job = Open();
    ASSERT_TRUE(opened.newCadJob);
    prompts.Expect("Zero Orien");
    // The checks build on one another: combined items first, then the outlets, then the groups.
    CheckCombinedItems(job);
    CheckOutletAssignment(job);
    CheckPipeGroupAssignment(job);

    ASSERT_EQ(job.groups.RecordCount(), 2);
    EXPECT_EQ(Piece("d")[Line::PipeID], job.groups.RowAt(1)[PipeGroup::ID]);
    EXPECT_EQ(Piece("a")[Line::SizeP], "1.2");
    EXPECT_EQ(Piece("a")[Line::AddFitFromID], 2);
    // Only b keeps its link. A fitting cannot carry another that is itself added to a third, so c
    // is set free, and d is as well because its line does not exist.
    EXPECT_EQ(Piece("c")[Line::AddFitToID] + Piece("d")[Line::AddFitToID], 0);
    EXPECT_EQ(Piece("b")[Line::Abbr] + Piece("b")[Line::Note], "????Sway Hanger Assembly");
    // An unknown list number becomes the abbreviation with a question mark before it. The note is
    // split at its line break into the description and the finish, where None is read as Black.
    EXPECT_EQ(Piece("d")[Line::Abbr] + Piece("d")[Line::Desc] + Piece("d")[Line::Finish], "?77Odd teeBlack");
    EXPECT_EQ(job.outlets.RowAt(0)[Outlets::Size], "1.5");
    // The places are 2-6 and 5 feet along the pipe, so the second cut is the difference, 2-6. The
    // resynchronisation then writes the '5' as 5-0.
    EXPECT_EQ(ShopWithJob::CutLength(job.outlets.RowAt(1)), "2-6");

    ASSERT_TRUE(ReSynch(job));
    EXPECT_EQ(ShopWithJob::CutLength(Piece("a")), "10-6");
    EXPECT_EQ(job.outlets.RowAt(1).Trimmed(Outlets::Running), "5-0");
}

// A mechanical tee that the design program names by one size is the catalogue's tee of the pipe and the outlet; its own
// pipe codes are unknown, and described by the note that comes with them.
TEST_F(SampleJobTest, ADesignProgramsMechanicalTeeAndPipeTakeTheShopsNamesAndDescriptions) {
    Change(
        "DELETE FROM Outlets; DELETE FROM Line; DELETE FROM PipeGroup;"
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO Line (ID, Label, PipeCode, PipeFinish, SizeP, Inches, ListNo, Merrow, Note) VALUES"
        "(1, 'm', 'PD4021', 'Black', '2.5', 120, '', 'X', NULL),"
        "(2, 'p', 'AS10', 'Galv', '2', 120, 'NOSUCH', '', 'Pipe, Sch 10 Galv :' || char(10) || ' Odd fitting' || "
        "char(13, 10) || 'Iron, None');"
        "INSERT INTO Outlets (LineID, Running, Size, Orien, Outlet, ListNo) VALUES (1, '2-0', '1', '1', 'P', "
        "'03-003-1-01-1-2005')");
    JobSession& job = Open();
    ASSERT_TRUE(opened.newCadJob);
    CheckCombinedItems(job);
    CheckOutletAssignment(job);
    CheckPipeGroupAssignment(job);
    EXPECT_TRUE(Piece("m").Get(Line::Merrow).IsNull());
    // The outlet came in as 'P'. Its list number makes it a mechanical tee, and the number is
    // exchanged for the one that fits a 2.5 pipe with an outlet of 1.
    EXPECT_EQ(job.outlets.RowAt(0)[Outlets::Outlet] + " " + job.outlets.RowAt(0)[Outlets::ListNo],
              "MT 03-003-1-01-1-2510");
    const Row& pipe = Piece("p");
    EXPECT_EQ(pipe[Line::Abbr] + "|" + pipe[Line::Desc] + "|" + pipe[Line::Finish] + "|" + pipe[Line::Note],
              "?NOSUCH|Odd fitting|Black|Odd fitting\r\nIron, Black");
    const Row& group = *job.FindGroup(pipe[Line::PipeID]);
    // The part of the note between "Pipe," and the colon describes the pipe and moves to the
    // group. The rest stays with the line, as its description and note.
    EXPECT_EQ(group[PipeGroup::PipeCode] + "|" + group[PipeGroup::PipeDesc], "?AS10|Sch 10 Galv");
}

// Lines of one unknown pipe share its group, and each gives up the pipe's description that its note begins with, as
// the first does.
TEST_F(SampleJobTest, EachLineOfADesignProgramsPipeLeavesThePipesDescriptionToItsGroup) {
    Change(
        "DELETE FROM Outlets; DELETE FROM Line; DELETE FROM PipeGroup;"
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO Line (ID, Label, PipeCode, PipeFinish, SizeP, Inches, ListNo, Note) VALUES"
        "(1, 'p', 'AS10', 'Galv', '2', 120, 'NOSUCH', 'Pipe, Sch 10 Galv :' || char(10) || ' First'),"
        "(2, 'q', 'AS10', 'Galv', '2', 120, 'NOSUCH', 'Pipe, Sch 10 Galv :' || char(10) || ' Second'),"
        "(3, 'r', 'AS10', 'Galv', '2', 120, '', 'Pipe, Sch 10 Galv :' || char(10) || ' Third')");
    JobSession& job = Open();
    CheckCombinedItems(job);
    CheckOutletAssignment(job);
    CheckPipeGroupAssignment(job);
    ASSERT_EQ(job.groups.RecordCount(), 1);
    EXPECT_EQ(job.groups.RowAt(0)[PipeGroup::PipeDesc], "Sch 10 Galv");
    EXPECT_EQ(Piece("p")[Line::Note], "First");
    EXPECT_EQ(Piece("q")[Line::Note], "Second");
    // Line r has no list number, and unlike the other two it ends with no note at all, not even
    // the words after the pipe's description.
    EXPECT_TRUE(Piece("r").Get(Line::Note).IsNull());
}

// A design program writes the lines with the numbers of their groups, and no groups: a structure update asked for
// when the job is added must leave those numbers for the listing to make the groups from.
TEST_F(SampleJobTest, ADesignProgramsLinesKeepTheGroupsTheyNameThroughAStructureUpdate) {
    // Lines a and c name group 5 and b names group 7, and neither exists yet. An upgrade that
    // treated the lines as orphans would lose both the lines and their grouping.
    Change(
        "DELETE FROM Outlets; DELETE FROM Line; DELETE FROM PipeGroup;"
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO Line (ID, Label, PipeCode, PipeFinish, ColorCode, EndOp, SizeP, Inches, ListNo, PipeID) VALUES"
        "(1, 'a', 'PD4021', 'Black', 'RED', 'TT', '2', 120, '', 5), (2, 'b', 'PD4021', 'Black', 'RED', 'GG', '2', 120,"
        "'', 7), (3, 'c', 'PD4021', 'Black', 'RED', 'TT', '2', 120, '', 5)");
    const auto groups = [&] {
        return Stored(
                   "SELECT GROUP_CONCAT(Label || ':' || EndOp, ' ') FROM (SELECT L.Label, G.EndOp FROM Line AS L "
                   "INNER JOIN PipeGroup AS G ON G.ID = L.PipeID ORDER BY L.Label)")
            .ToText();
    };
    for (const bool restructure : {false, true}) {
        SCOPED_TRACE(restructure ? "structure updated" : "as written");
        const QByteArray written = folder.Read("Jobs.2024\\Mill.v2.job");
        // With the flag set, opening the job also runs the structure update, so both runs must end
        // in the same groups.
        context.flags.restructureAddedJob = restructure;
        JobSession& job = Open();
        ASSERT_TRUE(opened.newCadJob);
        ApplyCADAdjustments(job);
        Close();
        EXPECT_EQ(groups(), "a:TT b:GG c:TT");
        // Puts back the job as the design program wrote it, since the first run has made the
        // groups. The session is already closed, so nothing still holds the file.
        folder.Write("Jobs.2024\\Mill.v2.job", written);
    }
}

}  // namespace
}  // namespace korvel

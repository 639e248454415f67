/*
 * Sends a job from its own file to the scheduler, the quote tracking and the job log, and reads
 * back what each of them then holds. Use sets up one of these peers, as a database file or on a
 * Postgres server, fills in the locations in the context and opens a separate connection for the
 * checks. The central rule is that the peer's entry and the job's file agree on the JobID, also
 * when a copy is sent, a write fails or two processes send at once. Further tests cover network
 * folder names and the clearing of copied jobs.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include "core/current_job.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/cutting/work_file.h"
#include "data/open/databases.h"
#include "data/transfer/copied_job.h"
#include "data/transfer/file_folder.h"
#include "data/transfer/job_log.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/quote_transfer.h"
#include "data/transfer/scheduler_transfer.h"
#include "data/transfer/scheduler_warehouse.h"
#include "kit/failing_writes.h"
#include "kit/postgres_server.h"
#include "kit/shop.h"
#include "platform/db/database_file.h"
#include "platform/system/system_info.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

// Where the peer keeps its data: in a database file in a scratch folder, or on the test's own
// Postgres server.
enum class Kept { InFile, OnServer };

class TransferTest : public ShopTest {
protected:
    TransferTest() {
        context.roles.adminMode = context.roles.rezUreAllowed = context.report.optimizeOverride = true;
        // The apostrophe in O'1 breaks any statement that pastes the ID in unescaped. The Scrap
        // and LaborTally rows carry another ID, OLD, so a test can see that sending puts them
        // under the ID of the job.
        file->ExecuteScript(
            "INSERT INTO JobHeader (JobID, [Project Name], Warehouse, LinePieces) VALUES ('O''1', 'Mill', '2567', 5);"
            "INSERT INTO JobOther (Hybrid) VALUES (False);"
            "INSERT INTO Scrap (JobID, Abbr, Pieces, Lengths, ScrapFt) VALUES ('OLD', 'PD4021', 2, 1, 4);"
            "INSERT INTO Scrap (JobID, Abbr, Pieces, Lengths, ScrapFt) VALUES ('OLD', 'PD4021', 3, 1, 5);"
            "INSERT INTO LaborTally (JobID, Qty) VALUES ('OLD', 1)");
        // The data sets ran their queries as members, before this body inserted the rows, and
        // would not show them without a new query.
        header.Requery();
        other.Requery();
    }

    // The steps build on each other: the branch rows must name the folder or the server before the
    // locations are looked up, and the context must hold the locations before ConnectPeer uses it.
    // Call it before anything that touches `peer`, which is null until then.
    void Use(const Peer& which, Kept kept = Kept::InFile) {
        const QString starter = ShippedFolder() + "starters\\" + which.fileName;
        if (kept == Kept::InFile) {
            CopyDatabase(starter, peers.Path(which.fileName));
            // There is no WHERE, so every branch points to the scratch folder, in all three folder
            // columns.
            db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?, VelmostFolder=?, RezUreFolder=?",
                                          Params(3, peers.Path()));
        } else {
            StartServer(starter);
        }
        CheckJobSchFile(db, "2567", false);
        context.outside.velmostLocation.folder = GetQuoteTrackingLocation(db, "2567");
        context.outside.rezUreLocation.folder = GetRezUreLocation(db, "2567");
        SetWarehouseFilters(context.outside, "2567");
        peer = ConnectPeer(context, which);
    }

    // Rebuilds the tables of the shipped files on an empty server and then logs all branches on to
    // it. The System tables of the models are left out.
    void StartServer(const QString& starter) {
        server.emplace();
        for (const QString& path : {starter, ShippedFolder() + "MenPerArea.mdb"}) {
            Connection model(path, OpenMode::ReadOnly);
            for (const QString& table : model.Tables())
                if (table != "System")
                    server->CopyTable(model, table);
        }
        // The job log counts job numbers and the others count changes, so the first row of
        // JobSystem depends on the peer.
        const bool isLog = starter.contains("RezUre");
        server->Execute(isLog ? "INSERT INTO JobSystem (JobNumber) VALUES (1001)"
                              : "INSERT INTO JobSystem (ChangeCnt) VALUES (0)");
        const ServerLogin& login = server->login;
        // All three prefixes get the same login, so one server plays every peer. The password is
        // stored in the form that secrets.Protect gives it.
        for (const QString prefix : {"JS", "Velmost", "JL"})
            db.Files().locations->Execute(
                QString(
                    "UPDATE Branches SET %1SqlSvr=True, %1SQLServer=?, %1SQLDatabase=?, %1SQLUser=?, %1SQLPassword=?")
                    .arg(prefix),
                {login.server, login.database, login.user, secrets.Protect(login.password)});
    }

    static constexpr int kSendsEach = 5;
    /// Each of two processes sends its own file of the same job `kSendsEach` times; answers the JobID that this
    /// process's file keeps.
    QString SendFromTwoListersAtOnce(const Peer& which, const std::function<void(const JobToSend&)>& send) {
        // Closed before the fork, since two processes using one inherited connection would mix up
        // their traffic. Each side then opens a file of its own, B.job in the child and A.job in
        // the parent.
        peer.reset();
        const pid_t child = fork();
        const auto own = ClearTemporaryFile(context, folder.Path(child == 0 ? "B.job" : "A.job"));
        own->ExecuteScript(
            "INSERT INTO JobHeader (JobID, Warehouse, LinePieces) VALUES ('O''1', '2567', 5);"
            "INSERT INTO JobOther (Hybrid) VALUES (False);"
            "INSERT INTO LaborTally (JobID, Qty) VALUES ('O''1', 1)");
        DataSet ownHeader(*own, "SELECT * FROM JobHeader");
        DataSet ownOther(*own, "SELECT * FROM JobOther");
        DataSet ownSystem(*own, "SELECT * FROM System");
        for (int count = 0; count < kSendsEach; ++count)
            send({ownHeader, ownOther, ownSystem, job.folder, "Mill.job", "2567"});
        // Leaves without running destructors or the rest of the test program, so the scratch
        // folders and the server remain the parent's to clean up.
        if (child == 0)
            _exit(0);
        // The child's sends must be finished before the caller counts entries through the new
        // connection.
        waitpid(child, nullptr, 0);
        peer = ConnectPeer(context, which);
        return ownHeader[JobHeader::JobID];
    }

    /// Makes this job a copy of the one that the peer already holds under `source`: the same JobID, never sent.
    void MakeACopyOfTheEntryOf(const QString& source, const QString& sentColumn) {
        // Puts everything back to the start, so it can run before each attempt. An earlier attempt
        // may have given the file another JobID, so that is reset to O'1 as well as the mark of
        // having been sent.
        peer->Execute("DELETE FROM JobHeader");
        peer->Execute("INSERT INTO JobHeader (JobID, FileName, Warehouse) VALUES ('O''1', ?, '2567')", {source});
        file->ExecuteScript(QString("UPDATE JobHeader SET JobID='O''1'; UPDATE System SET %1=False").arg(sentColumn));
        // The file was changed behind the data sets, which would otherwise still show the state of
        // the last attempt.
        for (DataSet* dataSet : {&header, &other, &system})
            dataSet->Requery();
        // Lets a check tell whether this attempt showed a message.
        prompts.shown.clear();
    }

    // Answers the first column of each row as text; no rows give an empty list, so a comparison
    // checks the number of rows too.
    QStringList Texts(const QString& sql) {
        QStringList texts;
        for (const Row& row : peer->Query(sql))
            texts << row.At(0).ToText();
        return texts;
    }
    bool Schedule() { return TransferToScheduler(db, job, SchedulerPriority::Ticketed); }
    // Keeps the new name in the job, as the next post starts from the renamed file. A refused post
    // answers an empty text and leaves the name alone.
    QString PostToLog() {
        const auto posting = TransferToRezUre(db, job);
        return posting ? job.fileName = posting->newFileName : QString();
    }

    // The order of the members matters. The data sets need `file`, and `job` needs the data sets;
    // on destruction `peer` closes its connection before `server` goes away.
    ScratchFolder peers;
    std::optional<PostgresServer> server;
    std::unique_ptr<PeerDatabase> peer;
    std::unique_ptr<Connection> file = ClearTemporaryFile(context, folder.Path("Mill.job"));
    DataSet header{*file, "SELECT * FROM JobHeader"};
    DataSet other{*file, "SELECT * FROM JobOther"};
    DataSet system{*file, "SELECT * FROM System"};
    JobToSend job{header, other, system, "\\\\server\\jobs", "Mill.job", "2567"};
};

class AnyPeerTest : public TransferTest, public testing::WithParamInterface<Kept> {};
INSTANTIATE_TEST_SUITE_P(FileAndServer, AnyPeerTest, testing::Values(Kept::InFile, Kept::OnServer));

TEST_P(AnyPeerTest, AJobScheduledTwiceHasOneEntryAndAFailureChangesNothing) {
    Use(kScheduler, GetParam());
    // A name of 64 characters: the second send must still find the entry that the first one made
    // under it.
    job.fileName = QString(60, 'M') + ".job";
    ASSERT_TRUE(Schedule());
    prompts.Expect("already matches", Answer::Yes);
    ASSERT_TRUE(Schedule());
    EXPECT_EQ(Texts("SELECT MaxPipeScrapPercent FROM JobHeader"), QStringList{"22"});
    EXPECT_EQ(Texts("SELECT FileFolder FROM JobHeader"), QStringList{"\\\\server\\jobs\\"});
    // The job has two Scrap rows and one LaborTally row. After two sends the two lists together
    // hold just two IDs, both the job's own, so the second send added no rows.
    EXPECT_EQ(Texts("SELECT JobID FROM Scrap") + Texts("SELECT JobID FROM LaborTally"), QStringList(2, "O'1"));
    EXPECT_TRUE(system[System::SentToZazAdizi]);

    // Makes the next send fail partway. The answers ask for a second entry, yet afterwards the old
    // entry stands alone and the job still has its old ID.
    peer->Execute("DROP TABLE LaborTally");
    prompts.Expect("already matches", Answer::No).Expect("two Job", Answer::Yes).Expect("Unable to update");
    EXPECT_FALSE(Schedule());
    EXPECT_EQ(Texts("SELECT JobID FROM JobHeader") + Texts("SELECT JobID FROM Scrap"), QStringList(2, "O'1"));
    EXPECT_EQ(header[JobHeader::JobID], "O'1");
}

TEST_F(TransferTest, TheJobTakesTheSchedulersNextPlcNumberAndTheCounterMovesOn) {
    Use(kScheduler, Kept::OnServer);
    peer->Execute("UPDATE JobSystem SET PlcNumber=41");
    ASSERT_TRUE(TakeNextPlcNumber(db, other));
    EXPECT_EQ(other[JobOther::PlcNumber], 41);
    // Queried from the file as well, to show that the number was saved and not merely set in the
    // data set.
    EXPECT_EQ(file->Scalar("SELECT PlcNumber FROM JobOther").ToInt(), 41);
    EXPECT_EQ(Texts("SELECT PlcNumber FROM JobSystem"), QStringList{"42"});

    // A counter that cannot be read leaves the job's number as it was.
    peer->Execute("DROP TABLE JobSystem");
    prompts.Expect("Could not open PlcNumber table in SQL database to gather info");
    EXPECT_FALSE(TakeNextPlcNumber(db, other));
    EXPECT_EQ(other[JobOther::PlcNumber], 41);
}

TEST_F(TransferTest, ACopiedJobGetsItsOwnIdAndEntry) {
    Use(kScheduler);
    ASSERT_TRUE(Schedule());
    // The same data under another file name is taken for a copy. It gets a new ID of 36
    // characters, and the rows sent under O'1 stay beside its own.
    job.fileName = "Copy.job";
    ASSERT_TRUE(Schedule());
    EXPECT_EQ(Texts("SELECT JobID FROM Scrap"), (QStringList{"O'1", header[JobHeader::JobID]}));
    EXPECT_EQ(header[JobHeader::JobID].size(), 36);
}

// A copy of a job gets an ID of its own on its first send. Whichever write fails, the scheduler holds the copy's
// entry under the ID that the copy keeps, or none, so that sending again updates it instead of adding another.
TEST_F(TransferTest, ACopySentWhileAWriteFailsIsNeverEnteredUnderAnIdItLost) {
    Use(kScheduler);
    prompts.Allow("Unable to").Allow("was ZERO");
    bool posted = false;
    // The lambdas set the start state, send, and check after a failed write. The preparation has
    // to rebuild both sides, because an attempt may have changed the job's ID or the entry.
    FailEachWrite({.prepare = [&] { MakeACopyOfTheEntryOf("Source.job", "SentToZazAdizi"); },
                   .run = [&] { posted = Schedule(); },
                   .check =
                       [&] {
                           const QStringList entries = Texts("SELECT JobID FROM JobHeader WHERE FileName='Mill.job'");
                           const QString kept = file->Scalar("SELECT JobID FROM JobHeader").ToText();
                           EXPECT_THAT(entries, testing::AnyOf(testing::IsEmpty(), QStringList{kept}));
                           // Some failures do not stop the posting, so success is allowed here,
                           // but a send that answers false must have shown a message.
                           EXPECT_TRUE(posted || !prompts.shown.empty());
                       }});
    // `posted` now holds the result of the last attempt, which has to succeed.
    EXPECT_TRUE(posted);
    EXPECT_EQ(Texts("SELECT JobID FROM JobHeader WHERE FileName='Mill.job'"),
              QStringList{file->Scalar("SELECT JobID FROM JobHeader").ToText()});
}

TEST_F(TransferTest, NothingIsWrittenToALockedSchedulerOrAnAccessFile) {
    Use(kScheduler);
    // The first lock file is still there in the second round, so the words "update mode" also show
    // that Force.Off is reported ahead of NoEditing.xxx.
    for (const auto& [lock, words] : {std::pair{"NoEditing.xxx", "restricted"}, {"Force.Off", "update mode"}}) {
        peers.Write(lock);
        prompts.Expect(words);
        EXPECT_FALSE(Schedule());
    }
    EXPECT_THAT(Texts("SELECT JobID FROM JobHeader"), testing::IsEmpty());

    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The 20 bytes are the opening of a Jet file, and the filler makes it larger than a bare
    // header.
    const QByteArray access = QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(4096, 1);
    context.outside.velmostLocation.folder = folder.Path();
    folder.Write("Velmost.mdb", access);
    prompts.Expect("Access format");
    EXPECT_FALSE(TransferToQuoteTracking(db, job));
    // Comparing the bytes shows that the refused send left the file as it was.
    EXPECT_EQ(folder.Read("Velmost.mdb"), access);
}

TEST_P(AnyPeerTest, AQuoteIsReplacedOrRevisedAsTheUserSays) {
    Use(kVelmost, GetParam());
    prompts.Allow("Process Completed");
    PostValue(other, JobOther::QuoteBranchRecd, DateTimeOf(QDateTime({2024, 5, 1}, {9, 30})));
    PostValue(header, JobHeader::BidNumber, "first");
    ASSERT_TRUE(TransferToQuoteTracking(db, job));
    PostValue(header, JobHeader::BidNumber, "second");
    // The answers follow one another on the same job, so the checks below see their joint result.
    // Cancel makes the send answer false; after No and Yes there are two entries, and the job's ID
    // starts with REV.
    for (const Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
        prompts.Expect("already matches", answer);
        EXPECT_EQ(TransferToQuoteTracking(db, job), answer != Answer::Cancel);
    }
    EXPECT_EQ(Texts("SELECT BidNumber FROM JobHeader ORDER BY ID"), (QStringList{"first", "second"}));
    EXPECT_TRUE(header[JobHeader::JobID].startsWith("REV"));
    const Row entry = peer->Query("SELECT * FROM JobHeader").at(0);
    // 1 May 2024 is a Wednesday, and the week is entered as the Sunday after it, 5 May. The date
    // of receipt itself keeps its time, 9:30.
    EXPECT_EQ(entry.Get("WeekBranchRecd").ToDate(), DateTimeOf(QDate(2024, 5, 5)));
    EXPECT_EQ(TimeOf(entry.Get("QuoteBranchRecd").ToDate()), QTime(9, 30));
}

TEST_P(AnyPeerTest, TheJobLogNumbersAndNamesAJob) {
    Use(kRezUre, GetParam());
    // With 1001 taken in the log, the job must get 1002.
    peer->Execute("INSERT INTO Jobs (JobID, JobNumber) VALUES ('other', 1001)");
    job.fileName = "HSBC.job";
    EXPECT_EQ(PostToLog(), "1002-HSBC.job");
    PostValue(other, JobOther::Hybrid, true);
    // Each post starts from the name the last one gave. The old prefix is replaced and the number
    // kept, so the result is HL1002-HSBC.job and not a name with two prefixes.
    EXPECT_EQ(PostToLog(), "HL1002-HSBC.job");
    PostValue(other, JobOther::Hybrid, false);
    EXPECT_EQ(PostToLog(), "1002-HSBC.job");
    context.job.nationalQuoteFlag = true;
    // For a national quote the job number becomes the prefix of the file name, and a backslash in
    // it would point to another folder. The post is refused, and the next one still starts from
    // 1002-HSBC.job.
    PostValue(header, JobHeader::JobNumber, "..\\Q");
    prompts.Expect("cannot hold");
    EXPECT_EQ(PostToLog(), "");
    PostValue(header, JobHeader::JobNumber, "Q7");
    EXPECT_EQ(PostToLog(), "Q7-HSBC.job");
    EXPECT_TRUE(RezUreNumberExists(db, "2567", 1002));
    // Posting the same job again and again has used up no further number.
    EXPECT_FALSE(RezUreNumberExists(db, "2567", 1003));

    PostValue(header, "Project Name", "Barn");
    // The job now says Barn and the log still says Mill. No leaves the difference, which is why
    // the second call asks again, and Yes takes the log's name into the job.
    prompts.Expect("not in synch", Answer::No).Expect("not in synch", Answer::Yes);
    EXPECT_FALSE(ImportFromRezUre(context, header, other, job.fileName));
    EXPECT_TRUE(ImportFromRezUre(context, header, other, job.fileName));
    EXPECT_EQ(header.Get("Project Name").ToText(), "Mill");
}

TEST_F(TransferTest, TheJobLogTellsACopyFromItsSourceWhicheverIsListedFirst) {
    Use(kRezUre);
    // Two files listed under one JobID are the sign of a copy. Mill.job is the one being posted,
    // so it gets the new ID, although it was listed first.
    for (const char* name : {"Mill.job", "Source.job"})
        db.Files().files->Execute("INSERT INTO File (Name, JobID) VALUES (?, ?)", {name, "O'1"});
    ASSERT_EQ(PostToLog(), "1001-Mill.job");
    EXPECT_EQ(header[JobHeader::JobID].size(), 36);
}

TEST_P(AnyPeerTest, TwoListersPostingAtOnceGetDifferentNumbers) {
    constexpr int kJobsEach = 10;
    Use(kRezUre, GetParam());
    // As before any fork here, the connection is closed first so that the two processes do not
    // share it.
    peer.reset();
    const pid_t child = fork();
    const QString lister = child == 0 ? "B" : "A";
    const auto own = ClearTemporaryFile(context, folder.Path(lister + ".job"));
    DataSet ownHeader(*own, "SELECT * FROM JobHeader");
    DataSet ownOther(*own, "SELECT * FROM JobOther");
    DataSet ownSystem(*own, "SELECT * FROM System");
    for (int count = 0; count < kJobsEach; ++count) {
        // Makes each round a new job. With the old number left in place, a post would keep it
        // instead of drawing the next one.
        PostValue(ownHeader, JobHeader::JobID, NewJobId());
        PostValue(ownOther, JobOther::RezUre_JobNumber, 0);
        TransferToRezUre(db, {ownHeader, ownOther, ownSystem, job.folder, lister + ".job", "2567"});
    }
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    peer = ConnectPeer(context, kRezUre);
    // DISTINCT drops repeated numbers, so anything below 2 * 10 = 20 means that two posts got the
    // same one.
    EXPECT_EQ(Texts("SELECT DISTINCT JobNumber FROM Jobs").size(), 2 * kJobsEach);
}

// Both see no entry before either writes one; the second to write updates the first's entry.
TEST_P(AnyPeerTest, TwoListersSendingOneJobAtOnceMakeOneEntry) {
    Use(kScheduler, GetParam());
    prompts.Allow("already matches", Answer::Yes).Allow("was ZERO");
    const QString kept = SendFromTwoListersAtOnce(
        kScheduler, [&](const JobToSend& own) { TransferToScheduler(db, own, SchedulerPriority::Ticketed); });
    // Ten sends from two files, each with its own LaborTally row, leave one entry and one tally
    // row.
    EXPECT_EQ(Texts("SELECT JobID FROM JobHeader") + Texts("SELECT JobID FROM LaborTally"), QStringList(2, "O'1"));
    EXPECT_EQ(kept, "O'1");
}

// Whichever write fails, the quote is entered under the ID that the job keeps, or not at all.
TEST_F(TransferTest, ACopiedQuoteSentWhileAWriteFailsIsNeverEnteredUnderAnIdItLost) {
    Use(kVelmost);
    prompts.Allow("Unable to update").Allow("Process Completed");
    bool sent = false;
    FailEachWrite({.prepare = [&] { MakeACopyOfTheEntryOf("Source.job", "SentToVelmost"); },
                   .run = [&] { sent = TransferToQuoteTracking(db, job); },
                   .check =
                       [&] {
                           const QStringList entries = Texts("SELECT JobID FROM JobHeader WHERE FileName='Mill.job'");
                           const QString kept = file->Scalar("SELECT JobID FROM JobHeader").ToText();
                           // Unlike the scheduler, a quote is not sent if any write fails. The
                           // check does not run after the final attempt, which succeeds and is
                           // tested below.
                           EXPECT_FALSE(sent);
                           EXPECT_THAT(entries, testing::AnyOf(testing::IsEmpty(), QStringList{kept}));
                       }});
    EXPECT_TRUE(sent);
    EXPECT_EQ(Texts("SELECT JobID FROM JobHeader WHERE FileName='Mill.job'"), QStringList{header[JobHeader::JobID]});
    EXPECT_EQ(header[JobHeader::JobID].size(), 36);
}

// Both see no entry before either writes one: the second to write updates the first's entry.
TEST_P(AnyPeerTest, TwoListersSendingOneQuoteAtOnceMakeOneEntry) {
    Use(kVelmost, GetParam());
    prompts.Allow("already matches", Answer::No).Allow("Process Completed");
    const QString kept =
        SendFromTwoListersAtOnce(kVelmost, [&](const JobToSend& own) { TransferToQuoteTracking(db, own); });
    EXPECT_EQ(Texts("SELECT JobID FROM JobHeader"), QStringList{"O'1"});
    // Each send adds one to the counter, so 2 * 5 = 10 shows that no process overwrote the other's
    // count.
    EXPECT_EQ(Texts("SELECT ChangeCnt FROM " + SystemTableOf(context, kVelmost)),
              QStringList{QString::number(2 * kSendsEach)});
    EXPECT_EQ(kept, "O'1");
}

TEST_F(TransferTest, AJobLogFolderOutOfReachIsNotForgotten) {
    context.outside.rezUreDefaultFolder = "D:\\Log\\";
    // Both rounds answer the default folder, but what stays in the table differs: a folder that
    // cannot be reached is kept for later, while a blank one is filled with the default.
    for (const auto& [before, after] : {std::pair{"X:\\Gone\\", "X:\\Gone\\"}, {"", "D:\\Log\\"}}) {
        db.Files().locations->Execute("UPDATE Branches SET RezUreFolder=?", {before});
        EXPECT_EQ(GetRezUreLocation(db, "2567"), "D:\\Log\\");
        EXPECT_EQ(db.Files().locations->Scalar("SELECT RezUreFolder FROM Branches WHERE Warehouse='2567'").ToText(),
                  after);
    }
    // Without the roles there is no job log location at all.
    context.roles = {};
    EXPECT_EQ(GetRezUreLocation(db, "2567"), "");
}

TEST_F(TransferTest, ALocalJobIsNamedThroughTheNetworkOrAskedForOnce) {
    const auto folderOf = [&] { return NetworkFileFolder(context, "C:\\Jobs\\A", "x.job", FolderUser::Scheduler); };
    // The file box is closed without a choice. That first call answers an empty text, and the
    // second answers nullopt without asking, so callers can tell the two apart.
    prompts.Expect("search for it now", Answer::Yes).ExpectFile("Locate", std::nullopt);
    EXPECT_EQ(folderOf(), QString());
    // The box starts at a guess in which the drive C: is replaced by the name of this computer.
    EXPECT_EQ(prompts.fileBoxes.at(0).path, "\\\\" + ComputerName() + "\\Jobs\\A\\x.job");
    EXPECT_EQ(folderOf(), std::nullopt);
    const MappedPaths network({{"\\\\PC1\\C", peers.Local()}});
    peers.Write("Jobs\\A\\x.job");
    context.preferences.networkName = "\\\\PC1\\C\\";
    EXPECT_EQ(folderOf(), "\\\\PC1\\C\\Jobs\\A");
}

// The file list may hold the folder in another case than the disk, as Windows allows.
TEST_F(TransferTest, TheNetworkNameIsFoundAlsoWhenTheJobsFolderIsWrittenInAnotherCase) {
    peers.Write("Jobs\\A\\x.job");
    const MappedPaths network({{"\\\\PC1\\C", peers.Local()}});
    prompts.Expect("search for it now", Answer::Yes).ExpectFile("Locate", "\\\\PC1\\C\\Jobs\\A\\x.job");
    // The folder comes back in the caller's spelling, JOBS, although the chosen file says Jobs.
    // The part before the matching folders, \\PC1\C\, is remembered as the network name.
    EXPECT_EQ(NetworkFileFolder(context, "C:\\JOBS\\A", "x.job", FolderUser::Scheduler), "\\\\PC1\\C\\JOBS\\A\\");
    EXPECT_EQ(context.preferences.networkName, "\\\\PC1\\C\\");
}

TEST_F(TransferTest, ACopyForgetsItsSourceAlsoWhenAnOlderJobLacksAColumn) {
    // QFabCost is dropped last, so the other columns are filled but one that newer jobs have is
    // gone. That must not keep the rest from being cleared.
    file->ExecuteScript(
        "UPDATE JobHeader SET JobNumber='1001', PONumber='P7';"
        "UPDATE JobOther SET RezUre_JobNumber=1001, PlcNumber=4, QWin=True, QNotes='won';"
        "UPDATE System SET SentToZazAdizi=True, SentToRezUre=True;"
        "INSERT INTO Line (Label, BundlingInfo) VALUES ('A1', '1:B1');"
        "ALTER TABLE JobOther DROP COLUMN QFabCost");
    const QString first = ClearCopiedJobData(*file);
    // Read straight from the file, because the fixture's data sets were loaded before these
    // changes; the local `other` hides the member of that name.
    const Row head = *file->QueryFirst("SELECT * FROM JobHeader");
    const Row other = *file->QueryFirst("SELECT * FROM JobOther");
    EXPECT_EQ(head[JobHeader::JobID], first);
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(head.Trimmed(JobHeader::JobNumber) + head.Trimmed(JobHeader::PONumber), "");
    EXPECT_EQ(other[JobOther::RezUre_JobNumber], 0);
    EXPECT_EQ(other[JobOther::PlcNumber], 0);
    EXPECT_FALSE(other.Get("QWin").ToBool());
    EXPECT_EQ(other.Trimmed("QNotes"), "");
    EXPECT_FALSE(file->Scalar("SELECT SentToZazAdizi OR SentToRezUre FROM System").ToBool());
    EXPECT_EQ(file->Scalar("SELECT BundlingInfo FROM Line WHERE Label='A1'").ToText(), "");
    EXPECT_EQ(file->Scalar("SELECT COUNT(*) FROM Scrap").ToInt(), 0);

    // Without a JobOther row there is nothing to reset, so clearing has to add one. The ID must
    // differ from `first`, as each call hands out a new one.
    file->Execute("DELETE FROM JobOther");
    EXPECT_NE(ClearCopiedJobData(*file), first);
    EXPECT_EQ(file->Scalar("SELECT COUNT(*) FROM JobOther WHERE RezUre_JobNumber=0").ToInt(), 1);
}

}  // namespace
}  // namespace korvel

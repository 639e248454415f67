/*
 * Runs the commands of the job list against real files: adding, including, opening, deleting,
 * renaming, copying, repairing, moving, transferring and the exchange of customers. Every test
 * starts with Mill.job, number 4711, listed for one customer, and judges a command by three things
 * that must agree: the files in the folder, the row in the list and the header inside the job.
 * Requests for a choice are answered by providers set in the context, and questions by answers
 * queued on prompts. Other users are played by forked processes or held files, and trouble by
 * unchangeable files, folders standing in the way and failing writes. Several tests turn on which
 * row is current, since most commands work on that one.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/program_info.h"
#include "core/requests/choose_job_customer.h"
#include "core/requests/choose_job_files.h"
#include "desk.h"
#include "kit/failing_writes.h"
#include "kit/lookalike_jobs.h"
#include "kit/outside_database.h"
#include "mainwindow/jobfiles/customer_exchange.h"
#include "mainwindow/jobfiles/inbox.h"
#include "mainwindow/jobfiles/job_maintenance.h"
#include "mainwindow/jobfiles/job_names.h"
#include "mainwindow/jobfiles/job_removal.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/file_hold.h"
#include "platform/system/file_users.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/scoped.h"
#include "schema/job.h"

namespace korvel {
namespace {

namespace File = files::File;
using testing::ElementsAre;

class JobCommandsTest : public DeskTest {
protected:
    void Choose(const QStringList& names) {
        // The names are captured by value, so the answer stays valid after the caller's list is
        // gone.
        context.windows.Provide<ChooseJobFiles>([=, this](const ChooseJobFiles&) {
            return ChosenJobFiles{jobs, names};
        });
    }
    void ListAs(const QString& name) {
        // The file is renamed first, while the current row still gives its old path; then the row
        // follows. Mill.job must be the current row.
        QFile::rename(LocalPath(desk.list.Current().Path()), LocalPath(jobs + name));
        desk.list.Update(millID, [&](Row& row) { row.Set(File::Name, name); });
    }

    const QString mill = jobs + "Mill.job";
    const int millID = MakeJob(mill, "4711");
};

TEST_F(JobCommandsTest, AddingCreatesStampsListsAndOpensAJob) {
    // This folder does not exist, so the command complains and falls back to the one under the
    // user data. The job itself still goes where the chooser says.
    context.folders.jobsFolder = folder.Path("Gone\\");
    prompts.Expect("Could not find folder assigned for new jobs");
    Choose({"Dock.job"});
    AddJob(desk);
    EXPECT_EQ(context.folders.jobsFolder, context.folders.userDataFolder + "Jobs Folder\\");
    EXPECT_TRUE(listing->request.marks.newJob);
    // The list and the job must hold the same JobID.
    EXPECT_EQ(listing->request.listedJobID, Header(jobs + "Dock.job", "JobID"));
    EXPECT_EQ(Connection(jobs + "Dock.job").Scalar("SELECT CreationApp FROM System"), Value("Korvel"));
}

// The template of a shared installation is the program folder's, which its users may not write.
TEST_F(JobCommandsTest, AJobIsAddedAndStampedWhereTheTemplateMayOnlyBeRead) {
    const QString jobInit = LocalPath(context.folders.dataFolder + "JobInit.mdb");
    context.program.matlAdminVersion = 4100;
    context.folders.jobsFolder = jobs;
    // An unchangeable file refuses writes even to root, which plain permissions would not. Setting
    // the flag needs rights and a file system that knows it, hence the skip.
    if (!RunProcess({"chattr", {"+i", jobInit}}).Succeeded())
        GTEST_SKIP() << "This file system cannot make a file unchangeable.";
    // Takes the flag off on every way out, a failed assertion included, so that the folder can be
    // cleared away.
    const Finally writable([&] { RunProcess({"chattr", {"-i", jobInit}}); });
    Choose({"Dock.job"});
    AddJob(desk);
    ASSERT_TRUE(FileExists(jobs + "Dock.job"));
    // The stamp must have gone into the new copy, since the template could not take it.
    EXPECT_EQ(Connection(jobs + "Dock.job").Scalar("SELECT AdminVersion FROM System"), Value(4100));
}

TEST_F(JobCommandsTest, IncludingMovesAListedJobAndGivesACopyItsOwnIdentity) {
    MakeFolder(context.folders.jobsFolder);
    // A plain copy, so at this point both files carry the same JobID and number.
    CopyDatabase(mill, jobs + "Twin.job");
    context.customer.currentCustID = AddCustomer("Other");
    Choose({"Mill.job", "Twin.job"});
    IncludeExistingJobFiles(desk);

    // Mill.job was listed already and changes customer without getting a second row; only the twin
    // adds one. The original keeps its number, while the twin loses its own and gets a new JobID.
    EXPECT_EQ(desk.list.Files().RecordCount(), 2);
    EXPECT_EQ(desk.list.Current().name, "Twin.job");
    EXPECT_EQ(RowOf(millID)[File::CustID], context.customer.currentCustID);
    EXPECT_EQ(NumberOf(mill), "4711");
    EXPECT_EQ(NumberOf(jobs + "Twin.job"), "");
    EXPECT_NE(Header(jobs + "Twin.job", "JobID"), Header(mill, "JobID"));
}

TEST_F(JobCommandsTest, OpeningPutsANameRightButNeverOverAnotherJob) {
    // One name has the wrong extension, the other a dot too many; both should become Mill.job.
    for (const char* wrong : {"Mill.PFL", "Mill.old.job"}) {
        ListAs(wrong);
        // Another file takes the right name first. The correction is refused and that file must
        // come through untouched; once it is deleted, the same opening succeeds.
        folder.Write("Jobs\\Mill.job", "another");
        prompts.Allow("BAD FILE NAME", Answer::Yes).Expect("CORRECTED FILE ALREADY EXISTS");
        OpenSelectedJob(desk);
        EXPECT_EQ(folder.Read("Jobs\\Mill.job"), "another");

        DeleteFile(mill);
        EXPECT_EQ(Open().request.jobPath, mill);
        // Beside it, while it is open, the register of its users.
        EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Mill.job", "Mill.LDB"));
        desk.jobs.CloseAllJobWindows();
        EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Mill.job"));
    }
    DeleteFile(mill);
    // The job is named as the desktop knows it.
    prompts.Expect("File does not exist.  Create " + LocalPath(mill) + " as NEW?", Answer::No)
        .Expect("Would you like to remove " + LocalPath(mill) + " from the list", Answer::Yes);
    // The file is gone now: declining to create it and agreeing to the removal empties the list.
    OpenSelectedJob(desk);
    EXPECT_FALSE(desk.list.HasRows());
}

TEST_F(JobCommandsTest, ANamedJobIsFoundUnderAnyCustomer) {
    desk.list.ShowCustomer(context.customer.currentCustID = AddCustomer("Other"));
    // Written in capitals although the list says Mill.job, so the match must not depend on case.
    context.job.jobFileName = "MILL.JOB";
    // The first callback shows the customer that was found, by then the current one. The second
    // must not run here, and fails the test if it does.
    OpenNamedJob(
        desk, [&] { desk.list.ShowCustomer(context.customer.currentCustID); }, [] { FAIL(); });
    EXPECT_EQ(listing->request.fileID, millID);
    EXPECT_EQ(listing->request.custID, RowOf(millID)[File::CustID]);
}

TEST_F(JobCommandsTest, ASecondUserOfAJobIsToldWhoHasItAndCannotOverwriteHisEditUnseen) {
    // One pipe for each direction, with a single byte as the signal. The colleague opens and
    // reports, waits for the go, saves 77 and reports again, so the order of both programs' steps
    // is fixed.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t colleague = fork();
    if (colleague == 0) {
        // Another user's program, with the job open where it is.
        alarm(60);
        char step = 0;
        PlainListing& theirs = Open();
        if (write(ready[1], &step, 1) != 1 || read(go[0], &step, 1) != 1)
            _exit(1);
        theirs.Number("77");
        if (write(ready[1], &step, 1) != 1)
            _exit(1);
        // Keeps the job open, and the entry in the register with it, until the parent kills this
        // process.
        pause();
    }
    char step = 0;
    ASSERT_EQ(read(ready[0], &step, 1), 1);
    const auto asked = [&] { return prompts.shown.back().text; };
    // The forked process runs under the same account, so the name shown is this user's own.
    prompts.Expect("Job has already been opened over the Network by:\r\n" + UserIdentity(), Answer::No);
    OpenSelectedJob(desk);
    EXPECT_EQ(listing, nullptr);
    EXPECT_THAT(asked(), HasText("Open anyway? (Not recommended)"));
    EXPECT_EQ(prompts.shown.back().defaultButton, 1);

    prompts.Expect("Job has already been opened over the Network by:", Answer::Yes);
    EXPECT_EQ(Open().request.workingPath, mill);
    Connection mine(mill);
    // Read before the colleague is let go, so this data set holds the old number when 77 is
    // written.
    DataSet header(mine, "SELECT * FROM JobHeader");
    ASSERT_EQ(write(go[1], &step, 1), 1);
    ASSERT_EQ(read(ready[0], &step, 1), 1);
    header.Set(JobHeader::JobNumber, "5");
    // The row has changed since it was read, so posting 5 must fail and leave 77 in place.
    EXPECT_THROW(header.Post(), ChangedElsewhereError);
    EXPECT_EQ(NumberOf(mill), "77");

    // Once the other program has ended, however it ended, the job opens without a question.
    kill(colleague, SIGKILL);
    waitpid(colleague, nullptr, 0);
    // Drops the edit that could not be posted before the job is closed and opened again.
    header.Cancel();
    desk.jobs.CloseAllJobWindows();
    EXPECT_EQ(Open().request.workingPath, mill);
    EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Mill.job", "Mill.LDB"));
    desk.jobs.CloseAllJobWindows();
    EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Mill.job"));
}

// Users of two accounts on one shared folder: the other account's program enters itself in the register that this
// program made, and is named to whoever opens the job after this program has closed it.
TEST_F(JobCommandsTest, AUserOfAnotherAccountIsEnteredAndNamedToTheNextOpener) {
    // Only root can hand a process over to another account.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs two accounts";
    // Opens the folders and the job to every account, so that nothing but the register itself can
    // keep the colleague out.
    chmod(LocalPath(folder.Path()).toUtf8(), 0777);
    chmod(LocalPath(jobs).toUtf8(), 0777);
    chmod(LocalPath(mill).toUtf8(), 0666);
    // With this mask new files are writable by their owner alone, so the register can be used by
    // the other account only if its maker grants that explicitly.
    const mode_t mask = umask(022);
    const Finally restore([&] { umask(mask); });
    Open();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t colleague = fork();
    if (colleague == 0) {
        // Ends the process by itself if a failed assertion keeps the parent from killing it.
        alarm(60);
        char entered = 0;
        // The group goes first: once root is given up, the process may no longer change it.
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            const FileUse theirs(LockFilePath(mill), "bob on OFFICE", mill);
            entered = theirs.IsEntered() ? 1 : 0;
            std::ignore = write(ready[1], &entered, 1);
            // Waits inside the block, so that the entry is not withdrawn by its destructor.
            pause();
        }
        _exit(1);
    }
    char entered = 0;
    ASSERT_EQ(read(ready[0], &entered, 1), 1);
    EXPECT_EQ(entered, 1);
    desk.jobs.CloseAllJobWindows();
    // The register outlives this program's closing because the colleague is still entered in it.
    EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Mill.job", "Mill.LDB"));
    prompts.Expect("Job has already been opened over the Network by:\r\nbob on OFFICE", Answer::No);
    EXPECT_THROW(Open(), Error);
    kill(colleague, SIGKILL);
    waitpid(colleague, nullptr, 0);
    // The entry of a process that was killed no longer counts, so no question is expected.
    EXPECT_EQ(Open().request.workingPath, mill);
}

TEST_F(JobCommandsTest, ARegisterOfUsersThatCannotBeWrittenIsToldAndTheJobOpens) {
    // A folder in the register's place makes it impossible to write, whatever the account. The
    // user is told, but the job must open all the same.
    QDir().mkpath(LocalPath(jobs + "Mill.LDB"));
    prompts.Expect("The list of this job's users cannot be written: " + LocalPath(jobs + "Mill.LDB"));
    EXPECT_EQ(Open().request.workingPath, mill);
}

TEST_F(JobCommandsTest, ACopyOfAJobInAFolderThatMayOnlyBeReadIsRefusedWithTheReasonAndLeftUnlisted) {
    const QString readOnly = folder.Path("Handed over\\");
    const QString path = readOnly + "Other.job";
    MakeFolder(readOnly);
    ASSERT_TRUE(QFile::copy(LocalPath(mill), LocalPath(path)));
    const QByteArray before = folder.Read("Handed over\\Other.job");
    // Set up before the flags are, so that a start that gets only halfway is undone as well. The
    // folder must be released for its files to be removed.
    const Finally writable([&] {
        for (const QString& unchangeable : {path, readOnly})
            RunProcess({"chattr", {"-i", LocalPath(unchangeable)}});
    });
    for (const QString& unchangeable : {path, readOnly})
        if (!RunProcess({"chattr", {"+i", LocalPath(unchangeable)}}).Succeeded())
            GTEST_SKIP() << "This file system cannot make a file unchangeable.";
    prompts.Expect("You do not have Write permission to the folder:\r\n" + LocalPath(readOnly) +
                   "\r\n\r\nCan not open: \r\n" + LocalPath(path));
    context.job.jobFolder = readOnly;
    context.job.jobFileName = "Other.job";
    OpenNamedJob(
        desk, [] {}, [] {});
    EXPECT_EQ(prompts.shown.back().caption, "PERMISSION ERROR");
    EXPECT_EQ(listing, nullptr);
    // The refusal comes before the job is listed, and the file must be the same byte for byte.
    EXPECT_FALSE(desk.list.Find(readOnly, "Other.job"));
    EXPECT_EQ(folder.Read("Handed over\\Other.job"), before);
}

TEST_F(JobCommandsTest, ALookalikeNamedOnTheCommandLineIsRefusedWithEveryTableAndRow) {
    context.job.jobFolder = jobs;
    for (const Lookalike& lookalike : kLookalikes) {
        SCOPED_TRACE(lookalike.name);
        // Taken before the opening, to be compared with the same dump afterwards: a refusal must
        // not have altered a table or a row.
        const QStringList before = DumpOf(MakeLookalike(jobs, lookalike));
        prompts.Expect("This file is not a Korvel job.");
        context.job.jobFileName = lookalike.name;
        OpenNamedJob(
            desk, [] {}, [] {});
        EXPECT_EQ(listing, nullptr);
        EXPECT_EQ(DumpOf(jobs + lookalike.name), before);
    }
    EXPECT_EQ(desk.list.Files().RecordCount(), 1);
    // Mill.job and one file for each lookalike: none has been renamed, removed or joined by
    // another job.
    EXPECT_THAT(folder.Files("Jobs").filter(".job"), testing::SizeIs(1 + std::size(kLookalikes)));
}

TEST_F(JobCommandsTest, AFileThatIsNoJobIsNeitherListedNorOpenedNorChanged) {
    CreateDatabase(jobs + "Contacts.job", "CREATE TABLE People (ID COUNTER PRIMARY KEY, Name TEXT(50))");
    // Named like a job's tables, but without the keys and links that hold a listing together.
    CreateDatabase(jobs + "Books.job",
                   "CREATE TABLE System (Name TEXT(50), Setting TEXT(50)); CREATE TABLE PipeGroup (ID COUNTER, "
                   "Name TEXT(50)); CREATE TABLE Line (ID COUNTER, PipeID INTEGER, Amount CURRENCY); "
                   "CREATE TABLE Ledger (ID COUNTER, Entry TEXT(50)); INSERT INTO Ledger (Entry) VALUES ('Rent')");
    const QByteArray contacts = folder.Read("Jobs\\Contacts.job");
    const QByteArray books = folder.Read("Jobs\\Books.job");
    // Not a database at all: the signature of a PNG picture followed by filler.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, '\1');
    folder.Write("Jobs\\Photo.job", picture);
    // One refusal for each file, in the order in which they are tried below.
    prompts.Expect("Contacts.job").Expect("Books.job").Expect("Photo.job").Expect("Mill.job");
    MakeFolder(context.folders.jobsFolder);
    context.job.jobFolder = jobs;
    for (const char* name : {"Contacts.job", "Books.job"}) {
        context.job.jobFileName = name;
        OpenNamedJob(
            desk, [] {}, [] {});
    }
    // One stray file among those highlighted keeps none of the jobs after it out of the list.
    CreateNewJob(db, jobs + "Yard.job");
    Choose({"Photo.job", "Yard.job"});
    IncludeExistingJobFiles(desk);
    EXPECT_TRUE(desk.list.Find(jobs, "Yard.job"));
    // A job already in the list is checked again at opening, so a row is no proof that its file is
    // a job.
    folder.Write("Jobs\\Mill.job", picture);
    ASSERT_TRUE(desk.list.GoTo(millID));
    OpenSelectedJob(desk);

    for (const MessageBox& box : prompts.shown)
        EXPECT_TRUE(box.text.contains("This file is not a Korvel job.")) << box.text.toStdString();
    EXPECT_EQ(listing, nullptr);
    // Mill.job and Yard.job; none of the three strangers got a row.
    EXPECT_EQ(desk.list.Files().RecordCount(), 2);
    EXPECT_FALSE(desk.list.Find(jobs, "Photo.job"));
    EXPECT_EQ(folder.Read("Jobs\\Contacts.job"), contacts);
    EXPECT_EQ(folder.Read("Jobs\\Books.job"), books);
    EXPECT_EQ(folder.Read("Jobs\\Photo.job"), picture);
    EXPECT_EQ(folder.Read("Jobs\\Mill.job"), picture);
}

TEST_F(JobCommandsTest, DeletingKeepsAJobThatStaysOpenAndLandsOnTheRowAbove) {
    const int north = MakeJob(jobs + "North.job");
    const int south = MakeJob(jobs + "South.job");
    // Opens South.job, the one made last and so the current one.
    Open();
    // The third question is about the job that is still open. Answering No keeps its file, while
    // North.job is deleted.
    prompts.Expect("remove 2 files", Answer::Yes)
        .Expect("actual  data files", Answer::Yes)
        .Expect("destroyed?", Answer::No);
    QStringList statuses;
    // The second list gives the rows in their order, from which the row to land on is found: with
    // north and south gone, that is Mill.job.
    DeleteJobs(desk, {north, south}, {millID, north, south}, [&](const QString& text) { statuses << text; });
    EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Mill.job", "South.job", "South.LDB"));
    EXPECT_THAT(statuses, ElementsAre("Deleting: " + LocalPath(jobs + "North.job"),
                                      "Deleting: " + LocalPath(jobs + "South.job")));
    // South.job has left the list although its file stays.
    EXPECT_EQ(desk.list.Files().RecordCount(), 1);
    EXPECT_EQ(context.customer.currentFileID, millID);
    // The window must still close properly now that its job has no row.
    desk.jobs.CloseAllJobWindows();
    EXPECT_EQ(desk.jobs.OpenJobCount(), 0);
}

TEST_F(JobCommandsTest, RenamingRefusesBadNamesAndClearsAJobThatWasSent) {
    // Present only under its checked-out name, yet "Away" must be refused as taken.
    folder.Write("Jobs\\Away.job.CheckedOut");
    const std::pair<const char*, const char*> refusals[] = {{"A.B", "use a DOT"},
                                                            {"Sub/B", "any of the characters"},
                                                            {"Line one\r\nLine two", "any of the characters"},
                                                            {"Tab\tbed", "any of the characters"},
                                                            {"Away", "already exists"}};
    for (const auto& [answer, complaint] : refusals) {
        prompts.ExpectInput("Renaming Mill", answer).Expect(complaint);
        RenameJob(desk);
    }
    // Differs from the present name in case alone, so the job's own file must not be reported as
    // already existing.
    prompts.ExpectInput("Renaming Mill", "mILL");
    RenameJob(desk);

    // Others of the branch open it too.
    const auto shared = QFile::permissions(LocalPath(mill)) | QFile::WriteGroup | QFile::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(LocalPath(mill), shared));
    // Marks the job as sent, which brings the extra question and, once renamed, a new JobID.
    Connection(mill).Execute("UPDATE System SET SentToRezUre = True");
    const QString oldID = Header(mill, "JobID");
    // Renamed while open: the window has to go first, which is why no register is left beside
    // Dock.job.
    Open();
    prompts.Expect("Renaming will clear", Answer::Yes)
        .Expect("be renamed?", Answer::Yes)
        .ExpectInput("Renaming", "Dock");
    RenameJob(desk);
    EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Away.job.CheckedOut", "Dock.job"));
    EXPECT_EQ(RowOf(millID)[File::Name], "Dock.job");
    // The new JobID must reach the row as well as the file, or the two would no longer match.
    EXPECT_EQ(RowOf(millID)[File::JobID], Header(jobs + "Dock.job", "JobID"));
    EXPECT_NE(RowOf(millID)[File::JobID], oldID);
    EXPECT_EQ(QFile::permissions(LocalPath(jobs + "Dock.job")), shared);
}

TEST_F(JobCommandsTest, OnAFullDiskARenamedJobStaysWhereItsRowSays) {
    prompts.Allow("currently active");
    // The comma puts a fresh answer in the queue before each attempt, since the command is run
    // once for every write that fails.
    FailEachWrite({.run = [&] { prompts.ExpectInput("Renaming", "Dock"), RenameJob(desk); },
                   .check = [&] { EXPECT_EQ(NumberOf(ListedJob::Of(RowOf(millID)).Path()), "4711"); },
                   .kind = WriteFaults::Kind::FromThenOn});
    // No half-made copy may be left once the renaming has finally succeeded.
    EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Dock.job"));
}

TEST_F(JobCommandsTest, ACopyNeverHarmsTheJobOrTheFileItFailsToReplace) {
    prompts.ExpectInput("Copying Mill.job", "Line one\r\nLine two").Expect("any of the characters");
    CopyJob(desk);
    EXPECT_THAT(folder.Files("Jobs"), ElementsAre("Mill.job"));
    // The dot is dropped from the answer and the extension added: "B.job" becomes "Bjob" and then
    // "Bjob.job".
    prompts.ExpectInput("Copying Mill.job", "B.job");
    CopyJob(desk);
    EXPECT_EQ(desk.list.Current().name, "Bjob.job");
    EXPECT_EQ(NumberOf(jobs + "Bjob.job"), "");

    prompts.Allow("Replace it?", Answer::Yes).Allow("could not be copied");
    desk.list.GoTo(millID);
    // The job's own folder spelt in capitals. Taking it for another one and agreeing to replace
    // would destroy the original.
    chosenFolder = jobs.toUpper();
    CopyJobToAnotherFolder(desk);
    EXPECT_EQ(NumberOf(mill), "4711");

    const int theirs = MakeJob(share + "Mill.job", "9");
    chosenFolder = share;
    // The prepare step returns to Mill.job before each run, because the copy works on the current
    // row and MakeJob has moved it.
    FailEachWrite({.prepare = [&] { desk.list.GoTo(millID); },
                   .run = [&] { CopyJobToAnotherFolder(desk); },
                   .check = [&] { EXPECT_THAT(NumberOf(share + "Mill.job"), testing::AnyOf("9", "")); },
                   .kind = WriteFaults::Kind::FromThenOn});
    // The replaced job was listed, so its row must have taken over the JobID of the copy.
    EXPECT_EQ(RowOf(theirs)[File::JobID], Header(share + "Mill.job", "JobID"));
    EXPECT_EQ(NumberOf(mill), "4711");
    EXPECT_EQ(context.preferences.copyToLoc, share);
}

TEST_F(JobCommandsTest, RepairsMovesAndRewritesStoredFolders) {
    const auto version = [&] { return Connection(mill).Scalar("SELECT UpdateVersion FROM System").ToInt(); };
    const int before = version();
    Open();
    prompts.Allow("");
    RepairJob(desk);
    // The repair lowers the stored version by exactly one, and the job that was open is open again
    // afterwards.
    EXPECT_EQ(version(), before - 1);
    EXPECT_EQ(desk.jobs.OpenJobCount(), 1);
    prompts.Expect("Repair your Files", Answer::Yes);
    RepairFilesDatabase(desk);

    // Only the stored folder is rewritten: the file is not moved, so the row now names a path on
    // the share.
    context.windows.Provide<AskFolderChange>([&](const AskFolderChange&) { return FolderChange{jobs, share}; });
    ChangeStoredFolderNames(desk);
    EXPECT_EQ(desk.list.Current().Path(), share + "Mill.job");

    const int other = AddCustomer("Other");
    context.windows.Provide<ChooseJobCustomer>([&](const ChooseJobCustomer&) { return other; });
    MoveJobToCustomer(desk);
    EXPECT_EQ(RowOf(millID)[File::CustID], other);
    // The list still shows the former customer, whose only job has gone.
    EXPECT_FALSE(desk.list.HasRows());
}

// The job or the list that another user has open is left as it is, and the user hears why.
TEST_F(JobCommandsTest, AFileOpenElsewhereIsNotCompactedAndTheUserIsTold) {
    const auto version = [&] { return Connection(mill).Scalar("SELECT UpdateVersion FROM System").ToInt(); };
    const int before = version();
    const QString list = context.folders.userDataFolder + "Files.mdb";
    // The same rule is checked for a job and for the list itself, each with its own command.
    for (const QString& path : {mill, list}) {
        SCOPED_TRACE(path);
        // Held until the end of the round, as if another user had the file open.
        const FileHold theirs(path);
        // The change time would move with any rewriting, so an equal one shows that the file was
        // left alone.
        const auto changed = GetFileChangeTime(path);
        if (path == list)
            prompts.Expect("Repair your Files", Answer::Yes);
        prompts.Expect("File " + LocalPath(path) + "\r\nis in use and can not be compacted.");
        path == mill ? RepairJob(desk) : RepairFilesDatabase(desk);
        EXPECT_EQ(GetFileChangeTime(path), changed);
    }
    // The version also stays, where a completed repair would have lowered it.
    EXPECT_EQ(version(), before);
    EXPECT_EQ(desk.list.Current().fileID, millID);
}

// A server renamed: every customer's jobs follow it, but a folder spelt in other letters is another's to mend.
TEST_F(JobCommandsTest, AStoredFolderChangesOnlyWhereItHoldsThePortionAsTyped) {
    const int other = AddCustomer("Other");
    // Pairs of the stored folder and the one expected. In the third the portion occurs twice and
    // only the first is replaced; the second differs in case, and the last does not hold it.
    const std::pair<const char*, const char*> locations[] = {
        {"\\\\OLDSRV\\Jobs\\", "\\\\NEWSRV\\Jobs\\"},
        {"\\\\oldsrv\\Jobs\\", "\\\\oldsrv\\Jobs\\"},
        {"\\\\OLDSRV\\Jobs\\\\OLDSRV\\", "\\\\NEWSRV\\Jobs\\\\OLDSRV\\"},
        {"D:\\Jobs\\", "D:\\Jobs\\"},
    };
    Connection& files = desk.list.Database();
    for (const auto& [stored, changed] : locations)
        files.Execute("INSERT INTO File (CustID, Name, Location) VALUES (?, 'Dock.job', ?)", {other, stored});
    const auto change = [&](const QString& from, const QString& to) {
        context.windows.Provide<AskFolderChange>([=](const AskFolderChange&) { return FolderChange{from, to}; });
        ChangeStoredFolderNames(desk);
    };
    // An empty portion is found in every folder, and would put the new text before each.
    change("", share);
    change("\\\\OLDSRV\\", "\\\\NEWSRV\\");

    QStringList expected;
    for (const auto& [stored, changed] : locations)
        expected << changed;
    QStringList stored;
    for (const Row& row : files.Query("SELECT Location FROM File WHERE CustID = ? ORDER BY FileID", {other}))
        stored << row[File::Location];
    EXPECT_EQ(stored, expected);
    // The empty portion must not have touched this customer's row either.
    EXPECT_EQ(RowOf(millID)[File::Location], jobs);
}

TEST_F(JobCommandsTest, CustomersTravelWithoutTheirJobs) {
    context.folders.homeFolder = server.Path();
    const QString file = server.Path("Documents\\Customer_Export.mdb");
    AddCustomer("Zenith");
    prompts.Expect("Export Creation", Answer::Yes).Expect(LocalPath(file) + " has been created.");
    ExportCustomers(desk);
    // Searches the raw bytes, so even a deleted row still lying in the file would be found.
    EXPECT_FALSE(ReadFileBytes(file).contains("Mill.job"));

    // Now spelt differently from the export, so Zenith counts as missing and is added, while Acme
    // is recognised. That makes three customers.
    desk.list.Database().Execute("UPDATE Cust SET Name = 'ZENITH' WHERE Name = 'Zenith'");
    // The second import is given a job in place of an export and must add nothing.
    prompts.ExpectFile("", file).Expect("1 customer added.").ExpectFile("", mill).Expect("Import Failure");
    ImportCustomers(desk);
    ImportCustomers(desk);
    EXPECT_EQ(desk.list.Customers().RecordCount(), 3);
}

TEST_F(JobCommandsTest, AnExportThatCannotBeWhereItIsLookedForIsAFailure) {
    context.folders.homeFolder = server.Path();
    // A folder with the name of the export file, so nothing can be written at that path.
    ASSERT_TRUE(MakeFolder(server.Path("Documents\\Customer_Export.mdb\\")));
    prompts.Expect("Export Creation", Answer::Yes)
        .Expect("Can not export the customer data.")
        .Expect("There was a problem creating File " + LocalPath(server.Path("Documents\\Customer_Export.mdb")));
    ExportCustomers(desk);
    // The export must not slip into that folder under some other name either.
    EXPECT_THAT(ListFiles(server.Path("Documents\\Customer_Export.mdb\\"), "*"), testing::IsEmpty());
    // Expect matches a part of the text; this holds the second box to the whole of it.
    EXPECT_EQ(prompts.shown.at(1).text, "Can not export the customer data.");
}

// The copy cannot go where a folder of its name stands, so it goes to the plain documents folder.
TEST_F(JobCommandsTest, AFolderInTheCloudPlaceSendsTheExportToTheDocuments) {
    context.folders.homeFolder = server.Path();
    // This place is tried first if it exists, but here a folder blocks the file name.
    ASSERT_TRUE(MakeFolder(server.Path("OneDrive\\Documents\\Customer_Export.mdb\\")));
    const QString file = server.Path("Documents\\Customer_Export.mdb");
    prompts.Expect("Export Creation", Answer::Yes).Expect("File " + LocalPath(file) + " has been created.");
    ExportCustomers(desk);
    EXPECT_TRUE(FileExists(file));
    EXPECT_THAT(ListFiles(server.Path("OneDrive\\Documents\\Customer_Export.mdb\\"), "*"), testing::IsEmpty());
}

TEST_F(JobCommandsTest, ATransferIsASuccessOnlyWhenJobAndInboxRowHaveArrived) {
    // There is no Files.mdb on the share yet, so the transfer is refused before anything is
    // copied.
    chosenFolder = share + "Jobs Folder";
    prompts.Expect("does not contain the user's Files.mdb");
    TransferJob(desk, millID);

    CopyDatabase(ShippedFolder() + "FilesInit.mdb", share + "Files.mdb");
    const auto received = [&] { return Connection(share + "Files.mdb").ReadTable("File").size(); };
    prompts.Allow("Replace it?", Answer::Yes).Allow("File c").Allow("SUCCESS");
    FailEachWrite({.run = [&] { TransferJob(desk, millID); },
                   .check = [&] { EXPECT_EQ(prompts.shown.back().caption == "SUCCESS", received() == 1); },
                   .kind = WriteFaults::Kind::FromThenOn});
    EXPECT_EQ(received(), 1u);
    EXPECT_EQ(NumberOf(share + "Jobs Folder\\Mill.job"), "4711");
    // The chosen folder was Jobs Folder, but its parent, which holds Files.mdb, is what gets
    // recorded.
    EXPECT_EQ(RowOf(millID)[File::TransferredTo], share);

    // Turns this installation into the receiver by putting the share's list in place of its own,
    // with the list disconnected while its file is replaced.
    desk.list.WhileDisconnected(
        [&] { CopyDatabase(share + "Files.mdb", context.folders.userDataFolder + "Files.mdb"); });
    EXPECT_TRUE(PollInbox(desk.list));
    // The arrival is reported once; a second look finds nothing new.
    EXPECT_FALSE(PollInbox(desk.list));
    EXPECT_EQ(InboxCountText(desk.list), "Inbox: 1");

    // The job now lies in the very place it would be sent to. It must be refused, not copied over
    // itself.
    TransferJob(desk, desk.list.Find(share + "Jobs Folder\\", "Mill.job").value()[File::FileID]);
    EXPECT_EQ(prompts.shown.back().caption, "File exists");
    EXPECT_EQ(NumberOf(share + "Jobs Folder\\Mill.job"), "4711");
}

// A row that another program wrote may name the job through other folders; its copy still lands in the inbox.
TEST_F(JobCommandsTest, ATransferredJobLandsInTheInboxWhateverItsListedName) {
    CopyDatabase(ShippedFolder() + "FilesInit.mdb", share + "Files.mdb");
    // The folder that the listed name would lead to from the receiver's Jobs Folder. It exists, so
    // a copy gone astray would succeed and be seen below.
    MakeFolder(share + "Jobs\\");
    // From the job's own folder this still leads to the same file, so the transfer can find its
    // source.
    desk.list.Update(millID, [&](Row& row) { row.Set(File::Name, "..\\Jobs\\Mill.job"); });
    chosenFolder = share;
    prompts.Expect("SUCCESS");
    TransferJob(desk, millID);
    EXPECT_THAT(ListFiles(share + "Jobs\\", "*"), testing::IsEmpty());
    EXPECT_EQ(NumberOf(share + "Jobs Folder\\Mill.job"), "4711");
    const auto received = Connection(share + "Files.mdb").ReadTable("File");
    ASSERT_EQ(received.size(), 1u);
    // The receiver's row gets the plain file name, without the folders it was listed through.
    EXPECT_EQ(received[0][File::Name], "Mill.job");
}

}  // namespace
}  // namespace korvel

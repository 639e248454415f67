/*
 * Checks path translation, safe file replacement, holds on open files and the register of a file's
 * users. The path tests compare strings; the others work on real files in a scratch folder. Where
 * a second program must take part, a forked child plays it and reports through small files in the
 * same folder, which the parent polls. Children that stand for crashed programs end by SIGKILL, so
 * what is checked afterwards is the state that a process leaves without any cleanup of its own.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>

#include "kit/failing_writes.h"
#include "kit/scratch_folder.h"
#include "platform/system/file_hold.h"
#include "platform/system/file_users.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"
#include "platform/system/text_file.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class FilesTest : public testing::Test {
protected:
    /// Runs `work` in a process of its own, until it is killed.
    static pid_t InAnotherProcess(const std::function<void()>& work) {
        const pid_t child = fork();
        if (child == 0) {
            // A child outlives a parent that dies before calling Kill. SIGALRM ends it by default,
            // so its life is bounded at 60 seconds.
            alarm(60);
            work();
            // Keeps the child from returning into its own copy of the test, where it would run the
            // remaining checks a second time.
            pause();
        }
        return child;
    }

    // SIGKILL cannot be caught, so no destructor runs in the child. Once waitpid returns, the
    // kernel has closed the child's files and dropped its locks, and the caller can check the
    // result without a delay.
    static void Kill(pid_t child) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }

    ScratchFolder folder;
};

TEST(PathsTest, TakesPathsApartInEitherForm) {
    EXPECT_EQ(ExtractPathPart("C:\\Jobs.old\\Mill"), "C:\\Jobs.old\\");
    EXPECT_EQ(ExtractPathPart("Mill.job"), "");
    EXPECT_EQ(ExtractNamePart("/srv/jobs/Mill.job"), "Mill.job");
    // The only dot belongs to the folder. A search for the last dot in the whole string would
    // wrongly give ".old\Mill".
    EXPECT_EQ(ExtractFileExt("C:\\Jobs.old\\Mill"), "");
    EXPECT_EQ(ChangeFileExt("C:\\Mill.2.job", ".LBL"), "C:\\Mill.2.LBL");
    // An empty path stays empty, because a backslash added to it would turn "no folder" into a
    // root.
    EXPECT_EQ(IncludeTrailingBackslash(""), "");
    EXPECT_EQ(FullPath("C:\\Jobs\\..\\Labels\\.\\"), "C:\\Labels\\");
    EXPECT_EQ(FullPath("\\\\fab\\jobs\\a\\..\\Mill.job"), "\\\\fab\\jobs\\Mill.job");
    // A bare name is resolved against the current directory, and the result comes back in the
    // stored form with a drive or share.
    EXPECT_EQ(FullPath("Mill.job"), StoredPath(QDir::currentPath() + "/Mill.job"));
}

TEST(PathsTest, DriveCIsTheRoot) {
    EXPECT_EQ(LocalPath("c:\\usr\\bin\\"), "/usr/bin/");
    // The drive alone, without a backslash, still means the root; the empty path below must not
    // turn into it.
    EXPECT_EQ(LocalPath("C:"), "/");
    EXPECT_EQ(StoredPath("/usr/bin/"), "C:\\usr\\bin\\");
    EXPECT_EQ(StoredPath("/"), "C:\\");
    EXPECT_EQ(LocalPath(""), "");
}

// As on Windows, "*.*" takes a name without a dot and "mill.*" takes plain "Mill", though not
// "Mill2". A semicolon separates alternatives, of which one match is enough, and an empty mask
// matches nothing.
TEST(PathsTest, MasksMatchAsOnWindows) {
    const std::tuple<QString, QString, bool> cases[] = {
        {"MILL.JOB", "*.job", true},      {"Mill.jobLoc", "*.job", false},  {"README", "*.*", true},
        {"Mill", "mill.*", true},         {"Mill2", "mill.*", false},       {"a.b.job", "*.j?b", true},
        {"Mill [2].job", "*[2]*", true},  {"Mill.job", "", false},          {"PO7.txt", "*.HPO;*.TXT", true},
        {"PO7.hpo", "*.HPO;*.TXT", true}, {"PO7.dat", "*.HPO;*.TXT", false}};
    for (const auto& [name, mask, matches] : cases)
        EXPECT_EQ(MatchesMask(name, mask), matches) << name << " " << mask;
}

TEST(PathsTest, ReadsSharesFromTheMountTable) {
    // The table separates its fields by spaces, so a space inside a name arrives as the octal
    // escape \040 and must be decoded after the split. The local disk yields no entry, and the NFS
    // form host:/path is turned into \\host\path.
    EXPECT_THAT(ParseMountTable("/dev/sda1 / ext4 rw 0 0\n"
                                "//fab/Shop\\040Jobs /mnt/shop\\040jobs cifs rw 0 0\n"
                                "nas:/export/matl /mnt/matl nfs4 rw 0 0\n"),
                ElementsAre(FieldsAre("\\\\fab\\Shop Jobs", "/mnt/shop jobs"),
                            FieldsAre("\\\\nas\\export\\matl", "/mnt/matl")));
}

TEST_F(FilesTest, FindsAJobByShareDriveOrMountPointInAnyLetterCase) {
    folder.Write("Share\\Acme\\Mill.job");
    const QString local = folder.Local("Share/Acme/Mill.job");
    // The drive leads to the share and the share to the folder, so resolving J: takes two steps.
    // The folder is given with a trailing slash, which must not end up doubled in the results.
    const MappedPaths network({{"\\\\fab\\jobs", folder.Local("Share/")}, {"J:", "\\\\fab\\jobs"}});

    for (const QString& name : QStringList{"\\\\FAB\\Jobs\\ACME\\mill.JOB", "j:\\acme\\Mill.job", local}) {
        EXPECT_EQ(LocalPath(name), local);
        EXPECT_TRUE(IsNetworkPath(name)) << name;
    }
    // Going back, the share name wins over both the drive letter J: and the C: form, which
    // StoredDrivePath gives on request.
    EXPECT_EQ(StoredPath(local), "\\\\fab\\jobs\\Acme\\Mill.job");
    EXPECT_THAT(StoredDrivePath(local), HasText("C:\\"));
    // The part that exists takes its spelling from the disk, so ACME becomes Acme. New\Dock.job
    // does not exist and keeps the letters it was given.
    EXPECT_EQ(LocalPath("J:\\ACME\\New\\Dock.job"), folder.Local("Share") + "/Acme/New/Dock.job");
    // "Shared" begins with the letters of the mapped "Share", so a comparison of prefixes has to
    // stop at a whole folder name.
    EXPECT_FALSE(IsNetworkPath(folder.Local("Shared")));
}

TEST_F(FilesTest, NothingIsFoundOrMadeOnAShareOrDriveThatIsNotMapped) {
    const MappedPaths network({{"\\\\fab\\jobs", folder.Local()}});
    // The share jobs2 only begins like the mapped jobs, and Q: has no mapping at all. Both must
    // survive the trip through LocalPath and back unchanged, or a path kept for another machine
    // would be rewritten here.
    for (const QString path : {"\\\\fab\\jobs2\\", "Q:\\tmp\\"}) {
        EXPECT_FALSE(MakeFolder(path));
        EXPECT_THROW(WriteFileBytes(path + "Mill.job", "x"), FileError);
        EXPECT_EQ(StoredPath(LocalPath(path)), path);
    }
}

// What the user reads is the name that the desktop's own windows know; an unmapped share is known by no other.
TEST_F(FilesTest, AShownPathIsTheDesktopsNameWhereverThePathIsMapped) {
    folder.Write("Share\\Acme\\Mill.job");
    const MappedPaths network({{"\\\\fab\\jobs", folder.Local("Share/")}, {"J:", "\\\\fab\\jobs"}});
    const std::pair<QString, QString> cases[] = {
        {"C:\\usr\\bin\\", "/usr/bin/"},
        {"\\\\FAB\\Jobs\\ACME\\mill.JOB", folder.Local("Share/Acme/Mill.job")},
        {"J:\\Acme\\", folder.Local("Share/Acme/")},
        {"\\\\fab\\other\\Mill.job", "\\\\fab\\other\\Mill.job"},
        {"Q:\\Jobs\\", "Q:\\Jobs\\"},
        {folder.Local("Share/Acme/Mill.job"), folder.Local("Share/Acme/Mill.job")},
        {"", ""},
    };
    for (const auto& [path, shown] : cases)
        EXPECT_EQ(ShownPath(path), shown) << path;
    // And what the user types back, in either form, is stored as other installations expect.
    EXPECT_EQ(TypedPath(" " + folder.Local("Share/Acme/") + " "), "\\\\fab\\jobs\\Acme\\");
    EXPECT_EQ(TypedPath("//fab/other/Mill.job"), "\\\\fab\\other\\Mill.job");
    EXPECT_EQ(TypedPath("/usr/bin/"), "C:\\usr\\bin\\");
    // A typed drive path keeps its drive even though J: is mapped; only the desktop's form above
    // is turned into the share name.
    EXPECT_EQ(TypedPath("J:\\Acme"), "J:\\Acme");
}

TEST_F(FilesTest, AFullDiskNamesTheFileAsTheDesktopKnowsIt) {
    const QString path = folder.Path("Mill.job");
    try {
        // Every write from the first one on fails, as on a disk that stays full. The object lives
        // inside the try block, so writes work again by the time the handler runs.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        WriteFileBytes(path, "x");
        ADD_FAILURE() << "the write went through";
    } catch (const FileError& error) {
        EXPECT_THAT(MessageOf(error).toStdString(), testing::HasSubstr(folder.Local("Mill.job").toStdString()));
        EXPECT_THAT(MessageOf(error).toStdString(), testing::Not(testing::HasSubstr("C:\\")));
    }
}

TEST_F(FilesTest, ListsAndOverwritesWithoutRegardToCase) {
    for (const char* name : {"b.JOB", "A.job", "c.txt", "Old.job\\x"})
        folder.Write(name);
    // On a disk that tells letter case apart, this must find the existing b.JOB and write into it;
    // otherwise a second file would appear beside it. The listing below shows that the old
    // spelling of the name stays.
    WriteFileBytes(folder.Path("B.job"), "new");

    // The folder Old.job fits the mask too, but only files are listed here, and FileExists does
    // not count a folder either.
    EXPECT_THAT(ListFiles(folder.Path(), "*.Job"), ElementsAre("A.job", "b.JOB"));
    EXPECT_THAT(ListFolders(folder.Path()), ElementsAre("Old.job"));
    EXPECT_EQ(folder.Read("b.JOB"), "new");
    EXPECT_FALSE(FileExists(folder.Path("Old.job")));
}

TEST_F(FilesTest, TextIsWindows1252WithCrLf) {
    WriteLines(folder.Path("a.txt"), {"1½\" € Ω", ""});
    AppendLine(folder.Path("a.txt"), "é");
    // In Windows-1252 ½ is BD, € is 80 and é is E9. Ω has no place there and becomes a question
    // mark. The empty last line still gets its own line end.
    EXPECT_EQ(folder.Read("a.txt"), "1\xBD\" \x80 ?\r\n\r\n\xE9\r\n");
    // CR LF, a lone LF and a lone CR each end a line, and the last line counts without one: the
    // input splits into "a", "", "b" and "€".
    EXPECT_THAT(ReadLines(folder.Write("b.txt", "a\r\n\nb\r\x80")), ElementsAre("a", "", "b", "€"));

    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    // Windows-1252 leaves five byte values unassigned. They must survive as well, or reading a
    // file and writing it back would change it.
    EXPECT_EQ(ToWindows1252(FromWindows1252(everyByte)), everyByte);
}

TEST_F(FilesTest, AFullDiskLeavesTheOldFileAndNoLitter) {
    const QString source = folder.Write("Source", QByteArray(600'000, 'n'));
    const QString target = folder.Path("Target");
    // The move comes last because a successful run takes Source away, and Source is written only
    // once, before the loop.
    const std::function<void()> operations[] = {
        [&] { CopyFileSafely(source, target); },
        [&] { WriteLines(target, QStringList(20'000, "^XA^FDMain^XZ")); },
        [&] { MoveFileSafely(source, target); },
    };
    for (const auto& operation : operations) {
        FailEachWrite({.prepare = [&] { folder.Write("Target", "old"); },
                       .run = operation,
                       .check =
                           [&] {
                               EXPECT_EQ(folder.Read("Target"), "old");
                               // A third name here would be a temporary file left behind by the
                               // failed write.
                               EXPECT_THAT(folder.Files(), ElementsAre("Source", "Target"));
                           }});
        // The new content must be in place at the end. The smaller result is the text: 20,000
        // lines of 13 characters plus CR LF make 300,000 bytes, well above the limit.
        EXPECT_GT(folder.Read("Target").size(), 200'000);
    }
}

TEST_F(FilesTest, AFileWithAPieceMissingCannotBeCommitted) {
    PendingFile file(folder.Path("Mill.LBL"));
    // Only one write fails, so the disk would accept what follows. Commit has to throw because the
    // file remembers the lost piece, not because the disk refuses again.
    const WriteFaults faults(1);
    EXPECT_THROW(file.Write("first"), FileError);
    EXPECT_THROW(file.Commit(), FileError);
    EXPECT_FALSE(folder.Has("Mill.LBL"));
}

// Runs at work in one folder: the one that clears killed runs' leftovers never takes a file that another has only
// just made, before it could hold it.
TEST_F(FilesTest, ClearingLeftoversNeverTakesAFileThatAnotherRunIsWriting) {
    std::vector<pid_t> clearers;
    for (int i = 0; i < 2; ++i)
        clearers.push_back(InAnotherProcess([&] {
            for (;;)
                ClearPendingLeftovers(folder.Path());
        }));
    std::vector<pid_t> writers;
    for (int w = 0; w < 4; ++w) {
        // Forked directly and not through InAnotherProcess, whose child pauses after its work:
        // here the parent needs an exit status.
        const pid_t writer = fork();
        if (writer == 0) {
            alarm(60);
            // An exception must not leave this block, or it would unwind into the child's copy of
            // the test.
            try {
                for (int i = 0; i < 1000; ++i)
                    CopyFileSafely(folder.Write(QString("Source%1").arg(w), "x"),
                                   folder.Path(QString("Mill%1.LBL").arg(w)));
            } catch (const std::exception& error) {
                fprintf(stderr, "writer: %s\n", error.what());
                _exit(1);
            }
            _exit(0);
        }
        writers.push_back(writer);
    }
    int failed = 0;
    for (const pid_t writer : writers) {
        // If waitpid fails, the status stays -1, which does not read as a normal exit, so the
        // writer counts as failed. One ended by its alarm counts the same way.
        int status = -1;
        waitpid(writer, &status, 0);
        failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    for (const pid_t clearer : clearers)
        Kill(clearer);
    EXPECT_EQ(failed, 0);
}

TEST_F(FilesTest, AProcessKilledWhileReplacingLeavesTheOldContentOrTheNew) {
    // The two contents differ in both length and letter, so a cut or mixed file equals neither.
    const QByteArray contents[] = {QByteArray(900'000, 'a'), QByteArray(700'000, 'b')};
    const QString path = folder.Write("Mill.job", contents[0]);
    for (int round = 0; round < 25; ++round) {
        const pid_t writer = InAnotherProcess([&] {
            // Counting from 1 makes the first write replace the 'a' content with 'b'.
            for (int i = 1;; ++i)
                WriteFileBytes(path, contents[i % 2]);
        });
        // The kill moves through the work by 400 microseconds a round, from 0 to 9,600, so that it
        // lands at different stages of a replacement.
        usleep(400 * round);
        Kill(writer);
        const QByteArray left = folder.Read("Mill.job");
        ASSERT_TRUE(left == contents[0] || left == contents[1]);
    }
}

TEST_F(FilesTest, ReplacingKeepsLinksAndAccessAndRefusesTheSourceItself) {
    const QString job = folder.Write("Mill.job", "old");
    const auto shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    QFile::setPermissions(LocalPath(job), shared);
    // Read back from the disk, because Qt also reports flags for the current user that are not in
    // the set given above.
    const auto before = QFile::permissions(LocalPath(job));
    QFile::link(LocalPath(job), folder.Local("Link.job"));

    // The write must go through the link to Mill.job. Replacing the link by name would leave a
    // plain file there and the old content in the job.
    WriteFileBytes(folder.Path("Link.job"), "new");
    // The link and the name in capitals both lead to the job itself. Copying or moving a file onto
    // itself could destroy it, so both are refused.
    EXPECT_THROW(CopyFileSafely(job, folder.Path("Link.job")), FileError);
    EXPECT_THROW(MoveFileSafely(job, job.toUpper()), FileError);
    EXPECT_EQ(folder.Read("Mill.job"), "new");
    EXPECT_EQ(QFile::permissions(LocalPath(job)), before);
}

TEST_F(FilesTest, AJobThatIsOpenElsewhereIsNotDeletedMovedOrReplaced) {
    const QString job = folder.Write("Mill.job", "old");
    const pid_t colleague = InAnotherProcess([&] {
        const FileHold hold(job);
        // Written only after the hold is taken, so the parent cannot try its operations too early.
        folder.Write("ready");
        pause();
    });
    while (!folder.Has("ready"))
        usleep(1000);
    EXPECT_FALSE(DeleteFile(job));
    EXPECT_THROW(WriteFileBytes(job, "new"), FileError);
    EXPECT_THROW(MoveFileSafely(job, folder.Path("Moved.job")), FileError);
    Kill(colleague);

    {
        // The colleague's hold ended with its process, so this one is not shared. A hold of one's
        // own blocks deletion just as a foreign one does, until the block closes.
        const FileHold mine(job);
        EXPECT_FALSE(mine.IsShared());
        EXPECT_FALSE(DeleteFile(job));
    }
    EXPECT_EQ(folder.Read("Mill.job"), "old");
    EXPECT_TRUE(DeleteFile(job));
}

TEST_F(FilesTest, TheRegisterOfAFilesUsersNamesThoseAtWorkAndForgetsTheEnded) {
    const QString users = folder.Path("Mill.LDB");
    const auto colleague = [&](const QString& who) {
        return InAnotherProcess([=, this] {
            const FileUse use(users, who, folder.Path("Mill.job"));
            folder.Write(who);
            pause();
        });
    };
    const pid_t ann = colleague("ann on FAB1");
    const pid_t bob = colleague("bob on OFFICE");
    while (!folder.Has("ann on FAB1") || !folder.Has("bob on OFFICE"))
        usleep(1000);
    {
        const FileUse mine(users, "me on DESK", folder.Path("Mill.job"));
        EXPECT_TRUE(mine.IsEntered());
        // Three uses are entered, but the caller's own is left out, which gives two names.
        EXPECT_THAT(OtherFileUsers(users), testing::UnorderedElementsAre("ann on FAB1", "bob on OFFICE"));
        EXPECT_FALSE(DeleteFile(users));
        // However it ends, a process leaves no one behind in the register.
        Kill(ann);
        EXPECT_THAT(OtherFileUsers(users), ElementsAre("bob on OFFICE"));
    }
    Kill(bob);
    // The killed processes ran no destructor, so the register itself is still there to be deleted,
    // yet it names nobody.
    EXPECT_THAT(OtherFileUsers(users), testing::IsEmpty());
    EXPECT_TRUE(DeleteFile(users));
    {
        const FileUse alone(users, "me on DESK", folder.Path("Mill.job"));
        EXPECT_TRUE(folder.Has("Mill.LDB"));
    }
    // The last user to leave in the normal way takes the register along.
    EXPECT_FALSE(folder.Has("Mill.LDB"));
}

// Two accounts on one shared folder, each with the job open in its own program. Each enters himself, whichever made
// the register, and the register lasts while either is at work.
TEST_F(FilesTest, EveryAccountThatMayWriteTheFileIsEnteredWhoeverMadeTheRegister) {
    // Only root may switch a child to another account.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs two accounts";
    const QString users = folder.Path("Mill.LDB");
    const QString job = folder.Write("Mill.job", "job");
    // The children must create files here under foreign accounts. An explicit chmod is not
    // narrowed by the umask, unlike the mode given at creation.
    chmod(folder.Local().toUtf8(), 0777);
    chmod(folder.Local("Mill.job").toUtf8(), 0666);
    // A program of another account: it enters itself, and leaves the register when told to.
    const auto colleague = [&](uid_t account, const QString& who) {
        return InAnotherProcess([=, this] {
            // The group goes first, because after setuid has given up root, setgid would be
            // refused.
            if (setgid(account) != 0 || setuid(account) != 0)
                _exit(1);
            // With this mask a newly created file is writable by its owner alone, so the second
            // account can enter only if the register's access is widened on purpose.
            umask(022);
            {
                const FileUse use(users, who, job);
                folder.Write(who, use.IsEntered() ? "entered" : "not entered");
                while (!folder.Has("leave " + who))
                    usleep(1000);
            }
            // Written after the inner block has ended the use, so whoever sees this file knows
            // that the entry is gone.
            folder.Write("left " + who, "left");
        });
    };
    // A colleague's word is read only once it is written whole, not as soon as its file is there.
    const auto waitFor = [&](const QString& name) {
        while (!folder.Has(name) || folder.Read(name).isEmpty())
            usleep(1000);
    };
    const uid_t daemon = 1, nobody = 65534;
    // Both orders are run, so each account is once the maker of the register and once the one who
    // finds it. The names follow the account, not the order.
    for (const auto& [first, second] : {std::pair(daemon, nobody), std::pair(nobody, daemon)}) {
        const QString firstName = first == daemon ? "ann on FAB1" : "bob on OFFICE";
        const QString secondName = first == daemon ? "bob on OFFICE" : "ann on FAB1";
        const pid_t one = colleague(first, firstName);
        waitFor(firstName);
        const pid_t other = colleague(second, secondName);
        waitFor(secondName);
        EXPECT_EQ(folder.Read(firstName), "entered");
        EXPECT_EQ(folder.Read(secondName), "entered") << secondName;
        EXPECT_THAT(OtherFileUsers(users), testing::UnorderedElementsAre(firstName, secondName));

        // The one who made the register closes the job; the other still has it open.
        folder.Write("leave " + firstName);
        waitFor("left " + firstName);
        EXPECT_TRUE(folder.Has("Mill.LDB")) << firstName;
        EXPECT_THAT(OtherFileUsers(users), ElementsAre(secondName));
        // A program that is killed is no longer counted.
        Kill(other);
        EXPECT_THAT(OtherFileUsers(users), testing::IsEmpty());
        // This one has left the register already and is only pausing; it still has to be ended and
        // reaped.
        Kill(one);
        EXPECT_TRUE(DeleteFile(users));
        // Files left from this order would satisfy the waits of the next one at once. The second
        // program was killed before it wrote a "left" file, so there is none to remove for it.
        for (const QString& name : {firstName, secondName, "leave " + firstName, "left " + firstName})
            QFile::remove(folder.Local(name));
    }
}

TEST_F(FilesTest, TheJournalOfAnInterruptedWriteNeverMeetsAnotherFile) {
    for (const char* name : {"A.job", "A.job-journal", "B.job", "B.job-journal", "C.job", "C.job-journal"})
        folder.Write(name);
    // The journal moves along with its job. Replacing or deleting a job removes its journal,
    // because one left behind would be taken to belong to whatever file has that name next.
    MoveFileSafely(folder.Path("A.job"), folder.Path("Moved.job"));
    WriteFileBytes(folder.Path("B.job"), "another job");
    DeleteFile(folder.Path("C.job"));
    EXPECT_THAT(folder.Files(), ElementsAre("B.job", "Moved.job", "Moved.job-journal"));
}

}  // namespace
}  // namespace korvel

#include "platform/system/files.h"

#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <random>

#include "kit/failing_writes.h"
#include "kit/outside_database.h"
#include "kit/sample_job.h"
#include "kit/scratch_folder.h"
#include "platform/db/engine/journal_buffer.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "shop_file.h"

namespace korvel {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

/// Another user's program. It can send numbers back, and is killed if it outlives the test.
class OtherProcess {
public:
    using Send = std::function<void(int)>;

    explicit OtherProcess(const std::function<void(const Send&)>& work) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        id_ = fork();
        if (id_ == 0) {
            try {
                work([&](int number) { std::ignore = write(ends[1], &number, sizeof number); });
            } catch (const std::exception& error) {
                std::cerr << error.what() << '\n';
                _exit(1);
            }
            _exit(0);
        }
        close(ends[1]);
        pipe_ = ends[0];
    }
    ~OtherProcess() {
        Kill();
        close(pipe_);
    }

    /// Nothing once the process has ended.
    std::optional<int> Receive() const {
        int number = 0;
        return read(pipe_, &number, sizeof number) == sizeof number ? std::optional(number) : std::nullopt;
    }
    void Kill() {
        if (id_ > 0 && kill(id_, SIGKILL) == 0)
            waitpid(std::exchange(id_, 0), nullptr, 0);
    }

private:
    pid_t id_ = 0;
    int pipe_ = -1;
};

/// Files of this process cannot grow past `bytes` while it lives, as on a disk with that much room.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        const rlimit small{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t handler_;
};

class DatabaseFiles : public ShopFile {
protected:
    static QString Quantities(const QString& file) {
        Connection job(file, OpenMode::ReadOnly);
        EXPECT_THAT(CheckIntegrity(job), IsEmpty());
        return Listed(job, "SELECT Qty FROM Line");
    }
    void OverwritePageOf(const QString& name) {
        const int page = Connection(path).Scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name}).ToInt();
        folder.Write("Mill.job", WithPageOverwritten(folder.Read("Mill.job"), page));
    }
};

TEST_F(DatabaseFiles, ABadFileIsNamedAndLeftAsItIs) {
    // The user reads the message and goes to look at the file: it is named as the desktop knows it.
    const auto named = [&](const QString& name) {
        return testing::AllOf(HasSubstr(folder.Local(name).toStdString()), testing::Not(HasSubstr("C:\\")));
    };
    EXPECT_THAT([&] { Connection(folder.Path("Gone.job")); }, ThrowsMessage<MissingFileError>(named("Gone.job")));
    EXPECT_THROW(Connection("\\\\nowhere\\jobs\\Mill.job"), NetworkError);
    const QByteArray whole = folder.Read("Mill.job");
    const MappedPaths network({{"\\\\server\\jobs", folder.Local()}});
    for (const QByteArray& bytes : {QByteArray(), whole.left(1), whole.left(60), whole.left(8192), whole.chopped(100),
                                    QByteArray("Dear customer,\r\n").repeated(500)}) {
        const QString bad = folder.Write("Bad.job", bytes);
        for (const QString& given : {bad, QString("\\\\server\\jobs\\Bad.job")})
            EXPECT_THAT([&] { Connection{given}; }, ThrowsMessage<DamagedError>(named("Bad.job"))) << bytes.size();
        EXPECT_TRUE(folder.Read("Bad.job") == bytes);
    }
    EXPECT_THAT(folder.Files(), testing::ElementsAre("Bad.job", "Mill.job"));
    EXPECT_THROW(Connection(path, OpenMode::ReadOnly).Execute("DELETE FROM Line"), ReadOnlyError);
}

TEST_F(DatabaseFiles, OnlyAWriteLocksOthersOut) {
    Connection mine(path), theirs(path);
    theirs.SetBusyTimeout(10);
    DataSet lines(mine, "SELECT * FROM Line");
    lines.Set(Qty, 7);
    mine.QueryFirst("SELECT * FROM Line");
    EXPECT_NO_THROW(theirs.Execute("DELETE FROM Kinds"));

    const Transaction transaction(mine);
    EXPECT_THAT([&] { theirs.Execute("DELETE FROM Line"); }, ThrowsMessage<LockedError>(HasSubstr("Mill.job")));
}

TEST_F(DatabaseFiles, AFileOpenElsewhereIsNotReplaced) {
    OtherProcess other([&](const auto& send) {
        const Connection job(path);
        send(1);
        pause();
    });
    ASSERT_TRUE(other.Receive());
    EXPECT_TRUE(Connection(path).IsOpenElsewhere());
    EXPECT_THROW(CreateDatabase(path), LockedError);
    EXPECT_THROW(RebuildDatabase(path), LockedError);
    other.Kill();
    EXPECT_FALSE(IsDatabaseOpen(path));
    EXPECT_FALSE(Connection(path).IsOpenElsewhere());
}

TEST_F(DatabaseFiles, TwoProcessesKeepTheirOwnColumnsOfOneRow) {
    const auto countUp = [&](const char* column) {
        return [this, column](const OtherProcess::Send& send) {
            Connection job(path);
            DataSet lines(job, "SELECT * FROM Line");
            for (int count = 1; count <= 25; ++count) {
                lines.Set(column, count);
                lines.Post();
            }
            send(1);
        };
    };
    const OtherProcess first(countUp("Qty")), second(countUp("Top"));
    ASSERT_TRUE(first.Receive() && second.Receive());
    Connection job(path);
    EXPECT_EQ(Listed(job, "SELECT Qty & '/' & Top FROM Line WHERE ID = 1"), "25/25");
}

TEST_F(DatabaseFiles, AKilledProcessLosesNoAcknowledgedPost) {
    std::mt19937 random(1);
    for (int round = 0; round < 25; ++round) {
        OtherProcess writer([&](const auto& send) {
            Connection job(path);
            for (DataSet lines(job, "SELECT * FROM Line");;) {
                lines.Append().Set("Desc", QString(9000, 'x'));
                lines.Post();
                send(lines[ID]);
            }
        });
        int acknowledged = writer.Receive().value();
        usleep(random() % 8000);
        writer.Kill();
        while (const auto id = writer.Receive())
            acknowledged = *id;

        Connection job(path, OpenMode::ReadOnly);
        ASSERT_THAT(CheckIntegrity(job), IsEmpty());
        ASSERT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE ID <= ?", {acknowledged}).ToInt(), acknowledged);
    }
}

// What SQLite counts on of a journal: after a sync the disk holds every byte written, in its place, and a read, a
// size or a cut sees them all before that too. Until then the small writes are gathered.
TEST_F(DatabaseFiles, AJournalHoldsEveryWriteOnTheDiskOnceSynced) {
    sqlite3_vfs* layer = sqlite3_vfs_find(JournalBufferingLayer());
    ASSERT_NE(layer, nullptr);
    const QString name = folder.Path("Mill.job-journal");
    const QByteArray local = QFileInfo(LocalPath(name)).absoluteFilePath().toUtf8();
    std::vector<char> space(static_cast<std::size_t>(layer->szOsFile));
    auto* journal = reinterpret_cast<sqlite3_file*>(space.data());
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_JOURNAL;
    ASSERT_EQ(layer->xOpen(layer, local.constData(), journal, flags, nullptr), SQLITE_OK);
    const sqlite3_io_methods& io = *journal->pMethods;
    const auto write = [&](const QByteArray& bytes, sqlite3_int64 at) {
        ASSERT_EQ(io.xWrite(journal, bytes.constData(), static_cast<int>(bytes.size()), at), SQLITE_OK);
    };
    QByteArray expected = QByteArray(28, 'h') + QByteArray(4, 'n') + QByteArray(4096, 'p') + QByteArray(4, 'c');
    write(expected.left(28), 0);
    write(expected.mid(28, 4), 28);
    write(expected.mid(32, 4096), 32);
    write(expected.mid(4128), 4128);
    EXPECT_EQ(folder.Read("Mill.job-journal").size(), 0) << "the pieces wait for the sync";
    sqlite3_int64 size = 0;
    ASSERT_EQ(io.xFileSize(journal, &size), SQLITE_OK);
    EXPECT_EQ(size, expected.size());
    QByteArray read(8, '\0');
    ASSERT_EQ(io.xRead(journal, read.data(), 8, 30), SQLITE_OK);
    EXPECT_EQ(read, expected.mid(30, 8));

    // The count in the header is written over once the records are synced, and the file is synced again.
    write("NNNN", 8);
    expected.replace(8, 4, "NNNN");
    for (int page = 0; page < 100; ++page) {
        const QByteArray record(4104, static_cast<char>('0' + page % 64));
        write(record, expected.size());
        expected += record;
    }
    {
        // A disk that refuses them leaves them in memory, where the undo reads them.
        const FileSizeLimit full(4096);
        EXPECT_NE(io.xSync(journal, SQLITE_SYNC_FULL), SQLITE_OK);
        ASSERT_EQ(io.xFileSize(journal, &size), SQLITE_OK);
        EXPECT_EQ(size, expected.size());
        QByteArray last(4104, '\0');
        ASSERT_EQ(io.xRead(journal, last.data(), 4104, expected.size() - 4104), SQLITE_OK);
        EXPECT_TRUE(last == expected.right(4104));
    }
    ASSERT_EQ(io.xSync(journal, SQLITE_SYNC_FULL), SQLITE_OK);
    EXPECT_TRUE(folder.Read("Mill.job-journal") == expected);
    write(QByteArray(3, 't'), expected.size());
    ASSERT_EQ(io.xTruncate(journal, 10), SQLITE_OK);
    EXPECT_TRUE(folder.Read("Mill.job-journal") == expected.left(10));
    write(QByteArray(3, 'z'), 10);
    EXPECT_EQ(io.xClose(journal), SQLITE_OK);
    EXPECT_TRUE(folder.Read("Mill.job-journal") == expected.left(10) + "zzz") << "closing writes out the rest";
}

// The journal's writes wait in memory for its sync: a change that outgrows the page cache has the file written in
// the middle of it, and the journal must be whole on the disk before that, for a crash or an undo to put it back.
TEST_F(DatabaseFiles, AChangeThatOutgrowsTheCacheIsUndoneWholeAfterACrashOrARollback) {
    const auto change = [&](Connection& job, const std::function<void()>& step) {
        job.ExecuteNative("PRAGMA cache_size = 5");
        for (int round = 1; round <= 40; ++round) {
            job.Execute("UPDATE Line SET [Desc] = ?, Qty = Qty + 10", {QString(3000 + 997 * round, 'x')});
            step();
        }
    };
    {
        Connection job(path);
        Transaction undone(job);
        change(job, [] {});
    }
    EXPECT_EQ(Quantities(path), "3 1 2 4 5");
    std::mt19937 random(2);
    for (int round = 0; round < 20; ++round) {
        OtherProcess crashing([&](const auto& send) {
            Connection job(path);
            const Transaction transaction(job);
            change(job, [&] { send(1); });
            pause();
        });
        ASSERT_TRUE(crashing.Receive());
        usleep(random() % 20000);
        crashing.Kill();
        ASSERT_EQ(Quantities(path), "3 1 2 4 5") << round;
        Connection job(path, OpenMode::ReadOnly);
        ASSERT_EQ(Listed(job, "SELECT COUNT(*) FROM Line WHERE [Desc] IS NULL"), "5");
    }
}

TEST_F(DatabaseFiles, TheJournalOfACrashIsNotPlayedIntoAReplacement) {
    const QString fresh = folder.Path("Fresh.job");
    CreateDatabase(fresh, "CREATE TABLE Line (Qty INTEGER); INSERT INTO Line VALUES (42)");
    OtherProcess crashing([&](const auto& send) {
        Connection job(path);
        const Transaction transaction(job);
        job.Execute("UPDATE Line SET [Desc] = ?", {QString(1000000, 'x')});
        send(1);
        pause();
    });
    ASSERT_TRUE(crashing.Receive());
    crashing.Kill();
    ASSERT_TRUE(folder.Has("Mill.job-journal"));
    CopyDatabase(fresh, path);
    EXPECT_EQ(Quantities(path), "42");
}

TEST_F(DatabaseFiles, AFullDiskIsReportedAndLosesNothing) {
    Connection job(path);
    {
        const FileSizeLimit full(100000);
        Transaction transaction(job);
        job.Execute("UPDATE Line SET Qty = 0");
        EXPECT_THROW(job.Execute("UPDATE Line SET [Desc] = ?", {QString(1000000, 'x')}), DiskError);
        EXPECT_THROW(job.Execute("UPDATE Line SET Qty = 9"), DiskError) << "nothing is stored outside the transaction";
        EXPECT_THROW(transaction.Commit(), DiskError);
    }
    EXPECT_EQ(job.Execute("UPDATE Line SET Qty = 6 WHERE ID = 5"), 1);
    EXPECT_EQ(Quantities(path), "3 1 2 4 6");
}

// What a command on a full disk came to, as a process on a disk of its own tells it.
enum class Outcome { Stored = 1, DiskFull, OtherDiskError, Damaged, Failed, NoDiskOfItsOwn };

Outcome OutcomeOf(const std::function<void()>& command) {
    try {
        command();
        return Outcome::Stored;
    } catch (const DamagedError&) {
        return Outcome::Damaged;
    } catch (const DiskError& error) {
        return QString(error.what()).startsWith("The disk is full: ") ? Outcome::DiskFull : Outcome::OtherDiskError;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return Outcome::Failed;
    }
}

/// Mounts a disk of `bytes` on `folder`, seen by this process alone. Root only.
bool MountDisk(const QString& folder, qint64 bytes, bool again = false) {
    const QByteArray size = "size=" + QByteArray::number(bytes);
    if (again)
        return mount(nullptr, LocalPath(folder).toUtf8(), nullptr, MS_REMOUNT, size) == 0;
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", LocalPath(folder).toUtf8(), "tmpfs", 0, size) == 0;
}

/// What became of a change to a copy of `file` on a disk with `room` left, and of the next change on the same
/// connection once there is room again; and the copy as it then was, as `kept`. Empty without a disk of its own.
struct FullDisk {
    std::optional<int> change, next;
    QStringList kept;
};

FullDisk OnAFullDisk(const ScratchFolder& folder, const QString& file, qint64 room,
                     const std::function<void(Connection&)>& change, const std::function<void(Connection&)>& next) {
    const QString disk = folder.Path("Disk");
    const QString copy = disk + "/" + ExtractNamePart(file), after = folder.Path("After");
    QDir().mkpath(LocalPath(disk));
    const qint64 size = QFileInfo(LocalPath(file)).size();
    OtherProcess user([&](const auto& send) {
        if (!MountDisk(disk, size + room))
            return;
        QFile::copy(LocalPath(file), LocalPath(copy));
        {
            Connection database(copy);
            send(static_cast<int>(OutcomeOf([&] { change(database); })));
            MountDisk(disk, size * 4, true);
            send(static_cast<int>(OutcomeOf([&] { next(database); })));
        }
        QFile::copy(LocalPath(copy), LocalPath(after));
        send(0);
    });
    FullDisk outcome{user.Receive(), user.Receive(), {}};
    if (outcome.next && user.Receive() != 0)
        outcome.next.reset();
    if (outcome.next)
        outcome.kept = DumpOf(after);
    QFile::remove(LocalPath(after));
    return outcome;
}

/// A check of what a connection reads, for a change in a process of its own.
void Expect(bool holds, const QString& otherwise) {
    if (!holds)
        throw std::runtime_error(otherwise.toStdString());
}

// A shared catalogue on a full disk: the journal finds no room at its first write, halfway, or for the database's
// own pages. The user hears of a full disk, the file is as it was, and once there is room again the same
// connection reads it as it was and stores the next change.
TEST_F(DatabaseFiles, AFullDiskUndoesTheChangeAndTheNextOneIsStoredOnceThereIsRoom) {
    // A rename's few pages wait in memory for the commit; a larger change writes its journal out on the way.
    const struct {
        int text;
        qint64 room;
    } cases[] = {{6000, 4 << 10}, {6000, 20 << 10}, {60000, 64 << 10}, {60000, 256 << 10}};
    for (const auto& [text, room] : cases) {
        const auto fill = [&](Connection& file, int round) {
            file.Execute("UPDATE Line SET [Desc] = ?, Qty = Qty + 1", {QString(text, QChar('a' + round))});
        };
        {
            Connection job(path);
            fill(job, 0);
        }
        const QStringList before = DumpOf(path);
        const FullDisk outcome = OnAFullDisk(
            folder, path, room,
            [&](Connection& matl) {
                Transaction rename(matl);
                matl.Execute("UPDATE Kinds SET Kind = 'Grooved' WHERE Abbr = 'tee'");
                for (int round = 1; round <= 3; ++round) {
                    Transaction step(matl);
                    fill(matl, round);
                    step.Commit();
                }
                rename.Commit();
            },
            [&](Connection& matl) {
                const Transaction rename(matl);
                const QString rows = Listed(matl, "SELECT Left([Desc], 3) & Len([Desc]) FROM Line");
                Expect(rows == QStringList(5, "aaa" + QString::number(text)).join(' '), "the connection reads " + rows);
                Expect(matl.Execute("UPDATE Kinds SET Kind = 'Cast' WHERE Abbr = 'tee'") == 1, "no kind");
            });
        if (!outcome.change)
            GTEST_SKIP() << "needs a disk of its own";
        EXPECT_EQ(outcome.change, static_cast<int>(Outcome::DiskFull)) << text << " " << room;
        EXPECT_EQ(outcome.next, static_cast<int>(Outcome::Stored)) << text << " " << room;
        EXPECT_TRUE(outcome.kept == before) << text << " " << room;
    }
}

// A job's pages are larger, and go through the same journal.
TEST_F(DatabaseFiles, AJobEditedOnAFullDiskIsAsItWasAndTakesTheNextEdit) {
    const QString job = CopySampleJob(folder);
    const QStringList before = DumpOf(job);
    const QString quantities = Listed(*std::make_unique<Connection>(job), "SELECT SUM(Qty) FROM Line");
    for (const qint64 room : {4 << 10, 24 << 10, 80 << 10}) {
        const FullDisk outcome = OnAFullDisk(
            folder, job, room,
            [&](Connection& mill) {
                Transaction renumber(mill);
                mill.Execute("UPDATE Line SET Qty = Qty + 1, SortOrder = SortOrder + 1000");
                mill.Execute("UPDATE Outlets SET SortOrder = SortOrder + 1000");
                mill.Execute("UPDATE PipeGroup SET SortOrder = SortOrder + 1000");
                renumber.Commit();
            },
            [&](Connection& mill) {
                const Transaction edit(mill);
                const QString now = Listed(mill, "SELECT SUM(Qty) FROM Line");
                Expect(now == quantities, "the connection reads " + now);
                Expect(mill.Execute("UPDATE PipeGroup SET SortOrder = SortOrder") == 7, "no groups");
            });
        if (!outcome.change)
            GTEST_SKIP() << "needs a disk of its own";
        EXPECT_EQ(outcome.change, static_cast<int>(Outcome::DiskFull)) << room;
        EXPECT_EQ(outcome.next, static_cast<int>(Outcome::Stored)) << room;
        EXPECT_TRUE(outcome.kept == before) << room;
    }
}

TEST_F(DatabaseFiles, ACopyIsWholeOrLeavesTheOldOne) {
    const QString backup = folder.Path("Backup.job");
    CopyDatabase(path, backup);
    Connection job(path);
    job.Execute("DELETE FROM Line WHERE ID > 2");
    FailEachWrite(
        {.run = [&] { CopyDatabase(job, backup); }, .check = [&] { EXPECT_EQ(Quantities(backup), "3 1 2 4 5"); }});

    const Transaction unfinished(job);
    job.Execute("DELETE FROM Line");
    CopyDatabase(path, backup);
    EXPECT_EQ(Quantities(backup), "3 1");
    EXPECT_THROW(CopyDatabase(path, folder.Path("MILL.JOB")), DatabaseError);
    EXPECT_THAT(folder.Files(), testing::Each(testing::Not(HasText(".tmp"))));
}

TEST_F(DatabaseFiles, RebuildingMendsAnIndexButNeverDropsRows) {
    Connection(path).Execute("DELETE FROM Line WHERE ID = 5");
    OverwritePageOf("LineAbbr");
    {
        Connection job(path);
        EXPECT_THAT(CheckIntegrity(job), testing::Not(IsEmpty()));
    }
    RebuildDatabase(path);
    EXPECT_EQ(Quantities(path), "3 1 2 4");
    Connection(path).Execute("INSERT INTO Line (Qty) VALUES (8)");
    EXPECT_EQ(Connection(path).Scalar("SELECT MAX(ID) FROM Line").ToInt(), 6);

    OverwritePageOf("Line");
    const QByteArray damaged = folder.Read("Mill.job");
    EXPECT_THROW(RebuildDatabase(path), DamagedError);
    EXPECT_TRUE(folder.Read("Mill.job") == damaged);
}

}  // namespace
}  // namespace korvel

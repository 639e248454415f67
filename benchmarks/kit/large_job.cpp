/*
 * Writes a job as text from repeating patterns, has it built into a job database once, and gives
 * each benchmark a copy of that file to change. The cached file is named by a hash of the text and
 * the shipped databases, so a new size is built and a known one is only copied. For output, the
 * shop's user is set first, then the job is copied, opened and prepared; LargeJobShop does this in
 * that order. The floor works on the same copy through plain SQLite, which gives the bare cost of
 * reading and rewriting the rows.
 */
#include "kit/large_job.h"

#include <sqlite3.h>

#include <QCryptographicHash>

#include "core/current_job.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "tools/mkjob/job_builder.h"

namespace korvel {
namespace {

constexpr int kLinesInGroup = 20;

// Half inches wrap at two feet's worth less one foot, that is at 24, and never carry into the
// feet: Length(5, 31) gives 31 % 24 = 7 and so "5-3.5".
QString Length(int feet, int halfInches) {
    return QString("%1-%2").arg(feet).arg(halfInches % 24 / 2.0);
}

// Each of these gives the statements of one line. `n` counts through the job, so that few lines are alike.

QString BranchLine(int n, const QString& label) {
    // The cycles of 5 pieces, 11 footages and 24 inch values share no factor, so a line repeats
    // only after 1,320. For n = 12 the piece is "1.2 4-6 TRC 1.2 1 .5".
    static const char* const kPieces[] = {"2 %1 TRC 2 1.5 .5", "1.5 %1 TRC 1.5 1.2 .5", "1.2 %1 TRC 1.2 1 .5",
                                          "1 %1 TRC 1 1 .5", "1 %1 ERC 1 .5"};
    return "pipe 8 " + label + " " + QString(kPieces[n % 5]).arg(Length(3 + n % 11, n * 7));
}

QString WeldedMain(int n, const QString& label) {
    static const char* const kSizes[] = {"2.5", "3", "4", "6"};
    QString text = QString("pipe 1 %1 %2 %3").arg(label, kSizes[n % 4], Length(17 + n % 4, n * 5));
    // The third outlet is the grooved form "G 2" and the others are "P 1.2"; the last number
    // alternates 1, 3, 1, 3, 1. Five outlets on each of the 600 mains in 100 groups make the 3,000
    // that the header promises.
    for (int outlet = 0; outlet < 5; ++outlet)
        text += QString("\noutlet %1 %2 %3")
                    .arg(Length(2, n + outlet * 5), outlet == 2 ? "G 2" : "P 1.2")
                    .arg(1 + outlet % 2 * 2);
    return text;
}

QString DropOrNipple(int n, const QString& label) {
    // Inches run from 4 to 11, so a piece with zero feet still has a length: n = 0 gives "0-4".
    return QString("pipe 7 %1 1 %2 %3").arg(label, Length(n % 3, 8 + n % 8 * 2), n % 2 ? "RCC 1 .5" : "EC 1");
}

QString HangerOrLoose(int n, const QString&) {
    static const char* const kLoose[] = {"GCR 4", "GE 4", "GCAP 3", "GCR 6", "PLUGC 1"};
    static const char* const kHangers[] = {"HBR 1", "HRR 1.2", "HBR 1.5", "HRR 2", "HBR 4"};
    // Odd lines are loose items and even ones hangers. As 2 and 5 share no factor, both lists are
    // still used in full.
    return n % 2 ? QString("item 6 %1").arg(kLoose[n % 5])
                 : QString("item 20 %1 %2").arg(kHangers[n % 5]).arg(8 + n % 37);
}

QString LargeJobText(int groups) {
    struct Kind {
        const char* pipe;
        QString (*line)(int, const QString&);
    };
    static constexpr Kind kBranch{"TT PD4021", BranchLine}, kMain{"GG PD1021", WeldedMain};
    // One round is ten groups: five of branch lines, three of mains, one of drops and one of
    // hangers. At 100 groups this gives 8,000 + 600 + 1,400 = 10,000 pieces, so the counts in the
    // header change with this table.
    static constexpr Kind kFloor[] = {kBranch, kBranch, kMain,   kBranch, {"TT PD4021", DropOrNipple},
                                      kMain,   kBranch, kBranch, kMain,   {"TT PD4021", HangerOrLoose}};
    static const char* const kColors[] = {"RED", "BLUE", "GREEN", "YELLOW", "ORANGE", "WHITE", "PINK"};
    QStringList text{"header CompanyName = Lakeshore Fire Protection", "header Project Name = Harbor Towers",
                     "header JobNumber = 24200", "header Warehouse = 2567"};
    for (int group = 0; group < groups; ++group) {
        const Kind& kind = kFloor[group % std::size(kFloor)];
        text << QString("group %1 %2").arg(kColors[group % std::size(kColors)], kind.pipe);
        // The number passed on runs through the whole job while the label restarts in each group:
        // the first line of the third group has n = 40 and label "3.1".
        for (int line = 0; line < kLinesInGroup; ++line)
            text << kind.line(group * kLinesInGroup + line, QString("%1.%2").arg(group + 1).arg(line + 1));
    }
    return text.join(u'\n');
}

/// A new text, template or catalogue makes a new file. After a change to the checks, delete the folder.
QString CachedJob(int groups) {
    const QString text = LargeJobText(groups);
    QCryptographicHash sources(QCryptographicHash::Sha1);
    sources.addData(text.toUtf8());
    for (const char* name : {"JobInit.mdb", "Matl.mdb"})
        sources.addData(ReadFileBytes(ShippedFolder() + name));
    const QString folder = FullPath(ShippedFolder() + "..\\large_jobs");
    const QString path = IncludeTrailingBackslash(folder) + sources.result().toHex().left(12) + ".job";
    if (!FileExists(path)) {
        MakeFolder(folder);
        // The builder gets a new shop of its own, because the file is shared between benchmarks
        // and its hash knows nothing of the options or the grown catalogue of the one that asks
        // first.
        Shop shop;
        BuildJob(shop.db, text, path);
    }
    return path;
}

class PlainFile {
public:
    explicit PlainFile(const QString& path) {
        sqlite3_open_v2(LocalPath(path).toUtf8(), &file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Each commit then waits until the data is on the disk, which makes the floor a durable
        // write.
        Run("PRAGMA synchronous = FULL");
    }
    ~PlainFile() { sqlite3_close(file_); }

    void Run(const char* sql) {
        if (sqlite3_exec(file_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(file_));
    }

    /// `mark` goes into a scratch column, since SQLite does not write a row that is the same as before.
    void Rewrite(const QString& table, const QString& scratch, int mark) {
        // Column 0 must be ID: it is bound to ?1 for the WHERE clause, and the columns from 1 on
        // become ?2 and up.
        sqlite3_stmt* read = Prepare("SELECT * FROM " + table);
        const int columns = sqlite3_column_count(read);
        QStringList assignments;
        for (int column = 1; column < columns; ++column)
            assignments << QString("[%1] = ?%2").arg(sqlite3_column_name(read, column)).arg(column + 1);
        // The scratch column is now assigned twice, and SQLite keeps the rightmost. For columns
        // ID, A and OldID with mark 2 the text is "SET [A] = ?2, [OldID] = ?3, OldID = 2 WHERE ID
        // = ?1".
        assignments << QString("%1 = %2").arg(scratch).arg(mark);
        sqlite3_stmt* write = Prepare("UPDATE " + table + " SET " + assignments.join(", ") + " WHERE ID = ?1");

        std::vector<sqlite3_value*> values;
        // The whole table is read before the first update, so the SELECT never walks rows that are
        // being changed. Each value is duplicated because SQLite's own is gone at the next step.
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column)
                values.push_back(sqlite3_value_dup(sqlite3_column_value(read, column)));
        }
        // The rows lie end to end in one vector: with three columns the second row is at 3, 4 and
        // 5.
        for (std::size_t row = 0; row < values.size(); row += columns) {
            for (int column = 0; column < columns; ++column)
                sqlite3_bind_value(write, column + 1, values[row + column]);
            // Exactly one row must change, which also catches an ID that is missing or not unique.
            if (sqlite3_step(write) != SQLITE_DONE || sqlite3_changes(file_) != 1)
                throw std::runtime_error("A row of the large job was not written back.");
            // A statement must be reset before it can be bound again. Old bindings stay, but the
            // next row replaces each of them.
            sqlite3_reset(write);
        }
        std::ranges::for_each(values, sqlite3_value_free);
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    }

private:
    sqlite3_stmt* Prepare(const QString& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(file_, sql.toUtf8(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(file_));
        return statement;
    }

    sqlite3* file_ = nullptr;
};

}  // namespace

QString CopyLargeJob(Installation& shop, const Trial& trial, const QString& name) {
    shop.progress.keepsEveryStatus = false;
    const QString path = shop.folder.Path(name);
    // Only a copy is handed out, so what a benchmark does to its job never reaches the cached
    // file.
    CopyDatabase(CachedJob(trial.Size(kLargeJobGroups)), path);
    return path;
}

void LargeJobFloor(Trial& trial) {
    Installation shop(Installation::Files::None);
    const QString path = CopyLargeJob(shop, trial);
    int round = 0;
    trial.Measure([&] {
        PlainFile file(path);
        // The copy keeps the mark of the last run, so the next run needs a new one for its rows to
        // differ.
        ++round;
        file.Run("BEGIN");
        file.Rewrite("PipeGroup", "OldID", round);
        file.Rewrite("Line", "OldID", round);
        file.Rewrite("Outlets", "OldLineID", round);
        file.Run("COMMIT");
    });
}

void ActAsBranchUser(Shop& shop) {
    shop.context.roles.branchUserMode = true;
    // This must match the Warehouse line in the header of LargeJobText.
    shop.context.job.currentWarehouse = "2567";
    shop.context.job.currentBranchIndex = shop.db.Branches().BranchSortOrder("2567");
}

void PrepareForOutput(Shop& shop, Connection& job) {
    ReadHeaderFlags(shop.context, job, true);
    if (!SetInternalValues(shop.db, job).completed)
        throw Error("The job could not be prepared.");
}

namespace {

QString CopyAsBranchUser(Shop& shop, const Trial& trial, const std::function<void(Context&)>& choose) {
    // `choose` comes after the branch user is set, and so can override that too.
    ActAsBranchUser(shop);
    if (choose)
        choose(shop.context);
    return CopyLargeJob(shop, trial);
}

}  // namespace

// The Shop base is complete before `job` is initialised, so the helper can already use it to make
// the file that the connection opens.
LargeJobShop::LargeJobShop(const Trial& trial, const std::function<void(Context&)>& choose)
    : job(CopyAsBranchUser(*this, trial, choose)) {
    PrepareForOutput(*this, job);
}

}  // namespace korvel

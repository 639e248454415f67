/*
 * Creates, copies, rebuilds and checks whole database files. `CreateDatabase` and both forms of
 * `CopyDatabase` end in `WriteDatabaseInto`, which fills a local file that `ReplaceDatabase` puts
 * in the target's place; `RebuildDatabase` takes the same road but copies table by table.
 * `CopyTables` instead adds to a database that is already open, inside a transaction. The
 * integrity checks share `Problems`, which turns both reported faults and a `DamagedError` into a
 * list that is empty for a sound file.
 */
#include "platform/db/database_file.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "platform/db/access_file.h"
#include "platform/db/engine/engine.h"
#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/new_database.h"
#include "platform/db/sql/tokens.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"

namespace korvel {
namespace {

// Until it is renamed nobody knows the new file, so it needs no journal, and is synchronized once at the end.
constexpr char kUnprotected[] = "PRAGMA main.journal_mode = OFF; PRAGMA main.synchronous = OFF";

QStringList Texts(SqliteFile& file, const QString& native) {
    Statement query(file, native);
    Statement::Run run(query);
    QStringList texts;
    while (run.Step())
        texts << run.Read(0).ToText();
    return texts;
}

QStringList Problems(SqliteFile& file, const char* check = "integrity_check") {
    try {
        QStringList problems = Texts(file, QString("PRAGMA main.") + check);
        // A sound file yields the single row "ok", so removing it leaves an empty list. Damage bad
        // enough to stop the check itself is reported as one problem instead.
        problems.removeAll("ok");
        return problems;
    } catch (const DamagedError& error) {
        return {MessageOf(error)};
    }
}

/// The rows are read without the old indexes, which are what damage most often strikes.
void CopyTablesAndIndexes(SqliteFile& file) {
    // Names beginning with "sqlite_" belong to SQLite, which makes those objects itself and
    // refuses a CREATE for them. The underscore is escaped because LIKE would otherwise take it
    // for any character.
    const QString own = " FROM old.sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND type ";
    const auto define = [&](const QString& kinds) {
        for (const QString& definition : Texts(file, "SELECT sql" + own + kinds + " ORDER BY rowid")) {
            Statement statement(file, definition);
            Statement::Run(statement).Finish();
        }
    };
    define("= 'table'");
    for (const QString& table : Texts(file, "SELECT name" + own + "= 'table'")) {
        // A computed column is worked out again from the others, and takes no value of its own.
        QStringList stored;
        for (const QString& column :
             Texts(file, "SELECT name FROM pragma_table_xinfo(" + sql::NativeText(table) + ", 'old') WHERE hidden = 0"))
            stored << sql::NativeName(column);
        // Both names go into one `arg` call, which fills the marks in a single pass, so a name
        // that itself contains "%2" is left alone.
        file.Run(QString("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1 NOT INDEXED WHERE 1")
                     .arg(sql::NativeName(table), stored.join(", ")));
    }
    // The inserts set each AUTOINCREMENT counter to the highest key copied, which may be too low.
    // If row 10 was deleted and 9 is now the highest, the old counter of 10 keeps that key from
    // being given out again.
    if (!Texts(file, "SELECT name FROM main.sqlite_master WHERE name = 'sqlite_sequence'").isEmpty())
        file.Run(
            "DELETE FROM main.sqlite_sequence; INSERT INTO main.sqlite_sequence SELECT * FROM old.sqlite_sequence");
    // Indexes, triggers and views come after the rows, so triggers do not fire on the copied rows
    // and each index is built from a full table.
    define("<> 'table'");
}

}  // namespace

// The script runs in memory first, so one that fails never touches the file at `path`.
void CreateDatabase(const QString& path, const QString& schema) {
    Connection fresh(kInMemory);
    fresh.ExecuteScript(schema);
    CopyDatabase(fresh, path);
}

void CopyDatabase(const QString& source, const QString& target) {
    Connection connection(source, OpenMode::ReadOnly);
    CopyDatabase(connection, target);
}

void CopyDatabase(Connection& source, const QString& target) {
    if (IsSameFile(source.Path(), target))
        throw AboutFile<DatabaseError>("A database cannot be copied onto itself: ", target);
    // A writing connection in a transaction may hold changes that could still be undone, and they
    // must not reach the copy. A read-only one has none, so it may go on.
    if (source.InTransaction() && !source.IsReadOnly())
        throw AboutFile<LockedError>("The database cannot be copied in the middle of a change: ", source.Path());
    ReplaceDatabase(target, [&](const QString& local) { WriteDatabaseInto(source, local, target); });
}

void WriteDatabaseInto(Connection& source, const QString& local, const QString& target) {
    SqliteFile copy(local, target);
    copy.Run(kUnprotected);
    copy.CheckWrite();
    SqliteFile& original = source.engine_->file;
    sqlite3_backup* backup = sqlite3_backup_init(copy.Handle(), "main", original.Handle(), "main");
    if (!backup)
        copy.Fail(sqlite3_errcode(copy.Handle()));
    // A page count of -1 copies the whole file in one step, so no other writer can change the
    // source between pages. The mask reduces an extended code to its primary one: 517 & 0xFF is 5,
    // `SQLITE_BUSY`.
    const int code = sqlite3_backup_step(backup, -1) & 0xFF;
    // The backup is finished before the result is judged, since `Fail` would otherwise leave it
    // open.
    sqlite3_backup_finish(backup);
    // Busy and corrupt are blamed on the source, other failures, such as a full disk, on the copy.
    if (code != SQLITE_DONE)
        (code == SQLITE_BUSY || code == SQLITE_CORRUPT ? original : copy).Fail(code);
}

void CopyTables(const QString& source, Connection& target, const QStringList& tables) {
    if (tables.isEmpty())
        return;
    Connection from(source, OpenMode::ReadOnly);
    target.ExecuteNative("ATTACH " + sql::NativeText(QFileInfo(LocalPath(source)).absoluteFilePath()) + " AS carried");
    bool detached = false;
    // Declared before the transaction and so destroyed after it: on an error the changes are
    // undone first and the file is detached afterwards. Errors are swallowed because this may run
    // while another exception is on its way.
    const Finally detach([&] {
        try {
            if (!detached)
                target.ExecuteNative("DETACH carried");
        } catch (const DatabaseError&) {
        }
    });
    Transaction transaction(target);
    for (const QString& table : tables) {
        // Indexes that SQLite makes for UNIQUE or PRIMARY KEY have no SQL text; they are left out
        // because creating the table makes them again.
        const Rows definitions = from.Query(
            "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY type DESC, rowid", {table});
        // The table comes first, its indexes after its rows.
        for (int index = 0; index < static_cast<int>(definitions.size()); ++index) {
            target.ExecuteNative(definitions[index].At(0).ToText());
            if (index > 0)
                continue;
            QStringList stored;
            for (const ColumnInfo& column : from.TableLayout(table)->Columns())
                stored << sql::NativeName(column.name);
            target.ExecuteNative(QString("INSERT INTO main.%1 (%2) SELECT %2 FROM carried.%1")
                                     .arg(sql::NativeName(table), stored.join(", ")));
        }
    }
    transaction.Commit();
    // A copy that its caller cannot be sure of is no copy.
    target.ExecuteNative("DETACH carried");
    detached = true;
}

void CarryTablesItLacks(const QString& source, Connection& target) {
    QStringList own;
    for (const QString& table : Connection(source, OpenMode::ReadOnly).Tables()) {
        if (!target.HasTable(table))
            own << table;
    }
    // `CopyTables` handles the tables in one transaction, so the message names the whole list and
    // not just the table that failed.
    try {
        CopyTables(source, target, own);
    } catch (const Error& error) {
        throw TablesNotCarried("These tables could not be carried over: " + own.join(", ") + "\r\n" + MessageOf(error));
    }
}

QStringList CheckIntegrity(Connection& connection) {
    return Problems(connection.engine_->file);
}

void RebuildDatabase(const QString& path) {
    // This connection is a temporary that closes with the condition, so it does not hold the file
    // open during the replacement.
    if (Connection(path).IsReadOnly())
        throw AboutFile<ReadOnlyError>("The database is read-only: ", path);
    // Taken before anything is read and compared again at the end, so a write by somebody else
    // during the rebuild makes it fail as busy instead of being lost.
    const QDateTime changed = GetFileChangeTime(path);
    ReplaceDatabase(path, [&](const QString& local) {
        SqliteFile file(local, path);
        file.Run(kUnprotected);
        file.Run("ATTACH " + sql::NativeText(QFileInfo(LocalPath(path)).absoluteFilePath()) + " AS old");
        // One transaction spans the whole copy, so all tables are read from the same state of the
        // old file.
        file.Run("BEGIN; PRAGMA main.user_version = 0");
        CopyTablesAndIndexes(file);
        file.Run("COMMIT");
        if (!Problems(file).isEmpty())
            file.Fail(SQLITE_CORRUPT);
        if (GetFileChangeTime(path) != changed)
            file.Fail(SQLITE_BUSY);
    });
}

bool IsDatabaseOpen(const QString& path) {
    return IsFileHeld(path);
}

bool LooksLikeDatabase(const QString& path) {
    // The 16 bytes are the 15 characters and the zero that ends them. A shorter file gives fewer
    // bytes and does not match.
    return FileHold(path).FirstBytes(16) == QByteArray("SQLite format 3", 16) || IsAccessFile(path);
}

void RequireSoundPages(const Connection& connection) {
    // An Access file is read through a conversion, which is made afresh and whole.
    const QString& path = connection.Path();
    if (IsAccessFile(path))
        return;
    // A second handle of this process on the file shares SQLite's locks, so closing it drops none of them.
    SqliteFile file(QFileInfo(LocalPath(path)).absoluteFilePath(), path);
    // Keeps this second handle from writing to a file the user has open.
    file.Run("PRAGMA query_only = 1");
    if (const QStringList problems = Problems(file, "quick_check"); !problems.isEmpty()) {
        // SQLite may put this heading before a page fault; without it the message holds just the
        // fault.
        const QString fault = QString(problems.first()).remove("*** in database main ***").trimmed();
        throw AboutFile<DamagedError>("The database is damaged: ", path, "\r\n" + fault);
    }
}

QStringList TriggersAndViews(Connection& connection) {
    QStringList names;
    for (const Row& row : connection.Query("SELECT type, name FROM sqlite_master WHERE type = ? OR type = ?",
                                           {QString("trigger"), QString("view")}))
        names << row.Get("type").ToText() + ' ' + row.Get("name").ToText();
    return names;
}

void UseRollbackJournal(Connection& connection) {
    // The header's read and write versions are 2 in write-ahead mode.
    if (connection.IsReadOnly() || FileHold(connection.Path()).FirstBytes(20).mid(18) != QByteArray("\2\2", 2))
        return;
    try {
        connection.ExecuteNative("PRAGMA main.journal_mode = DELETE");
    } catch (const LockedError&) {
        // Another program has it open in that mode; whoever opens it next alone puts it right.
    }
}

}  // namespace korvel

#include "platform/db/engine/sqlite_file.h"

#include <sqlite3.h>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/journal_buffer.h"
#include "platform/db/sql/functions.h"
#include "platform/system/paths.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// Before version 3.42 SQLite's Bloom filter tells texts apart by their length, so a join would miss "E9 " = "E9".
constexpr unsigned kBloomFilter = 0x00080000;

[[noreturn]] void FailStatement(const QString& reason, const QString& path, const QString& statement) {
    const QString quoted = statement.isEmpty() ? statement : " SQL=" + statement;
    if (reason.startsWith("no such table"))
        throw AboutFile<MissingTableError>(reason + ": ", path, quoted);
    if (reason.startsWith("no such column") || reason.contains("has no column named"))
        throw AboutFile<MissingColumnError>(reason + ": ", path, quoted);
    throw AboutFile<SqlError>(reason + ": ", path, quoted);
}

}  // namespace

void RunNoCodeOfTheFile(sqlite3* handle) {
    // Jobs arrive by mail and the shared files are open to other programs, so nothing in a file's schema is
    // trusted. A trigger, whenever it was added, would run inside our commands: none fires, and ours have none.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

SqliteFile::SqliteFile(const QString& local, const QString& path, bool syncedJournal)
    : path_(path), handle_(nullptr, sqlite3_close_v2) {
    // Opened for writing even to be read, where that is allowed: a crashed writer's journal must be played back.
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(local.toUtf8(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                     syncedJournal ? JournalBufferingLayer() : nullptr);
    handle_.reset(handle);
    if (code != SQLITE_OK)
        Fail(code);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    RunNoCodeOfTheFile(handle);
    if (sqlite3_libversion_number() < 3042000)
        sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, handle, kBloomFilter);
    sql::InstallFunctions(handle);
}

void SqliteFile::Run(const QString& native) {
    if (const int code = sqlite3_exec(Handle(), native.toUtf8(), nullptr, nullptr, nullptr); code != SQLITE_OK)
        Fail(code);
}

void SqliteFile::CheckWrite() const {
    // SQLite abandons a transaction on some disk errors. What followed would be stored piece by piece.
    if (expectsTransaction && sqlite3_get_autocommit(Handle()))
        throw AboutFile<DiskError>("The changes were undone after a disk error: ", path_);
    if (WriteFaults::Strikes())
        Fail(SQLITE_FULL);
}

void SqliteFile::Fail(int code, const QString& statement) const {
    const QString reason =
        QString::fromUtf8(sqlite3_errcode(Handle()) == code ? sqlite3_errmsg(Handle()) : sqlite3_errstr(code));
    const QString detailed = reason + ": ";
    switch (code) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: throw AboutFile<LockedError>("The database is locked by another user: ", path_);
        case SQLITE_NOTADB: throw AboutFile<DamagedError>("Unrecognized database format: ", path_);
        case SQLITE_CORRUPT: throw AboutFile<DamagedError>("The database is damaged: ", path_);
        case SQLITE_PERM:
        case SQLITE_READONLY:
            if (sqlite3_extended_errcode(Handle()) == SQLITE_READONLY_DBMOVED)
                throw AboutFile<MissingFileError>(
                    "The file is no longer there, it was moved or deleted while it was open: ", path_);
            throw AboutFile<ReadOnlyError>("The database is read-only: ", path_);
        case SQLITE_FULL: throw AboutFile<DiskError>("The disk is full: ", path_);
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_IOERR:
            if (IsNetworkPath(path_))
                throw AboutFile<NetworkError>("Network error, " + detailed, path_);
            throw AboutFile<DiskError>("Disk error, " + detailed, path_);
        case SQLITE_MISMATCH: throw AboutFile<ConversionError>(detailed, path_);
        case SQLITE_CONSTRAINT:
            if (reason.startsWith("UNIQUE"))
                throw AboutFile<DuplicateError>("The change would create duplicate values, " + detailed, path_);
            throw AboutFile<DatabaseError>(detailed, path_);
        case SQLITE_ERROR: FailStatement(reason, path_, statement);
        default: throw AboutFile<DatabaseError>(detailed, path_);
    }
}

}  // namespace korvel

// An SQLite handle, set up as every Korvel database needs it, and its failures as typed errors.
#pragma once

#include <QString>
#include <memory>

struct sqlite3;

namespace korvel {

/// Every handle gets this before its first statement: the file's triggers never fire, nor may its schema call
/// functions that could change anything.
void RunNoCodeOfTheFile(sqlite3* handle);

class SqliteFile {
public:
    /// `local` is the operating system's name of an existing file; `path` is the name that errors give. A file
    /// whose journal is synced before the file is written (as it is unless synchronous is turned off) may have the
    /// journal's writes gathered until then.
    SqliteFile(const QString& local, const QString& path, bool syncedJournal = true);

    sqlite3* Handle() const { return handle_.get(); }
    const QString& Path() const { return path_; }

    /// Statements in SQLite's dialect.
    void Run(const QString& native);
    /// Throws the error that fits SQLite's result code; `statement` is quoted when it is at fault.
    [[noreturn]] void Fail(int code, const QString& statement = {}) const;
    /// Called before each write: refuses it when a test says so, or when its transaction has been lost.
    void CheckWrite() const;

    /// Set while a transaction is meant to be open.
    bool expectsTransaction = false;

private:
    QString path_;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
};

}  // namespace korvel

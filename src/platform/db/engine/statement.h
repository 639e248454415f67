// A prepared SQLite statement.
#pragma once

#include <memory>

#include "platform/db/value.h"

struct sqlite3_stmt;

namespace korvel {

class SqliteFile;

class Statement {
public:
    /// `written` is the statement as its author wrote it, for errors.
    Statement(SqliteFile& file, const QString& native, const QString& written = {});

    sqlite3_stmt* Handle() const { return handle_.get(); }

    /// One execution. Its end resets the statement, which lets go of the file's lock.
    class Run {
    public:
        explicit Run(Statement& statement) : statement_(statement) {}
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        /// Binds the next parameter. The value must outlive the run.
        void Bind(const Value& value);
        /// Answers whether a row is ready.
        bool Step();
        /// Runs a statement to its end and returns the number of rows it changed.
        int Finish();
        Value Read(int column, ValueType type = ValueType::Null) const;

    private:
        Statement& statement_;
        int bound_ = 0;
        bool started_ = false;
    };

private:
    SqliteFile& file_;
    QString written_;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle_;
};

}  // namespace korvel

/*
 * Compiles SQL once and lets it be executed again and again, each time through a `Run`. A run
 * binds its values in order, then steps, and resets the statement when it is destroyed. The
 * statement has a single cursor and set of bindings, so one run must end before the next begins.
 */
#include "platform/db/engine/statement.h"

#include <sqlite3.h>

#include <utility>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/sqlite_file.h"
#include "platform/db/engine/sqlite_values.h"

namespace korvel {

Statement::Statement(SqliteFile& file, const QString& native, const QString& written)
    : file_(file), written_(written), handle_(nullptr, sqlite3_finalize) {
    sqlite3_stmt* handle = nullptr;
    const int code = sqlite3_prepare_v2(file.Handle(), native.toUtf8(), -1, &handle, nullptr);
    handle_.reset(handle);
    if (code != SQLITE_OK)
        file.Fail(code, written);
}

Statement::Run::~Run() {
    sqlite3_reset(statement_.Handle());
}

void Statement::Run::Bind(const Value& value) {
    // Counting goes on past the last parameter: a third value for two parameters leaves `bound_`
    // at 3, and `Step` reports 3 for 2.
    const int code = BindValue(statement_.Handle(), ++bound_, value);
    // Too many values are reported with too few, when the statement starts.
    if (code != SQLITE_OK && code != SQLITE_RANGE)
        statement_.file_.Fail(code, statement_.written_);
}

bool Statement::Run::Step() {
    sqlite3_stmt* handle = statement_.Handle();
    // These checks belong to the first step only; later steps just fetch rows.
    if (!std::exchange(started_, true)) {
        if (const int wanted = sqlite3_bind_parameter_count(handle); wanted != bound_)
            throw AboutFile<SqlError>(QString("%1 values given for %2 parameters: ").arg(bound_).arg(wanted),
                                      statement_.file_.Path(), " SQL=" + statement_.written_);
        if (!sqlite3_stmt_readonly(handle))
            statement_.file_.CheckWrite();
    }
    const int code = sqlite3_step(handle);
    if (code != SQLITE_ROW && code != SQLITE_DONE)
        statement_.file_.Fail(code, statement_.written_);
    return code == SQLITE_ROW;
}

int Statement::Run::Finish() {
    sqlite3* database = statement_.file_.Handle();
    // The connection's counter is a running total, so the difference is this statement's share,
    // changes made by triggers included.
    const auto before = sqlite3_total_changes64(database);
    while (Step()) {
    }
    return static_cast<int>(sqlite3_total_changes64(database) - before);
}

Value Statement::Run::Read(int column, ValueType type) const {
    return ReadValue(sqlite3_column_value(statement_.Handle(), column), type);
}

}  // namespace korvel

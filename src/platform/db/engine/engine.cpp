#include "platform/db/engine/engine.h"

#include <sqlite3.h>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/sqlite_values.h"
#include "platform/db/sql/tokens.h"

namespace korvel {
namespace {

constexpr int kMostCommands = 200;
constexpr int kLongestQuote = 1000;

/// Most texts repeat the one above them or to their left, and then take no memory of their own.
void ShareText(std::vector<Value>& values, const Row* above) {
    const int index = static_cast<int>(values.size()) - 1;
    const QString* text = values[index].IfText();
    if (!text || text->isEmpty())
        return;
    for (const Value* neighbour :
         {above ? &above->At(index) : nullptr, index > 0 ? &std::as_const(values)[index - 1] : nullptr}) {
        if (neighbour && neighbour->IfText() && *neighbour->IfText() == *text) {
            values[index] = *neighbour;
            return;
        }
    }
}

Row ReadRow(sqlite3_stmt* statement, const LayoutPtr& layout, bool hasRecord, const Row* above) {
    std::vector<Value> values;
    values.reserve(layout->Count());
    int index = 0;
    for (const ColumnInfo& column : layout->Columns()) {
        values.push_back(ReadValue(sqlite3_column_value(statement, index++), column.type));
        ShareText(values, above);
    }
    Row row(layout, std::move(values));
    // An outer join gives rows that have no record in the table.
    if (hasRecord && sqlite3_column_type(statement, index) != SQLITE_NULL)
        row.SetRecord(sqlite3_column_int64(statement, index));
    return row;
}

}  // namespace

void Engine::Translating(const QString& sql, const std::function<void(const sql::TableLookup&)>& translate) {
    try {
        translate([this](const QString& table) { return layouts.Of(table); });
    } catch (const MissingTableError&) {
        throw;
    } catch (const SqlError& error) {
        throw AboutFile<SqlError>(MessageOf(error) + ": ", file.Path(), " SQL=" + sql.left(kLongestQuote));
    }
}

std::shared_ptr<Engine::Command> Engine::CommandFor(const QString& sql, const QString& editTable) {
    if (auto known = commands_.value({sql, editTable}))
        return known;
    sql::Translation translation;
    Translating(sql, [&](const sql::TableLookup& tables) { translation = sql::Translate(sql, tables, editTable); });
    auto command = std::make_shared<Command>(Command{translation, Statement(file, translation.native, sql)});
    if (commands_.size() >= kMostCommands)
        commands_.clear();
    return *commands_.insert({sql, editTable}, command);
}

const LayoutPtr& Engine::LayoutOf(Command& command) {
    // SQLite prepares a statement anew when the schema has changed, and "*" may then mean other columns.
    sqlite3_stmt* handle = command.statement.Handle();
    const int preparations = sqlite3_stmt_status(handle, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!command.layout || command.preparations != preparations) {
        const int hidden = command.translation.recordTable.isEmpty() ? 0 : 1;
        command.layout = layouts.OfQuery(command.statement, sqlite3_column_count(handle) - hidden);
        command.preparations = preparations;
    }
    return command.layout;
}

QueryResult Engine::Query(const QString& sql, const Params& params, const QueryOptions& options) {
    const auto command = CommandFor(sql, options.editTable);
    if (sqlite3_column_count(command->statement.Handle()) == 0)
        throw AboutFile<SqlError>("The statement does not return rows: ", file.Path(), " SQL=" + sql);
    Statement::Run run(command->statement);
    for (const Value& value : params)
        run.Bind(value);
    bool hasRow = run.Step();
    QueryResult result{LayoutOf(*command), {}, command->translation.recordTable};
    for (; hasRow; hasRow = !options.firstOnly && run.Step()) {
        const Row* above = result.rows.empty() ? nullptr : &result.rows.back();
        result.rows.push_back(
            ReadRow(command->statement.Handle(), result.layout, !result.recordTable.isEmpty(), above));
    }
    return result;
}

int Engine::Execute(const QString& sql, const Params& params) {
    const auto command = CommandFor(sql, {});
    if (command->translation.changesSchema) {
        Define(command->translation.native);
        return 0;
    }
    Statement::Run run(command->statement);
    for (const Value& value : params)
        run.Bind(value);
    return run.Finish();
}

void Engine::ExecuteScript(const QString& sql) {
    std::optional<sql::Tokens> tokens;
    Translating(sql, [&](const sql::TableLookup&) { tokens.emplace(sql); });
    while (!tokens->AtEnd()) {
        sql::Translation next;
        Translating(sql, [&](const sql::TableLookup& tables) { next = sql::TranslateNext(*tokens, tables); });
        Define(next.native);
    }
}

void Engine::Define(const QString& native) {
    file.CheckWrite();
    commands_.clear();
    layouts.Forget();
    file.Run(native);
}

}  // namespace korvel

#include "platform/db/engine/engine.h"

#include <sqlite3.h>

#include <QHash>
#include <string_view>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/sqlite_values.h"
#include "platform/db/sql/tokens.h"

namespace korvel {
namespace {

constexpr int kMostCommands = 200;
constexpr int kLongestQuote = 1000;

/// Whether `text` holds what the file's `bytes` say. Most texts are plain letters and figures, compared without
/// reading them into a text of their own.
bool SameText(const QString& text, std::string_view bytes) {
    if (static_cast<std::size_t>(text.size()) > bytes.size())
        return false;
    const QChar* letters = text.constData();
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x80)
            return text == QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (at >= static_cast<std::size_t>(text.size()) || letters[at].unicode() != byte)
            return false;
    }
    return static_cast<std::size_t>(text.size()) == bytes.size();
}

/// Most texts repeat the one above them or to their left: they are not read again, and take no memory of their own.
/// Rows that are kept for long also share every other text that the query read before: a catalogue of 30,000 items
/// reads some 1.4 million texts of only 50,000 kinds, and their copies would be a tenth of its memory.
class SharedTexts {
public:
    explicit SharedTexts(bool everyText) : everyText_(everyText) {}

    Value Read(sqlite3_value* stored, int index, const std::vector<Value>& values, const Row* above) {
        const std::string_view bytes(reinterpret_cast<const char*>(sqlite3_value_text(stored)),
                                     static_cast<std::size_t>(sqlite3_value_bytes(stored)));
        if (bytes.empty())
            return QString(QLatin1String(""));
        for (const Value* neighbour : {above ? &above->At(index) : nullptr, index > 0 ? &values[index - 1] : nullptr}) {
            if (neighbour && neighbour->IfText() && SameText(*neighbour->IfText(), bytes))
                return *neighbour;
        }
        if (!everyText_)
            return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        const std::size_t hash = qHash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        const auto seen = seen_.constFind(hash);
        if (seen != seen_.cend() && SameText(*seen, bytes))
            return *seen;
        QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (seen == seen_.cend())
            seen_.insert(hash, text);
        return text;
    }

private:
    bool everyText_;
    QHash<std::size_t, QString> seen_;
};

Row ReadRow(sqlite3_stmt* statement, const LayoutPtr& layout, bool hasRecord, const Row* above, SharedTexts& texts) {
    std::vector<Value> values;
    values.reserve(layout->Count());
    int index = 0;
    for (const ColumnInfo& column : layout->Columns()) {
        sqlite3_value* stored = sqlite3_column_value(statement, index);
        // A text column, and an expression, which keeps whatever it is given.
        const bool keepsText = column.type == ValueType::Text || column.type == ValueType::Null;
        values.push_back(keepsText && sqlite3_value_type(stored) == SQLITE_TEXT
                             ? texts.Read(stored, index, values, above)
                             : ReadValue(stored, column.type));
        ++index;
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
    SharedTexts texts(options.kept);
    // The row last taken is kept, sharing its values, for the texts that the next one has alike.
    std::optional<Row> taken;
    for (; hasRow; hasRow = !options.firstOnly && run.Step()) {
        const Row* above =
            options.take ? (taken ? &*taken : nullptr) : (result.rows.empty() ? nullptr : &result.rows.back());
        Row row = ReadRow(command->statement.Handle(), result.layout, !result.recordTable.isEmpty(), above, texts);
        if (options.take) {
            taken = row;
            options.take(std::move(row));
        } else {
            result.rows.push_back(std::move(row));
        }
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

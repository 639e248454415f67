#include "platform/db/connection.h"

#include <sqlite3.h>

#include "platform/db/engine/engine.h"
#include "platform/db/sql/definitions.h"

namespace korvel {
namespace {

constexpr auto kByName = RowWriter::Match::ByName;

}  // namespace

Connection::Connection(const QString& path, OpenMode mode) : engine_(std::make_unique<Engine>(path, mode)) {}

Connection::Connection(InMemory) : engine_(std::make_unique<Engine>(kInMemory)) {}

Connection::~Connection() = default;

const QString& Connection::Path() const {
    return engine_->file.Path();
}

bool Connection::IsReadOnly() const {
    return engine_->opened.IsReadOnly();
}

bool Connection::InTransaction() const {
    return engine_->transactions.IsOpen();
}

bool Connection::IsOpenElsewhere() const {
    return engine_->opened.IsShared();
}

std::int64_t Connection::DataVersion() {
    Statement query(engine_->file, "PRAGMA data_version");
    Statement::Run run(query);
    run.Step();
    return run.Read(0).ToInt64();
}

std::int64_t Connection::ChangeCount() const {
    return sqlite3_total_changes64(engine_->file.Handle()) + engine_->transactions.RollbackCount();
}

void Connection::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(engine_->file.Handle(), milliseconds);
}

void Connection::SetCacheSize(std::int64_t size) {
    engine_->file.Run("PRAGMA cache_size = " + QString::number(size));
}

std::int64_t Connection::CacheSize() {
    return Scalar("SELECT cache_size FROM pragma_cache_size").ToInt64();
}

Rows Connection::Query(const QString& sql, const Params& params) {
    return engine_->Query(sql, params, {}).rows;
}

Rows Connection::QueryKept(const QString& sql, const Params& params) {
    return engine_->Query(sql, params, {.kept = true}).rows;
}

void Connection::QueryEach(const QString& sql, const Params& params, const std::function<void(Row)>& take) {
    engine_->Query(sql, params, {.take = take});
}

std::optional<Row> Connection::QueryFirst(const QString& sql, const Params& params) {
    Rows rows = engine_->Query(sql, params, {.firstOnly = true}).rows;
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

Value Connection::Scalar(const QString& sql, const Params& params) {
    const auto row = QueryFirst(sql, params);
    return row ? row->At(0) : Value();
}

Rows Connection::ReadTable(const QString& table) {
    return Query("SELECT * FROM " + QuoteName(table));
}

int Connection::Execute(const QString& sql, const Params& params) {
    return engine_->Execute(sql, params);
}

void Connection::ExecuteScript(const QString& sql) {
    Transaction transaction(*this);
    engine_->ExecuteScript(sql);
    transaction.Commit();
}

void Connection::ExecuteNative(const QString& sql) {
    engine_->Define(sql);
}

QStringList Connection::Tables() {
    QStringList names;
    for (const Row& row : Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite[_]%'"))
        names << row.At(0).ToText();
    return names;
}

bool Connection::HasTable(const QString& table) {
    return engine_->layouts.Find(table) != nullptr;
}

bool Connection::HasColumn(const QString& table, ColumnName column) {
    const LayoutPtr layout = engine_->layouts.Find(table);
    return layout && layout->Find(column) >= 0;
}

LayoutPtr Connection::TableLayout(const QString& table) {
    return engine_->layouts.Of(table);
}

void Connection::CreateTable(const QString& table, const std::vector<ColumnInfo>& columns) {
    QStringList definitions;
    for (const ColumnInfo& column : columns)
        definitions << sql::NativeColumn(column);
    engine_->Define("CREATE TABLE " + sql::NativeName(table) + " (" + definitions.join(", ") + ')');
}

void Connection::AddColumn(const QString& table, const ColumnInfo& column) {
    engine_->Define("ALTER TABLE " + sql::NativeName(table) + " ADD COLUMN " + sql::NativeColumn(column));
}

Row Connection::NewRow(const QString& table) {
    return Row(TableLayout(table));
}

void Connection::Insert(const QString& table, Row& row) {
    engine_->writer.Insert(table, row, kByName).Mark(row);
}

void Connection::InsertAll(const QString& table, Rows& rows) {
    Transaction transaction(*this);
    std::vector<RowWriter::Inserted> records;
    records.reserve(rows.size());
    for (const Row& row : rows)
        records.push_back(engine_->writer.Insert(table, row, kByName));
    transaction.Commit();
    for (std::size_t i = 0; i < rows.size(); ++i)
        records[i].Mark(rows[i]);
}

void Connection::Update(const QString& table, Row& row) {
    engine_->writer.Update(table, row, kByName);
}

QString QuoteName(const QString& name) {
    return '[' + QString(name).replace(']', "]]") + ']';
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.engine_->transactions.Begin();
}

Transaction::~Transaction() {
    if (open_)
        connection_.engine_->transactions.Rollback();
}

void Transaction::Commit() {
    if (open_)
        connection_.engine_->transactions.Commit();
    open_ = false;
}

}  // namespace korvel

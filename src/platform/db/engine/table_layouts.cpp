/*
 * Keeps the column layouts of tables under their lower-case names and composes those of queries
 * from them. `Find` first checks whether the cache still matches the file, and reads a table only
 * if it has no entry for it. `OfQuery` goes through `Find` for every change of source table, so it
 * works from equally fresh layouts.
 */
#include "platform/db/engine/table_layouts.h"

#include <sqlite3.h>

#include <QSet>
#include <utility>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/sqlite_file.h"
#include "platform/db/engine/transactions.h"
#include "platform/db/sql/definitions.h"

namespace korvel {
namespace {

// Number and order of the columns count too, and a renamed column or one from another table makes
// the answer no.
bool IsWholeTable(const std::vector<ColumnInfo>& columns, const Layout& table) {
    return std::ranges::equal(columns, table.Columns(), [](const ColumnInfo& a, const ColumnInfo& b) {
        return a.name == b.name && a.source == b.source && a.table == b.table;
    });
}

}  // namespace

TableLayouts::TableLayouts(SqliteFile& file, const Transactions& transactions)
    : file_(file), transactions_(transactions), versionQuery_(file, "PRAGMA schema_version") {}

void TableLayouts::ForgetIfChanged() {
    // The version alone would miss a rollback. Say it is 7, a transaction creates a table and its
    // layout is read, then all is undone: the version is 7 again, but the cached layout describes
    // a table that is gone.
    if (std::exchange(rollbacks_, transactions_.RollbackCount()) != transactions_.RollbackCount())
        Forget();
    // While a transaction is open nobody else can change the schema.
    if (transactions_.IsOpen() && checkedEpoch_ == transactions_.Epoch())
        return;
    Statement::Run run(versionQuery_);
    run.Step();
    const std::int64_t version = run.Read(0).ToInt64();
    if (std::exchange(version_, version) != version)
        Forget();
    // Each outermost `Begin` raises the epoch, so a check made now is not mistaken for one made
    // inside the next transaction.
    checkedEpoch_ = transactions_.Epoch();
}

LayoutPtr TableLayouts::Find(const QString& table) {
    ForgetIfChanged();
    const QString key = table.toLower();
    if (const auto known = layouts_.constFind(key); known != layouts_.cend())
        return *known;
    // A missing table is kept as nullptr, so asking again costs no query until the cache is
    // emptied.
    return *layouts_.insert(key, Read(table));
}

LayoutPtr TableLayouts::Of(const QString& table) {
    if (LayoutPtr layout = Find(table))
        return layout;
    throw AboutFile<MissingTableError>("no such table: " + table + ": ", file_.Path());
}

LayoutPtr TableLayouts::Read(const QString& table) {
    enum { kTable, kName, kType, kDefault, kKeyPlace };
    Statement query(
        file_,
        "SELECT t.name, c.name, c.type, c.dflt_value, c.pk FROM sqlite_master t, pragma_table_info(t.name) c"
        " WHERE t.type = 'table' AND lower(t.name) = lower(?) ORDER BY c.cid");
    const Value name = table;
    Statement::Run run(query);
    run.Bind(name);
    std::vector<ColumnInfo> columns;
    std::vector<std::size_t> keys;
    while (run.Step()) {
        // SQLite gives 0 for a column outside the key, otherwise its place in the key from 1. The
        // size is the index that this column is about to get.
        if (run.Read(kKeyPlace).ToBool())
            keys.push_back(columns.size());
        ColumnInfo& column = columns.emplace_back(
            sql::DeclaredColumn(run.Read(kName).ToText(), run.Read(kType).ToText(), run.Read(kDefault).ToText()));
        column.table = run.Read(kTable).ToText();
        column.source = column.name;
    }
    // In a key of several columns none is marked.
    if (keys.size() == 1 && columns[keys[0]].type == ValueType::Integer)
        columns[keys[0]].isKey = true;
    return columns.empty() ? nullptr : std::make_shared<Layout>(std::move(columns));
}

LayoutPtr TableLayouts::OfQuery(const Statement& query, int count) {
    std::vector<ColumnInfo> columns;
    QSet<QString> names;
    QString table;
    LayoutPtr origin;
    for (int index = 0; index < count; ++index) {
        // An expression has no source table. Its name is then empty, `origin` becomes nullptr and
        // the column starts from a blank `ColumnInfo`.
        if (const QString own = sqlite3_column_table_name(query.Handle(), index); own != table) {
            table = own;
            origin = table.isEmpty() ? nullptr : Find(table);
        }
        const int place = origin ? origin->Find(sqlite3_column_origin_name(query.Handle(), index)) : -1;
        ColumnInfo& column = columns.emplace_back(place < 0 ? ColumnInfo{} : origin->Columns()[place]);
        column.name = sqlite3_column_name(query.Handle(), index);
        // In a join the first column of a name keeps it; a later one goes by "Table.Name".
        if (names.contains(column.name.toLower()))
            column.name = table + '.' + column.name;
        names.insert(column.name.toLower());
    }
    // Handing out the same object matters where layouts are compared by address, as `HeldRecords`
    // does.
    return origin && IsWholeTable(columns, *origin) ? origin : std::make_shared<Layout>(std::move(columns));
}

}  // namespace korvel

/*
 * Holds the catalogue's tables in memory, so that lookups need no query. Load reads every table
 * listed in kTables, and Find and FindAll search them through indexes that are built on first use.
 * An edit elsewhere is reported with NoteChanged, which only counts it; Refresh later rereads the
 * tables whose count has moved. Whenever rows are replaced, the data derived from them is dropped
 * and the revision rises. Row pointers handed out earlier must not be used after that.
 */
#include "data/catalogue/catalogue.h"

#include <QRegularExpression>

#include "platform/db/connection.h"

namespace korvel {
namespace {

// Without a condition every row is read.
struct TableQuery {
    const char* table;
    const char* order;
    const char* condition = nullptr;
};

// Where several rows match a lookup the first one is the answer, so these orders matter.
constexpr TableQuery kTables[] = {
    {"Abbr", "ListNo"},
    {"AltBrennic", "ListNo, Warehouse"},
    {"Assembly", "SortOrder"},
    {"BinLoc", "ListNo"},
    {"Branches", "SortOrder"},
    {"BrennicAlt", "ListNo"},
    {"Categories", "CatNo"},
    {"Colors", "SortOrder"},
    {"CombineOrien", "SortOrder"},
    {"CustOptions", "VAL(BrennicCustomerID)"},
    {"DictTrans", "English"},
    {"EndOps", "SortOrder"},
    {"Finishes", "SortOrder"},
    {"GroupTypes", "SortOrder"},
    {"Kinds", "Kind, GroupName"},
    {"LaborCost", "ListNo"},
    {"MappedListno", "ListNo"},
    {"MappedOutlets", "SortOrder, ID"},
    {"Matl", "ListNo", "LEN(TRIM(ListNo))>0"},
    {"MechT", "SizeP, Size2, Hole"},
    {"Operations", "SortOrder"},
    {"Orientation", "SortOrder"},
    {"Outlets", "SortOrder, ID"},
    {"Pipe", "SortOrder"},
    {"PPH", "ListNo"},
    {"Sizes", "SortOrder"},
    {"StdSizes", "SortOrder"},
    {"Synonyms", "[Group]"},
    {"TakeoutHgrs", "SortOrder"},
    {"Takeouts", "SortOrder"},
    {"TakeoutSizes", "SortOrder"},
    {"TakeoutTypes", "SortOrder"},
    {"TKkinds", "SortOrder"},
    {"TKoutlets", "SortOrder"},
    {"Types", "Type, Kind"},
};

/// An item has three columns for each branch that only the editors use. They would double the catalogue's memory.
QString ColumnsOf(Connection& file, const QString& table) {
    if (table != "Matl")
        return "*";
    // The digits are required, so the plain ListNo column stays; Matl is filtered and sorted by
    // it.
    static const QRegularExpression kEditorsOnly("^(Partno|ListNo|Brennic)\\d+$",
                                                 QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    const LayoutPtr layout = file.TableLayout(table);
    for (const ColumnInfo& column : layout->Columns()) {
        if (!kEditorsOnly.match(column.name).hasMatch())
            names << QuoteName(column.name);
    }
    return names.join(", ");
}

Rows Read(Connection& file, const TableQuery& query, bool withTestBranches) {
    // Older catalogues lack this pick list, and jobs can be listed without it.
    if (ColumnName(query.table) == "TakeoutSizes" && !file.HasTable(query.table))
        return {};
    // The test condition takes the place of the table's own, which works because Branches has none
    // in kTables. The query becomes SELECT * FROM [Branches] WHERE NOT Test ORDER BY SortOrder.
    const bool hidesTests = !withTestBranches && ColumnName(query.table) == "Branches";
    const char* condition = hidesTests ? "NOT Test" : query.condition;
    return file.QueryKept(QString("SELECT %1 FROM [%2]%3 ORDER BY %4")
                              .arg(ColumnsOf(file, query.table), query.table,
                                   condition ? QString(" WHERE ") + condition : QString(), query.order));
}

int HighestSortOrder(Connection& file) {
    // Asks the file and not the loaded rows, so the index of a hidden test branch still counts as
    // in range. The floor of 0 keeps a place for index 0, as lists by index are made one longer
    // than this.
    return std::max(0, file.Scalar("SELECT MAX(SortOrder) FROM Branches").ToInt());
}

}  // namespace

void Catalogue::Load(Connection& file, bool withTestBranches) {
    // Everything is read into a local first, so an error while reading leaves the present
    // catalogue as it was.
    decltype(tables_) tables;
    for (const TableQuery& query : kTables)
        tables[TableName(query.table).Hash()] =
            std::make_shared<Indexed>(Indexed{Read(file, query, withTestBranches), {}});
    const int highest = HighestSortOrder(file);
    // Must come before the move, since it empties tables_.
    Clear();
    tables_ = std::move(tables);
    withTestBranches_ = withTestBranches;
    highestBranchIndex_ = highest;
    // The tables just read contain all changes noted so far, so the next Refresh has nothing to do
    // for them.
    changesRead_ = changes_;
}

// The table gets a new Indexed with no indexes, since the old ones refer to the old rows. A
// catalogue that shares the old table through ShareTablesOf keeps it unchanged. Test branches stay
// shown or hidden as in the last Load.
void Catalogue::Reload(Connection& file, TableName table) {
    for (const TableQuery& query : kTables)
        if (table == query.table)
            tables_[table.Hash()] = std::make_shared<Indexed>(Indexed{Read(file, query, withTestBranches_), {}});
    highestBranchIndex_ = HighestSortOrder(file);
    // All derived data goes, whichever table was reread, as nothing here records which tables it
    // was made from.
    derived_.clear();
    ++revision_;
}

void Catalogue::NoteChanged(TableName table) {
    ++changes_[table.Hash()];
}

void Catalogue::Refresh(Connection& file) {
    for (const TableQuery& query : kTables) {
        const std::uint64_t hash = TableName(query.table).Hash();
        const auto noted = changes_.find(hash);
        // Several changes cost one reread: with 3 noted and 1 read, the table is reloaded once and
        // the read count becomes 3.
        if (noted == changes_.end() || changesRead_[hash] == noted->second)
            continue;
        changesRead_[hash] = noted->second;
        Reload(file, TableName(query.table));
    }
}

int Catalogue::Changes(TableName table) const {
    const auto noted = changes_.find(table.Hash());
    return noted == changes_.end() ? 0 : noted->second;
}

// Only the pointers are copied, so both catalogues use the same rows, and an index built through
// one serves the other. It must be given a different catalogue, because Clear empties this one
// first.
void Catalogue::ShareTablesOf(const Catalogue& other) {
    Clear();
    tables_ = other.tables_;
    withTestBranches_ = other.withTestBranches_;
    highestBranchIndex_ = other.highestBranchIndex_;
}

// The highest branch index and the change counts stay. While the tables are empty, an index that
// was in range therefore does not throw but counts as unmapped.
void Catalogue::Clear() {
    derived_.clear();
    tables_.clear();
    ++revision_;
}

const Rows& Catalogue::Table(TableName table) const {
    return Lookup(table).rows;
}

const Row* Catalogue::Find(TableName table, ColumnName column, const Value& key) const {
    return Find(table, {column}, {key});
}

const Row* Catalogue::Find(TableName table, std::initializer_list<ColumnName> columns,
                           std::initializer_list<Value> key) const {
    // The key values must stand in the same order as the columns. Of several matches, the first in
    // the table's order in kTables is returned.
    return Index(table, columns).First(key);
}

std::span<const Row* const> Catalogue::FindAll(TableName table, std::initializer_list<ColumnName> columns,
                                               std::initializer_list<Value> key) const {
    return Index(table, columns).All(key);
}

// While the catalogue is closed for an update, every table is empty.
const Catalogue::Indexed& Catalogue::Lookup(TableName table) const {
    static const Indexed kEmpty;
    const auto found = tables_.find(table.Hash());
    return found == tables_.end() ? kEmpty : *found->second;
}

const RowIndex& Catalogue::Index(TableName table, std::initializer_list<ColumnName> columns) const {
    // The order of the columns is part of the signature: hashes 2 and 3 give 2 * 31 + 3 = 65, and
    // reversed 3 * 31 + 2 = 95. The same columns in another order therefore get a second index, so
    // keep one order per lookup.
    std::uint64_t signature = 0;
    for (const ColumnName& column : columns)
        signature = signature * 31 + column.Hash();
    const Indexed& indexed = Lookup(table);
    auto found = indexed.indexes.find(signature);
    // The index is stored beside the rows it was built from, so both are replaced together and it
    // cannot outlive them.
    if (found == indexed.indexes.end())
        found = indexed.indexes.emplace(signature, RowIndex(indexed.rows, columns)).first;
    return found->second;
}

}  // namespace korvel

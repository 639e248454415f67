// korvel-access SOURCE TARGET
// Copies the tables of an Access file to a new database. It is a program of its own because libmdb can crash
// or hang on a damaged file.
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <set>

#include "platform/db/access_file.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "tools/access/fields.h"

namespace korvel {
namespace {

using Record = std::vector<Value>;

template <class Item>
std::span<Item*> Items(const GPtrArray* array) {
    if (!array)
        throw DamagedError("a table definition is missing");
    return {reinterpret_cast<Item**>(array->pdata), array->len};
}

/// libmdb's own binding cannot tell Null from "", so the row that it has just fetched is taken apart again.
Record CurrentRecord(MdbTableDef* table) {
    constexpr int kOffsetMask = 0x1FFF;
    MdbHandle* file = table->entry->mdb;
    int start = 0;
    std::size_t size = 0;
    std::vector<MdbField> fields(table->num_cols);
    if (mdb_find_row(file, static_cast<int>(table->cur_row) - 1, &start, &size) != 0 ||
        mdb_crack_row(table, start & kOffsetMask, size, fields.data()) < 0)
        throw DamagedError("a row cannot be read");
    Record record;
    for (const MdbColumn* column : Items<MdbColumn>(table->columns))
        record.push_back(ReadField(file, *column, fields.at(record.size())));
    return record;
}

std::vector<Record> ReadRecords(MdbTableDef* table, std::size_t fileSize) {
    std::vector<Record> records;
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        records.push_back(CurrentRecord(table));
        if (records.size() > fileSize / 4)
            throw DamagedError("a table's pages form a loop");
    }
    // libmdb passes over what it cannot read. Half a job must not be taken for a whole one.
    if (records.size() < table->num_rows)
        throw DamagedError(QString("rows of %1 are missing").arg(table->name));
    return records;
}

/// Access lets an AutoNumber column repeat itself when it is not the primary key.
bool CanBeKey(const std::vector<Record>& records, std::size_t column) {
    std::set<std::int64_t> seen;
    return std::ranges::all_of(records, [&](const Record& record) {
        return !record[column].IsNull() && seen.insert(record[column].ToInt64()).second;
    });
}

void CopyIndexes(MdbTableDef* table, const std::vector<ColumnInfo>& columns, Connection& target) {
    constexpr int kRelationship = 2;
    mdb_read_indices(table);
    if (!table->indices)
        return;
    int number = 0;
    for (const MdbIndex* index : Items<MdbIndex>(table->indices)) {
        QStringList names;
        for (unsigned key = 0; key < index->num_keys && key < MDB_MAX_IDX_COLS; ++key) {
            if (const std::size_t place = index->key_col_num[key] - 1; place < columns.size() && !columns[place].isKey)
                names << QuoteName(columns[place].name);
        }
        // They serve speed only: the program's own checks keep values unique.
        if (index->index_type != kRelationship && !names.isEmpty())
            target.Execute("CREATE INDEX " + QuoteName(table->name + QString(" index %1").arg(++number)) + " ON " +
                           QuoteName(table->name) + " (" + names.join(", ") + ')');
    }
}

void CopyTable(MdbCatalogEntry* entry, std::size_t fileSize, Connection& target) {
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> table(mdb_read_table(entry), mdb_free_tabledef);
    if (!table)
        throw DamagedError(QString("the table %1 cannot be read").arg(entry->object_name));
    std::vector<ColumnInfo> columns;
    for (const MdbColumn* column : Items<MdbColumn>(mdb_read_columns(table.get())))
        columns.push_back(DescribeColumn(*column));
    const std::vector<Record> records = ReadRecords(table.get(), fileSize);
    for (std::size_t column = 0; column < columns.size(); ++column)
        columns[column].isKey = columns[column].isKey && CanBeKey(records, column);

    target.CreateTable(table->name, columns);
    const QString insert =
        "INSERT INTO " + QuoteName(table->name) + " VALUES (" + QStringList(columns.size(), "?").join(", ") + ')';
    for (const Record& record : records)
        target.Execute(insert, record);
    CopyIndexes(table.get(), columns, target);
}

void CopyTables(const char* source, Connection& target) {
    const std::unique_ptr<MdbHandle, void (*)(MdbHandle*)> file(mdb_open(source, MDB_NOFLAGS), mdb_close);
    const qint64 fileSize = QFileInfo(QFile::decodeName(source)).size();
    if (!file || fileSize % file->fmt->pg_size != 0 || !mdb_read_catalog(file.get(), MDB_TABLE) ||
        file->num_catalog == 0)
        throw DamagedError("its list of tables cannot be read");
    Transaction transaction(target);
    for (MdbCatalogEntry* entry : Items<MdbCatalogEntry>(file->catalog)) {
        if (mdb_is_user_table(entry))
            CopyTable(entry, fileSize, target);
    }
    transaction.Commit();
}

AccessReaderExit Convert(const char* source, const char* target) {
    auto failure = AccessReaderExit::Damaged;
    try {
        Connection database(kInMemory);
        CopyTables(source, database);
        failure = AccessReaderExit::CannotWrite;
        // The program that asked holds the empty file it gave us until it puts it in place.
        const QString file = QFile::decodeName(target);
        WriteDatabaseInto(database, file, file);
        return AccessReaderExit::Done;
    } catch (const std::exception& error) {
        std::cout << error.what() << std::endl;
        return failure;
    }
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: korvel-access SOURCE TARGET\n";
        return 2;
    }
    // Without the usual clean-up: libmdb leaks, and a leak checker would turn that into a failure.
    std::_Exit(static_cast<int>(korvel::Convert(argv[1], argv[2])));
}

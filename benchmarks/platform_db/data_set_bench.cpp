// A dataset of 5,000 rows and 130 columns, against plain SQLite on the same file.
#include <sqlite3.h>

#include "kit/benchmark.h"
#include "kit/scratch_folder.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"

namespace korvel {
namespace {

constexpr int kRows = 5000;
// The key is counted too: a row has ID and C1 to C129, which is why loops over the data columns
// start at 1.
constexpr int kColumns = 130;
// Picked by column number modulo six: C1 is Integer, C2 Boolean, C3 Text, C4 Boolean, C5 Single,
// C6 Text, and C7 starts again with Integer.
constexpr ValueType kTypes[] = {ValueType::Text, ValueType::Integer, ValueType::Boolean,
                                ValueType::Text, ValueType::Boolean, ValueType::Single};

/// Columns C1, C2... after the key, mixed like those of a job's lines.
struct WideTable {
    explicit WideTable(int rowCount) {
        std::vector<ColumnInfo> columns{{.name = "ID", .type = ValueType::Integer, .isKey = true}};
        for (int column = 1; column < kColumns; ++column)
            columns.push_back({"C" + QString::number(column), kTypes[column % std::size(kTypes)]});
        CreateDatabase(path);
        file.emplace(path);
        file->CreateTable("Line", columns);
        // Values follow from row and column: C1 gets 1 in the first row, 8 in the second and 15 in
        // the third, so no two rows share a C1.
        for (int number = 0; number < rowCount; ++number) {
            Row& row = rows.emplace_back(file->NewRow("Line"));
            for (int column = 1; column < kColumns; ++column)
                row.SetAt(column, number * 7 + column);
        }
        file->InsertAll("Line", rows);
    }

    // Declared first because `path` is built from it, and so destroyed last, once the connection
    // to the file inside it is gone.
    ScratchFolder folder;
    QString path = folder.Path("Wide.job");
    // Stays empty until the constructor has created the database it opens.
    std::optional<Connection> file;
    Rows rows;
};

// One prepared statement on its own connection to the table's file, which gives the floors their
// cost without the platform's classes.
class PlainStatement {
public:
    PlainStatement(const WideTable& table, const QByteArray& sql) {
        sqlite3_open_v2(LocalPath(table.path).toUtf8(), &file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Syncing in full makes each commit of a floor wait for the disk.
        Run("PRAGMA synchronous = FULL");
        if (sqlite3_prepare_v2(file_, sql, -1, &handle, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(file_));
    }
    ~PlainStatement() {
        // The statement has to go first, since SQLite will not close a connection that still has
        // one.
        sqlite3_finalize(handle);
        sqlite3_close(file_);
    }

    void Run(const char* sql) { sqlite3_exec(file_, sql, nullptr, nullptr, nullptr); }
    // For statements that return no rows: a row counts as an error here. The reset allows new
    // values to be bound for the next call.
    void Execute() {
        if (sqlite3_step(handle) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(file_));
        sqlite3_reset(handle);
    }

    sqlite3_stmt* handle = nullptr;

private:
    sqlite3* file_ = nullptr;
};

void Open(Trial& trial) {
    WideTable table(trial.Size(kRows));
    trial.Measure([&] { DataSet lines(*table.file, "SELECT * FROM Line"); });
}

void OpenFloor(Trial& trial) {
    const WideTable table(trial.Size(kRows));
    PlainStatement query(table, "SELECT * FROM Line");
    // Each cell is fetched, not just stepped over, so the floor includes decoding the values. The
    // reset lets the next run start at the first row.
    trial.Measure([&] {
        while (sqlite3_step(query.handle) == SQLITE_ROW) {
            for (int column = 0; column < kColumns; ++column) {
                if (sqlite3_column_type(query.handle, column) == SQLITE_TEXT)
                    sqlite3_column_text(query.handle, column);
                else
                    sqlite3_column_double(query.handle, column);
            }
        }
        sqlite3_reset(query.handle);
    });
}

void Append(Trial& trial) {
    WideTable table(trial.Size(kRows));
    std::optional<DataSet> lines;
    const auto appendAll = [&] {
        Transaction transaction(*table.file);
        for (const Row& row : table.rows) {
            lines->Append().CopyFrom(row);
            lines->Post();
        }
        transaction.Commit();
    };
    // `lines` is empty until the second function fills it, so that function has to run before
    // `appendAll`. It deletes first, so the new data set opens on an empty table.
    trial.Measure(appendAll, [&] {
        table.file->Execute("DELETE FROM Line");
        lines.emplace(*table.file, "SELECT * FROM Line");
    });
}

void AppendFloor(Trial& trial) {
    const WideTable table(trial.Size(kRows));
    using Field = std::variant<long long, double, std::string>;
    // All rows end to end, 129 fields each, converted here so that the conversion is not measured.
    // Booleans go in as integers.
    std::vector<Field> fields;
    for (const Row& row : table.rows) {
        for (int column = 1; column < kColumns; ++column) {
            const Value& value = row.At(column);
            fields.push_back(value.IfText()                      ? Field(value.ToText().toStdString())
                             : value.Type() == ValueType::Single ? Field(value.ToDouble())
                                                                 : Field(static_cast<long long>(value.ToInt())));
        }
    }
    // NULL stands for ID and 129 parameters follow. SQLite numbers parameters from 1, so parameter
    // n is column Cn.
    PlainStatement insert(table, "INSERT INTO Line VALUES (NULL" + QByteArray(", ?").repeated(kColumns - 1) + ')');
    const auto insertAll = [&] {
        insert.Run("BEGIN");
        // The inner loop moves `field` on by one row, and the loop's own step then inserts that
        // row. This ends exactly at `end()` because `fields` holds whole rows only.
        for (auto field = fields.begin(); field != fields.end(); insert.Execute()) {
            for (int column = 1; column < kColumns; ++column, ++field) {
                // SQLITE_STATIC makes SQLite use the text in place, which holds because `fields`
                // does not change and outlives the statement.
                if (const auto* text = std::get_if<std::string>(&*field))
                    sqlite3_bind_text(insert.handle, column, text->data(), text->size(), SQLITE_STATIC);
                else if (const auto* number = std::get_if<double>(&*field))
                    sqlite3_bind_double(insert.handle, column, *number);
                else
                    sqlite3_bind_int64(insert.handle, column, std::get<long long>(*field));
            }
        }
        insert.Run("COMMIT");
    };
    trial.Measure(insertAll, [&] { insert.Run("DELETE FROM Line"); });
}

void Post(Trial& trial) {
    WideTable table(trial.Size(kRows));
    DataSet lines(*table.file, "SELECT * FROM Line");
    lines.Locate("ID", 100);
    int quantity = 1000;
    trial.Measure([&] {
        // The number rises with each run, so there is always a changed value to post.
        lines.Set("C1", ++quantity);
        lines.Post();
    });
}

void PostFloor(Trial& trial) {
    const WideTable table(trial.Size(kRows));
    PlainStatement update(table, "UPDATE Line SET C1 = ? WHERE ID = 100");
    int quantity = 1000;
    trial.Measure([&] {
        sqlite3_bind_int(update.handle, 1, ++quantity);
        update.Execute();
    });
}

void Locate(Trial& trial) {
    constexpr int kSearches = 2000;
    WideTable table(trial.Size(kRows));
    DataSet lines(*table.file, "SELECT * FROM Line");
    std::vector<std::array<Value, 3>> keys;
    // The multiplier scatters the searches over the table: with 5,000 rows, searches 0, 1 and 2
    // take rows 0, 2919 and 838. Each tenth search asks for a C6 of "none", a text the table was
    // never given, and so must fail.
    for (int search = 0; search < kSearches; ++search) {
        const Row& row = table.rows[search * 7919 % table.rows.size()];
        keys.push_back({row.Get("C1"), row.Get("C3"), search % 10 == 0 ? Value("none") : row.Get("C6")});
    }
    trial.Measure([&] {
        int found = 0;
        for (const auto& [first, second, third] : keys)
            found += lines.Locate({"C1", "C3", "C6"}, {first, second, third});
        // Of 2,000 searches 200 are meant to miss, so exactly 1,800 must succeed.
        if (found != kSearches * 9 / 10)
            throw std::runtime_error("Locate found the wrong rows");
    });
}

const Benchmark kOpen{"dataset-open", {.ratio = 3}, Open, OpenFloor};
const Benchmark kAppend{"dataset-append", {.ratio = 4}, Append, AppendFloor};
const Benchmark kPost{"dataset-post", {.ratio = 1.5}, Post, PostFloor};
const Benchmark kLocate{"dataset-locate", {.growth = 2}, Locate};

}  // namespace
}  // namespace korvel

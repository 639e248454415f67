// korvel-mkdb SCHEMA FOLDER OUTPUT
// Makes the files that SCHEMA names, in OUTPUT, with the rows of FOLDER. databases/README.md gives the format.
#include <QDir>
#include <QRegularExpression>
#include <iostream>
#include <optional>

#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tools/mkdb/csv.h"

namespace korvel {
namespace {

QString ReadText(const QString& path) {
    return QString::fromUtf8(ReadFileBytes(path));
}

/// A helping table's name starts with "_". It holds texts, for rows.sql to expand, and is not shipped.
bool IsHelping(const QString& table) {
    return table.startsWith('_');
}

// The heading decides which column a field goes to, so the columns may come in any order. A record
// may be shorter than the heading: with three names and one field, only the first column is set
// and the others stay as the new row has them.
Row RowOf(const LayoutPtr& layout, const CsvRecord& names, const CsvRecord& fields) {
    if (fields.size() > names.size())
        throw Error("more fields than the heading has");
    Row row(layout);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int index = layout->IndexOf(names[i].ToText());
        if (i >= fields.size() || fields[i].IsNull())
            continue;
        row.SetAt(index, fields[i]);
        // Reading the value back shows whether the column kept the whole text. Other types are not
        // compared, because they may hold the field in another form than the text of the file.
        if (row.At(index).IfText() && row.At(index) != fields[i])
            throw Error(fields[i].ToText() + " is too long for " + names[i].ToText());
    }
    return row;
}

// The file's name without its extension is the table's name. Any failure is thrown again with the
// path and a record number in front, where the heading is 1 and blank lines do not count.
void LoadTable(Connection& database, const QFileInfo& file) {
    const QString table = file.completeBaseName();
    // Declared outside the try so that the handler can still read it. It stays 0 while the file is
    // parsed and the table looked up, so an error there is reported at 1.
    std::size_t number = 0;
    try {
        const std::vector<CsvRecord> records = ParseCsv(ReadText(file.filePath()));
        if (IsHelping(table)) {
            std::vector<ColumnInfo> columns;
            // An empty file makes at() throw, and the handler below then names the file.
            for (const Value& name : records.at(0))
                columns.push_back({name.ToText(), ValueType::Text});
            database.CreateTable(table, columns);
        }
        const LayoutPtr layout = database.TableLayout(table);
        // The heading is read only inside this loop, so an empty file for a table of the schema
        // adds no rows and raises no error.
        for (number = 1; number < records.size(); ++number) {
            Row row = RowOf(layout, records[0], records[number]);
            database.Insert(table, row);
        }
    } catch (const std::exception& error) {
        throw Error(file.filePath() + ':' + QString::number(number + 1) + ": " + MessageOf(error));
    }
}

/// rows.sql is plain SQLite, which stores Yes as 1 and a single with all the digits it was given.
void ConvertToColumnTypes(Connection& database, const QString& table) {
    QStringList assignments;
    const LayoutPtr layout = database.TableLayout(table);
    for (const ColumnInfo& column : layout->Columns()) {
        // Assigning a column to itself makes Execute store the value again in the column's type.
        // Keys and texts are left as they are.
        if (!column.isKey && column.type != ValueType::Text)
            assignments << QuoteName(column.name) + " = " + QuoteName(column.name);
    }
    // SQL has no UPDATE without an assignment, so a table of only keys and texts is passed over.
    if (!assignments.isEmpty())
        database.Execute("UPDATE " + QuoteName(table) + " SET " + assignments.join(", "));
}

// The order matters: the CSV rows must be in before rows.sql can draw on them, and the helping
// tables can go only after it has run. An exception on the way leaves before Commit.
void Fill(Connection& database, const QDir& folder) {
    Transaction transaction(database);
    for (const QFileInfo& file : folder.entryInfoList({"*.csv"}, QDir::Files, QDir::Name))
        LoadTable(database, file);
    if (folder.exists("rows.sql"))
        database.ExecuteNative(ReadText(folder.filePath("rows.sql")));
    for (const QString& table : database.Tables()) {
        if (IsHelping(table))
            database.Execute("DROP TABLE " + QuoteName(table));
        else if (folder.exists("rows.sql"))
            ConvertToColumnTypes(database, table);
    }
    transaction.Commit();
    // SQLite refuses VACUUM inside a transaction, so it follows the commit. It gives back the
    // pages that the dropped tables leave free.
    database.ExecuteNative("VACUUM");
}

// One line may give several names and several lines add up: "-- file: A.db, B.db" gives A.db and
// B.db. The carriage return is a separator too, or a schema with Windows line ends would put one
// into the last name.
QStringList FileNames(const QString& schema) {
    QStringList names;
    for (const auto& match :
         QRegularExpression("^-- file:(.*)", QRegularExpression::MultilineOption).globalMatch(schema))
        names += match.captured(1).split(QRegularExpression("[ ,\r]"), Qt::SkipEmptyParts);
    if (names.isEmpty())
        throw Error("the schema has no \"-- file:\" line");
    return names;
}

/// The size of the file's pages, where its schema gives one: a copy keeps it.
std::optional<int> PageSize(const QString& schema) {
    const QRegularExpressionMatch match =
        QRegularExpression("^-- pages: (\\d+)\\s*$", QRegularExpression::MultilineOption).match(schema);
    if (!match.hasMatch())
        return std::nullopt;
    const int size = match.captured(1).toInt();
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 3000 & 2999 is
    // not. A number too large for an int is read as 0 and fails the first test.
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0)
        throw Error("the pages of a database are a power of two from 512 to 65536 bytes");
    return size;
}

// Everything is built once in memory and then copied out under each name. A fault in the schema or
// the rows is therefore thrown before any output file is touched.
void MakeDatabases(const QString& schemaFile, const QDir& folder, const QDir& output) {
    const QString schema = ReadText(schemaFile);
    Connection database(kInMemory);
    // SQLite settles the page size when the first table is written, so this has to come before the
    // schema.
    if (const std::optional<int> size = PageSize(schema))
        database.ExecuteNative(QString("PRAGMA page_size = %1").arg(*size));
    database.ExecuteScript(schema);
    Fill(database, folder);
    for (const QString& name : FileNames(schema)) {
        const QString path = output.absoluteFilePath(name);
        MakeFolder(ExtractPathPart(path));
        CopyDatabase(database, path);
    }
}

}  // namespace
}  // namespace korvel

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: korvel-mkdb SCHEMA FOLDER OUTPUT\n";
        return 2;
    }
    try {
        korvel::MakeDatabases(argv[1], QDir(argv[2]), QDir(argv[3]));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << argv[2] << ": error: " << error.what() << '\n';
        return 1;
    }
}

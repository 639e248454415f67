#include "platform/db/engine/opened_file.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/db/access_file.h"
#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/statement.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace korvel {

void RequireDatabaseFile(const QString& path) {
    if (FileExists(path))
        return;
    if (IsNetworkPath(path) && !FolderExists(ExtractPathPart(path)))
        throw AboutFile<NetworkError>("The network folder cannot be reached: ", path);
    throw AboutFile<MissingFileError>("Could not find file ", path);
}

OpenedFile::OpenedFile(const QString& path, OpenMode mode) : hold_(path) {
    RequireDatabaseFile(path);
    const QString local =
        IsAccessFile(path) ? ConvertedCopy(path, mode) : QFileInfo(LocalPath(path)).absoluteFilePath();
    // SQLite would take an empty file for a new database.
    if (QFileInfo(local).size() == 0)
        throw AboutFile<DamagedError>("The database file is empty: ", path);
    // A scratch file is written without syncing its journal, which must then reach the disk as SQLite writes it.
    file_ = std::make_unique<SqliteFile>(local, path, mode != OpenMode::Scratch);
    CheckWhole(local);
    readOnly_ = mode == OpenMode::ReadOnly || sqlite3_db_readonly(file_->Handle(), "main") == 1;
    file_->Run(mode == OpenMode::Scratch ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL");
    // Otherwise a statement that changes many rows copies every page to a temporary file, besides the journal.
    file_->Run("PRAGMA temp_store = MEMORY");
    if (readOnly_)
        file_->Run("PRAGMA query_only = 1");
}

OpenedFile::OpenedFile(InMemory) : file_(std::make_unique<SqliteFile>(":memory:", "(in memory)")) {}

OpenedFile::~OpenedFile() = default;

QString OpenedFile::ConvertedCopy(const QString& path, OpenMode mode) {
    if (mode != OpenMode::ReadOnly)
        throw AboutFile<AccessFormatError>("This is a Microsoft Access file, which Korvel can read but not change: ",
                                           path);
    conversionFolder_ = std::make_unique<QTemporaryDir>();
    if (!conversionFolder_->isValid())
        throw AboutFile<DiskError>("No temporary folder could be made to read ", path);
    const QString copy = conversionFolder_->filePath("converted");
    ImportAccessFile(path, copy);
    return copy;
}

void OpenedFile::CheckWhole(const QString& local) {
    // SQLite notices missing pages by itself, but would fill up a last page that is cut short with zeros.
    Statement query(*file_, "SELECT page_size * page_count FROM pragma_page_size, pragma_page_count");
    Statement::Run run(query);
    run.Step();
    const std::int64_t expected = run.Read(0).ToInt64();
    if (expected == 0 || QFileInfo(local).size() < expected)
        file_->Fail(SQLITE_CORRUPT);
}

}  // namespace korvel

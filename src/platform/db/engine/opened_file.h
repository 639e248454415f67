// Finds, checks and opens the file behind a connection.
#pragma once

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/engine/sqlite_file.h"
#include "platform/system/file_hold.h"

class QTemporaryDir;

namespace korvel {

class OpenedFile {
public:
    OpenedFile(const QString& path, OpenMode mode);
    explicit OpenedFile(InMemory);
    ~OpenedFile();

    SqliteFile& File() { return *file_; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsShared() const { return hold_.IsShared(); }

private:
    QString ConvertedCopy(const QString& path, OpenMode mode);
    void CheckWhole(const QString& local);

    FileHold hold_;
    std::unique_ptr<QTemporaryDir> conversionFolder_;
    std::unique_ptr<SqliteFile> file_;
    bool readOnly_ = false;
};

/// Throws `MissingFileError`, or `NetworkError` when the file's share cannot be reached.
void RequireDatabaseFile(const QString& path);

}  // namespace korvel

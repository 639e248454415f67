// Asking about, listing, reading and deleting files. Names are found without regard to case.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <optional>

#include "platform/system/error.h"

namespace korvel {

enum class FileStep { Open, Read, Create, Write, Close, Replace };

/// Its message names the file and gives the operating system's reason.
class FileError : public Error {
public:
    FileError(FileStep step, const QString& path, const QString& reason);
    FileStep Step() const { return step_; }
    /// The operating system found no room for what was written.
    bool DiskFull() const { return diskFull_; }

private:
    FileStep step_;
    bool diskFull_;
};

struct FileFacts {
    qint64 size = 0;
    QDateTime changed;
    bool isFolder = false;
    bool readOnly = false;
};

/// Nothing when the path does not exist.
std::optional<FileFacts> FactsOfFile(const QString& path);
bool FileExists(const QString& path);  ///< False for a folder.
bool FolderExists(const QString& path);
bool FileOrFolderExists(const QString& path);
/// Invalid for a missing file.
QDateTime GetFileChangeTime(const QString& path);
bool SetFileChangeTime(const QString& path, const QDateTime& time);
/// Two names for one existing file or folder.
bool IsSameFile(const QString& first, const QString& second);
/// The free bytes of the disk that holds the path; -1 when it cannot be reached.
qint64 FreeBytes(const QString& path);

/// Names without their folder, in alphabetical order.
QStringList ListFiles(const QString& folder, const QString& mask = "*");
QStringList ListFolders(const QString& folder, const QString& mask = "*");
bool IsSymbolicLink(const QString& path);

/// Makes every missing level. Answers whether the folder exists afterwards.
bool MakeFolder(const QString& folder);
/// Only an empty folder is removed.
bool RemoveFolder(const QString& folder);
void ClearReadOnly(const QString& path);
/// So that nobody overwrites the file by mistake. A failure is ignored.
void SetReadOnly(const QString& path);
/// Answers whether the file is gone. A read-only file is deleted too; one that is held open is not.
bool DeleteFile(const QString& path);
/// Where a database keeps what it needs to undo an interrupted write. That journal shares its file's fate when
/// the file is deleted, moved or replaced: left behind, it would be played into the next file of that name.
inline QString JournalOf(const QString& path) {
    return path + "-journal";
}

/// Throws `FileError`.
QByteArray ReadFileBytes(const QString& path);

}  // namespace korvel

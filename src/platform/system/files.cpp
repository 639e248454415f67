/*
 * Queries, lists, changes and deletes files through POSIX calls and Qt. Paths pass through
 * NativePath or LocalPath before they reach the system, and the queries built on StatusOf share
 * its stat result. Because stat follows symbolic links, a link counts as its target and a broken
 * one as missing. Failure shows in the return value or is ignored, except in ReadFileBytes, which
 * throws FileError.
 */
#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>

#include "platform/system/file_hold.h"
#include "platform/system/posix.h"
#include "platform/system/shown_paths.h"

namespace korvel {
namespace {

using Status = struct stat;

std::optional<Status> StatusOf(const QByteArray& nativePath) {
    Status status;
    return stat(nativePath, &status) == 0 ? std::optional(status) : std::nullopt;
}

const char* VerbOf(FileStep step) {
    switch (step) {
        case FileStep::Open: return "open";
        case FileStep::Read: return "read";
        case FileStep::Create: return "create";
        // A close can report a write that the system had delayed, so both steps get the same verb.
        case FileStep::Write:
        case FileStep::Close: return "write";
        case FileStep::Replace: break;
    }
    return "replace";
}

QStringList ListEntries(const QString& folder, const QString& mask, mode_t type) {
    const QString local = LocalPath(folder);
    QStringList names = EntriesOfFolder(local);
    names.removeIf([&](const QString& name) {
        if (!MatchesMask(name, mask))
            return true;
        const auto status = StatusOf(QFile::encodeName(local + '/' + name));
        // An entry that vanished after the listing has no status and is dropped. A link to a
        // folder is listed as a folder.
        return !status || (status->st_mode & S_IFMT) != type;
    });
    names.sort(Qt::CaseInsensitive);
    return names;
}

}  // namespace

// DiskFull depends on the reason being exactly the system's text for ENOSPC; a reworded one leaves
// it false.
FileError::FileError(FileStep step, const QString& path, const QString& reason)
    // Said to the user, who knows the file by the desktop's name for it.
    : Error(QString("Cannot %1 file \"%2\". %3").arg(VerbOf(step), ShownPath(path), reason)),
      step_(step),
      diskFull_(reason == qt_error_string(ENOSPC)) {}

std::optional<FileFacts> FactsOfFile(const QString& path) {
    const auto status = StatusOf(NativePath(path));
    if (!status)
        return std::nullopt;
    // Seconds and nanoseconds become milliseconds: 5 s and 250000000 ns give 5250. A file that
    // anyone may write is not read-only, so mode 0464 does not count.
    return FileFacts{
        .size = status->st_size,
        .changed = QDateTime::fromMSecsSinceEpoch(status->st_mtim.tv_sec * 1000 + status->st_mtim.tv_nsec / 1000000),
        .isFolder = S_ISDIR(status->st_mode),
        .readOnly = (status->st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0,
    };
}

bool FileExists(const QString& path) {
    const auto status = StatusOf(NativePath(path));
    return status && !S_ISDIR(status->st_mode);
}

bool FolderExists(const QString& path) {
    const auto status = StatusOf(NativePath(path));
    return status && S_ISDIR(status->st_mode);
}

bool FileOrFolderExists(const QString& path) {
    return StatusOf(NativePath(path)).has_value();
}

QDateTime GetFileChangeTime(const QString& path) {
    return FactsOfFile(path).value_or(FileFacts()).changed;
}

bool SetFileChangeTime(const QString& path, const QDateTime& time) {
    // The first entry is the access time, left as it is; the second is the change time.
    const timespec times[] = {{0, UTIME_OMIT}, {time.toSecsSinceEpoch(), time.time().msec() * 1000000L}};
    return utimensat(AT_FDCWD, NativePath(path), times, 0) == 0;
}

bool IsSameFile(const QString& first, const QString& second) {
    const auto a = StatusOf(NativePath(first));
    const auto b = StatusOf(NativePath(second));
    // Inode numbers repeat between file systems, so the device must match too. Hard links to one
    // file count as the same.
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

qint64 FreeBytes(const QString& path) {
    struct statvfs disk;
    // Counts the blocks open to ordinary users, in fragment units: 1000 blocks of 4096 give
    // 4096000 bytes.
    return statvfs(NativePath(path), &disk) == 0 ? static_cast<qint64>(disk.f_bavail * disk.f_frsize) : -1;
}

QStringList ListFiles(const QString& folder, const QString& mask) {
    return ListEntries(folder, mask, S_IFREG);
}

QStringList ListFolders(const QString& folder, const QString& mask) {
    return ListEntries(folder, mask, S_IFDIR);
}

bool IsSymbolicLink(const QString& path) {
    // With a trailing separator the system would look at the link's target instead of the link.
    return QFileInfo(LocalPath(ExcludeTrailingBackslash(path))).isSymLink();
}

bool MakeFolder(const QString& folder) {
    return !folder.isEmpty() && QDir().mkpath(LocalPath(folder));
}

bool RemoveFolder(const QString& folder) {
    return rmdir(NativePath(folder)) == 0;
}

void ClearReadOnly(const QString& path) {
    const QByteArray native = NativePath(path);
    // Gives write permission back to the owner alone: 0444 becomes 0644.
    if (const auto status = StatusOf(native); status && !(status->st_mode & S_IWUSR))
        chmod(native, status->st_mode | S_IWUSR);
}

void SetReadOnly(const QString& path) {
    const QByteArray native = NativePath(path);
    if (const auto status = StatusOf(native))
        chmod(native, status->st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
}

bool DeleteFile(const QString& path) {
    const QString local = LocalPath(path);
    if (IsFileHeld(local))
        return false;
    // Unlinking needs write permission on the folder, not the file. A path that is already missing
    // counts as success.
    if (unlink(QFile::encodeName(local)) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    // Goes only after its file: had the unlink failed, the database might still need it. Usually
    // there is none, so the result is ignored.
    unlink(QFile::encodeName(JournalOf(local)));
    return true;
}

QByteArray ReadFileBytes(const QString& path) {
    if (path.isEmpty())
        throw FileError(FileStep::Open, path, qt_error_string(ENOENT));
    QFile file(LocalPath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileStep::Open, path, file.errorString());
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so without this check a partial read would
    // pass for the whole file.
    if (file.error() != QFile::NoError)
        throw FileError(FileStep::Read, path, file.errorString());
    return bytes;
}

}  // namespace korvel

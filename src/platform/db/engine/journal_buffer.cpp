#include "platform/db/engine/journal_buffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>

namespace korvel {
namespace {

// The operating system's layer writes at most 128 KB at a time, which is more than any page SQLite writes: so the
// journal goes out in parts of 64 KB (a shift of the large job's lines journals about 800 KB).
constexpr int kMostGathered = 1 << 16;

sqlite3_vfs* underlying = nullptr;

/// A journal as SQLite sees it: the operating system's file, whose space follows this header, and the writes that
/// have not reached it yet, one run of bytes from `start`. SQLite was told that those were written: they stay here
/// until the disk has taken them all, and every read and size sees them where they lie.
struct JournalFile {
    sqlite3_file base;
    sqlite3_file* file;
    char* gathered;
    int length;
    sqlite3_int64 start;

    /// On a full disk, the part that was written is written again next time, with the rest.
    int WriteOut() {
        if (length == 0)
            return SQLITE_OK;
        const int code = file->pMethods->xWrite(file, gathered, length, start);
        if (code == SQLITE_OK)
            length = 0;
        return code;
    }
    sqlite3_int64 End() const { return start + length; }
};

constexpr std::size_t kFileOffset =
    (sizeof(JournalFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

JournalFile& Of(sqlite3_file* file) {
    return *reinterpret_cast<JournalFile*>(file);
}

// What a full disk still refuses here was never synced, and a journal is played back only as far as its last sync.
int Close(sqlite3_file* handle) {
    JournalFile& journal = Of(handle);
    const int written = journal.WriteOut();
    const int closed = journal.file->pMethods->xClose(journal.file);
    sqlite3_free(journal.gathered);
    return written != SQLITE_OK ? written : closed;
}

// The file's bytes with the gathered ones over them. A read past the file's end that the gathered bytes cover is
// whole: the operating system's layer fills what it lacks with zeros, as a gap before them holds.
int Read(sqlite3_file* handle, void* into, int amount, sqlite3_int64 offset) {
    JournalFile& journal = Of(handle);
    const int code = journal.file->pMethods->xRead(journal.file, into, amount, offset);
    if (journal.length == 0 || (code != SQLITE_OK && code != SQLITE_IOERR_SHORT_READ))
        return code;
    const sqlite3_int64 from = std::max(offset, journal.start), to = std::min(offset + amount, journal.End());
    if (from < to)
        std::memcpy(static_cast<char*>(into) + (from - offset), journal.gathered + (from - journal.start),
                    static_cast<std::size_t>(to - from));
    return code == SQLITE_IOERR_SHORT_READ && offset + amount <= journal.End() ? SQLITE_OK : code;
}

int Write(sqlite3_file* handle, const void* from, int amount, sqlite3_int64 offset) {
    JournalFile& journal = Of(handle);
    if (journal.length > 0 && (offset != journal.start + journal.length || journal.length + amount > kMostGathered))
        if (const int code = journal.WriteOut(); code != SQLITE_OK)
            return code;
    if (amount > kMostGathered)
        return journal.file->pMethods->xWrite(journal.file, from, amount, offset);
    if (!journal.gathered && !(journal.gathered = static_cast<char*>(sqlite3_malloc(kMostGathered))))
        return journal.file->pMethods->xWrite(journal.file, from, amount, offset);
    if (journal.length == 0)
        journal.start = offset;
    std::memcpy(journal.gathered + journal.length, from, static_cast<std::size_t>(amount));
    journal.length += amount;
    return SQLITE_OK;
}

int Truncate(sqlite3_file* handle, sqlite3_int64 size) {
    JournalFile& journal = Of(handle);
    journal.length = static_cast<int>(std::clamp<sqlite3_int64>(size - journal.start, 0, journal.length));
    return journal.file->pMethods->xTruncate(journal.file, size);
}

int Sync(sqlite3_file* handle, int flags) {
    JournalFile& journal = Of(handle);
    if (const int code = journal.WriteOut(); code != SQLITE_OK)
        return code;
    return journal.file->pMethods->xSync(journal.file, flags);
}

int FileSize(sqlite3_file* handle, sqlite3_int64* size) {
    JournalFile& journal = Of(handle);
    if (const int code = journal.file->pMethods->xFileSize(journal.file, size); code != SQLITE_OK)
        return code;
    if (journal.length > 0)
        *size = std::max(*size, journal.End());
    return SQLITE_OK;
}

int Lock(sqlite3_file* handle, int level) {
    return Of(handle).file->pMethods->xLock(Of(handle).file, level);
}

int Unlock(sqlite3_file* handle, int level) {
    return Of(handle).file->pMethods->xUnlock(Of(handle).file, level);
}

int CheckReservedLock(sqlite3_file* handle, int* held) {
    return Of(handle).file->pMethods->xCheckReservedLock(Of(handle).file, held);
}

int FileControl(sqlite3_file* handle, int operation, void* argument) {
    JournalFile& journal = Of(handle);
    if (const int code = journal.WriteOut(); code != SQLITE_OK)
        return code;
    return journal.file->pMethods->xFileControl(journal.file, operation, argument);
}

int SectorSize(sqlite3_file* handle) {
    return Of(handle).file->pMethods->xSectorSize(Of(handle).file);
}

int DeviceCharacteristics(sqlite3_file* handle) {
    return Of(handle).file->pMethods->xDeviceCharacteristics(Of(handle).file);
}

const sqlite3_io_methods kJournalMethods = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* handle, int flags, int* outFlags) {
    // Only a database's own rollback journal waits for its sync; the rest is opened as SQLite would.
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL))
        return underlying->xOpen(underlying, name, handle, flags, outFlags);
    JournalFile& journal = Of(handle);
    journal = {
        {nullptr}, reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(handle) + kFileOffset), nullptr, 0, 0};
    if (const int code = underlying->xOpen(underlying, name, journal.file, flags, outFlags); code != SQLITE_OK)
        return code;
    journal.base.pMethods = &kJournalMethods;
    return SQLITE_OK;
}

}  // namespace

const char* JournalBufferingLayer() {
    static sqlite3_vfs layer;
    static std::once_flag registered;
    std::call_once(registered, [] {
        underlying = sqlite3_vfs_find(nullptr);
        layer = *underlying;
        layer.zName = "korvel-journal";
        layer.szOsFile = static_cast<int>(kFileOffset) + underlying->szOsFile;
        // The other calls are the operating system's own, with the same data to work from.
        layer.xOpen = Open;
        sqlite3_vfs_register(&layer, 0);
    });
    return layer.zName;
}

}  // namespace korvel

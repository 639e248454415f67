/*
 * Replaces a database by filling a new file, playing a leftover journal back into the old one, and
 * then committing the new file over the target. A file error on the way is thrown again as a
 * locked, network or disk error with the same message.
 */
#include "platform/db/engine/new_database.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/sqlite_file.h"
#include "platform/system/file_hold.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

/// A journal left by a crash belongs to the old file, and would be played into the new one. Reading uses it up.
void SettleJournal(const QString& target) {
    const QString local = QFileInfo(LocalPath(target)).absoluteFilePath();
    if (!QFileInfo::exists(local + "-journal"))
        return;
    sqlite3* handle = nullptr;
    if (sqlite3_open(local.toUtf8(), &handle) == SQLITE_OK) {
        RunNoCodeOfTheFile(handle);
        sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // SQLite hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(handle);
}

}  // namespace

void ReplaceDatabase(const QString& target, const std::function<void(const QString& local)>& fill) {
    if (IsFileHeld(target))
        throw AboutFile<LockedError>("The database is in use: ", target);
    try {
        PendingFile file(target);
        fill(QFileInfo(file.Path()).absoluteFilePath());
        SettleJournal(target);
        file.Commit();
    } catch (const FileError& error) {
        // Asked again, since another user may have opened the target while `fill` ran.
        if (IsFileHeld(target))
            throw LockedError(MessageOf(error));
        if (IsNetworkPath(target))
            throw NetworkError(MessageOf(error));
        throw DiskError(MessageOf(error));
    }
}

}  // namespace korvel

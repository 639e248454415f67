#include "platform/db/access_file.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/new_database.h"
#include "platform/db/engine/opened_file.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"

namespace korvel {
namespace {

/// Has the reader program fill the empty file `local`.
void RunReader(const QString& source, const QString& local, std::chrono::milliseconds timeLimit) {
    const QString reader = QCoreApplication::applicationDirPath() + "/korvel-access";
    const ProcessResult result = RunProcess(
        {reader, {QFileInfo(LocalPath(source)).absoluteFilePath(), local}, static_cast<int>(timeLimit.count())});
    if (result.Succeeded())
        return;
    if (result.status != LaunchStatus::Started)
        throw AboutFile<DatabaseError>("Could not start " + reader + " to read ", source);
    const QString reason = QString::fromUtf8(result.output).trimmed();
    if (result.exitCode == static_cast<int>(AccessReaderExit::CannotWrite))
        throw AboutFile<DiskError>("Could not convert ", source, ": " + reason);
    throw AboutFile<DamagedError>("The Access file is damaged and cannot be read: ", source,
                                  reason.isEmpty() ? reason : " (" + reason + ')');
}

QString UnusedNameForOriginal(const QString& path) {
    QString name = path + ".access";
    for (int number = 2; FileOrFolderExists(name); ++number)
        name = path + ".access" + QString::number(number);
    return name;
}

}  // namespace

bool IsAccessFile(const QString& path) {
    const QByteArray signature = FileHold(path).FirstBytes(19).mid(4);
    return signature == "Standard Jet DB" || signature == "Standard ACE DB";
}

void ImportAccessFile(const QString& source, const QString& target, std::chrono::milliseconds timeLimit) {
    RequireDatabaseFile(source);
    if (IsSameFile(source, target))
        throw AboutFile<DatabaseError>("A database cannot be copied onto itself: ", target);
    ReplaceDatabase(target, [&](const QString& local) { RunReader(source, local, timeLimit); });
}

QString ConvertAccessFile(const QString& path) {
    RequireDatabaseFile(path);
    const QString original = UnusedNameForOriginal(path);
    try {
        ReplaceDatabase(path, [&](const QString& local) {
            RunReader(path, local, kAccessTimeLimit);
            CopyFileSafely(path, original);
        });
    } catch (const DatabaseError&) {
        DeleteFile(original);
        throw;
    }
    return original;
}

}  // namespace korvel

/*
 * Tells whether two paths mean one job and keeps the note that ties a local copy to its job.
 * ReadHomeNote and WriteHomeNote share HomeNotePath, so the note is written and looked for under
 * one name, as UTF-8.
 */
#include "core/local_copies.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"

namespace korvel {

bool IsSameJob(const QString& path, const QString& other) {
    // Where both are files here, only the file itself tells: a.job and A.job may lie side by side.
    if (FileExists(path) && FileExists(other))
        return IsSameFile(path, other);
    if (path.compare(other, Qt::CaseInsensitive) == 0)
        return true;
    // With a file missing, J:\Jobs\A.job and \\SRV\Data\Jobs\a.job still match when IsSameFile
    // takes both folders for one.
    return ExtractNamePart(path).compare(ExtractNamePart(other), Qt::CaseInsensitive) == 0 &&
           IsSameFile(ExtractPathPart(path), ExtractPathPart(other));
}

QString HomeNotePath(const QString& localCopy) {
    return localCopy + ".Home";
}

std::optional<QString> ReadHomeNote(const QString& localCopy) {
    if (!FileExists(HomeNotePath(localCopy)))
        return std::nullopt;
    try {
        return QString::fromUtf8(ReadFileBytes(HomeNotePath(localCopy)));
    } catch (const Error&) {
        return std::nullopt;
    }
}

void WriteHomeNote(const QString& localCopy, const QString& jobPath) {
    WriteFileBytes(HomeNotePath(localCopy), jobPath.toUtf8());
}

}  // namespace korvel

/*
 * Reads the list of archived jobs into a map, compares and updates times there, and writes it back
 * on Save. Each line holds milliseconds since the epoch, a tab and the path; paths are looked up
 * in lower case.
 */
#include "mainwindow/backup/archive_marks.h"

#include "platform/system/files.h"
#include "platform/system/safe_replace.h"
#include "platform/system/text_file.h"

namespace korvel {

ArchiveMarks::ArchiveMarks(const QString& listPath) : listPath_(listPath) {
    if (!FileExists(listPath))
        return;
    for (const QString& line : SplitLines(QString::fromUtf8(ReadFileBytes(listPath))))
        archived_[line.section('\t', 1)] = line.section('\t', 0, 0).toLongLong();
}

bool ArchiveMarks::IsMarked(const QString& path, const QDateTime& changed) const {
    // An unlisted path yields 0, which matches only the epoch itself, so a new job counts as
    // marked.
    return archived_.value(path.toLower()) != changed.toMSecsSinceEpoch();
}

void ArchiveMarks::Clear(const QString& path, const QDateTime& changed) {
    archived_[path.toLower()] = changed.toMSecsSinceEpoch();
}

void ArchiveMarks::Save() const {
    QString text;
    for (auto job = archived_.begin(); job != archived_.end(); ++job)
        text += QString::number(job.value()) + '\t' + job.key() + "\r\n";
    try {
        WriteFileBytes(listPath_, text.toUtf8());
    } catch (const FileError&) {
    }
}

}  // namespace korvel

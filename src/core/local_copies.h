// Local copies of network jobs: the note beside each copy names the job it was taken from, so that two jobs of one
// name in different folders never take each other's copy.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

/// Also when they are spelt differently, and while the job is checked out; two files here are two jobs.
bool IsSameJob(const QString& path, const QString& other);

/// "Mill.job.Home" beside "Mill.job".
QString HomeNotePath(const QString& localCopy);
/// The job that the copy was taken from; nothing when the copy has no note, or it cannot be read.
std::optional<QString> ReadHomeNote(const QString& localCopy);
/// Throws `FileError`.
void WriteHomeNote(const QString& localCopy, const QString& jobPath);

}  // namespace korvel

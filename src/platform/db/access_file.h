// Files written by Microsoft Access. `Connection` reads them in `OpenMode::ReadOnly`; to be edited they are converted.
#pragma once

#include <QString>
#include <chrono>

namespace korvel {

/// By the file's first bytes; false for a missing file.
bool IsAccessFile(const QString& path);

/// Writes the tables of an Access file to a new database and leaves the source untouched. The reading is done by
/// another process, since a damaged file can crash or hang it; that is reported as `DamagedError`.
void ImportAccessFile(const QString& source, const QString& target,
                      std::chrono::milliseconds timeLimit = std::chrono::minutes(2));

/// Converts the file under its own name, and returns the path of the original, which is kept beside it
/// ("Mill.job.access").
QString ConvertAccessFile(const QString& path);

}  // namespace korvel

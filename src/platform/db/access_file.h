// Files written by Microsoft Access. `Connection` reads them in `OpenMode::ReadOnly`; to be edited they are converted.
#pragma once

#include <QString>
#include <chrono>

namespace korvel {

inline constexpr std::chrono::minutes kAccessTimeLimit{2};

/// How the reader program, korvel-access, ends. It gives its reason on its standard output.
enum class AccessReaderExit { Done = 0, Damaged = 10, CannotWrite = 11 };

/// By the file's first bytes; false for a missing file.
bool IsAccessFile(const QString& path);

/// Writes the tables of an Access file to a new database and leaves the source untouched. The reading is done by
/// another process, since a damaged file can crash or hang it; that is reported as `DamagedError`.
void ImportAccessFile(const QString& source, const QString& target,
                      std::chrono::milliseconds timeLimit = kAccessTimeLimit);

/// Converts the file under its own name, and returns the path of the original, which is kept beside it
/// ("Mill.job.access").
QString ConvertAccessFile(const QString& path);

}  // namespace korvel

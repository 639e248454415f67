// What a job's file may be called, wherever a job is made or named: the file list, the import, the job log.
#pragma once

#include <QString>

namespace korvel {

inline constexpr char kNotBareName[] = "Please do not use any of the characters / \\ : * ? \" < > | in the file name.";

/// It names a file in its folder, cannot lead out of it, and can be kept on the shop's other installations too.
bool IsBareFileName(const QString& name);
/// A line break, a tab or another control character, which would make a file that lists and mails as two names.
bool HasControlCharacter(const QString& name);
/// Its first point is not followed by exactly three characters.
bool HasExtraPeriod(const QString& name);

}  // namespace korvel

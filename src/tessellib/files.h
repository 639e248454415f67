// The careful file routines: they answer instead of throwing, and tell the user what stands in the way.
// The plain ones (exists, list, read, the parts of a path) are in "platform/system/files.h" and "paths.h".
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace korvel {

class Prompts;

QString StripExtensionFromFirstDot(const QString& text);
inline QString ChangeExtToNone(const QString& text) {
    return StripExtensionFromFirstDot(text);
}
/// None of / \ * . ?
bool IsValidFileName(const QString& name);
/// Trimmed, it has no blank and none of * @ / \ ?
bool IsValidName(const QString& name);
/// It has a point that is not followed by exactly two characters.
bool HasNonTwoDecimals(const QString& text);

/// -1 when the file is missing. A read-only file is made writable.
qint64 FileSizeOf(const QString& path);
/// "@" is the drive of the working folder. -1 when there is no such drive; `RangeError` below "@".
qint64 DriveFreeBytes(QChar drive);
/// The free megabytes, plus one, of the disk that holds the path; 0 for a network path.
/// Throws `RangeError` for a path that is empty or begins with no drive.
int DiskFreeMB(const QString& path);

/// Whether the folder exists afterwards. Folders on a network path are not made.
bool ForceFolder(const QString& path);
bool CanWriteToFolder(const QString& folder);

struct FileSearch {
    QString foundFolder;  ///< The last one with a match, with its backslash; empty when there is none.
    bool cancelled = false;
};
/// The mask may begin with subfolders ("Sched\Job.sch"). `cancel` is asked before each folder.
FileSearch SearchFiles(const QString& folder, const QString& mask, bool recurse,
                       const std::function<bool()>& cancel = {});

/// True means that the file is still in the way; the user has then been told.
bool DeleteFileChecked(Prompts& prompts, const QString& path);
/// Clears the way for a new PDF, which is the second file. True when both are gone.
bool DeleteFileOrWarn(Prompts& prompts, const QString& first, const QString& second,
                      const std::function<void(const QString&)>& showStatus = {});

struct CopyResult {
    bool copied = false;
    QString copyFileError = {};  ///< The step that failed, for the caller's own message.
    bool diskFull = false;       ///< There was no room for the copy.

    explicit operator bool() const { return copied; }
};
/// The destination may be a folder. After a failure it is as it was. An open database is copied consistently.
CopyResult CopyFileChecked(Prompts& prompts, const QString& source, const QString& destination);
/// Copies, then deletes the source. True when the destination has the source's content.
bool ReplaceFile(Prompts& prompts, const QString& source, const QString& destination);
/// Copies unless size and change time agree. Answers whether the destination exists afterwards.
bool RefreshFileCopy(Prompts& prompts, const QString& source, const QString& destination);

/// The chosen folder without its trailing backslash; empty when the user cancels.
QString BrowseForFolder(Prompts& prompts, const QString& title);
/// Opens at `folder`. With a `root`, only that folder or one below it is accepted.
std::optional<QString> BrowseForFolderRooted(Prompts& prompts, const QString& folder, const QString& title,
                                             const QString& root = {});

}  // namespace korvel

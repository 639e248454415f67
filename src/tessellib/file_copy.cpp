// Deleting, copying and replacing files.
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/file_hold.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

QString StepText(FileStep step, const QString& source, const QString& target) {
    switch (step) {
        case FileStep::Open: return "Could not open source file: " + ShownPath(source);
        case FileStep::Create: return "Could not create destination file: " + ShownPath(target);
        case FileStep::Read:
        case FileStep::Write: return "Error during writing of destination file.";
        case FileStep::Close: return "Error closing written destination file.";
        case FileStep::Replace: break;
    }
    return "File already exists and can not be deleted first (may be open).";
}

struct CopyFailure {
    FileStep step;
    bool diskFull = false;
};

/// Answers the step that failed, if any.
std::optional<CopyFailure> Copy(const QString& source, const QString& target) {
    try {
        // Byte for byte, a database that is open, or whose last writer died, could be caught between two states.
        if (IsFileHeld(source) || FileExists(JournalOf(source))) {
            try {
                CopyDatabase(source, target);
                return std::nullopt;
            } catch (const DamagedError&) {
                // A damaged file is copied as it is: the copy may be the one kept before a repair.
            }
        }
        CopyFileSafely(source, target);
        return std::nullopt;
    } catch (const FileError& error) {
        return CopyFailure{error.Step(), error.DiskFull()};
    } catch (const DatabaseError&) {
        return CopyFailure{IsFileHeld(target) ? FileStep::Replace : FileStep::Write};
    }
}

}  // namespace

bool DeleteFileChecked(Prompts& prompts, const QString& path) {
    if (!FileExists(path) || DeleteFile(path))
        return false;
    prompts.Tell(ShownPath(path) + " currently open by another application!", "Can not create file");
    return true;
}

bool DeleteFileOrWarn(Prompts& prompts, const QString& first, const QString& second,
                      const std::function<void(const QString&)>& showStatus) {
    const bool firstGone = DeleteFile(first);
    if (DeleteFile(second))
        return firstGone;
    if (showStatus)
        showStatus("  PDF report open");
    ShowInfo(prompts, "Please close application using: " + ShownPath(second), "File in use");
    return false;
}

CopyResult CopyFileChecked(Prompts& prompts, const QString& source, const QString& destination) {
    if (destination.isEmpty())
        return {false, "Unable to determine full destination file name."};
    QString target = FullPath(destination);
    const bool intoFolder = FolderExists(target);
    if (intoFolder)
        target = IncludeTrailingBackslash(target) + ExtractNamePart(source);

    if (source.compare(target, Qt::CaseInsensitive) == 0 || IsSameFile(source, target)) {
        ShowInfo(prompts, "Possible programming error, trying to copy " + ShownPath(source) + " to itself.",
                 "Copy Request Error");
        return {false, intoFolder ? "Destination is only a directory."
                                  : "Unable to determine if destination name includes directory."};
    }
    if (const auto failed = Copy(source, target))
        return {false, StepText(failed->step, source, target), failed->diskFull};
    return {true};
}

bool ReplaceFile(Prompts& prompts, const QString& source, const QString& destination) {
    if (source == destination)
        return FileExists(source);
    if (!CopyFileChecked(prompts, source, destination))
        return false;
    DeleteFile(source);
    return true;
}

bool RefreshFileCopy(Prompts& prompts, const QString& source, const QString& destination) {
    const bool upToDate = FileExists(destination) && FileSizeOf(source) == FileSizeOf(destination) &&
                          GetFileChangeTime(source) == GetFileChangeTime(destination);
    if (!upToDate)
        CopyFileChecked(prompts, source, destination);
    return FileExists(destination);
}

}  // namespace korvel

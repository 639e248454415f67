#include "mainwindow/jobfiles/job_names.h"

#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/shown_paths.h"
#include "platform/system/system_info.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr int kExtensionLength = 3;

}  // namespace

std::optional<QString> RenameExtraPeriod(Prompts& prompts, const QString& folder, const QString& name) {
    const QString corrected = StripExtensionFromFirstDot(name) + ".job";
    if (!prompts.Confirm("Can not use a file with a name with an extra period in it.\r\nRename it to: " + corrected,
                         "BAD FILE NAME"))
        return std::nullopt;
    return RenameToCorrected(prompts, folder, name, corrected) ? std::optional(corrected) : std::nullopt;
}

bool RenameToCorrected(Prompts& prompts, const QString& folder, const QString& name, const QString& corrected) {
    if (RenameJobFile(folder + name, folder + corrected))
        return true;
    if (JobNameTaken(folder + corrected))
        ShowInfo(prompts, "Can not copy to an existing file (" + corrected + ").", "CORRECTED FILE ALREADY EXISTS");
    else
        ShowInfo(prompts, "Can not rename file.", "PROBLEM");
    return false;
}

bool RenameJobFile(const QString& path, const QString& newPath) {
    if (JobNameTaken(newPath))
        return false;
    try {
        MoveFileSafely(path, newPath);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

bool JobNameTaken(const QString& path) {
    return FileExists(path) || FileExists(CheckedOutPath(path));
}

QString MarkerPath(const QString& jobPath) {
    return jobPath.left(jobPath.size() - kExtensionLength) + "Loc";
}

QString CheckedOutPath(const QString& jobPath) {
    return jobPath + ".CheckedOut";
}

QString LockFilePath(const QString& jobPath) {
    return jobPath.left(jobPath.size() - kExtensionLength) + "LDB";
}

QString UserIdentity() {
    return WindowsUserName() + " on " + ComputerName();
}

QString JobFileFilter(const QString& appTitle) {
    return appTitle + " Files (*.job)|*.job|All Files|*.*";
}

void TellJobMissing(Prompts& prompts, const QString& path) {
    ShowInfo(prompts, "The job " + ShownPath(path) + " does not exist", "File can not be copied");
}

void TellJobNotCopied(Prompts& prompts, const QString& path, const QString& reason) {
    ShowInfo(prompts, "The job " + ShownPath(path) + " could not be copied.\r\n" + reason, "File can not be copied");
}

QString CopyFailureText(const CopyResult& copy) {
    return copy.copyFileError + (copy.diskFull ? "\r\nThere is no room for it on that disk." : "");
}

CopyResult CopyJobFile(Prompts& prompts, const QString& source, const QString& copy) {
    if (FolderExists(copy))
        return {false, "A folder of that name is in the way:\r\n" + ShownPath(copy)};
    return CopyFileChecked(prompts, source, copy);
}

QString CheckedOutText(const QString& path) {
    return "A job of that name is checked out at\r\n" + ShownPath(path) + "\r\nand would come back over this one.";
}

bool MayReplaceJob(Prompts& prompts, const QString& path) {
    return !FileExists(path) ||
           prompts.Confirm("Found that the job already exists\r\n" + ShownPath(path) + "\r\n\r\nReplace it?",
                           "File exists");
}

}  // namespace korvel

/*
 * Copies job files into the backup folders switched on in the preferences and notes each copy in
 * the file list. BackupJob does the work for one job, folder by folder; closing a job and backing
 * up a selection both end there. A refusal concerns one folder, while a failed copy stops the job.
 * Problems with a folder are shown to the user as they occur, so callers need only the result.
 */
#include "mainwindow/backup/job_backup.h"

#include "core/context.h"
#include "core/preferences.h"
#include "mainwindow/jobfiles/job_desk.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/shown_paths.h"
#include "platform/system/sounds.h"
#include "schema/files.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace File = files::File;

struct BackupFolder {
    QString path;
    Column<QString> column;  ///< Of the file list: where the job's last copy went.
};

enum class Outcome {
    Copied,
    Refused,     ///< By this folder; another may do.
    CopyFailed,  ///< Which the next folder is spared.
};

// A folder counts only when it is switched on and has a path. Folder 1 comes first, so a failed
// copy to it means that folder 2 is not tried.
std::vector<BackupFolder> FoldersInUse(const BackupPreferences& backup) {
    std::vector<BackupFolder> folders;
    if (backup.backupEnabled1 && !backup.backupFolderPath1.isEmpty())
        folders.push_back({backup.backupFolderPath1, File::BackupFolder1});
    if (backup.backupEnabled2 && !backup.backupFolderPath2.isEmpty())
        folders.push_back({backup.backupFolderPath2, File::BackupFolder2});
    return folders;
}

Outcome BackupJobToFolder(const Context& context, FileList& list, const QString& path, const BackupFolder& folder) {
    Prompts& prompts = context.prompts;
    if (!ForceBackupFolder(prompts, folder.path))
        return Outcome::Refused;
    const QString name = ExtractNamePart(path);
    const QString destination = IncludeTrailingBackslash(folder.path) + name;
    // Copying a job onto itself, when its own folder is also a backup folder, or over a file that
    // is held is refused before anything is written.
    if (IsSameFile(path, destination) || IsFileHeld(destination)) {
        ShowInfo(prompts, "Could not overwrite existing file:\r\n" + ShownPath(destination), "Backup Failure");
        return Outcome::Refused;
    }
    if (const auto copy = CopyFileChecked(prompts, path, destination); !copy) {
        const QString failure = "Could not backup:\r\n" + ShownPath(path) + "\r\n to: \r\n" + ShownPath(destination);
        const QString reason = "\r\n\r\n" + copy.copyFileError;
        ShowInfo(prompts, failure + reason, "Backup Failure");
        if (!FileExists(destination))
            ShowInfo(prompts, failure + "\r\n\r\nCheck for proper desitnation name." + reason, "Backup Failure");
        return Outcome::CopyFailed;
    }
    // A job missing from the list is still copied; only the note of it is left out. The date comes
    // from the copy and is shared by both folders, while each folder has its own column.
    if (const auto row = list.Find(ExtractPathPart(path), name)) {
        list.Update((*row)[File::FileID], [&](Row& listed) {
            listed.Set(File::BackupDate, FileDateValue(destination));
            listed.Set(folder.column, folder.path);
        });
    }
    return Outcome::Copied;
}

}  // namespace

bool HasBackupFolder(const BackupPreferences& backup) {
    return !FoldersInUse(backup).empty();
}

bool ForceBackupFolder(Prompts& prompts, const QString& folder) {
    if (ForceFolder(folder))
        return true;
    ShowInfo(prompts, "Unable to find or create folder:\r\n" + ShownPath(folder), "Folder not available");
    return false;
}

bool BackupJob(const Context& context, FileList& list, const QString& path) {
    if (!FileExists(path))
        return false;
    bool complete = true;
    for (const BackupFolder& folder : FoldersInUse(context.preferences.backup)) {
        const Outcome outcome = BackupJobToFolder(context, list, path, folder);
        if (outcome == Outcome::CopyFailed)
            return false;
        // A refusal lets the loop go on but still spoils the result: with folder 1 refused and
        // folder 2 copied, the answer is false although the second copy exists.
        complete = complete && outcome == Outcome::Copied;
    }
    return complete;
}

void BackupClosedJob(const Context& context, FileList& list, const QString& path, bool changed) {
    const BackupPreferences& backup = context.preferences.backup;
    if (!backup.autoBackupEnabled || !HasBackupFolder(backup))
        return;
    const auto row = list.Find(ExtractPathPart(path), ExtractNamePart(path));
    const auto lacksCopy = [&](const BackupFolder& folder) { return (*row)[folder.column] != folder.path; };
    // `row` is tested first because lacksCopy reads through it; an unlisted job is therefore not
    // backed up here. An unchanged job is copied again when a folder's path in the preferences
    // differs from the recorded one, as after choosing a new folder.
    if (row && (changed || std::ranges::any_of(FoldersInUse(backup), lacksCopy)))
        BackupJob(context, list, path);
}

void BackupSelectedJobs(JobDesk& desk, const std::vector<int>& fileIDs) {
    const Context& context = desk.context;
    if (!desk.list.HasRows())
        return;
    int count = 0;
    {
        const ProgressScope notice(context.progress, "Backing up");
        for (const ListedJob& job : desk.list.JobsOf(fileIDs)) {
            context.progress.SetStatus("Job: " + job.name);
            // When AskToClose says no, BackupJob is not called and the job is reported like a
            // failed one.
            if (desk.jobs.AskToClose(job.Path(), "copied") && BackupJob(context, desk.list, job.Path())) {
                ++count;
                continue;
            }
            context.sounds.Play("Alert.wav");
            ShowInfo(context.prompts, "Could not backup file: " + ShownPath(job.Path()), "PROBLEM");
        }
    }
    if (count > 0)
        ShowInfo(context.prompts, "Backed up " + QString::number(count) + " job" + (count > 1 ? "s." : "."),
                 "Completed");
}

}  // namespace korvel

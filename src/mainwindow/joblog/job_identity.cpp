/*
 * Brings job files, their rows in the file list and the open windows into agreement on a job's
 * name and JobID. A check request looks the JobID up, makes its row and customer current, and
 * opens the file. A rename closes the job's windows, copies the file to its new name, updates the
 * row and opens the job again, in that order, since each step needs the one before. A new JobID is
 * only written to the row of the job that has the window.
 */
#include "mainwindow/joblog/job_identity.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/program_info.h"
#include "data/record_edits.h"
#include "mainwindow/jobfiles/job_desk.h"
#include "mainwindow/jobfiles/job_names.h"
#include "mainwindow/jobfiles/job_opening.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "platform/system/file_access.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace File = files::File;

// Also used when no copy was tried, for example because the new name is taken. `reason` is then
// empty and the message ends without it.
void AskForManualRename(const Context& context, const QString& oldPath, const QString& newPath, const QString& reason) {
    ShowInfo(context.prompts,
             "The RezUre database has this job stored as \r\n" + ShownPath(newPath) +
                 "\r\nbut something conflicted in performing the copy.\r\n"
                 "You will need to manually rename the file in " +
                 context.program.appTitle + " that is currently named\r\n" + ShownPath(oldPath) +
                 "\r\nThis can be done within Korvel under \"File, Rename highlighted job file name\" after clearing "
                 "the conflict" +
                 (reason.isEmpty() ? "" : "\r\n\r\n" + reason),
             "Manual change required");
}

/// No other file is ever replaced, and the old one goes only when the new one is complete.
bool TakeJobLogName(const Context& context, const QString& oldPath, const QString& newName) {
    const QString newPath = ExtractPathPart(oldPath) + newName;
    // The new name must be a plain file name, so that joined to the old folder it cannot lead to
    // another one.
    const bool isBareName = !newName.isEmpty() && IsBareFileName(newName);
    // A file that already goes by the new name counts as renamed, and nothing is copied or
    // deleted.
    if (isBareName && IsSameFile(oldPath, newPath))
        return true;
    CopyResult copy;
    // When one of these conditions fails, `copy` stays empty and the user is asked to rename by
    // hand, with the old file left as it was.
    if (isBareName && !FolderExists(newPath) && !JobNameTaken(newPath) && !IsFileHeld(oldPath))
        copy = CopyFileChecked(context.prompts, oldPath, newPath);
    if (copy) {
        // Reads the access rights from the old file, so it has to come before the deletion.
        InheritAccess(LocalPath(oldPath), LocalPath(newPath));
        DeleteFile(oldPath);
    } else
        AskForManualRename(context, oldPath, newPath, copy.copyFileError);
    return copy.copied;
}

}  // namespace

void OpenRezUreCheckJob(JobDesk& desk, const QString& path, const QString& rezUreJobID) {
    CurrentCustomer& current = desk.context.customer;
    // Cleared first, so that nothing of the previous selection remains. An unlisted job opens with
    // both at -1; a listed one whose customer is not found keeps its FileID, with currentCustID at
    // -1.
    current.currentFileID = current.currentCustID = -1;
    if (const auto row = desk.list.Database().QueryFirst("SELECT * FROM File WHERE JobID = ?", {rezUreJobID})) {
        current.currentFileID = (*row)[File::FileID];
        if (desk.list.Customers().Find({files::Cust::CustID}, {row->Get(File::CustID)}))
            current.currentCustID = (*row)[File::CustID];
    }
    // Folder and name come from the given path, not from the row found by JobID, so that very file
    // is opened. OpenJobWindow reads them from the context, hence the order.
    desk.context.job.jobFolder = ExtractPathPart(path);
    desk.context.job.jobFileName = ExtractNamePart(path);
    desk.jobs.OpenJobWindow();
}

void ApplyRezUreRename(JobDesk& desk, int index, const QString& newName, const QString& jobID) {
    const Context& context = desk.context;
    const TOpenForms* entry = desk.jobs.OpenJobEntry(index);
    if (!entry)
        return;
    // `entry` points into the map of open windows and is gone after CloseWindowsOf, so what is
    // needed later is copied out now.
    const QString oldPath = entry->jobPath;
    const QString folder = ExtractPathPart(oldPath);
    const int fileID = entry->fileID;
    // Closes all windows of the job, not just `index`. This also checks in a local copy, so that
    // the file copied next holds the edits made there.
    desk.jobs.CloseWindowsOf(oldPath);
    if (!TakeJobLogName(context, oldPath, newName))
        return;

    // Set only now, because closing the windows put the old folder and name into the context.
    context.job.jobFolder = folder;
    context.job.jobFileName = newName;
    // The file already has its new name at this point. Without a row there is nothing to update,
    // so the user is told both names and the job is not opened.
    if (!desk.list.RowOf(fileID)) {
        const QString& title = context.program.appTitle;
        ShowInfo(context.prompts,
                 "Unable to find job in " + title + " to rename for future selections\r\nOld name: " +
                     ExtractNamePart(oldPath) + "\r\nNew Name: " + ShownPath(folder + newName),
                 "Old File name not found in " + title);
        return;
    }
    desk.list.Update(fileID, [&](Row& row) {
        row.Set(File::Name, newName);
        // An empty JobID leaves the listed one in place.
        if (!jobID.isEmpty())
            row.Set(File::JobID, jobID);
    });
    // The row already has the new name here. Skip keeps a JobID that is also listed for another
    // file from being replaced as if this job were a copy.
    if (RegisterJobFile(desk, folder, newName, JobIDCheck::Skip))
        OpenSelectedJob(desk);
}

void SaveNewJobId(JobDesk& desk, int index, const QString& jobID) {
    const Context& context = desk.context;
    const TOpenForms* entry = desk.jobs.OpenJobEntry(index);
    if (!entry)
        return;
    context.progress.SetStatus("Saving Files JobID", 3);
    // Clears the status text on every way out, after a failure too.
    const Finally clear([&] { context.progress.SetStatus("", 3); });
    try {
        desk.list.Update(entry->fileID, [&](Row& row) { row.Set(File::JobID, jobID); });
    } catch (const Error&) {
        // A failed write is answered with a request to rebuild the files and a message to the
        // user; the error goes no further.
        RequestFilesRebuild(desk.db);
        ShowInfo(context.prompts,
                 "Please do a " + context.program.appTitle +
                     " update immediately, even if you have the current listed version.",
                 "Update needed");
    }
}

}  // namespace korvel

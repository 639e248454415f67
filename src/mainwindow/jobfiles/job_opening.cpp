#include "mainwindow/jobfiles/job_opening.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/network_folders.h"
#include "data/open/job_identity.h"
#include "mainwindow/jobfiles/check_out.h"
#include "mainwindow/jobfiles/job_names.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace File = files::File;

void ListNewName(JobDesk& desk, ListedJob& job, const QString& name) {
    try {
        desk.list.Update(job.fileID, [&](Row& row) { row.Set(File::Name, name); });
    } catch (const Error&) {
        RenameJobFile(job.folder + name, job.Path());
        throw;
    }
    job.name = name;
}

bool PutExtraPeriodRight(JobDesk& desk, ListedJob& job) {
    if (!HasExtraPeriod(job.name))
        return true;
    const auto corrected = RenameExtraPeriod(desk.context.prompts, job.folder, job.name);
    if (corrected)
        ListNewName(desk, job, *corrected);
    return corrected.has_value();
}

bool PutOldExtensionRight(JobDesk& desk, ListedJob& job) {
    if (!job.name.endsWith(".PFL", Qt::CaseInsensitive) || !FileExists(job.Path()))
        return true;
    const QString corrected = ChangeFileExt(job.name, ".job");
    if (!RenameToCorrected(desk.context.prompts, job.folder, job.name, corrected))
        return false;
    ListNewName(desk, job, corrected);
    return true;
}

bool CreateMissingJob(JobDesk& desk, const ListedJob& job) {
    Prompts& prompts = desk.context.prompts;
    // A share that is not mounted looks the same: Enter must not put an empty job in its place.
    if (prompts.ConfirmCarefully("File does not exist.  Create " + ShownPath(job.Path()) + " as NEW?",
                                 "FILE NOT FOUND"))
        return CreateNewJob(desk.db, job.Path());
    if (prompts.ConfirmCarefully("Would you like to remove " + ShownPath(job.Path()) + " from the list", "DELETE?"))
        desk.list.Remove(job.fileID);
    return false;
}

/// Whether there is a file to open; `opening` learns which.
bool FindJobFile(JobDesk& desk, const ListedJob& job, JobOpening& opening) {
    const JobCheckOut checkOut(desk.context, desk.list, job.Path());
    opening.reuseLocalCopy = checkOut.HeldByCaller() && checkOut.HasLocalCopy();
    if (opening.reuseLocalCopy || FileExists(job.Path()) || desk.jobs.IsJobOpen(job.folder, job.name))
        return true;
    if (!FileExists(CheckedOutPath(job.Path())))
        return opening.marks.newJob = CreateMissingJob(desk, job);
    if (!checkOut.AskToOverride())
        return false;
    // While another user holds the job, an old local copy is not taken for it without a question of its own.
    opening.reuseLocalCopy = checkOut.HasLocalCopy() && !checkOut.Holder();
    return opening.reuseLocalCopy || checkOut.RestoreCheckedOut();
}

}  // namespace

void SelectJob(JobDesk& desk, int selectedRows) {
    if (!desk.list.IsOpen())
        return;
    if (selectedRows > 1)
        ShowInfo(desk.context.prompts, "Can only open one job at a time.", "Multiple jobs selected");
    else if (desk.list.Current().name.isEmpty())
        AddJob(desk);
    else
        OpenSelectedJob(desk);
}

void OpenSelectedJob(JobDesk& desk, JobOpening opening) {
    const Context& context = desk.context;
    if (!desk.list.HasRows())
        return;
    ListedJob job = desk.list.Current();
    if (job.folder.isEmpty())
        job.folder = context.folders.jobsFolder;
    if (job.name.isEmpty())
        job.name = context.job.jobFileName;
    // Two listings of one job that know nothing of each other would overwrite each other's work.
    if (!opening.marks.fromListing && desk.jobs.BringOpenJobToFront(job.Path()))
        return;

    if (!ReachFolder(context, job.folder, "Unable to open folder location:\r\n" + ShownPath(job.folder) + "\r\n") ||
        !PutExtraPeriodRight(desk, job) || !PutOldExtensionRight(desk, job) || !FindJobFile(desk, job, opening))
        return;
    // Before it is checked out, which would rename it.
    if (!desk.jobs.IsJobOpen(job.folder, job.name) && !IsOpenableJob(context, job.Path()))
        return;
    DeleteFile(LockFilePath(job.Path()));
    context.job.jobFolder = job.folder;
    context.job.jobFileName = job.name;
    context.customer.currentFileID = job.fileID;
    desk.jobs.OpenJobWindow(opening);
}

void OpenNamedJob(JobDesk& desk, const std::function<void()>& showCustomer,
                  const std::function<void()>& chooseCustomer) {
    CurrentJob& job = desk.context.job;
    const QString folder = job.jobFolder;
    const QString name = job.jobFileName;
    // By name alone: reached by another path, the job would be registered again and wiped as a copy of itself.
    if (desk.list.Files().Locate(File::Name, name))
        return OpenSelectedJob(desk);
    if (const auto row = desk.list.Database().QueryFirst("SELECT * FROM File WHERE Name = ?", {name})) {
        desk.context.customer.currentFileID = (*row)[File::FileID];
        desk.context.customer.currentCustID = (*row)[File::CustID];
        showCustomer();
        // A row whose customer is gone goes to the one that is shown.
        if (!desk.list.GoTo((*row)[File::FileID]))
            desk.list.Store((*row)[File::Location], (*row)[File::Name], {});
        return OpenSelectedJob(desk);
    }
    if (desk.jobs.OpenJobCount() == 0)
        chooseCustomer();
    job.jobFolder = folder;
    job.jobFileName = name;
    RegisterAndOpenJob(desk);
}

void RegisterAndOpenJob(JobDesk& desk, const ListingMarks& marks) {
    const CurrentJob job = desk.context.job;
    if (RegisterJobFile(desk, job.jobFolder, job.jobFileName))
        OpenSelectedJob(desk, {.marks = marks});
}

}  // namespace korvel

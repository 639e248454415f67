#include "mainwindow/jobfiles/new_jobs.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/network_folders.h"
#include "core/outside_databases.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/choose_job_files.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/open/databases.h"
#include "data/open/job_identity.h"
#include "data/open/job_template.h"
#include "data/open/own_file.h"
#include "data/transfer/copied_job.h"
#include "mainwindow/jobfiles/job_names.h"
#include "mainwindow/jobfiles/job_opening.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/files.h"
#include "tessellib/guid.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Cust = files::Cust;
namespace File = files::File;

constexpr int kReconnectAttempts = 10;

void FollowBranchJobsFolder(JobDesk& desk) {
    const Context& context = desk.context;
    const auto customer =
        desk.list.Database().QueryFirst("SELECT * FROM Cust WHERE CustID = ?", {context.customer.currentCustID});
    if (!context.outside.folderLocationsJobs || !customer || (*customer)[Cust::SetAddFolder])
        return;
    QString folder = desk.db.Branches().BranchDefaultJobsFolder(customer->Trimmed(Cust::Warehouse));
    if (folder.isEmpty())
        folder = customer->Trimmed(Cust::AddFolder);
    for (const QString& candidate : {folder, context.folders.jobsFolder, context.folders.userDataFolder}) {
        if (!candidate.isEmpty() && FolderExists(candidate)) {
            context.folders.jobsFolder = IncludeTrailingBackslash(candidate);
            return;
        }
    }
}

/// Empty when the job has none, or cannot be read.
QString ReadJobID(const QString& path) {
    try {
        return Connection(path, OpenMode::ReadOnly).Scalar("SELECT JobID FROM JobHeader").ToText().trimmed();
    } catch (const DatabaseError&) {
        return {};
    }
}

/// The JobID to list a job under, after making sure that it is the job's own.
QString OwnJobID(JobDesk& desk, const QString& path, JobIDCheck check) {
    const QString jobID = ReadJobID(path);
    if (check == JobIDCheck::Skip)
        return jobID;
    if (!jobID.isEmpty()) {
        const Rows namesakes = desk.list.Database().Query("SELECT * FROM File WHERE JobID = ?", {jobID});
        // The same file, listed by another path, is no copy.
        if (std::ranges::all_of(namesakes, [&](const Row& row) { return IsSameJob(ListedJob::Of(row).Path(), path); }))
            return jobID;
    }
    try {
        return ClearCopiedJobData(desk.context.prompts, path);
    } catch (const DatabaseError&) {
        // A job that is away or damaged is listed all the same: opening it deals with that. A copy that keeps its
        // source's identity would overwrite the source's entries in the other programs.
        if (!jobID.isEmpty())
            throw;
        return {};
    }
}

}  // namespace

bool ReachFolder(const Context& context, const QString& folder, const QString& complaint) {
    if (ReconnectNetworkFolder(context, folder, kReconnectAttempts))
        return true;
    if (IsUncPath(folder)) {
        ShowInfo(context.prompts, complaint + "\r\nMake sure the Network is available and the server computer is ON.",
                 "Network connection problem");
    } else {
        ShowInfo(context.prompts, complaint.trimmed(), "Folder not found");
    }
    return false;
}

void CheckNewJobsFolder(const Context& context) {
    QString& folder = context.folders.jobsFolder;
    const QString fallback = context.folders.userDataFolder + "Jobs Folder";
    if (ReachFolder(context, folder,
                    "Could not find folder assigned for new jobs:\r\n" + ShownPath(folder) +
                        "\r\n\r\nThis session will use  " + ShownPath(fallback) +
                        "  instead, unless changed via Options."))
        return;
    folder = IncludeTrailingBackslash(fallback);
    MakeFolder(folder);
}

void AddJob(JobDesk& desk) {
    const Context& context = desk.context;
    CheckNewJobsFolder(context);
    FollowBranchJobsFolder(desk);
    const auto chosen = context.windows.Open(ChooseJobFiles{});
    if (!chosen)
        return;
    context.job.jobFolder = chosen->folder;
    context.job.jobFileName = chosen->fileNames.value(0);
    context.flags.restructureAddedJob = chosen->restructure;

    const QString path = context.job.jobFolder + context.job.jobFileName;
    const bool exists = JobNameTaken(path);
    if (exists || CreateNewJob(desk.db, path)) {
        RegisterAndOpenJob(
            desk, {.newJob = true, .reSynch = exists && desk.db.Files().abbrAlt && context.preferences.allowAbbrAlt});
    }
}

void IncludeExistingJobFiles(JobDesk& desk) {
    const Context& context = desk.context;
    CheckNewJobsFolder(context);
    const auto chosen = context.windows.Open(ChooseJobFiles{.includeMode = true});
    if (!chosen || chosen->fileNames.isEmpty())
        return;
    const ProgressScope notice(context.progress, "Adding jobs");
    // Closed meanwhile, so that the list is read once and not once for each job.
    desk.list.Close();
    try {
        for (const QString& name : chosen->fileNames) {
            context.progress.SetStatus(name);
            // A stray file that was refused keeps none of the jobs after it out of the list.
            RegisterJobFile(desk, chosen->folder, name);
        }
    } catch (const std::exception&) {
        desk.list.Open();
        throw;
    }
    desk.list.Open();
}

bool CreateNewJob(TModDB& db, const QString& path) {
    const Context& context = db.context;
    const Scoped batch(context.flags.inBatchOperation, true);
    context.flags.restructureAddedJob = false;
    if (!CheckJobInitExists(db))
        return false;
    const bool existed = FileExists(path);
    try {
        const QString jobInit = context.folders.dataFolder + "JobInit.mdb";
        try {
            StampJobAdminVersion(context, jobInit);
        } catch (const ReadOnlyError&) {
            // The template of a shared installation may be the program folder's, which its users may not write;
            // the new job then carries the catalogue's version itself.
        }
        CopyDatabase(jobInit, path);
        StampJobAdminVersion(context, path);
        StampNewJob(context, path);
        return true;
    } catch (const Error&) {
        if (!existed)
            DeleteFile(path);
    }
    ShowInfo(context.prompts,
             context.folders.dataFolder.contains("C:\\Program Files", Qt::CaseInsensitive)
                 ? QString("Data files can not be saved under a \"C:\\Program Files\" folder.")
                 : "There was a problem trying to create the job.  Try exiting " + context.program.appTitle +
                       " and trying again.",
             "File Creation Problem");
    return false;
}

void StampNewJob(const Context& context, const QString& path) {
    Connection(path).Execute("UPDATE System SET CreationApp = ?, CreateVersion = ?",
                             {context.program.appTitle, context.program.programVersion});
}

void LowerJobUpdateVersion(const QString& path) {
    Connection(path).Execute("UPDATE System SET UpdateVersion = UpdateVersion - 1");
}

bool RegisterJobFile(JobDesk& desk, const QString& folder, const QString& name, JobIDCheck check) {
    const Context& context = desk.context;
    context.customer.currentFileID = -1;
    RowChange describe;
    if (!desk.list.Find(folder, name)) {
        // Listing it would already write to it: the copy check stamps a job of its own.
        if (!IsOpenableJob(context, folder + name))
            return false;
        try {
            describe = [jobID = OwnJobID(desk, folder + name, check), path = folder + name](Row& row) {
                row.Set(File::JobID, jobID.isEmpty() ? TGuidEx::GuidToText(TGuidEx::NewGuid()) : jobID);
                row.Set(File::Modified, FileDateValue(path));
            };
        } catch (const ReadOnlyError&) {
            // A copy that cannot take an identity of its own is not listed under its source's.
            if (!CanWriteToFolder(folder))
                TellFolderNotWritable(context, folder + name);
            else
                TellJobReadOnly(context, folder + name);
            return false;
        }
    }
    try {
        desk.list.Store(folder, name, describe);
        return true;
    } catch (const DatabaseError&) {
        ShowInfo(context.prompts,
                 "Unable to save the job to the Files list.\r\nYou should Re-start " + context.program.appTitle +
                     " before you try again.",
                 "Data Save problem");
        return false;
    }
}

}  // namespace korvel

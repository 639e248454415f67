/*
 * Carries out the commands that rename, copy, move, repair or reassign the jobs of the file list.
 * Most take the selected job, check that its file is there, ask the user, and then change the file
 * before its row. Renaming and copying work on a new file first, so the old job stays usable if a
 * step fails. Jobs that are open are closed before they are renamed or repaired. The last two
 * commands work on the file list's own database instead of on one job.
 */
#include "mainwindow/jobfiles/job_maintenance.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/requests/choose_job_customer.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/open/job_template.h"
#include "data/open/repair.h"
#include "data/transfer/copied_job.h"
#include "mainwindow/jobfiles/job_names.h"
#include "mainwindow/jobfiles/job_opening.h"
#include "mainwindow/jobfiles/new_jobs.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/file_access.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/files.h"
#include "tessellib/guid.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace File = files::File;

constexpr char kNotRenamed[] = "File can not be renamed";
constexpr char kNotCopied[] = "File can not be copied";

// The extension counts in any case and anywhere in the name: "Deck.JOB" stays as it is and "Deck"
// becomes "Deck.job".
QString WithJobExtension(const QString& name) {
    return name.contains(".job", Qt::CaseInsensitive) ? name : name + ".job";
}

/// To the scheduler, the job log or quote tracking, which know the job by its name.
bool WasSent(const QString& path) {
    const Row system = Connection(path, OpenMode::ReadOnly).QueryFirst("SELECT * FROM System").value_or(Row());
    // A column that the job does not have counts as not sent.
    return std::ranges::any_of(std::array<ColumnName, 3>{"SentToZazAdizi", "SentToRezUre", "SentToVelmost"},
                               [&](ColumnName flag) { return system.Has(flag) && system.Get(flag).ToBool(); });
}

/// Empty when the job keeps its name.
QString AskNewName(Prompts& prompts, const ListedJob& job) {
    const QString stem = ChangeFileExt(job.name, "");
    const QString answer =
        prompts.Input({"Renaming " + stem, "Enter new file name of job", stem}).value_or("").trimmed();
    const QString name = WithJobExtension(answer);
    // The answer is tested as well as the name, because an empty answer has become ".job" by now.
    // A change of case alone, "Roof" to "ROOF", counts as the same name: on Windows both are one
    // file, which `GiveNewName` would delete after copying it.
    if (answer.isEmpty() || name.compare(job.name, Qt::CaseInsensitive) == 0)
        return {};
    // The first test that applies gives its message, and the function then ends with an empty
    // name. Only a name that passes them all is returned.
    if (HasExtraPeriod(answer))
        ShowInfo(prompts, "Please do not use a DOT in the file name.", kNotRenamed);
    else if (!IsBareFileName(answer))
        ShowInfo(prompts, kNotBareName, kNotRenamed);
    else if (JobNameTaken(job.folder + name) || FolderExists(job.folder + name))
        ShowInfo(prompts, "The job " + ShownPath(job.folder + name) + " already exists", kNotRenamed);
    else
        return name;
    return {};
}

/// The old file goes last, so that whatever fails, the row names a whole job.
void GiveNewName(JobDesk& desk, const ListedJob& job, const QString& name, bool newIdentity) {
    Prompts& prompts = desk.context.prompts;
    const Scoped batch(desk.context.flags.inBatchOperation, true);
    const QString renamed = job.folder + name;
    // A held file and a failed copy end in the same message, and the row has not been touched in
    // either case.
    if (IsFileHeld(job.Path()) || !CopyFileChecked(prompts, job.Path(), renamed)) {
        ShowInfo(prompts, "The job " + ShownPath(job.Path()) + " is currently active", kNotRenamed);
        return;
    }
    InheritAccess(LocalPath(job.Path()), LocalPath(renamed));
    try {
        // Done on the new file before the row names it. The old file keeps its data until it is
        // deleted.
        const QString jobID = newIdentity ? ClearCopiedJobData(prompts, renamed) : QString();
        desk.list.Update(job.fileID, [&](Row& row) {
            row.Set(File::Name, name);
            if (newIdentity)
                row.Set(File::JobID, jobID);
        });
    } catch (const Error&) {
        // The row still names the old file, so the half-finished one is removed and the caller
        // gets the error.
        DeleteFile(renamed);
        throw;
    }
    DeleteFile(job.Path());
}

// Shared by both copy commands. Gives nothing when no job is listed or its file is missing, and
// only the missing file is reported.
std::optional<ListedJob> JobToCopy(JobDesk& desk) {
    if (!desk.list.HasRows())
        return std::nullopt;
    const ListedJob job = desk.list.Current();
    if (FileExists(job.Path()))
        return job;
    TellJobMissing(desk.context.prompts, job.Path());
    return std::nullopt;
}

/// The copy gets its own identity on the way, so that no failure leaves a twin of the job behind.
bool CopyAndList(JobDesk& desk, const ListedJob& job, const QString& folder, const QString& name) {
    const Context& context = desk.context;
    const Scoped batch(context.flags.inBatchOperation, true);
    // The new GUID keeps the draft from meeting another file in the temporary folder.
    const QString draft = context.folders.tempWorkFolder + TGuidEx::GuidToText(TGuidEx::NewGuid()) + ".job";
    const Finally discard([&] { DeleteFile(draft); });
    // Comes before any copying. A job of the target's name that is checked out would otherwise be
    // written back over the new copy later.
    if (FileExists(CheckedOutPath(folder + name))) {
        TellJobNotCopied(context.prompts, job.Path(), CheckedOutText(folder + name));
        return false;
    }
    QString jobID;
    CopyResult copied = CopyFileChecked(context.prompts, job.Path(), draft);
    try {
        // An empty `jobID` means from here on that the draft has no identity of its own. It must
        // then not reach the target.
        if (copied)
            jobID = ClearCopiedJobData(context.prompts, draft);
    } catch (const DatabaseError& error) {
        jobID.clear();
        // `copied` may still stand for the successful first copy, so the message is put into it
        // for `CopyFailureText`, and the tests below look at `jobID` too.
        copied.copyFileError = MessageOf(error);
    }
    if (copied && !jobID.isEmpty())
        copied = CopyJobFile(context.prompts, draft, folder + name);
    if (!copied || jobID.isEmpty()) {
        TellJobNotCopied(context.prompts, job.Path(), CopyFailureText(copied));
        return false;
    }
    // `Store` sets the customer, folder and name, and makes the row current. The rest has to be
    // given here, with the time read from the finished copy.
    desk.list.Store(folder, name, [&](Row& row) {
        row.Set(File::Desc, job.desc);
        row.Set(File::JobID, jobID);
        row.Set(File::Modified, FileDateValue(folder + name));
    });
    return true;
}

/// A file that someone has open, on this computer or another, cannot be compacted: the user must hear that
/// nothing was done, rather than trust a repair that never happened.
bool Compact(const Context& context, const QString& path) {
    if (RepairDatabase(context, path))
        return true;
    // Asked only after the repair has failed, to choose between the two messages.
    if (IsDatabaseOpen(path))
        ShowInfo(context.prompts, "File " + ShownPath(path) + "\r\nis in use and can not be compacted.", "FILE IN USE");
    else
        ShowInfo(context.prompts, "File " + ShownPath(path) + "\r\ncould not be compacted.", "NOT COMPACTED");
    return false;
}

}  // namespace

void RenameJob(JobDesk& desk) {
    if (!desk.list.HasRows())
        return;
    Prompts& prompts = desk.context.prompts;
    const ListedJob job = desk.list.Current();
    if (!FileExists(job.Path())) {
        ShowInfo(prompts, "File " + ShownPath(job.Path()) + " is not available to rename", "File not found");
        return;
    }
    // Read before the job is closed and renamed. The answer decides about the warning here and
    // about the new identity in `GiveNewName`.
    const bool sent = WasSent(job.Path());
    if (sent &&
        !prompts.Confirm("Renaming will clear out all ZazAdizi, RezUre, Velmost, and Bundling data.\r\n\r\nContinue?",
                         "Confirmation"))
        return;
    // The job has to be closed before the new name is asked for. If the user declines, the name
    // stays empty and nothing happens.
    const QString name = desk.jobs.AskToClose(job.Path(), "renamed") ? AskNewName(prompts, job) : QString();
    if (!name.isEmpty())
        GiveNewName(desk, job, name, sent);
}

void CopyJob(JobDesk& desk) {
    Prompts& prompts = desk.context.prompts;
    const auto job = JobToCopy(desk);
    if (!job)
        return;
    // Dots and backslashes are taken out without a message, so "Roof v1.2" becomes "Roof v12" and
    // then "Roof v12.job".
    const QString stem = prompts.Input({"Copying " + job->name, "Enter file name of new job"})
                             .value_or("")
                             .remove('.')
                             .remove('\\')
                             .trimmed();
    if (stem.isEmpty())
        return;
    const QString name = stem + ".job";
    // Unlike the copy to another folder, this one does not offer to replace a job: a name in use
    // ends the command.
    if (!IsBareFileName(name))
        ShowInfo(prompts, kNotBareName, kNotCopied);
    else if (JobNameTaken(job->folder + name) || FolderExists(job->folder + name))
        ShowInfo(prompts, "The job " + ShownPath(job->folder + name) + " already exists", kNotCopied);
    else
        CopyAndList(desk, *job, job->folder, name);
}

void CopyJobToAnotherFolder(JobDesk& desk) {
    const Context& context = desk.context;
    const auto job = JobToCopy(desk);
    if (!job)
        return;
    // A reference into the preferences, so the assignment at the end changes the setting itself.
    QString& lastTarget = context.preferences.copyToLoc;
    const auto chosen = context.windows.Open(ChooseFolder{.folder = lastTarget.isEmpty() ? job->folder : lastTarget,
                                                          .jobLabel = "Source job: " + job->name,
                                                          .fileFilter = JobFileFilter(context.program.appTitle),
                                                          .proposedFileName = job->name,
                                                          .foldersOnly = true,
                                                          .showLocationGrid = true,
                                                          .locationGridAllowed = context.folders.virtualInstall});
    if (!chosen || chosen->isEmpty())
        return;
    const QString folder = IncludeTrailingBackslash(StoredPath(*chosen));
    const QString name = WithJobExtension(job->name);
    // The conditions run from left to right: permission to replace, then the test that the target
    // is not the job itself, then the copy. The folder is remembered only when all three hold.
    if (MayReplaceJob(context.prompts, folder + name) && !IsSameFile(job->Path(), folder + name) &&
        CopyAndList(desk, *job, folder, name))
        lastTarget = folder;
}

void MoveJobToCustomer(JobDesk& desk) {
    if (!desk.list.HasRows())
        return;
    const ListedJob job = desk.list.Current();
    // Taken before the change, because the job leaves this customer's list and the row after it
    // should become current.
    const int position = desk.list.Position();
    try {
        // One statement marks the current customer and clears the mark on all others before the
        // window opens.
        desk.list.Database().Execute("UPDATE Cust SET Selected = (CustID = ?)", {desk.context.customer.currentCustID});
    } catch (const DatabaseError&) {
        return;
    }
    if (const auto custID = desk.context.windows.Open(ChooseJobCustomer{job.Path()})) {
        desk.list.Update(job.fileID, [&](Row& row) { row.Set(File::CustID, *custID); });
        desk.list.Reopen(position);
    }
    // Also done when the user cancels the choice.
    desk.list.ReopenCustomers();
}

void RepairJob(JobDesk& desk) {
    if (!desk.list.HasRows())
        return;
    const ListedJob job = desk.list.Current();
    // First, because closing brings a checked-out job back.
    const bool wasOpen = desk.jobs.CloseWindowsOf(job.Path());
    if (!FileExists(job.Path())) {
        ShowInfo(desk.context.prompts, "File " + ShownPath(job.Path()) + "\r\ndoes not exist and can not be compacted.",
                 "FILE NOT FOUND");
        return;
    }
    // The job's update version is lowered only after a compaction that worked.
    if (Compact(desk.context, job.Path()))
        LowerJobUpdateVersion(job.Path());
    // The job is opened again even if it could not be compacted, as long as its row is still
    // shown.
    if (wasOpen && desk.list.GoTo(job.fileID))
        OpenSelectedJob(desk);
}

void DefineFreshCadJob(JobDesk& desk) {
    if (desk.list.HasRows() &&
        desk.context.prompts.Confirm(
            "This will define the selected job as one Created by RirEdi which has not yet been opened.\r\n"
            "The RirEdi defaults will be set when next opened.\r\n\r\nDo you wish to continue with this setting "
            "change?",
            "RirEdi confirmation"))
        SetUnopenedExternalJob(desk.context, desk.list.Current().Path());
}

void RepairFilesDatabase(JobDesk& desk) {
    const Context& context = desk.context;
    // The program itself holds this database open, so it can be compacted only while the list is
    // disconnected. `Compact` reports a failure to the user, and the list is opened again either
    // way.
    if (context.prompts.Confirm("Are you sure you want to Repair your Files and Customers database?",
                                "Repair Files and Customers"))
        desk.list.WhileDisconnected([&] { Compact(context, context.folders.userDataFolder + "Files.mdb"); });
    // Posted whether or not the user agreed to the repair.
    context.mainWindow.Post(MainMessage::ApplyCurrentCustomer);
}

// Changes only the folders stored in the list, for the jobs of every customer. No file is moved.
void ChangeStoredFolderNames(JobDesk& desk) {
    const auto change = desk.context.windows.Open(AskFolderChange{desk.list.Current().folder, false});
    // An empty old text would be found at the start of every location, and the new one would be
    // put in front of each.
    if (!change || change->folderChangeOld.isEmpty())
        return;
    Connection& files = desk.list.Database();
    Transaction all(files);
    for (Row& row : files.ReadTable("File")) {
        QString location = row[File::Location];
        // Replaces the first match, with regard to case, wherever it stands in the path. Changing
        // "C:\Jobs\" to "D:\Jobs\" turns "C:\Jobs\North\" into "D:\Jobs\North\".
        if (const qsizetype at = location.indexOf(change->folderChangeOld); at >= 0) {
            row.Set(File::Location, location.replace(at, change->folderChangeOld.size(), change->folderChangeNew));
            files.Update("File", row);
        }
    }
    // The rows change together, so an error on one of them does not leave the list half converted.
    all.Commit();
    desk.list.Reopen();
}

}  // namespace korvel

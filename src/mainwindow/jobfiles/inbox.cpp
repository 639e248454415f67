/*
 * Copies a job into another user's jobs folder and lists it in that user's "Files.mdb" under the
 * inbox customer. The sender also sets a pending flag in that database. The receiver's program
 * polls the flag, clears it and reads its lists again. The file is copied before it is listed, and
 * the sender's own row is marked as transferred only after both have worked.
 */
#include "mainwindow/jobfiles/inbox.h"

#include "core/context.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/requests/choose_folder.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "mainwindow/jobfiles/job_names.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "tessellib/dates.h"
#include "tessellib/files.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

namespace Cust = files::Cust;
namespace File = files::File;

constexpr char kFileList[] = "Files.mdb";
constexpr char kJobsFolder[] = "Jobs Folder";

/// The folder of the receiver's file list; empty when the user gives up.
QString AskForReceiver(const Context& context, const ListedJob& job) {
    const auto chosen =
        context.windows.Open(ChooseFolder{.folder = context.preferences.transferToLoc,
                                          .caption = "Set the destination folder on target computer",
                                          .selectCaption = "Transfer",
                                          .folderLabel = "Folder path name of other user's  Files.MDB  file",
                                          .jobLabel = "Source job: " + job.name,
                                          .fileFilter = context.program.appTitle + " File Data|Files.mdb|All Files|*.*",
                                          .proposedFileName = kFileList});
    if (!chosen || chosen->isEmpty())
        return {};
    const QString target = IncludeTrailingBackslash(StoredPath(*chosen));
    // Picking the jobs folder itself leads to its parent: "D:\Shop\Jobs Folder\" gives "D:\Shop\".
    // Without that folder in the path `indexOf` gives -1, and `left` then returns the whole path.
    return target.left(target.indexOf(kJobsFolder, 0, Qt::CaseInsensitive));
}

// Tells the user about each failure itself, so the caller has nothing to add when it gets false.
bool CopyToReceiver(const Context& context, const ListedJob& job, const QString& copy) {
    // Set for the length of the copy and put back on every way out.
    const Scoped batch(context.flags.inBatchOperation, true);
    try {
        // A job of that name which the receiver has checked out would come back over ours.
        if (FileExists(CheckedOutPath(copy))) {
            TellJobNotCopied(context.prompts, job.Path(), CheckedOutText(copy));
            return false;
        }
        const CopyResult copied = CopyJobFile(context.prompts, job.Path(), copy);
        if (copied)
            return true;
        TellJobNotCopied(context.prompts, job.Path(), CopyFailureText(copied));
    } catch (const Error&) {
        ShowInfo(context.prompts, "A problem occurred attempting to transfer to\r\n" + copy,
                 "File could not be transferred.");
    }
    return false;
}

/// An older file list lacks some of the columns.
void SetIfPresent(Row& row, std::initializer_list<std::pair<ColumnName, Value>> values) {
    for (const auto& [column, value] : values) {
        if (row.Has(column))
            row.Set(column, value);
    }
}

// Finds the receiver's inbox customer, or adds it on the first transfer.
int InBoxCustID(Connection& files) {
    for (const Row& customer : files.Query("SELECT * FROM Cust WHERE Name = ?", {kInboxCustomer})) {
        // The database may match names without regard to case, so a customer called "INBOX" can
        // come back from the query. Only the exact spelling is taken.
        if (customer.Trimmed(Cust::Name) == kInboxCustomer)
            return customer[Cust::CustID];
    }
    Row inBox = files.NewRow("Cust");
    SetIfPresent(inBox, {{Cust::Name, kInboxCustomer}, {Cust::Special, true}});
    files.Insert("Cust", inBox);
    return inBox[Cust::CustID];
}

// Sending the same file again changes its row instead of adding a second one. The transaction also
// covers a newly made inbox customer and the pending flag, so the receiver does not see one
// without the others.
void PlaceInInBox(Connection& files, const ListedJob& received, DateTime now) {
    Transaction entry(files);
    const auto listed = FindFileRow(files, received.folder, received.name);
    Row row = listed ? *listed : files.NewRow("File");
    // A row that is used again may carry traces of an earlier transfer by the receiver. Those
    // columns are reset along with the rest.
    SetIfPresent(row, {{File::CustID, InBoxCustID(files)},
                       {File::Location, received.folder},
                       {File::Name, received.name},
                       {File::Desc, received.desc},
                       {File::JobID, ""},
                       {File::ReceivedDate, now},
                       {File::ReceivedFrom, UserIdentity()},
                       {File::Transferred, false},
                       {File::TransferDate, Value()},
                       {File::TransferredTo, ""},
                       {File::Modified, FileDateValue(received.Path())}});
    if (listed)
        files.Update("File", row);
    else
        files.Insert("File", row);
    // This is the flag that `PollInbox` reads. A list without the column still gets the job, but
    // no notice of it.
    if (files.HasColumn("System", files::System::InBoxPending))
        files.Execute("UPDATE System SET InBoxPending = True");
    entry.Commit();
}

void LogTransfer(JobDesk& desk, const ListedJob& received, const QString& target) {
    const Context& context = desk.context;
    const DateTime now = DateTimeOf(context.clock.Now());
    try {
        Connection files(target + kFileList);
        PlaceInInBox(files, received, now);
    } catch (const DatabaseError&) {
        ShowInfo(context.prompts, "A problem occurred attempting to place in InBox:\r\n" + ShownPath(received.Path()),
                 "File could not be logged.");
        // The copy stays in the receiver's folder here, but the sender's row is not marked as
        // transferred.
        return;
    }
    ShowInfo(context.prompts,
             "The job was copied to:\r\n" + ShownPath(received.Path()) + "\r\n\r\nand the " + context.program.appTitle +
                 " Files table will show it under their \"InBox\" Customer",
             "SUCCESS");
    // `received` has the receiver's folder but still the sender's `fileID`, so this changes the
    // sender's own row.
    desk.list.Update(received.fileID, [&](Row& row) {
        row.Set(File::Transferred, true);
        row.Set(File::TransferDate, now);
        row.Set(File::TransferredTo, target);
    });
}

}  // namespace

void TransferJob(JobDesk& desk, int fileID) {
    const Context& context = desk.context;
    const auto row = desk.list.RowOf(fileID);
    if (!row)
        return;
    const ListedJob job = ListedJob::Of(*row);
    // Tested before the user is asked for a folder, so that nobody picks a target for a job that
    // is not there.
    if (!FileExists(job.Path()))
        return TellJobMissing(context.prompts, job.Path());
    const QString target = AskForReceiver(context, job);
    if (target.isEmpty())
        return;

    ListedJob received = job;
    received.folder = target + kJobsFolder + '\\';
    // A name that another program listed may lead through other folders; the copy goes into the inbox all the same.
    received.name = ExtractNamePart(job.Path());
    // The file list is looked for before the folder is made, so a wrong choice leaves no new
    // folder behind. The last condition asks about replacing a job, then rules out that source and
    // target are one file, and only then copies.
    if (!FileExists(target + kFileList)) {
        ShowInfo(context.prompts, "Selected folder does not contain the user's Files.mdb file\r\n" + ShownPath(target),
                 "File can not be transferred");
    } else if (!MakeFolder(received.folder)) {
        ShowInfo(context.prompts, "Could not find or create folder:\r\n" + ShownPath(received.folder),
                 "Folder can not be opened");
    } else if (MayReplaceJob(context.prompts, received.Path()) && !IsSameFile(job.Path(), received.Path()) &&
               CopyToReceiver(context, job, received.Path())) {
        // Remembered once the file has been copied, even if listing it fails afterwards.
        context.preferences.transferToLoc = target;
        LogTransfer(desk, received, target);
    }
}

// Gives false when the list is closed, when nothing is pending and when the database fails.
bool PollInbox(FileList& list) {
    try {
        if (!list.IsOpen() || !list.Database().Scalar("SELECT InBoxPending FROM System").ToBool())
            return false;
        // Cleared before counting, so that a job which arrives meanwhile is not missed.
        list.Database().Execute("UPDATE System SET InBoxPending = False");
        // The sender may just have added the inbox customer, so the customers are read again in
        // any case. The jobs are read again only when the inbox is the customer on show.
        list.ReopenCustomers();
        if (list.Customers().Current().Trimmed(Cust::Name) == kInboxCustomer)
            list.Reopen();
        return true;
    } catch (const DatabaseError&) {
        return false;  // A sender may be writing just now; the next poll will see it.
    }
}

QString InboxCountText(FileList& list) {
    if (!list.IsOpen())
        return {};
    const Value custID = list.Database().Scalar("SELECT CustID FROM Cust WHERE Name = ?", {kInboxCustomer});
    // Counts in the table rather than in the shown rows, so the text is right whichever customer
    // is selected.
    const int count = list.Database().Scalar("SELECT COUNT(*) FROM File WHERE CustID = ?", {custID}).ToInt();
    return count == 0 ? QString() : "Inbox: " + QString::number(count);
}

}  // namespace korvel

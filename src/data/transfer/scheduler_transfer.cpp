/*
 * Enters a job in the scheduler's database, or updates the entry it already has there.
 * TransferToScheduler first runs the readiness checks, then drives one SchedulerTransfer through
 * ChooseEntry, Send and RaiseChangeCount, in that order. ChooseEntry leaves its decision in
 * jobId_, stored_ and toRenumber_; Send acts on these inside SendTogether, after looking once more
 * for entries that came in meanwhile. An Error thrown along the way ends in one message, whose
 * text depends on how far the transfer had got.
 */
#include "data/transfer/scheduler_transfer.h"

#include "core/context.h"
#include "core/messages.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "data/catalogue/branches.h"
#include "data/transfer/file_folder.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/scheduler_entry.h"
#include "data/transfer/scheduler_warehouse.h"
#include "data/transfer/scrap_transfer.h"
#include "platform/system/clock.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/messages.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kErrorCaption[] = "Job Schedule update error";
constexpr char kEntries[] = "JobHeader";
// Stands in for the version of a server, which is not asked for one; it has to stay above both
// version limits below, or a server would get no scrap or labour.
constexpr int kServerVersion = 3000;
constexpr int kFirstVersionWithScrap = 1009;
constexpr int kFirstVersionWithLabor = 1052;
constexpr int kSuspendWaits = 12;
constexpr int kSuspendWaitMs = 5000;

bool Refuse(const Context& context, const QString& text, const QString& caption) {
    ShowInfo(context.prompts, text, caption);
    return false;
}

// Looks for the lock before each sleep, so a free scheduler costs no wait. With 12 waits of 5000
// ms the user is held for at most about 60 seconds before being refused.
bool WaitForSuspension(const Context& context) {
    for (int wait = 0; wait < kSuspendWaits; ++wait) {
        if (!HasLockFile(context, kScheduler))
            return true;
        context.progress.SetStatus("Waiting for Suspend to terminate.", 1);
        context.progress.SetStatus(PeerPath(context, kScheduler), 2);
        context.clock.Sleep(kSuspendWaitMs);
    }
    return Refuse(context, "Job Schedule database is currently suspended.", kErrorCaption);
}

bool SchedulerIsReady(const TModDB& db, const JobToSend& job) {
    const Context& context = db.context;
    // The order matters: LoadSchedulerWarehouse can take a PLC number for the job, so it runs
    // after the branch check has passed. It also sets the location and the warehouse filter in the
    // context, on which the checks below and Send rely.
    if (db.Branches().BranchOfWarehouseUnmapped(job.warehouse) || !LoadSchedulerWarehouse(db, job.warehouse, job.other))
        return false;
    const QString path = JobSchPath(db, job.warehouse);
    const OutsideDbLocation& location = context.outside.schedulerLocation;
    if (HasLockFile(context, kScheduler))
        return Refuse(context, "ZazAdizi database is currently in update mode.\r\nPlease try this process again later.",
                      "ZazAdizi Database unavailable");
    // A server has no file to look for, so this test is for a scheduler kept in a file.
    if (!location.useSql && !JobSchFileFound(path))
        return Refuse(context, "Job Schedule database location not found.", kErrorCaption);
    if (HasLockFile(context, kScheduler, "NoEditing.xxx")) {
        ShowInfo(context.prompts,
                 "Job Schedule database is restricted from data changes.\r\n"
                 "Please set the correct folder for this process",
                 "Job Schedule restriction");
        // The warehouse goes with the message because the scheduler's folder is looked up by
        // warehouse.
        context.mainWindow.Post(MainMessage::EditSchedulerFolder, {.text = job.warehouse});
        return false;
    }
    return WaitForSuspension(context) && !RefuseAccessFile(context, kScheduler, kErrorCaption);
}

// Serves one job and one transfer. The database and the job are held by reference and must outlive
// it; the connection is made in the constructor, so that object has to be created inside the
// caller's try block.
class SchedulerTransfer {
public:
    SchedulerTransfer(const TModDB& db, const JobToSend& job)
        : db_(db), context_(db.context), job_(job), peer_(ConnectPeer(context_, kScheduler)) {}

    /// Every question comes before the first write, so that the scheduler is not held while the user thinks.
    bool ChooseEntry() {
        context_.progress.SetStatus("Checking for existing entry", 2);
        const Rows entries = Entries();
        // With no entry under this ID, jobId_ stays as it is and stored_ stays empty, which makes
        // Send add a new entry.
        if (entries.empty())
            return true;
        context_.progress.SetStatus("Existing found", 3);
        // Example: two entries have the ID, one of them from this file. The job gets a new ID. If
        // the user agrees to update, the file's entry is rewritten under that ID; if not,
        // toRenumber_ gives the earlier entry an ID of its own and the job is entered under a
        // revision ID. The other file's entry keeps the shared ID in both cases.
        const auto own = OwnAmong(entries);
        // Another file has the same ID, as after copying a job.
        if (own == entries.end() || entries.size() > 1)
            jobId_ = NewJobId();
        if (own == entries.end())
            return true;

        context_.progress.SetStatus("Existing found. Query to replace", 3);
        const QString caption = "Existing in Scheduler";
        if (context_.prompts.Confirm("There is an entry in the scheduler that already matches this job.\r\n\r\n"
                                     "Do you want this to update the current entry?",
                                     caption)) {
            context_.progress.SetStatus("Updating ZazAdizi Warehouse column", 3);
            // From here on stored_ means "update this row"; WriteHeader and the status texts
            // choose by it as well.
            stored_ = *own;
            return true;
        }
        if (entries.size() > 1)
            toRenumber_ = *own;
        // Replaces even a new ID chosen above, since the second entry may not share one with the
        // entry that stays.
        jobId_ = NewRevisionJobId();
        return context_.prompts.Confirm("Are you sure you want two Job Scheduler entries of this job?", caption);
    }

    /// False when the entry belongs to another warehouse, and so got only its header.
    bool Send(SchedulerPriority priority, bool rescale) {
        const auto folder = NetworkFileFolder(context_, job_.folder, job_.fileName, FolderUser::Scheduler);
        const WarehouseFilter& filter = context_.outside.zazAdiziWhse;
        // An empty filter column, as for a scheduler kept in a file, lets any job through. With a
        // filter for warehouse 3, a job whose header says 3 is sent in full, and one whose header
        // says 4 gets its header and tallies but no bulk data or counts.
        const bool ours =
            filter.column.isEmpty() || job_.header.Current().Trimmed(JobHeader::Warehouse) == filter.warehouse;
        // WaitForOtherSenders writes to this column, so it cannot be used on a scheduler without
        // it.
        const bool canWait = peer_->HasColumn(SystemTableOf(context_, kScheduler), "ChangeCnt");
        Progress& progress = context_.progress;
        progress.SetStatus({}, 3);
        // The steps inside depend on each other's order. An exception in one of them skips the
        // rest, so a job whose entry was not saved does not reach MarkJobSent.
        SendTogether(job_, *peer_, [&] {
            if (canWait)
                WaitForOtherSenders();
            // Must follow WaitForOtherSenders, which can still change jobId_, and precede
            // WriteHeader, which reads the job's header.
            if (jobId_ != JobId())
                TakeJobId();
            RenumberEarlierEntry();
            progress.SetStatus("Opening ZazAdizi data", 2);
            PeerEntry entry(*peer_, kEntries, stored_);
            progress.SetStatus("ZazAdizi data open", 2);
            WriteHeader(entry.row);
            if (ours) {
                progress.SetStatus("Adding bulk of data to ZazAdizi", 3);
                WriteSchedulerBulk(db_, job_, priority, entry.row);
                // Without a network folder, the value already in the entry is left alone.
                if (folder && entry.row.Has("FileFolder"))
                    entry.row.Set("FileFolder", *folder);
                if (rescale)
                    RescaleHours(job_.header.Current(), entry.row);
                progress.SetStatus("Adding other bulk data to ZazAdizi", 3);
                WriteSchedulerCounts(job_.other.Current(), entry.row);
                // Counted from the entry itself, so it has to come after WriteSchedulerCounts.
                pieces_ = TotalPieces(entry.row);
            }
            progress.SetStatus("ZazAdizi updated, main tables closed", 1);
            progress.SetStatus({}, 2);
            // Comes before Save because it may still set the scrap percentage in the entry's row.
            SendTallies(entry.row);
            progress.SetStatus("Posting bulk data to ZazAdizi", 3);
            entry.Save();
            progress.SetStatus(stored_ ? "Header data posted to ZazAdizi" : "New ZazAdizi entry posted", 3);
            if (ours)
                progress.SetStatus("Bulk data posted to ZazAdizi", 3);
            MarkJobSent();
        });
        return ours;
    }

    // Runs after Send, outside its SendTogether block, so a failure here does not undo the job's
    // data. Where the server counts changes by warehouse, just this warehouse's counter goes up;
    // otherwise the counter of the scheduler's system table does.
    void RaiseChangeCount() {
        context_.progress.SetStatus("Updating Change Count", 1);
        if (OnServer() && peer_->HasColumn("Warehouses", "ChangeCnt"))
            peer_->Raise("Warehouses", "ChangeCnt", "Warehouse=?", {job_.warehouse});
        else
            peer_->Raise(SystemTableOf(context_, kScheduler), "ChangeCnt");
        context_.progress.SetStatus("Change count posted", 2);
        context_.progress.SetStatus("ZazAdizi data closed", 3);
    }

    int Pieces() const { return pieces_; }

private:
    bool OnServer() const { return context_.outside.schedulerLocation.useSql; }

    Rows Entries() { return peer_->Query("SELECT * FROM JobHeader WHERE JobID=? ORDER BY SplitLevel", {jobId_}); }
    // Entries come sorted by SplitLevel, so of several entries of the file the one with the lowest
    // level is found.
    Rows::const_iterator OwnAmong(const Rows& entries) const {
        return std::ranges::find_if(entries, [&](const Row& row) { return IsEntryOfFile(row, job_.fileName); });
    }

    // Another lister may have sent the same job since the entries were looked at: it is not entered twice.
    void WaitForOtherSenders() {
        // Changes no value, but as a write it holds a lock until the transaction ends, so a second
        // sender stops here. It must come before the query below, or both senders could find no
        // entry and each add one.
        peer_->Execute("UPDATE " + SystemTableOf(context_, kScheduler) + " SET ChangeCnt=ChangeCnt");
        // The entry to update has already been chosen, so there is nothing left to look for.
        if (stored_)
            return;
        const Rows entries = Entries();
        const auto own = OwnAmong(entries);
        // An entry of this file that appeared meanwhile is updated without asking again. If the ID
        // was taken by other files instead, the job moves to a new one.
        if (own != entries.end())
            stored_ = *own;
        else if (!entries.empty())
            jobId_ = NewJobId();
    }

    // The ID the job itself carries now, as opposed to jobId_, the one it is to be sent under.
    QString JobId() const { return job_.header.Current().Trimmed(JobHeader::JobID); }

    // Changes the ID in the job and in the file list together, so that both keep matching the
    // scheduler's entry.
    void TakeJobId() {
        PostValue(job_.header, JobHeader::JobID, jobId_);
        StoreJobIdInFileList(db_, job_);
    }

    void RenumberEarlierEntry() {
        if (!toRenumber_)
            return;
        PeerEntry earlier(*peer_, kEntries, toRenumber_);
        // Nothing but the ID changes; the earlier entry keeps the rest of its data.
        earlier.row.Set("JobID", NewJobId());
        earlier.Save();
    }

    void WriteHeader(Row& entry) {
        context_.progress.SetStatus(stored_ ? "Editing existing entry" : "Adding new entry", 3);
        (stored_ ? RewriteSchedulerHeader : WriteNewSchedulerHeader)(job_.header.Current(), entry);
        // Set last for new and existing entries alike: the scrap and labour rows are stored under
        // jobId_ and find their entry by it.
        entry.Set("JobID", jobId_);
    }

    int Version() {
        if (OnServer())
            return kServerVersion;
        const auto system = FirstOf(peer_->Query("SELECT Version FROM System"));
        // A System table without a row counts as version 0, so no tallies are sent.
        return system ? system->At(0).ToInt() : 0;
    }

    void SendTallies(Row& entry) {
        const int version = Version();
        // Version 1008 gets neither tally, 1009 to 1051 get scrap alone, and 1052 or later gets
        // labour too.
        if (version < kFirstVersionWithScrap)
            return;
        context_.progress.SetStatus("Updating other ZazAdizi data", 1);
        // No result means that no scrap was sent; the entry's percentage is then left as it was,
        // while a result of 0 is written.
        if (const auto worst = TransferScrap(db_, job_.header.Database(), *peer_, jobId_))
            entry.Set("MaxPipeScrapPercent", *worst);
        if (version >= kFirstVersionWithLabor)
            TransferLaborTally(context_, job_.header.Database(), *peer_, jobId_);
    }

    void MarkJobSent() {
        context_.progress.SetStatus("Updating System with Nipple data", 1);
        // The nipple options in force at sending are kept with the job, next to the mark that it
        // was sent.
        job_.system.Set(System::NippleAbbrLoose, context_.report.nippleAbbrLoose);
        job_.system.Set(System::NipplesAsFab, context_.report.nipplesAsFab);
        PostValue(job_.system, System::SentToZazAdizi, true);
        context_.progress.SetStatus("Nipple data Updated in System", 2);
    }

    const TModDB& db_;
    const Context& context_;
    const JobToSend& job_;
    // Members are initialised in the order they are declared: peer_ needs context_, and jobId_
    // needs job_, so those must stay above them.
    const std::unique_ptr<PeerDatabase> peer_;
    QString jobId_ = job_.header.Current().Trimmed(JobHeader::JobID);
    // The scheduler's row to overwrite; empty while a new entry is to be added.
    std::optional<Row> stored_;
    std::optional<Row> toRenumber_;  ///< The file's earlier entry, when it shares its ID with others.
    int pieces_ = 0;
};

}  // namespace

bool TransferToScheduler(const TModDB& db, const JobToSend& job, SchedulerPriority priority, bool rescale) {
    const Context& context = db.context;
    context.progress.Show("ZazAdizi transfer");
    if (!SchedulerIsReady(db, job))
        return false;
    // Set once the checks have passed, and in force for the questions and the writing up to the
    // end of the function.
    const Scoped batch(context.flags.inBatchOperation, true);
    QString problem =
        "Unable to update the Job Schedule database at this time.\r\n"
        "Make sure you have the latest ZazAdizi program installed.";
    try {
        context.progress.SetStatus("Transferring . .", 1);
        SchedulerTransfer transfer(db, job);
        if (!transfer.ChooseEntry())
            return false;
        const bool posted = transfer.Send(priority, rescale);
        // From here the job's data is stored, so a later failure must not tell the user that the
        // transfer itself failed.
        problem = "Unable to let the Job Schedule database know to update itself (Job data was successful)";
        transfer.RaiseChangeCount();
        context.progress.SetStatus("ZazAdizi connection closed", 3);
        if (transfer.Pieces() == 0)
            ShowInfo(context.prompts,
                     "Total pieces in job sent to ZazAdizi was ZERO\r\n\r\n"
                     "Check data and run from Labels or ZazAdizi report",
                     "Calculations may not be completed");
        return posted;
    } catch (const Error&) {
        return Refuse(context, problem, kErrorCaption);
    }
}

}  // namespace korvel

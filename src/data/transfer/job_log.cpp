/*
 * Moves a job's header and listing data between the job file and the job log, in both directions.
 * Importing finds the job's entry, asks before it replaces differing header data, then fills in
 * defaults. Posting first checks the location, lock and quote number, then writes job and log
 * together: it finds or makes the entry, takes or keeps a number, and derives the file's new name
 * from it. The log's folder lives in the shared context, and posting and the number check set it
 * before they look for the file. Problems with the log are told to the user rather than thrown to
 * the caller in the cases handled here.
 */
#include "data/transfer/job_log.h"

#include <QRegularExpression>

#include "core/context.h"
#include "core/current_job.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/transfer/file_folder.h"
#include "data/transfer/job_log_entry.h"
#include "data/transfer/outside_locations.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/settings.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// A log on an SQL server has no file to look for, so it never counts as missing here.
bool IsFileMissing(const Context& context) {
    const OutsideDbLocation& location = context.outside.rezUreLocation;
    return !location.useSql && (location.folder.isEmpty() || !FileExists(PeerPath(context, kRezUre)));
}

bool IsThereOrTell(const Context& context) {
    if (!IsFileMissing(context))
        return true;
    ShowInfo(context.prompts,
             "RezUre database not found.\r\n" + ShownPath(PeerPath(context, kRezUre)) +
                 "\r\n\r\nPlease set the correct folder for this process",
             kJobLogProblem);
    return false;
}

// False comes only from a declined question. A log that does not open, a job without an entry and
// a DatabaseError all answer true, so that the import goes on with the job's own data.
bool TakeOverEntry(const Context& context, DataSet& header, DataSet& other, const QString& fileName) {
    const OutsideDbLocation& location = context.outside.rezUreLocation;
    const auto log = ConnectJobLog(context, OpenMode::ReadOnly);
    if (!log && !location.useSql)
        TimedInfo(context.prompts,
                  "Unable to open the RezUre database.\r\n" + ShownPath(PeerPath(context, kRezUre)) +
                      "\r\n\r\nThe data was not imported.",
                  kJobLogProblem);
    try {
        const auto entry = log ? FindJobLogEntry(context, *log, other[JobOther::RezUre_JobNumber],
                                                 header.Current().Trimmed(JobHeader::JobID), fileName)
                               : std::nullopt;
        if (!entry)
            return true;
        // Empty when the header data agrees, and then the entry is copied without a question; the
        // lister, pages and times are still taken over.
        const QString changes = HeaderDifferences(header.Current(), *entry);
        if (!changes.isEmpty() &&
            !context.prompts.Confirm("Existing RezUre data found, but not in synch.\r\nRezUre data at: " +
                                         location.folder + "\r\n\r\nOK to change:\r\n\r\n" + changes,
                                     "OK to replace header data with that found in RezUre database?"))
            return false;
        CopyLogToJob(*entry, header.Edit(), other.Edit());
    } catch (const DatabaseError& error) {
        ShowException(context, error);
    }
    return true;
}

// The quote number becomes the start of the file's name.
bool QuoteNumberIsUsable(const Context& context, const QString& number) {
    static const QRegularExpression kPathCharacter(R"([\\/:*?"<>|\x00-\x1f])");
    if (number.isEmpty())
        ShowInfo(context.prompts,
                 "RezUre database not found.\r\nPlease set the correct folder for this process\r\n\r\n" +
                     PeerPath(context, kRezUre),
                 kJobLogProblem);
    else if (number.contains(kPathCharacter))
        ShowInfo(context.prompts, R"(The quote number goes into the file name, so it cannot hold \ / : * ? " < > or |)",
                 kJobLogProblem);
    else
        return true;
    return false;
}

// One object serves one posting. number_ starts as the job's stored number and TakeNewNumber may
// replace it; Prefix() reads it afresh at each call, so the number has to be settled before the
// name is made or the entry written.
class JobLogTransfer {
public:
    JobLogTransfer(const TModDB& db, const JobToSend& job, PeerDatabase& log)
        : db_(db), context_(db.context), job_(job), log_(log), system_(SystemTableOf(context_, kRezUre)) {}

    JobLogPosting Send() {
        // This may search the network and wait for the user's answer, so it is done before
        // SendTogether, where the other listers are kept waiting.
        const auto folder = NetworkFileFolder(context_, job_.folder, job_.fileName, FolderUser::JobLog);
        JobLogPosting posting;
        bool hasQuoteColumn = false;
        SendTogether(job_, log_, [&] {
            // First, because it makes every other lister wait until this job has its number.
            log_.Raise(system_, "ChangeCnt");
            const auto stored = FindJobLogEntry(context_, log_, number_, JobId(), job_.fileName);
            PeerEntry entry(log_, kJobLogTable, stored);
            hasQuoteColumn = entry.row.Has("NQ");
            // A job whose number is 0 takes a new one even if an entry was found by its JobID. The
            // name is made before the posting is filled in, because TakeNewNumber may also give
            // the header a new JobID, which JobId() must then read.
            const QString name = !stored || number_ == 0 ? TakeNewNumber() : KeepNumber(*stored);
            posting = {HybridPrefix() + name, JobId()};
            WriteEntry(entry.row, posting, folder);
            entry.Save();
            // For a national quote the header's JobNumber is the user's own quote number, which
            // the log's running number must not overwrite.
            if (!national_)
                PostValue(job_.header, JobHeader::JobNumber, number_);
            PostValue(job_.system, System::SentToRezUre, true);
        });
        // Told after the transfer has ended, so that an open message box does not hold up the log.
        if (national_ && !hasQuoteColumn)
            ShowInfo(context_.prompts, "RezUre version does not include the NQ column for National Quotes",
                     "Database update needed");
        return posting;
    }

private:
    QString JobId() const { return job_.header.Current().Trimmed(JobHeader::JobID); }
    QString Prefix() const {
        return national_ ? job_.header.Current().Trimmed(JobHeader::JobNumber) : QString::number(number_);
    }
    QString HybridPrefix() const {
        return !job_.other[JobOther::Hybrid] ? "" : job_.other[JobOther::HybridType] == 0 ? "HL" : "HS";
    }

    // "HSBC.job" is a name, and "HS1001-Mill.job" is a mark.
    QString WithoutHybridPrefix(const QString& name) const {
        const QString rest = name.mid(2);
        const auto startsWith = [&](const QString& number) {
            return !number.isEmpty() && rest.startsWith(number + '-');
        };
        // The letters are a mark if the job is hybrid now, or if the old or the new prefix and a
        // dash follow them. So a job that is no longer hybrid, with former prefix 1001, still
        // turns HS1001-Mill.job into 1001-Mill.job.
        const bool isMark = job_.other[JobOther::Hybrid] || startsWith(formerPrefix_) || startsWith(Prefix());
        return isMark && (name.startsWith("HL") || name.startsWith("HS")) ? rest : name;
    }

    bool IsCopyOfAnotherJob() const {
        // A file list that holds this JobID under another file name shows a copy. Without a file
        // list the job counts as no copy and keeps its JobID.
        const auto& files = db_.Files().files;
        return files && files->QueryFirst("SELECT Name FROM File WHERE JobID=? AND Name<>?", {JobId(), job_.fileName});
    }

    // These two return the file's new name, without a hybrid prefix.
    QString TakeNewNumber() {
        const auto system = FirstOf(log_.Query("SELECT JobNumber FROM " + system_));
        if (!system)
            throw RowGoneError(system_ + " is empty.");
        // A stored number below 1 counts as 1, and numbers already in use are passed over: with
        // 1200 stored and 1200 and 1201 taken, the job gets 1202 and the log stores 1203 for the
        // next one.
        number_ = std::max(system->At(0).ToInt(), 1);
        while (!PeerRows(log_, kJobLogTable, context_.outside.rezUreWhse, "JobNumber=?", {number_}).empty())
            ++number_;
        log_.Execute("UPDATE " + system_ + " SET JobNumber=?", {number_ + 1});
        if (IsCopyOfAnotherJob())
            PostValue(job_.header, JobHeader::JobID, NewJobId());
        job_.other.Set(JobOther::RezUre_Prefix, number_);
        PostValue(job_.other, JobOther::RezUre_JobNumber, number_);
        return Prefix() + '-' + WithoutHybridPrefix(job_.fileName);
    }

    QString KeepNumber(const Row& entry) {
        const QString quote = entry.Has("NQ") ? entry.Trimmed("NQ") : QString();
        const bool hadQuote = !quote.isEmpty();
        // The prefix in the name is still right when the job is an ordinary one as before, or has
        // the same quote number as before; then at most the hybrid letters come off.
        if (national_ == hadQuote && (!national_ || quote == Prefix()))
            return WithoutHybridPrefix(job_.fileName);
        PostValue(job_.other, JobOther::RezUre_Prefix, Prefix());
        // A quote number may have a dash of its own.
        const qsizetype quoteAt = hadQuote ? job_.fileName.indexOf(quote + '-') : -1;
        // Finds the end of the old prefix. With the old quote N-77 and the log number 1202,
        // N-77-Mill.job gives position 4 and becomes 1202-Mill.job, where the first dash would
        // have left 77-Mill.job. A name without a dash gives -1, so mid(0) keeps all of it.
        const qsizetype dash = quoteAt >= 0 ? quoteAt + quote.size() : job_.fileName.indexOf('-');
        return Prefix() + '-' + WithoutHybridPrefix(job_.fileName.mid(dash + 1));
    }

    void WriteEntry(Row& entry, const JobLogPosting& posting, const std::optional<QString>& folder) const {
        entry.Set("JobID", posting.jobId);
        // Only the log's copy of the name is cut; the posting keeps the full name for the caller
        // to rename the file.
        entry.Set("FileName", posting.newFileName.left(kPeerFileNameLength));
        entry.Set("JobNumber", number_);
        entry.Set("OutsideChange", true);
        CopyJobToLog(job_.header.Current(), job_.other.Current(), entry);
        // Each of these columns has a call of its own, so a log without one of them still gets the
        // others.
        WhereSupported([&] { entry.Set("HybridPrefix", HybridPrefix()); });
        WhereSupported([&] { entry.Set("NQ", national_ ? Prefix() : ""); });
        WhereSupported([&] {
            // Without a folder value the entry keeps the one it has, and only an empty entry falls
            // back to the job's local folder. An empty string in folder is a value and is written.
            if (folder || entry.Trimmed("FileFolder").isEmpty())
                entry.Set("FileFolder", folder.value_or(job_.folder.left(kFileFolderLength)));
        });
    }

    const TModDB& db_;
    const Context& context_;
    const JobToSend& job_;
    PeerDatabase& log_;
    const QString system_;
    const bool national_ = context_.job.nationalQuoteFlag;
    // Read when the object is made, because both TakeNewNumber and KeepNumber overwrite
    // RezUre_Prefix before WithoutHybridPrefix needs the old one. These initialisers use context_
    // and job_, which must stay declared above them.
    const QString formerPrefix_ = job_.other.Current().Trimmed(JobOther::RezUre_Prefix);
    int number_ = job_.other[JobOther::RezUre_JobNumber];
};

}  // namespace

bool ImportFromRezUre(const Context& context, DataSet& header, DataSet& other, const QString& fileName) {
    const OutsideDbLocation& location = context.outside.rezUreLocation;
    if (other[JobOther::RezUre_JobNumber] > 0 && context.roles.rezUreAllowed &&
        (location.useSql || !location.folder.isEmpty())) {
        if (IsFileMissing(context))
            return true;
        if (!TakeOverEntry(context, header, other, fileName))
            return false;
    }
    // A job without a listing warehouse takes the last one remembered in the settings, or its own
    // Warehouse if there is none. Writing it back makes that first choice the default for later
    // jobs.
    if (other.Current().Trimmed(JobOther::RezUre_ListingWarehouse).isEmpty()) {
        const QString last =
            context.settings.ReadString("RezUre", "ListingWarehouse", header.Current().Trimmed(JobHeader::Warehouse));
        other.Set(JobOther::RezUre_ListingWarehouse, last);
        context.settings.WriteString("RezUre", "ListingWarehouse", last);
    }
    if (other.Current().Trimmed(JobOther::RezUre_Format).isEmpty())
        other.Set(JobOther::RezUre_Format, "Korvel");
    // Stores what was copied from the log together with the defaults above.
    other.Post();
    return true;
}

std::optional<JobLogPosting> TransferToRezUre(const TModDB& db, const JobToSend& job) {
    const Context& context = db.context;
    // Gives back nullopt, so that a check can tell the user and leave in one statement.
    const auto refuse = [&](const QString& text, const QString& caption = kJobLogProblem) {
        ShowInfo(context.prompts, text, caption);
        return std::nullopt;
    };
    OutsideDbLocation& location = context.outside.rezUreLocation;
    // Must come before the checks: location refers to the shared context, and IsFileMissing reads
    // the folder from there.
    location.folder = GetRezUreLocation(db, job.warehouse);
    if (!location.useSql && location.folder.isEmpty())
        return std::nullopt;
    if (HasLockFile(context, kRezUre))
        return refuse("RezUre database is currently in update mode.\r\nPlease try this process again later.");
    if (!IsThereOrTell(context) || RefuseAccessFile(context, kRezUre, kJobLogProblem))
        return std::nullopt;
    if (context.job.nationalQuoteFlag &&
        !QuoteNumberIsUsable(context, job.header.Current().Trimmed(JobHeader::JobNumber)))
        return std::nullopt;
    const auto log = ConnectJobLog(context, OpenMode::ReadWrite);
    if (!log)
        return refuse("Unable to open the RezUre database.\r\n\r\nThe data was not transferred.");
    try {
        return JobLogTransfer(db, job, *log).Send();
    } catch (const Error&) {
        return refuse(
            "Unable to update the RezUre database at this time.\r\n"
            "Make sure you have the latest RezUre program and " +
                context.program.appTitle + " installed.",
            "RezUre update error");
    }
}

bool RezUreNumberExists(const TModDB& db, const QString& warehouse, int number) {
    const Context& context = db.context;
    // The folder stays set in the shared context after the call.
    context.outside.rezUreLocation.folder = GetRezUreLocation(db, warehouse);
    if (!IsThereOrTell(context))
        return true;
    const auto log = ConnectJobLog(context, OpenMode::ReadOnly);
    if (!log) {
        ShowInfo(context.prompts,
                 "Unable to open the RezUre database.\r\n" + ShownPath(PeerPath(context, kRezUre)) +
                     "\r\n\r\nto check for existing JobNumber.",
                 kJobLogProblem);
        return true;
    }
    try {
        // Uses the same warehouse filter and condition as TakeNewNumber, so both agree on which
        // numbers are taken.
        return !PeerRows(*log, kJobLogTable, context.outside.rezUreWhse, "JobNumber=?", {number}).empty();
    } catch (const DatabaseError&) {
        return true;
    }
}

}  // namespace korvel

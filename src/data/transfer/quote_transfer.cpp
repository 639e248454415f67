/*
 * Sends a quote to Velmost in three stages: OpenVelmost refuses a database that cannot take the
 * data, ChooseEntry settles with the user which entry to write, and the transaction in
 * TransferToQuoteTracking writes it. An EntryChoice carries the decision from the second stage to
 * the third. Inside the transaction the order counts: the choice is checked again, the job gets
 * its ID, and only then do WriteHeader and WriteProgress fill the row, since they read values set
 * before them.
 */
#include "data/transfer/quote_transfer.h"

#include "core/context.h"
#include "core/job_numbers.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "data/mod_db.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kEntries[] = "JobHeader";
constexpr char kProblemCaption[] = "Velmost Database problem";
constexpr int kDayworkStatus = 9;
// Used both for the check in HasAllColumns and as the list shown to the user when it fails. Keep a
// comma and one space between names, because the check splits on that.
constexpr char kColumns[] =
    "[Project Name], CompanyName, CustomerName, JobID, ShipTo1, ShipTo2, ShipTo3, ShipTo4, ShipToCity, ShipToState, "
    "ShipToZip, ShipToCountry, ShipToNew, ShipVia, BidNumber, PONumber, CustPhone, DateReqd, ListerNamePhone, "
    "JobNumber, Merrow, Warehouse, CustomerID, BrennicCustomerID, LooseBidNumber, QWinStatus, QuoteCompleted, "
    "QuoteBranchRecd, QuoteListingRecd, QuoteListingCompleted, QuoteRequestedBy, QuoteRecdPerson, "
    "QuoteRecdListerPerson, QuoteListingCompletedPerson, QuoteSalesman, QQuotedBy, QFabCost, QFabSell, QFabPercent, "
    "QLooseCost, QLooseSell, QLoosePercent, QGroovedPercent, QHeadsPercent, QSeismicPercent, QPipePercent, "
    "QOverallPercent, QNotes, WeekBranchRecd, WeekListingRecd, WeekListingCompleted, WeekDateReqd, "
    "QuoteBranchRecdDate, QuoteListingRecdDate, QuoteListingCompletedDate, OutsideChange, Daywork, ListerName, "
    "UserName, KorvelVersion, CustomerID, FileName";

bool HasAllColumns(PeerDatabase& velmost) {
    try {
        const Row blank = velmost.NewRow(kEntries);
        // The brackets belong to the SQL spelling only; the row knows the column as Project Name,
        // so they are removed before the lookup.
        return std::ranges::all_of(QString(kColumns).remove('[').remove(']').split(", "),
                                   [&](const QString& column) { return blank.Has(column); });
    } catch (const DatabaseError&) {
        return false;
    }
}

// Returns null after the user has been told why. The path is empty on a server, which skips the
// lock file, missing file and format checks; the column check applies to both kinds.
std::unique_ptr<PeerDatabase> OpenVelmost(const Context& context) {
    const auto refuse = [&](const QString& text, const QString& caption = kProblemCaption) {
        ShowInfo(context.prompts, text, caption);
        return nullptr;
    };
    const QString path = PeerPath(context, kVelmost);
    if (!path.isEmpty() && HasLockFile(context, kVelmost))
        return refuse("Velmost database is currently in update mode.\r\nPlease try this process again later.",
                      "Velmost Database unavailable");
    // The folder is tested separately because PeerPath gives the bare file name when it is empty,
    // and FileExists could then find a file in the current directory.
    if (!path.isEmpty() && (context.outside.velmostLocation.folder.isEmpty() || !FileExists(path)))
        return refuse("Velmost database not found.\r\nPlease set the correct folder for this process");
    if (RefuseAccessFile(context, kVelmost, kProblemCaption))
        return nullptr;
    std::unique_ptr<PeerDatabase> velmost;
    try {
        velmost = ConnectPeer(context, kVelmost);
    } catch (const DatabaseError&) {
        return refuse("Unable to open the Velmost database.\r\n" + ShownPath(path) +
                      "\r\n\r\nThe data was not transferred.");
    }
    if (HasAllColumns(*velmost))
        return velmost;
    // Two messages in a row: first what failed, then the list of columns to look for.
    refuse("Unable to connect to the JobHeader table in the Velmost database");
    return refuse(QString("Check that the following columns exist in the JobHeader table:\r\n\r\n") + kColumns,
                  "Velmost JobHeader table columns");
}

struct EntryChoice {
    QString jobId;
    // The entry to overwrite; without one, a new entry is inserted.
    std::optional<Row> stored;
    bool isCopy = false;  ///< Of another job's file, whose ID it still has.
};

// Decides by ID first, then by file name; nothing is returned when the user cancels. Say the job
// has ID A1 and file Plan2. If entry A1 is for Plan2, the user chooses between a revision,
// replacing it and cancelling. If entry A1 is for Plan1, this job is a copy and gets a new ID. If
// there is no entry A1, the job keeps its ID.
std::optional<EntryChoice> ChooseEntry(const Context& context, PeerDatabase& velmost, const JobToSend& job) {
    const auto find = [&](const QString& condition, const QString& value) {
        return FirstOf(PeerRows(velmost, kEntries, context.outside.velmostWhse, condition, {value}));
    };
    const QString id = job.header.Current().Trimmed(JobHeader::JobID);
    const auto existing = find("JobID=?", id);
    if (existing && IsEntryOfFile(*existing, job.fileName)) {
        switch (MessageBoxTop(context.prompts,
                              "There is an entry in the Velmost database that already matches this job.\r\n\r\n"
                              "Do you want this to be added as a new entry?\r\n"
                              "(An answer of No will replace the existing entry with data from this job)",
                              "Existing in Velmost", Buttons::YesNoCancel, BoxIcon::Question)) {
            case Answer::Yes: return EntryChoice{NewRevisionJobId(), std::nullopt};
            case Answer::No: return EntryChoice{id, existing};
            default: return std::nullopt;
        }
    }
    // Velmost holds only the first 50 characters of the name, so a longer name has to be cut to
    // match.
    auto byName = find("FileName=?", job.fileName.left(kPeerFileNameLength));
    // Another lister's entry of this very job may have been written between the two looks: it is the one that
    // matches, so look again rather than ask about a file name that is this job's own.
    if (!existing && byName && byName->Trimmed("JobID") == id)
        return ChooseEntry(context, velmost, job);
    EntryChoice choice{existing ? NewJobId() : id, std::move(byName), existing.has_value()};
    // Yes drops the found entry, so a new one is inserted. No keeps it, and it is overwritten and
    // takes this job's ID.
    if (choice.stored &&
        context.prompts.Confirm("There is an entry in the Velmost database that was loaded with this File Name.\r\n\r\n"
                                "Do you want this to be added as an additional entry?",
                                "Existing " + job.fileName + " file in Scheduler"))
        choice.stored.reset();
    return choice;
}

// Another lister may have sent the same job since the entries were looked at: it is not entered twice.
void TakeEntrySentMeanwhile(const Context& context, PeerDatabase& velmost, const JobToSend& job, EntryChoice& choice) {
    // An entry picked for replacement stands; only a planned insert can collide with one sent
    // meanwhile.
    if (choice.stored)
        return;
    const auto sent = FirstOf(PeerRows(velmost, kEntries, context.outside.velmostWhse, "JobID=?", {choice.jobId}));
    // An entry of the same file turns the insert into an update. If the ID belongs to another file
    // by now, the job gets a fresh ID and is marked as a copy, so that the file list is updated
    // too.
    if (sent && IsEntryOfFile(*sent, job.fileName))
        choice.stored = sent;
    else if (sent)
        choice = {NewJobId(), std::nullopt, true};
}

// Texts are cut to the lengths Velmost keeps: 50 characters for the file name, 30 for the project
// and 40 for the company. JobID is copied from the header, so the chosen ID must already be posted
// there.
void WriteHeader(const Context& context, const JobToSend& job, Row& entry) {
    const Row& header = job.header.Current();
    entry.Set("FileName", job.fileName.left(kPeerFileNameLength));
    entry.Set("Project Name", header.Trimmed("Project Name").left(kPeerProjectLength));
    entry.Set("CompanyName", header.Trimmed("CompanyName").left(kPeerNameLength));
    CopyNamed(header, entry,
              "JobID, ShipTo1, ShipTo2, ShipTo3, ShipToState, ShipToZip, ShipToCountry, ShipToNew, ShipVia, PONumber, "
              "Warehouse, CustPhone, ListerNamePhone",
              CopyAs::Text);
    CopyNamed(header, entry, "DateReqd, CustomerID");
    entry.Set("JobNumber", JobNumberWithHybrid(header, job.other.Current()));
    // Bid numbers are filled in only where the entry has none, so sending a job again does not
    // replace those already in Velmost.
    for (const char* bid : {"BidNumber", "LooseBidNumber"}) {
        if (entry.Trimmed(bid).isEmpty())
            CopyNamed(header, entry, bid);
    }
    entry.Set("ListerName", context.preferences.userName);
    entry.Set("UserName", context.preferences.userName);
    entry.Set("KorvelVersion", context.program.programVersion);
    entry.Set("BrennicCustomerID", header.Get("BrennicCustomerID").ToInt());
}

// Run it after WriteHeader, because WeekDateReqd is worked out from the DateReqd that WriteHeader
// put into the entry.
void WriteProgress(const Context& context, const Row& other, Row& entry) {
    CopyNamed(other, entry,
              "QuoteBranchRecd, QuoteListingRecd, QuoteListingCompleted, QuoteRequestedBy, QuoteRecdPerson, "
              "QuoteRecdListerPerson, QuoteListingCompletedPerson, QuoteSalesman");
    for (const QString step : {"BranchRecd", "ListingRecd", "ListingCompleted"}) {
        // Each step yields two more columns. A QuoteBranchRecd of Wednesday 14:30 sets
        // WeekBranchRecd to the following Sunday and QuoteBranchRecdDate to that Wednesday without
        // the time; a blank moment leaves both Null.
        const Value moment = entry.Get("Quote" + step);
        entry.Set("Week" + step, WeekEndingDate(moment));
        entry.Set("Quote" + step + "Date", VarIsBlankDate(moment) ? Value() : DateTimeOf(DateOf(moment.ToDate())));
    }
    entry.Set("WeekDateReqd", WeekEndingDate(entry.Get("DateReqd")));
    entry.Set("OutsideChange", true);
    // Velmost's columns were checked on opening, so a column missing here is one the job lacks.
    // Without Daywork the entry's status and completion date stay as they were.
    WhereSupported([&] {
        CopyNamed(other, entry, "Daywork");
        if (other[JobOther::Daywork]) {
            entry.Set("QWinStatus", kDayworkStatus);
            entry.Set("QuoteCompleted", DateTimeOf(context.clock.Now()));
        }
    });
}

}  // namespace

Value WeekEndingDate(const Value& date) {
    if (VarIsBlankDate(date))
        return {};
    const QDate day = DateOf(date.ToDate());
    // Qt numbers Monday 1 to Sunday 7, so this adds 0 to 6 days: Wednesday is 3 and moves on by 4,
    // while a Sunday stays where it is.
    return DateTimeOf(day.addDays(Qt::Sunday - day.dayOfWeek()));
}

bool TransferToQuoteTracking(const TModDB& db, const JobToSend& job) {
    const Context& context = db.context;
    const auto velmost = OpenVelmost(context);
    if (!velmost)
        return false;
    try {
        // The questions are asked before the transaction begins, so other senders are not kept
        // waiting while the user thinks.
        auto choice = ChooseEntry(context, *velmost, job);
        if (!choice)
            return false;
        SendTogether(job, *velmost, [&] {
            // First, because it makes every other sender wait until this entry is written.
            velmost->Raise(SystemTableOf(context, kVelmost), "ChangeCnt");
            TakeEntrySentMeanwhile(context, *velmost, job, *choice);
            // Posted inside the transaction, so a failed send also takes back the new ID.
            PostValue(job.header, JobHeader::JobID, choice->jobId);
            // Created only now, because the check just above may have turned an insert into an
            // update.
            PeerEntry entry(*velmost, kEntries, choice->stored);
            WriteHeader(context, job, entry.row);
            WriteProgress(context, job.other.Current(), entry.row);
            entry.Save();
            PostValue(job.system, System::SentToVelmost, true);
        });
        // Reached only once the send has succeeded, so the file list does not get an ID that was
        // taken back.
        if (choice->isCopy)
            StoreJobIdInFileList(db, job);
    } catch (const Error&) {
        ShowInfo(context.prompts,
                 "Unable to update the Velmost database at this time.\r\n"
                 "Make sure you have the latest Velmost program and " +
                     context.program.appTitle + " installed.",
                 "Velmost update error");
        return false;
    }
    ShowInfo(context.prompts, "Process Completed.", "Velmost updated");
    return true;
}

}  // namespace korvel

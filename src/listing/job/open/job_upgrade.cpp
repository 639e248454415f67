/*
 * Rebuilds an old job inside a copy of the template and then copies the result over the job. Three
 * files take part: the job, its .OLD copy, which is the source, and a draft, which is filled.
 * `Upgrade` moves the rows in the order that their links demand, groups before lines and lines
 * before outlets, because rows get new numbers on the way. `BuildAndSwap` writes to the job after
 * the draft has passed its check, and `ReadBack` restores the old copy if the result does not
 * match. `UpdateJobStructure` turns an `Error` into a message and false.
 */
#include "listing/job/open/job_upgrade.h"

#include <unordered_map>
#include <unordered_set>

#include "core/context.h"
#include "core/program_info.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/job_template.h"
#include "data/options/job_options.h"
#include "data/record_copy.h"
#include "data/upgrade/rebuild.h"
#include "listing/job/synch/job_counts.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/progress.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// The first structures that held these as they are held now.
constexpr int kChildCountVersion = 370;
constexpr int kTakeoutVersion = 11319;
constexpr int kAbbrTakeoutVersion = 11337;
constexpr int kCustomerNumberVersion = 11524;

// The size breaks go with the report options: a user whose options do not replace the job's keeps them all.
constexpr const char* kPlainTables[] = {"ReportOptions",   "ReportOptions2", "FabReport",    "LabelTally",
                                        "OrderingOptions", "SizeNewPages",   "BundlingLine", "BundlingLabel"};

/// From a row's old `ID` to its new one. A link to a row that is gone becomes 0.
class Renumbering {
public:
    // An empty map turns each link into 0. This is the state of `lineId_` until `CopyLines` has
    // run.
    Renumbering() = default;
    // Takes the rows as they are after insertion, when each carries its old number in OldID and
    // its new one in ID. Groups pass through here as well, read by the same two column names.
    explicit Renumbering(const Rows& copies) {
        for (const Row& copy : copies) {
            ids_[copy[Line::OldID]] = copy[Line::ID];
            newIds_.insert(copy[Line::ID]);
        }
    }
    int operator()(int oldId) const {
        const auto found = ids_.find(oldId);
        return oldId > 0 && found != ids_.end() ? found->second : 0;
    }
    /// The same, but a link to a row that is not there keeps its number, unless a renumbered row has taken it.
    int KeepingUnknown(int oldId) const {
        // Suppose old groups 5 and 9 became 1 and 2. A link to 9 becomes 2 and a link to 7 stays
        // 7, as no group has that number. A link to 2 becomes 0, because 2 now belongs to the
        // former 9 and keeping it would tie the line to the wrong group.
        if (const int renumbered = (*this)(oldId); renumbered != 0)
            return renumbered;
        return newIds_.contains(oldId) ? 0 : oldId;
    }

private:
    std::unordered_map<int, int> ids_;
    std::unordered_set<int> newIds_;
};

// A single pass from `old_` into `fresh_`. It holds both connections by reference, so they must
// outlive it, and it leaves the transaction to its caller.
class Upgrade {
public:
    Upgrade(const TModDB& db, Connection& old, Connection& fresh, UpgradeFor caller)
        : db_(db), progress_(db.context.progress), old_(old), fresh_(fresh), listing_(caller == UpgradeFor::Listing) {
        // Without a stamp, or when bundling, the version stays 0. That is below each of the
        // version limits, so all the conversions for older structures are applied.
        if (listing_ && old.HasTable("System") && old.HasColumn("System", System::UpdateVersion))
            version_ = old.Scalar("SELECT UpdateVersion FROM System").ToInt();
    }

    void Run() {
        // The group numbers go straight into the lines. `CopyLines` in turn fills `lineId_`, which
        // `CopyOutlets` needs, so these calls cannot change places.
        CopyLines(CopyGroups());
        CopyOutlets();
        CopyHeaders();
        for (const char* table : kPlainTables) {
            if (old_.HasTable(table))
                ReplaceRecords(old_, fresh_, table);
        }
        progress_.SetStatus("Updating PipeGroup counts . .");
        if (version_ < kChildCountVersion)
            CountLines();
        progress_.SetStatus("Finalizing . .");
        CopySystem();
        SaveOptions();
    }

private:
    // A table that the old job does not have counts as empty, so the callers need no check of
    // their own.
    Rows OldRows(const char* table, const char* status) {
        progress_.SetStatus(status, 2);
        return old_.HasTable(table) ? old_.ReadTable(table) : Rows();
    }

    /// `amend` may change the copy, or answer false to leave it out.
    template <class Amend>
    Rows Copy(const Rows& sources, const char* table, Amend amend) {
        Rows copies;
        copies.reserve(sources.size());
        // Each copy starts as a blank row of the new structure and then takes over the columns of
        // its source. `amend` also gets the untouched source, so it can tell a column that was
        // missing from one that was empty.
        const Row blank = fresh_.NewRow(table);
        for (const Row& source : sources) {
            progress_.SetStatus(QString("%1 of %2").arg(copies.size() + 1).arg(sources.size()), 3);
            Row copy = blank;
            CopyColumns(source, copy);
            if (amend(source, copy))
                copies.push_back(std::move(copy));
        }
        // The copies are handed back after the insertion and not before, because `Renumbering`
        // reads their new numbers from them.
        fresh_.InsertAll(table, copies);
        progress_.SetStatus("", 3);
        return copies;
    }

    Renumbering CopyGroups() {
        return Renumbering(Copy(OldRows("PipeGroup", "Pipe Groups"), "PipeGroup", [](const Row& source, Row& group) {
            group.Set(PipeGroup::OldID, source[PipeGroup::ID]);
            return true;
        }));
    }

    void CopyLines(const Renumbering& groupId) {
        Rows lines = Copy(OldRows("Line", "Material Lines"), "Line", [&](const Row& source, Row& line) {
            line.Set(Line::OldID, source[Line::ID]);
            // A design program's lines name groups that it does not write: the listing makes them from the lines.
            line.Set(Line::PipeID, groupId.KeepingUnknown(line[Line::PipeID]));
            DropOldTakeouts(line);
            return true;
        });
        // A line can refer to one that comes later in the table, so the links between lines wait
        // for a second pass, when all the new numbers are known.
        lineId_ = Renumbering(lines);
        progress_.SetStatus("", 2);
        progress_.SetStatus("Updating Material Data . .");
        for (std::size_t at = 0; at < lines.size(); ++at) {
            Row& line = lines[at];
            progress_.SetStatus(
                LabelStatus(line) + CountStatus(static_cast<int>(at + 1), static_cast<int>(lines.size())), 2);
            if (line[Line::AddFitFromID] == 0 && line[Line::AddFitToID] == 0)
                continue;
            // Clears the assigned marks left from the first pass, so that the two links set below
            // are what counts as assigned when the row is updated.
            line.ClearAssigned();
            for (const auto& link : {Line::AddFitFromID, Line::AddFitToID})
                line.Set(link, lineId_(line[link]));
            fresh_.Update("Line", line);
        }
    }

    void DropOldTakeouts(Row& line) const {
        // The two limits work separately. A job at 11330 loses the abbreviated takeout type but
        // keeps its takeout sizes, one at 11300 loses both, and one at 11337 keeps everything.
        if (version_ < kAbbrTakeoutVersion)
            line.Set(Line::AbbrTakeoutType, "");
        if (version_ >= kTakeoutVersion)
            return;
        for (const auto& column : {Line::TakeoutType, Line::TakeoutSize, Line::MetTakeoutSize})
            line.Set(column, "");
        line.Set(Line::BadTakeoutSize, false);
    }

    void CopyOutlets() {
        Rows outlets = OldRows("Outlets", "Weld Outlets");
        // The listing leaves behind the outlets whose line is gone before it counts them.
        if (listing_)
            std::erase_if(outlets, [&](const Row& outlet) { return lineId_(outlet[Outlets::LineID]) == 0; });
        progress_.SetStatus("", 2);
        progress_.SetStatus("Updating Outlet Data . .");
        int count = 0;
        Copy(outlets, "Outlets", [&](const Row&, Row& outlet) {
            progress_.SetStatus("Outlet: " + CountStatus(++count, static_cast<int>(outlets.size())), 2);
            // When bundling, an outlet whose line is gone is still copied, and its link becomes 0
            // here.
            outlet.Set(Outlets::LineID, lineId_(outlet[Outlets::LineID]));
            return true;
        });
        progress_.SetStatus("", 2);
    }

    /// Only a damaged job has several rows here, and its last is the newest.
    Rows HeaderRows(const char* table) {
        Rows rows = OldRows(table, "Header");
        if (listing_ && rows.size() > 1)
            rows.erase(rows.begin(), rows.end() - 1);
        return rows;
    }

    void CopyHeaders() {
        Copy(HeaderRows("JobHeader"), "JobHeader", [&](const Row& source, Row& header) {
            if (!source.Has(JobHeader::ImportNip))
                header.Set(JobHeader::ImportNip, true);
            // The customer's number may be longer than a whole number holds, and is kept whole.
            const std::int64_t customer = header.Get(JobHeader::CustomerID).ToInt64();
            // Replaces whatever the copy brought into this column: a customer number 70012345678
            // becomes that same text. Zero or a negative number changes nothing.
            if (version_ < kCustomerNumberVersion && customer > 0)
                header.Set(JobHeader::BrennicCustomerID, QString::number(customer));
            return true;
        });
        Rows other = HeaderRows("JobOther");
        // The listing always gets at least one row here, blank if need be.
        if (listing_ && other.empty())
            other.push_back(fresh_.NewRow("JobOther"));
        Copy(other, "JobOther", [](const Row&, Row&) { return true; });
    }

    /// Every group, so that one without lines counts none.
    void CountLines() {
        fresh_.Execute(
            "UPDATE PipeGroup SET ChildCount = (SELECT COUNT(*) FROM Line WHERE Line.PipeID = PipeGroup.ID)");
    }

    void CopySystem() {
        const ProgramInfo& program = db_.context.program;
        Rows rows = OldRows("System", "System Internals");
        // Leaves exactly one row. An old job without any gets a blank one, and of several the
        // first is kept, unlike the header tables, where the listing keeps the last.
        rows.resize(1, fresh_.NewRow("System"));
        // Must be read before the next statement deletes the template's row, which is the one that
        // holds it.
        const Value templateVersion = fresh_.Scalar("SELECT UpdateVersion FROM System");
        fresh_.Execute("DELETE FROM System");
        Copy(rows, "System", [&](const Row& source, Row& system) {
            // A job that a newer program wrote keeps its stamp, or that program would take it for an old one.
            const int ownVersion = source.Has(System::UpdateVersion) ? source[System::UpdateVersion] : 0;
            // With a template at 11600, a job at 11300 is stamped 11600 and a job at 11712 stays
            // at 11712.
            system.Set(System::UpdateVersion, std::max(templateVersion.ToInt(), ownVersion));
            system.Set(System::Program, program.appTitle);
            system.Set(System::InternalSetNeeded, true);
            // Ends at least one below the program's own number: if that is 52, a job at 52 gets 51
            // and a job at 40 stays at 40.
            system.Set(System::AdminVersion, std::min(system[System::AdminVersion], program.matlAdminVersion - 1));
            return true;
        });
    }

    // Runs after the plain tables are copied. Outside admin and manager mode the report options
    // saved here are meant to replace those that came from the job, and copying later would undo
    // that.
    void SaveOptions() {
        const Context& context = db_.context;
        SaveListingOptions(context, fresh_, db_.Files().abbrAlt != nullptr);
        if (!context.roles.adminMode && !context.roles.managerMode)
            SaveReportOptions(context, fresh_, *db_.Files().sorting);
    }

    const TModDB& db_;
    Progress& progress_;
    Connection& old_;
    Connection& fresh_;
    const bool listing_;
    int version_ = 0;
    Renumbering lineId_;
};

/// The source of an upgrade that failed is kept once, for support to look at.
void KeepEvidence(const Context& context, const QString& path, const QString& oldPath) {
    const QString evidence = ChangeFileExt(path, ".Orig");
    if (!FileExists(oldPath) || FileExists(evidence))
        return;
    MoveFileSafely(oldPath, evidence);
    ShowInfo(context.prompts,
             "There's a problem with " + ShownPath(path) + "\r\n Please send " + ShownPath(evidence) + " to " +
                 context.site.supportEmail + " for review.",
             "FILE PROBLEM");
}

// For "A12.job" this names "A12.OLD", and `DraftOf` names "A12.UpdateJob.mdb".
// `ClearUpgradeLeftovers` finds its files through the same two functions, so a changed name stays
// in step.
QString OldCopyOf(const QString& path) {
    return ChangeFileExt(path, ".OLD");
}

QString DraftOf(const QString& path) {
    return ChangeFileExt(path, ".UpdateJob.mdb");
}

/// "Table rows" for each table.
QStringList Census(Connection& file) {
    QStringList counts;
    for (const QString& table : file.Tables())
        counts << table + ' ' + file.Scalar("SELECT COUNT(*) FROM " + QuoteName(table)).ToText();
    return counts;
}

/// Until the new job has been read back as it was written, its old copy is the only whole one.
void ReadBack(const QString& path, const QString& oldPath, const QStringList& carried) {
    bool whole = false;
    // A `DatabaseError` leaves `whole` false, so a job that cannot be opened is treated like one
    // that differs. The connection ends with this block, before the old copy is written over the
    // same path.
    try {
        Connection job(path, OpenMode::ReadOnly);
        RequireSoundPages(job);
        // Compares table names, their order and their row counts, but not what the rows contain.
        whole = Census(job) == carried;
    } catch (const DatabaseError&) {
    }
    if (whole)
        return;
    CopyDatabase(oldPath, path);
    // Leaving by an error skips the deletions at the end of `BuildAndSwap`, so the old copy and
    // the draft stay beside the job.
    throw Error("The upgraded job could not be read back whole, and is as it was.");
}

void BuildAndSwap(const TModDB& db, const QString& path, UpgradeFor caller) {
    const QString oldPath = OldCopyOf(path);
    const QString draftPath = DraftOf(path);
    // Comes first because the next step writes a new .OLD under the same name, and a copy left by
    // an earlier run could no longer be put aside.
    KeepEvidence(db.context, path, oldPath);
    CopyDatabase(path, oldPath);
    CopyDatabase(JobTemplatePath(db.context), draftPath);
    QStringList carried;
    {
        // The connections live in a block of their own, so that both files are closed before the
        // job is read back and the two are deleted.
        Connection old(oldPath, OpenMode::ReadOnly);
        Connection fresh(draftPath, OpenMode::Scratch);
        Transaction transaction(fresh);
        // Has to precede the copying: a column that the template lacks must exist in the draft
        // before a row can bring its value along.
        AddColumnsItLacks(old, fresh);
        Upgrade(db, old, fresh, caller).Run();
        transaction.Commit();
        CarryTablesItLacks(oldPath, fresh);
        // The last check before the job is overwritten. If a part is still missing, the error
        // leaves the job untouched.
        if (const QStringList lacking = PartsItLacks(old, fresh); !lacking.isEmpty())
            throw Error("These could not be carried over: " + lacking.join(", "));
        carried = Census(fresh);
        CopyDatabase(fresh, path);
    }
    ReadBack(path, oldPath, carried);
    DeleteFile(draftPath);
    DeleteFile(oldPath);
}

}  // namespace

bool UpdateJobStructure(const TModDB& db, const QString& path, UpgradeFor caller) {
    const Context& context = db.context;
    context.flags.restructureAddedJob = false;
    const Scoped batch(context.flags.inBatchOperation, true);
    const Scoped unseen(context.flags.allowMessagesInLoops, false);
    const ProgressScope notice(context.progress, "Updating Job data");
    context.progress.SetCaption("Updating Job data");
    context.progress.SetStatus("Job file structure . .");
    // Tested before any file is written, because the upgrade ends by writing over this path.
    if (IsDatabaseOpen(path)) {
        ShowInfo(context.prompts,
                 "Can not update a .JOB file that is open by another application.\r\nPlease close other apps using " +
                     ShownPath(path),
                 "Update Error");
        return false;
    }
    try {
        BuildAndSwap(db, path, caller);
    } catch (const Error& error) {
        ShowInfo(context.prompts, "There was a problem updating files.\r\n\r\n" + MessageOf(error), "Update Error");
        return false;
    }
    context.progress.SetStatus("Completed");
    return true;
}

void ClearUpgradeLeftovers(const QString& path, bool upgradeDue) {
    ClearPendingLeftovers(ExtractPathPart(path));
    DeleteFile(DraftOf(path));
    // The old copy goes by its extension alone, so a file of the same name that does not look like
    // a database is left alone. While an upgrade is due, `KeepEvidence` may still need the copy.
    if (const QString oldCopy = OldCopyOf(path); !upgradeDue && LooksLikeDatabase(oldCopy))
        DeleteFile(oldCopy);
}

}  // namespace korvel

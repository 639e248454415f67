/*
 * Carries one job through its outputs. Prepare fills the shared context from the job's header and
 * branch and settles the internal values; RunOutput prepares if that is still owed, restores the
 * job's flags in the context, runs the output and reads the header again in case the output moved
 * the job to another shop. Two members steer this: needInternalValues_ says that the values must
 * be worked out, and prepared_ that an output may run. OpenOptions resets both, so the next output
 * starts with a new preparation.
 */
#include "reports/reported_job.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/requests/job_labels.h"
#include "core/requests/printer_check.h"
#include "core/requests/report_options.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "core/window_directory.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/cutting/link_checks.h"
#include "data/open/databases.h"
#include "data/options/job_options.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/scheduler_warehouse.h"
#include "platform/db/data_set.h"
#include "platform/net/raw_printer.h"
#include "platform/system/error.h"
#include "platform/system/file_hold.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/shown_paths.h"
#include "schema/job.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

/// Has the listing read the job again if `work` writes to it.
void NotingChanges(const Context& context, Connection& job, const std::function<void()>& work) {
    // Compares the change counter before and after the work. The comparison sits in a scope guard,
    // so that writes made before an exception are noted too, and the flag is only ever added to:
    // work that writes nothing does not clear an earlier change.
    const auto before = job.ChangeCount();
    const Finally note([&] { context.flags.reportDataChanged |= job.ChangeCount() != before; });
    work();
}

}  // namespace

ReportedJob::ReportedJob(const TModDB& db, const OpenJobReports& request)
    : db_(db),
      context_(db.context),
      request_(request),
      branchIndex_(request.branchIndex),
      needInternalValues_(request.dataChanged) {
    context_.output.RearmTruncationWarning();
}

QString ReportedJob::Warehouse() const {
    return request_.header.Current().Trimmed(JobHeader::Warehouse);
}

QString ReportedJob::StatusText() const {
    return " Warehouse: (" + Warehouse() + ") " + db_.Available().BranchName(Warehouse());
}

// Belongs before Prepare: it can only mark the internal values as owed, and once prepared_ holds,
// RunOutput does not prepare again on that account.
void ReportedJob::CheckLinkValues() {
    Connection& job = request_.job;
    // The lines are wide and the hub checks them on every opening, so it reads only what the checks compare and
    // mend; an edit is written by its key, column by column.
    const DataSet groups(job, "SELECT ID, PipeCode, Color, Finish FROM PipeGroup ORDER BY SortOrder");
    const DataSet outlets(job, "SELECT LineID FROM Outlets ORDER BY LineID, SortOrder");
    DataSet lines(job,
                  "SELECT ID, PipeID, Label, Abbr, PipeCode, ColorCode, PipeFinish, PipeCode_Cust, AddFitFromID, "
                  "AddFitToID, Welds FROM Line ORDER BY PipeID, SortOrder");
    // The count is taken after the reads and before both checks, so one comparison covers what
    // either of them mends.
    const auto before = job.ChangeCount();
    LabelAbbrMismatch(db_, lines, groups);
    RelinkAddFit(db_, lines, outlets);
    if (job.ChangeCount() != before)
        needInternalValues_ = context_.flags.reportDataChanged = true;
}

// Writes into the context, which is shared, what outputs need to know of this job. It has to run
// again whenever branchIndex_ changes, as FollowFabLocation does.
void ReportedJob::PublishJob() const {
    CurrentJob& current = context_.job;
    current.currentBranchIndex = branchIndex_;
    current.warehouseUseNIPG = db_.BranchFlags().BranchUseNIPG(Warehouse());
    current.jobGlvNip = request_.header[JobHeader::GlvNip];
    current.overrideNoScrap = request_.job.Scalar("SELECT OverrideNoScrap FROM System").ToBool();
}

void ReportedJob::FollowFabLocation() {
    // The export sent the job out from another shop: what is made after it is that shop's.
    const int branch = db_.Branches().BranchSortOrder(Warehouse());
    // A sort order of 0 gives no branch to follow, so the job stays with the one it has.
    if (branch == 0 || branch == branchIndex_)
        return;
    branchIndex_ = branch;
    PublishJob();
}

// Const as regards the job, yet it overwrites the shared outside locations: whoever calls it last,
// for whichever warehouse, decides where they point.
void ReportedJob::LocateOtherPrograms(const QString& warehouse, DataSet& other) const {
    OutsideDatabases& outside = context_.outside;
    outside.schedulerLocation.folder = CheckJobSchFile(db_, warehouse, false);
    outside.velmostLocation.folder = GetQuoteTrackingLocation(db_, warehouse);
    outside.rezUreLocation.folder = GetRezUreLocation(db_, warehouse);
    LoadSchedulerWarehouse(db_, warehouse, other);
}

// Ends in one of two states. When the internal values are complete, prepared_ is true and
// badFlags_ holds the job's flags; when they are not, prepared_ stays false, needInternalValues_
// stays true, and the next RunOutput tries again.
void ReportedJob::Prepare(const StatusBarText& statusBar) {
    Connection& job = request_.job;
    // The header flags and the branch are in the context before the internal values are worked
    // out.
    ReadHeaderFlags(context_, job, needInternalValues_);
    PublishJob();
    if (needInternalValues_)
        NotingChanges(context_, job, [&] { needInternalValues_ = !SetInternalValues(db_, job, statusBar).completed; });
    if (needInternalValues_) {
        // Until every line has been checked again, the job's old summaries of its problems hold.
        ReadHeaderFlags(context_, job, false);
        return;
    }
    // A copy is kept because the context's flags are shared; RunOutput and Close put it back
    // before they rely on them.
    badFlags_ = context_.job.jobBadFlags;
    prepared_ = true;
    LocateOtherPrograms(Warehouse(), request_.other);
}

// Preparation runs inside the try block as well, so its failure is reported in the same message as
// a failure of the output. An exception does not leave this method, and the language is set back
// on every way out.
void ReportedJob::RunOutput(const QString& title, bool spanish, const std::function<void()>& output) {
    const Scoped language(context_.output.outputSpanish, spanish);
    // A value cut to its column is told of once in each output, whatever an earlier one told.
    context_.output.RearmTruncationWarning();
    try {
        if (!prepared_)
            Prepare({});
        // Prepare can return without an exception and still leave the job unprepared, when the
        // internal values were not completed.
        if (!prepared_)
            throw Error("The job's internal values could not be set.");
        context_.job.jobBadFlags = badFlags_;
        // Taken as a copy before the output runs, to compare with what the header says after it
        // has been read again.
        const QString warehouse = Warehouse();
        NotingChanges(context_, request_.job, output);
        // The output may have written to the job through its connection, so both data sets are
        // refreshed before the warehouse is compared. An output that throws skips this and the
        // branch stays as it was.
        request_.header.Requery();
        request_.other.Requery();
        if (Warehouse() != warehouse)
            FollowFabLocation();
    } catch (const std::exception& error) {
        ShowInfo(context_.prompts, "The output could not be made:\r\n" + MessageOf(error), title);
    }
}

QString ReportedJob::WorkFolder() const {
    return IncludeTrailingBackslash(ExtractPathPart(request_.workingPath));
}

QString ReportedJob::JobFolder() const {
    return IncludeTrailingBackslash(ExtractPathPart(request_.jobPath));
}

QString ReportedJob::JobFileName() const {
    return ExtractNamePart(request_.jobPath);
}

void ReportedJob::OpenLabels() const {
    ArmPrinterCheckBefore(context_.windows);
    context_.windows.Open(OpenJobLabels{.job = request_.job,
                                        .branchIndex = branchIndex_,
                                        .workFolder = WorkFolder(),
                                        .jobFolder = JobFolder(),
                                        .jobFileName = JobFileName()});
}

// The suffix brings its own extension: a job listed as "1234.job" with the suffix "_Cover.pdf"
// gives "1234_Cover.pdf" in the job's folder.
QString ReportedJob::PdfPath(const QString& suffix) const {
    return IncludeTrailingBackslash(ExtractPathPart(request_.jobPath)) +
           ChangeFileExt(ExtractNamePart(request_.jobPath), "") + suffix;
}

bool ReportedJob::PdfInUse(const QString& suffix) const {
    const QString path = PdfPath(suffix);
    // A file that does not exist yet is not in use, and no message is shown for it.
    if (!FileExists(path) || !IsFileHeld(path))
        return false;
    ShowInfo(context_.prompts, "Please close application using: " + ShownPath(path), "File in use");
    return true;
}

void ReportedJob::OpenOptions() {
    context_.windows.Open(EditReportOptions{.jobPath = request_.workingPath,
                                            .listedFolder = IncludeTrailingBackslash(ExtractPathPart(request_.jobPath)),
                                            .job = &request_.job});
    // Both are needed: prepared_ sends the next output through Prepare, and needInternalValues_
    // makes Prepare work the values out rather than just read the flags.
    needInternalValues_ = true;
    prepared_ = false;
    request_.owner.Post(ListingMessage::JobDataChanged, {1});
}

void ReportedJob::Close() {
    SaveReportOptions(context_, request_.job, *db_.Files().sorting);
    // badFlags_ is filled by a completed Prepare, so without one there is nothing to put back.
    // That includes a job whose options were opened after its last output.
    if (prepared_) {
        context_.job.jobBadFlags = badFlags_;
        ClearHeaderBadFlags(context_, request_.job);
    }
}

void TraceHubStep(const ReportedJob& job, const QString& step) {
    const Context& context = job.Db().context;
    WriteTimeLog(context, LogTime(context) + "  frmReport" + step);
}

void ArmHubPrinterCheck(const ReportedJob& job) {
    ArmPrinterCheckBefore(job.Db().context.windows);
}

void HubWindowCameUp(const ReportedJob& job) {
    job.Db().context.flags.printerCheckPending = false;
}

void WarnOfLabelPrinterAsDefault(const Context& context, const InstalledPrinters& printers) {
    if (printers.defaultIndex == 0 && printers.names.first().contains("zebra", Qt::CaseInsensitive))
        ShowInfo(
            context.prompts,
            "The default Windows Printer can NOT be a LABEL printer.\r\n\r\nReports may not be properly formatted.",
            "Possible Windows Default setting problem");
}

}  // namespace korvel

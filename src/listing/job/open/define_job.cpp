/*
 * Opens a job file as a JobSession and works out what must still be done to it. DefineJob has
 * PrepareJobFile make the file ready and return its stamps, then LoadJob builds the session from
 * them. Within LoadJob the order matters: the stamps go into the marks, the header is completed
 * and the opening recorded in one command, and the branch is then set up from that header. The
 * need for a resynchronisation gathers in `syncPending` along the way, and the caller acts on it.
 * Errors end in DefineJob as a message and an empty OpenedJob.
 */
#include "listing/job/open/define_job.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/listing_options.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "data/catalogue/branches.h"
#include "data/customer_defaults.h"
#include "data/open/databases.h"
#include "listing/checks/line_check.h"
#include "listing/job/job_marks.h"
#include "listing/job/open/job_file.h"
#include "listing/job/open/job_header.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/add_line.h"
#include "platform/db/errors.h"
#include "platform/system/files.h"
#include "platform/system/messages.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "platform/system/shown_paths.h"
#include "schema/files.h"
#include "schema/job.h"
#include "tessellib/fraction_mode.h"
#include "tessellib/message_boxes.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

// The first versions that knew centre-to-centre lengths, stored the material limit, and kept `InternalSetNeeded`.
constexpr int kCentreLengthsVersion = 11337;
constexpr int kLimitMaterialVersion = 11345;
constexpr int kInternalSetVersion = 14002;
// These versions of the HLF import gave every outlet the same size.
constexpr int kFirstFaultyImport = 12908;
constexpr int kLastFaultyImport = 12911;

// Must run before StampOpening and SetUpBranch, which judge the job by the `jobUpdateVersion` kept
// here. ReadStamps gives a `versionReSynch` of 0 to a job without a Version; that is below 11337,
// so such a job has `lengthsCC` turned off.
void TakeStamps(JobSession& job, const JobStamps& stamps) {
    JobMarks& marks = job.Marks();
    marks.loadingJob = true;
    marks.jobUpdateVersion = stamps.updateVersion;
    marks.jobAdminVersion = stamps.adminVersion;
    marks.sortAlphaFirst = stamps.sortAlphaFirst;
    marks.syncPending = stamps.syncNeeded;
    marks.captureEnteredValues = stamps.newCadJob;
    marks.hlfImport = job.system[System::ImportFileUsed].contains("HTJ", Qt::CaseInsensitive);
    if (stamps.versionReSynch < kCentreLengthsVersion)
        marks.lengthsCC = false;
}

/// A job that was not closed in good order shows it in its first line or its last group.
bool LooksUnfinished(const JobSession& job) {
    if (!job.lines.IsEmpty() && job.lines.RowAt(0).IsNull(Line::Inches))
        return true;
    if (job.groups.IsEmpty())
        return false;
    // A last group stored with 12 lines, of which the file holds 11, marks the job as unfinished.
    // The earlier groups are not compared.
    const Row& last = job.groups.RowAt(job.groups.RecordCount() - 1);
    return last[PipeGroup::ChildCount] != std::ssize(job.LinesOf(last[PipeGroup::ID]));
}

// `syncPending` must already include the answer of LooksUnfinished, because both
// `internalSetNeeded` and the last step depend on it. StampInStep is passed true only when neither
// a resynchronisation nor the CAD adjustments are owed.
void StampOpening(JobSession& job, bool newCadJob) {
    const Context& context = job.context;
    JobMarks& marks = job.Marks();
    const int version = VersionTextToNumber(context.program.programVersion);
    // Only a developer trusts the job to know whether its internal values are up to date.
    marks.internalSetNeeded = !context.flags.developerMode || job.system[System::InternalSetNeeded] ||
                              marks.syncPending || marks.jobUpdateVersion < kInternalSetVersion ||
                              job.system[System::Version] < version;
    context.progress.SetStatus("Setting System values", 2);
    // Has to follow the comparison above: once the row holds this version, an older job could no
    // longer be told from a current one.
    job.system.Set(System::Version, version);
    job.system.Set(System::FullVersionName, context.program.FullVersion());
    // A design program's job counts as opened only once its adjustments have been made.
    job.system.Set(System::PreviouslyOpened, !newCadJob);
    job.system.Set(System::CustNumberUpdate, job.db.Files().custNumberUpdateLevel);
    StampInStep(job, !marks.syncPending && !newCadJob);
}

// Called when the header's warehouse gave branch 0, which stands for not found. The current
// customer's warehouse is tried next, and if that gives 0 as well, both the branch and `fabId`
// become 1. `openHeader` is set in either case, so that the user can correct the warehouse.
void FallBackOnCustomersBranch(JobSession& job) {
    JobMarks& marks = job.Marks();
    ShowInfo(job.context.prompts,
             "Could not find Warehouse " + job.header[JobHeader::Warehouse] + "\r\nPlease check in Header",
             "Warehouse not found");
    marks.openHeader = true;
    if (const auto customer = CurrentCustomerRow(job.db))
        marks.branchIndex = job.db.Branches().BranchSortOrder(customer->Trimmed(files::Cust::Warehouse));
    if (marks.branchIndex == 0)
        marks.branchIndex = marks.fabId = 1;
}

// ReadHeaderSettings comes first because it settles `branchIndex`, and SetBranchVariables waits
// until a missing branch has been replaced.
void SetUpBranch(JobSession& job, bool hadHeader) {
    Progress& progress = job.context.progress;
    JobMarks& marks = job.Marks();
    progress.SetStatus("Setting internal options");
    // The branch, the job number, the metric and the galvanized-nipple settings all come from the header.
    for (const char* step :
         {"Finding Header field Job Number", "Checking Metric setting", "Checking Galvinized Nipple setting"})
        progress.SetStatus(step, 3);
    ReadHeaderSettings(job);
    progress.SetStatus("Warehouse settings");
    progress.SetStatus("Branch sort order: " + QString::number(marks.branchIndex), 2);
    if (marks.branchIndex == 0)
        FallBackOnCustomersBranch(job);
    progress.SetStatus("Checking Material limiting", 3);
    // A job that never stored the limit is limited. With a header and version 11344 the field is
    // ignored and the limit is on; from 11345 the field decides, except that `useLooseWarehouse`
    // turns the limit off.
    const bool storesLimit = hadHeader && marks.jobUpdateVersion >= kLimitMaterialVersion;
    SetLimitMaterial(job, !storesLimit || (job.header[JobHeader::LimitMaterialChoices] && !marks.useLooseWarehouse));
    progress.SetStatus("Finding Email address", 3);
    progress.SetStatus("Setting Branch variables", 3);
    SetBranchVariables(job);
    progress.SetStatus("Setting ZazAdizi options");
    LocateScheduler(job, true);
}

// Warns only when every outlet has size .5, so a single outlet of another size is enough to keep
// it quiet. Both end versions count: a job imported by 12911 can bring the warning, one by 12912
// cannot.
void WarnOfFaultyImport(JobSession& job) {
    const int version = VersionTextToNumber(job.system[System::VersionWhenImported]);
    if (!job.Marks().hlfImport || version < kFirstFaultyImport || version > kLastFaultyImport ||
        job.outlets.IsEmpty() || std::ssize(job.outlets.FindAll({Outlets::Size}, {".5"})) != job.outlets.RecordCount())
        return;
    ShowInfo(job.context.prompts,
             "All outlet sizes seem to be 0.5\".\r\nPlease verify that these are correct.\r\n"
             "There was an HLF Import bug during the time that this file was created.",
             "Warning");
}

/// Answers whether the user wants the job's lengths rounded to his own fractions.
bool CheckFractionalLengths(const JobSession& job) {
    const Context& context = job.context;
    const FractionMode jobMode = FractionModeOf(job.header[JobHeader::FractionalLengths]);
    // Relies on FractionMode being ordered from coarse to fine: a job no finer than the user's
    // setting raises no question.
    if (context.flags.bundlingMode || jobMode <= context.fractionMode)
        return false;
    const QString question = QString(
                                 "Job was saved with fractional lengths of %1 inches,\r\n"
                                 "but your current settings are for %2 inches.\r\n\r\n"
                                 "Do you wish to set your computer's fractionial inch default to %1 inches?")
                                 .arg(FractionModeName(jobMode), FractionModeName(context.fractionMode));
    if (context.prompts.Confirm(question, "Default setting option")) {
        // Once the user's setting matches the job, nothing is left to round. The second question
        // comes only after a no to this one.
        context.fractionMode = jobMode;
        return false;
    }
    return context.prompts.Confirm("Do you want to change the jobs inch lengths?",
                                   "Fractions of higher degree than your setting");
}

OpenedJob LoadJob(TModDB& db, const JobToOpen& request, const JobStamps& stamps) {
    const Context& context = db.context;
    context.progress.SetStatus("Opening job data");
    OpenedJob opened{std::make_unique<JobSession>(db, request.path), stamps.newCadJob};
    JobSession& job = *opened.job;
    JobMarks& marks = job.Marks();
    TakeStamps(job, stamps);
    bool hadHeader = false;
    job.Command([&] {
        hadHeader = CompleteJobHeader(job, stamps.checkCustomerId);
        // Joined with `|=` so that a resynchronisation already called for by the stamps is kept,
        // and done before StampOpening reads the mark.
        marks.syncPending |= LooksUnfinished(job);
        StampOpening(job, stamps.newCadJob);
    });
    SetUpBranch(job, hadHeader);
    context.progress.SetStatus("Checking JobID", 3);
    if (const QString jobId = job.header[JobHeader::JobID]; jobId != request.listedJobID) {
        context.progress.SetStatus("Setting Files post for JobID", 3);
        context.mainWindow.Post(MainMessage::SaveNewJobId, {.first = request.index, .text = jobId});
    }
    context.progress.SetStatus("Checking system values", 2);
    WarnOfFaultyImport(job);
    SetZeroLenOK(job);
    context.progress.SetCaption("Job Load Completed");

    const bool convertLengths = CheckFractionalLengths(job);
    // A job in step whose lengths are to be rounded gets `syncPending` true and `loadingJob`
    // false; an outdated job without rounding gets both true. A new CAD job gets `syncPending`
    // false and `loadingJob` true, since its adjustments bring their own resynchronisation.
    marks.syncPending = (marks.syncPending || convertLengths) && !stamps.newCadJob;
    marks.loadingJob = (marks.syncPending && !convertLengths) || stamps.newCadJob;
    marks.openHeader = marks.openHeader || context.flags.rezUreCheckMode;
    if (marks.syncPending)
        context.progress.SetCaption("Synch pending");
    // A new CAD job stays without a group here, because CheckPipeGroupAssignment makes its groups
    // from the imported lines.
    if (job.groups.IsEmpty() && !stamps.newCadJob)
        AddPipeGroup(job, Placement::Append, LineEntry::FromOptions(job));
    job.groups.Last();
    return opened;
}

}  // namespace

OpenedJob DefineJob(TModDB& db, const JobToOpen& request) {
    const Context& context = db.context;
    const QString failure = "Could not open " + ShownPath(request.path);
    if (!FileExists(request.path)) {
        ShowInfo(context.prompts, failure, "FILE NOT FOUND");
        return {};
    }
    const ProgressScope notice(context.progress, "Loading Job data");
    context.progress.SetCaption("Loading Job data");
    if (request.timeLog)
        StartJobTimeLog(context, request.path);
    int& custId = context.customer.currentCustID;
    // A `custID` of -1 keeps the current customer; 0 already counts as a customer of its own.
    const Scoped jobsCustomer(custId, request.custID >= 0 ? request.custID : custId);
    try {
        // Without stamps there is nothing to load, and the function ends in the empty OpenedJob
        // below without a further message.
        if (const auto stamps = PrepareJobFile(db, request.path))
            return LoadJob(db, request, *stamps);
    } catch (const LockedError&) {
        // Connect passes this error on instead of handling it, so that a file in use is reported
        // as locked and not as damaged.
        ShowInfo(context.prompts, failure, "FILE LOCKED");
    } catch (const Error& error) {
        ShowInfo(context.prompts, failure + "\r\n\r\n" + MessageOf(error), "OPEN ERROR");
    }
    return {};
}

}  // namespace korvel

/*
 * Derives a job's settings from the warehouse in its header and checks the job again when that
 * warehouse changes. ReadHeaderSettings fills the job's marks; SetBranchVariables then copies from
 * them into the shared current job, so it has to come second. CheckBranchMaterial is the path
 * after a header edit: it rereads the header, compares the given branches with the marks, and on a
 * change runs AdoptBranchOutlets, LocateScheduler and VerifyBranch in that order. VerifyBranch
 * posts the outlets, lines and groups again and falls back on ReSynch when that fails.
 */
#include "listing/job/synch/job_branch.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/job_numbers.h"
#include "core/listing_options.h"
#include "core/outside_databases.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "data/catalogue/branch_flags.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/cutting/header_flags.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/scheduler_warehouse.h"
#include "listing/checks/outlet_check.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/synch/job_counts.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/bulk_frame.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"

namespace korvel {
namespace {

constexpr char kVerifying[] = "Branch verification";

QString WarehouseOf(const JobSession& job) {
    return job.header.Current().Trimmed(JobHeader::Warehouse);
}

void ReadBranchFlags(JobSession& job) {
    JobMarks& marks = job.Marks();
    marks.branchUnmapped = job.db.Branches().BranchOfWarehouseUnmapped(WarehouseOf(job));
    marks.useLooseWarehouse = job.header[JobHeader::UseLooseWarehouse];
    marks.glvNip = job.header[JobHeader::GlvNip];
}

/// A job that is only just begun takes the new branch's kind of outlet.
void AdoptBranchOutlets(JobSession& job) {
    // Two groups, or a single outlet, are enough to leave the type as entered. The lookup goes by
    // branchIndex, which must already be that of the new branch.
    if (job.groups.RecordCount() != 1 || !job.outlets.IsEmpty())
        return;
    const QString type = job.groups.Current().Trimmed(PipeGroup::OutletType);
    if (const QString offered = job.db.WeldOutlets().WeldOutletGroupList(type, job.Marks().branchIndex);
        offered != type) {
        job.groups.Set(PipeGroup::OutletType, offered);
        job.groups.Post();
    }
}

// Outlets are posted before their line, because the line's BadOutlets is gathered from the problem
// flags they hold after posting. A line without outlets gets false.
void VerifyLine(JobSession& job) {
    bool badOutlets = false;
    for (const RowId id : job.OutletsOf(job.lines[Line::ID])) {
        job.outlets.GoTo(id);
        PostWholeOutlet(job);
        badOutlets |= OutletHasProblem(job.outlets.Current());
    }
    job.lines.Set(Line::BadOutlets, badOutlets);
    PostWholeLine(job);
}

void VerifyAll(JobSession& job) {
    const Scoped walking(job.Marks().batchRepost, true);
    for (job.lines.First(); !job.lines.Eof(); job.lines.Next()) {
        job.context.progress.SetStatus(
            LabelStatus(job.lines.Current()) + CountStatus(job.lines.Position() + 1, job.lines.RecordCount()), 2);
        VerifyLine(job);
    }
    // A group's own check knows whether the branch has its pipe.
    for (job.groups.First(); !job.groups.Eof(); job.groups.Next()) {
        job.groups.Edit();
        job.groups.Post();
        CheckPipeGroupStatus(job, job.groups[PipeGroup::ID]);
    }
}

}  // namespace

void ReadHeaderSettings(JobSession& job) {
    const BranchLookups branches = job.db.Branches();
    JobMarks& marks = job.Marks();
    ReadBranchFlags(job);
    marks.branchIndex = branches.BranchSortOrder(WarehouseOf(job));
    marks.looseBranchIndex = branches.BranchSortOrder(job.header.Current().Trimmed(JobHeader::LooseWarehouse));
    marks.fabId = branches.BranchFabID(WarehouseOf(job));
    marks.metric = job.header[JobHeader::Metric];
    marks.jobNumberText = JobNumberWithHybrid(job.header.Current(), job.other.Current());
    // Has to come last: the limit depends on branchUnmapped, useLooseWarehouse and branchIndex,
    // and would otherwise be worked out from their old values.
    SetLimitMaterial(job, marks.limitMaterial);
}

void SetBranchVariables(JobSession& job) {
    const BranchLookups branches = job.db.Branches();
    const QString warehouse = WarehouseOf(job);
    CurrentJob& current = job.context.job;
    current.currentWarehouse = warehouse;
    current.currentBranchIndex = job.Marks().branchIndex;
    // Listings of two customers may be open side by side: the part names are those of this job's customer.
    job.context.customer.specialAlternateNumbers = job.Marks().specialAlternates;
    current.jobWeldSize = WeldSizeOfHeader(job.header.Current());
    current.minWeld6 = job.db.BranchFlags().BranchMinWeld6(warehouse);
    current.mailSendTo = branches.BranchEmail(warehouse);
    current.mailSendToCC = branches.BranchEmailCC(warehouse);
    branches.BranchPlasticFittingLength(warehouse);
    SetWarehouseFilters(job.context.outside, warehouse);
}

void LocateScheduler(const JobSession& job, bool warn) {
    Progress& progress = job.context.progress;
    progress.SetStatus("Folder path", 2);
    const QString folder = CheckJobSchFile(job.db, WarehouseOf(job), warn);
    progress.SetStatus("Men Per Area", 2);
    OpenMenPerArea(job.db);
    progress.SetStatus("Men Folder", 2);
    CheckMenPerArea(job.db, folder);
}

bool LimitMaterialEnabled(const JobSession& job) {
    return !job.Marks().useLooseWarehouse && !job.Marks().branchUnmapped;
}

// The user's wish and its effect are kept apart. With branchIndex 3, a wish of true gives
// limitBranchIndex 3, but 0 when the loose warehouse is used or the branch is unmapped;
// limitMaterial stays true, so the limit returns once the hindrance is gone and this is called
// again.
void SetLimitMaterial(JobSession& job, bool limit) {
    JobMarks& marks = job.Marks();
    marks.limitMaterial = limit;
    marks.limitBranchIndex = limit && LimitMaterialEnabled(job) ? marks.branchIndex : 0;
}

QString LimitMaterialCaption(const JobSession& job) {
    return "Limit material choices to those available at Location " + WarehouseOf(job);
}

bool CanEmailJob(const JobSession& job) {
    const BranchLookups branches = job.db.Branches();
    return job.context.roles.HasRole() || job.context.flags.developerMode ||
           !(branches.BranchEmail(WarehouseOf(job)) + branches.BranchEmailCC(WarehouseOf(job))).isEmpty();
}

bool CheckBranchMaterial(JobSession& job, int branch, int looseBranch) {
    JobMarks& marks = job.Marks();
    // Taken before ReadBranchFlags overwrites the mark, as switching the loose warehouse on or off
    // calls for verification even when both indexes stay the same.
    const bool usedLoose = marks.useLooseWarehouse;
    job.header.Requery();
    ReadBranchFlags(job);
    // With branchIndex 3, a given 0 or 3 changes nothing and 5 is a new branch. The loose branch
    // counts only while the loose warehouse is in use.
    const bool newBranch = branch > 0 && branch != marks.branchIndex;
    const bool newLoose = marks.useLooseWarehouse && looseBranch > 0 && looseBranch != marks.looseBranchIndex;
    if (newBranch) {
        marks.branchIndex = branch;
        marks.fabId = job.db.Branches().BranchFabID(WarehouseOf(job));
    }
    if (newLoose)
        marks.looseBranchIndex = looseBranch;
    // Needed even without a new branch, since the flags just read may have switched the limit on
    // or off.
    SetLimitMaterial(job, marks.limitMaterial);
    if (!newBranch && !newLoose && usedLoose == marks.useLooseWarehouse)
        return false;

    const ProgressScope notice(job.context.progress, kVerifying);
    job.context.progress.SetStatus("Checking branch settings of material");
    SetBranchVariables(job);
    job.Command([&] { AdoptBranchOutlets(job); });
    LocateScheduler(job, true);
    VerifyBranch(job);
    return true;
}

void VerifyBranch(JobSession& job) {
    try {
        const Scoped undelayed(job.Entry().weldChecksDelayed, false);
        const DataSet::Quiet lines(job.lines), outlets(job.outlets);
        RunBulkCommand(job, kVerifying, kVerifying, [&] { VerifyAll(job); });
    } catch (const Error&) {
        // The block has been left by now, so the datasets are no longer quiet and the delay mark
        // has its former value when ReSynch begins.
        ReSynch(job);
    }
    // Set after the block, whose Scoped would otherwise put the former value back over it.
    job.Entry().weldChecksDelayed = job.context.listing.fastWeldEntryChkd;
}

}  // namespace korvel

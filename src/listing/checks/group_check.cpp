/*
 * Completes a pipe group's row and judges its pipe before the row is stored. CheckPipeGroup works
 * on the row it is given and leaves the posting to its caller. Its steps build on each other: the
 * finish is needed to look up the pipe, and the final pipe code and end operation are needed for
 * the two problem flags. What concerns other rows goes through EntryState, as roll-up marks and
 * IDs of groups to look at again. SetPipeGroupEndOp, by contrast, finds a group by its ID and
 * posts it itself.
 */
#include "listing/checks/group_check.h"

#include "core/context.h"
#include "core/one_shot_flags.h"
#include "core/roles.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/listing_defaults.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/structure/group_fields.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

void FillIfBlank(Row& group, ColumnName column, const QString& value) {
    // Text made up of spaces counts as blank and is replaced too.
    if (group.Trimmed(column).isEmpty())
        group.Set(column, value);
}

void SubstituteAlternatePipe(JobSession& job, Row& group) {
    // The lookup starts from PipeCode0, which keeps the code as entered, and only PipeCode is
    // overwritten. If A was entered and B is its alternate, the next check still starts from A and
    // does not look for an alternate of B.
    const QString alternate = job.db.Abbrs().AbbrAltOfAbbr(group[PipeGroup::PipeCode0]);
    if (alternate.isEmpty() || alternate == group.Trimmed(PipeGroup::PipeCode) ||
        !job.db.Available().IsSpecialPipe(alternate, group[PipeGroup::Finish], job.Marks().branchIndex))
        return;
    group.Set(PipeGroup::PipeCode, alternate);
    // The ID is copied because the row reference may no longer hold when the queued work runs.
    job.Later([&job, id = group[PipeGroup::ID]] {
        // The alternate was not entered, and must not be taken as if it had been.
        const Scoped substituted(job.Marks().captureEnteredValues, false);
        SetPipeGroupDropDowns(job, id);
    });
}

void SetPipe(JobSession& job, Row& group) {
    // Read and lowered in one step, so a picked pipe counts as entered for one check only.
    const bool picked = std::exchange(job.Entry().pipeCodeValidated, false);
    // Must come before the substitution, which reads PipeCode0. Otherwise the alternate would be
    // looked up for the previous pipe.
    if (picked || job.Marks().captureEnteredValues || group.Trimmed(PipeGroup::PipeCode0).isEmpty())
        group.Set(PipeGroup::PipeCode0, group.Trimmed(PipeGroup::PipeCode));
    if (job.db.Abbrs().AlternatesInUse())
        SubstituteAlternatePipe(job, group);
    FillIfBlank(group, PipeGroup::PipeCode, job.db.Defaults().listDefPipeCode);

    // Read only now, since the substitution or the default may have changed the code.
    const QString pipeCode = group.Trimmed(PipeGroup::PipeCode);
    // For a code that starts with a question mark, the description is left as it stands.
    if (!pipeCode.startsWith(u'?'))
        group.Set(PipeGroup::PipeDesc, job.db.Pipes().GetPipeDesc(pipeCode));
    // The customer's code stands for the pipe, so a group whose pipe changes takes the code of its new pipe. Managers
    // and branch users keep the code that the customer asked for, as they do when they pick a pipe in the grid.
    const bool pipeChanged = job.groups.Stored().Trimmed(PipeGroup::PipeCode) != pipeCode;
    const bool keepsCustomersCode = job.context.roles.managerMode || job.context.roles.branchUserMode;
    // A blank customer code is filled in for everybody; the roles matter only when there is one to
    // keep.
    if (group.Trimmed(PipeGroup::PipeCode_Cust).isEmpty() || (pipeChanged && !keepsCustomersCode))
        group.Set(PipeGroup::PipeCode_Cust, job.db.Customers().GetCustPipeCode(pipeCode));
    // Set last and on every check, so the description follows whichever customer code was settled
    // on above.
    group.Set(PipeGroup::Desc_Cust, job.db.Customers().CustPipeShowDesc(group.Trimmed(PipeGroup::PipeCode_Cust)));
}

void SetEntryDefaults(const JobSession& job, Row& group) {
    // Only a blank end operation is filled in, from the group's first line if that has one.
    if (group.Trimmed(PipeGroup::EndOp).isEmpty())
        group.Set(PipeGroup::EndOp, FirstLineEndOp(job, group[PipeGroup::ID]));
    group.Set(PipeGroup::Color, group.Trimmed(PipeGroup::Color).toUpper());
    FillIfBlank(group, PipeGroup::Color, "NONE");
    const ListingDefaults& defaults = job.db.Defaults();
    FillIfBlank(group, PipeGroup::OutletType, defaults.listDefWeldOutlet);
    FillIfBlank(group, PipeGroup::OutletSize, defaults.listDefWeldOutletSize);
    FillIfBlank(group, PipeGroup::TKtype, defaults.listDefKind);
    FillIfBlank(group, PipeGroup::TKoutlet, defaults.listDefTKOutlet);
}

void SetOutletSizeTwins(const JobSession& job, Row& group) {
    OneShotFlags& entered = job.OneShots();
    // The exchange stands first so that the one-shot flag is lowered even when syncMetricSizes
    // would decide alone.
    const bool fromInches = std::exchange(entered.outletSizeEdited, false) || job.Marks().syncMetricSizes;
    // With no edit and no synchronisation under way, both sizes stay untouched, which spares them
    // a needless conversion. When both sides apply, inches win.
    if (!fromInches && !std::exchange(entered.metOutletSizeEdited, false) && !job.Marks().syncImperialSizes)
        return;
    const FractionMode mode = job.context.fractionMode;
    for (const auto& [inch, metric] : {std::pair{PipeGroup::OutletSize, PipeGroup::MetOutletSize},
                                       std::pair{PipeGroup::TKoutlet, PipeGroup::MetTKoutlet}}) {
        // A metric entry is converted to inches and back, so the metric column ends up with the
        // value that belongs to the inch size. The inch column is then derived from that value.
        group.Set(metric,
                  VarInchSizeToMetric(fromInches ? group[inch] : VarMetricSizeToInch(group[metric], mode), mode));
        if (!fromInches)
            group.Set(inch, VarMetricSizeToInch(group[metric], mode));
    }
}

void CheckPipe(const JobSession& job, Row& group) {
    const TModDB& db = job.db;
    const QString pipeCode = group.Trimmed(PipeGroup::PipeCode);
    const int branch = job.Marks().branchIndex;
    // Two ways to fail: the pipe is not available in this finish at this branch, or the branch is
    // unmapped and the abbreviation is not a special pipe.
    const bool badBranch = !db.Available().IsSpecialPipe(pipeCode, group.Trimmed(PipeGroup::Finish), branch) ||
                           (db.Branches().BranchIndexUnmapped(branch) && !db.Pipes().IsSpecialPipeAbbr(pipeCode));
    const bool badEnds = !db.Pipes().PipeAcceptsEndOp(pipeCode, group.Trimmed(PipeGroup::EndOp), true);
    RollUp& rollUp = job.Entry().rollUp;
    // The old flags are compared before they are overwritten below, as a roll-up is needed only
    // when one changes. Using |= keeps marks that earlier checks have raised.
    rollUp.branch |= badBranch != group[PipeGroup::BadBranchPipeCode];
    rollUp.abbr |= badEnds != group[PipeGroup::BadEndopPipeCode];
    group.Set(PipeGroup::BadBranchPipeCode, badBranch);
    group.Set(PipeGroup::BadEndopPipeCode, badEnds);
    // Any mark counts here, including one left by another row, so a group may be listed although
    // its own flags did not change.
    if (rollUp.Any())
        job.Entry().problemPipeIds.insert(group[PipeGroup::ID]);
}

}  // namespace

void CheckPipeGroup(JobSession& job, Row& group) {
    // Stands before the suspension test, so the job counts as edited even when the group's checks
    // are switched off. CheckLine does it the other way round.
    MarkJobEdited(job);
    if (job.Marks().suspendRecordChecks)
        return;
    job.View().ShowSaving(GridLevel::PipeGroup, true);
    // Filled in first, because both the search for an alternate pipe and the branch check ask
    // about a pipe in a given finish.
    FillIfBlank(group, PipeGroup::Finish, "Black");
    SetPipe(job, group);
    SetEntryDefaults(job, group);
    SetOutletSizeTwins(job, group);
    CheckPipe(job, group);
}

QString FirstLineEndOp(const JobSession& job, int pipeId) {
    // A group that is being added has no ID yet, and the lines without a group are not its own.
    const auto lines = pipeId != 0 ? job.LinesOf(pipeId) : std::vector<RowId>();
    // Only the first line is asked. If it has no end operation, the listing default applies, even
    // if later lines have one.
    const QString endOp = lines.empty() ? QString() : job.lines.RowById(lines.front())->Trimmed(Line::EndOp);
    return endOp.isEmpty() ? job.db.Defaults().listDefEndop : endOp;
}

void SetPipeGroupEndOp(JobSession& job, int pipeId, bool byCustomerCode) {
    job.Command([&] {
        if (!GoToId(job.groups, pipeId))
            return;
        Row& group = job.groups.Edit();
        // The pipe is named either by its own code or by the customer's, which is first translated
        // into an abbreviation.
        const QString pipeCode = byCustomerCode
                                     ? job.db.Customers().CustPipeCodeAbbr(group.Trimmed(PipeGroup::PipeCode_Cust))
                                     : group.Trimmed(PipeGroup::PipeCode);
        job.groups.Set(PipeGroup::EndOp, job.db.Pipes().PipeEndOpsList(pipeCode, group.Trimmed(PipeGroup::EndOp)));
        job.groups.Post();
    });
}

void MarkJobEdited(JobSession& job) {
    // The marks are only raised here, never lowered, so repeated calls do no harm.
    JobMarks& marks = job.Marks();
    marks.jobEdited = true;
    marks.checkTracking = true;
    marks.internalSetNeeded = true;
}

}  // namespace korvel

/*
 * Takes a job through a fixed chain of stages within one transaction: checks of assignments,
 * regrouping, a resynchronisation, an edit of every group and line, combining, ordering, and a
 * second resynchronisation. The stages build on what the earlier ones stored, so their order
 * matters. The job is marked as opened only at the end.
 */
#include "listing/bulk/cad_adjustments.h"

#include <QDateTime>

#include "core/context.h"
#include "data/catalogue/outlet_lookups.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/open/cad_checks.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/break_up_groups.h"
#include "listing/structure/bulk_frame.h"
#include "listing/structure/combining.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

// Acts only when the branch lacks "G" and has "G40". When it has both or neither, the outlets keep
// their type.
void UseStockedGroovedOutlet(JobSession& job) {
    const OutletLookups types = job.db.WeldOutlets();
    const int branch = job.Marks().branchIndex;
    if (types.WeldOutletAvailableAtBranch("G", branch) || !types.WeldOutletAvailableAtBranch("G40", branch))
        return;
    for (const RowId id : job.outlets.FindAll({Outlets::Outlet}, {"G"})) {
        job.outlets.GoTo(id);
        job.outlets.Set(Outlets::Outlet, "G40");
        job.outlets.Set(Outlets::Outlet0, "G40");
        MarkOutletChanged(job, OutletColumn::Outlet);
        job.outlets.Post();
    }
}

// The two loops set no value. They open each group and line for editing, so that what follows on
// an edit runs over the whole job.
void RunAdjustments(JobSession& job) {
    Progress& progress = job.context.progress;
    progress.SetCaption("Adjustments");
    job.Command([&] {
        progress.SetStatus("Checking Pipe Code . .");
        for (job.groups.First(); !job.groups.Eof(); job.groups.Next())
            job.groups.Edit();
        progress.SetStatus("Checking Item Abbr . .");
        for (job.lines.First(); !job.lines.Eof(); job.lines.Next()) {
            progress.SetStatus("Label: " + job.lines[Line::Label] + ", Abbr: " + job.lines[Line::Abbr], 2);
            job.lines.Edit();
        }
        progress.SetStatus("Checking Outlet types . .");
        UseStockedGroovedOutlet(job);
        // Ends the edits that are still open before the command closes.
        PostPendingEdits(job);
    });
}

// Runs inside the caller's transaction, so the mark of an opened job cannot be stored without the
// adjustments. The origin goes to the row with id 1; when there is none, nothing is added.
void StampOrigin(JobSession& job) {
    job.system.Set(System::PreviouslyOpened, true);
    job.system.Post();
    job.other.Requery();
    for (const RowId id : job.other.FindAll({JobOther::ID}, {1})) {
        job.other.Update(id, [&](Row& other) {
            other.Set(JobOther::RezUre_Format, "VAD-Cad");
            other.Set(JobOther::RezUre_Start, DateTimeOf(job.context.clock.Now()));
        });
    }
}

}  // namespace

void ApplyCADAdjustments(JobSession& job) {
    const ProgressScope notice(job.context.progress, "CAD adjustments");
    const DataSet::Quiet groups(job.groups), lines(job.lines), outlets(job.outlets);
    // Not a `Command`: each stage must have its follow-ups done before the next begins.
    Transaction whole(job.file);
    CheckCombinedItems(job);
    CheckOutletAssignment(job);
    CheckPipeGroupAssignment(job);
    // Combining is needed here only if the break-up reports a change. The combining after the
    // adjustments runs in any case.
    if (BreakUpPipeGroups(job))
        CombinePipeGroups(job, false);
    ReSynch(job);
    RunAdjustments(job);
    // Sorting the combined groups by label here would change nothing: the entry order below sorts every group by
    // kind and label, and keeps lines that share both in the order they stood in, which such a sort keeps too.
    CombinePipeGroups(job, false);
    CombineLikeItems(job, false);
    EntryOrderViaLabel(job);
    // Needed a second time, since combining and ordering have changed the lines after the first
    // one.
    ReSynch(job);
    StampOrigin(job);
    // An exception from any stage above skips this line, and with it everything written since
    // `whole` was opened.
    whole.Commit();
}

}  // namespace korvel

/*
 * Brings a whole job into step with the catalogue: deletes orphans, renumbers groups and lines,
 * fills in line data, and checks lines, outlets and groups again. ReSynch refuses a second run
 * inside the first, saves the view and posts pending edits; RunUnseen sets the marks for the run
 * and performs Resynchronisation as one command; NoteInStep records success in the marks. A
 * cancelled run leaves through the Cancelled exception, so the command is undone and ReSynch
 * answers false. MsgResynch adds what follows a completed run, and StampInStep writes to the
 * system row whether the job is in step.
 */
#include "listing/job/synch/resynch.h"

#include <array>

#include "core/context.h"
#include "core/current_job.h"
#include "core/preferences.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/texts.h"
#include "data/cutting/link_checks.h"
#include "data/open/databases.h"
#include "listing/checks/group_check.h"
#include "listing/checks/outlet_check.h"
#include "listing/checks/outlet_run.h"
#include "listing/checks/pending_runs.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/changes.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/open/close_job.h"
#include "listing/job/pick_lists.h"
#include "listing/job/place.h"
#include "listing/job/synch/job_counts.h"
#include "listing/job/synch/line_order.h"
#include "listing/job/synch/resynch_fill.h"
#include "listing/structure/group_summary.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/guid.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

/// Catalogues before this one named imported fittings without their "I".
constexpr int kImportSuffixVersion = 2532;

// Thrown by Step and caught in RunUnseen. It is not an Error, so a handler for those on the way
// does not swallow it.
struct Cancelled {};

std::array<DataSet*, 3> JobRows(JobSession& job) {
    return {&job.groups, &job.lines, &job.outlets};
}

// One pass over the job, whose steps depend on their order. Orphans go first because TakeFromGroup
// needs a group for every line, groups are numbered before the lines copy their number, and
// PrepareLines sets up `order_`, by which the later line passes go.
class Resynchronisation {
public:
    Resynchronisation(JobSession& job, ReSynchOptions options)
        : job_(job), options_(options), progress_(job.context.progress) {}

    void Run() {
        DeleteOrphans();
        NumberGroups();
        PrepareLines();
        if (anyFilled_)
            FillOutletDistances(job_);
        CheckLines();
        if (options_.skipOutletWork)
            ProcessPendingIds(job_);
        else
            CheckOutlets();
        FinalizeLines();
        CheckGroups();
        progress_.SetStatus("Completing . .");
        // The last step within the command, so that a cancelled or failed run does not leave the
        // job stamped as in step.
        StampInStep(job_, true);
    }

private:
    void Step(const QString& status) {
        progress_.SetStatus(status, 2);
        // A request to exit stops any run, but the notice's own abort counts only in an
        // interactive one.
        if (job_.context.flags.exitRequested || (options_.interactive && progress_.Aborted()))
            throw Cancelled{};
    }

    template <class Work>
    void ForEachLine(const char* status, Work work) {
        progress_.SetStatus(status);
        // By row ID and not by position, so writes that change the sort columns cannot make the
        // walk miss or repeat a line.
        for (int count = 0; const RowId id : order_) {
            const Row& line = *job_.lines.RowById(id);
            Step(LabelStatus(line) + "  Abbr: " + FixedWidthField(line[Line::Abbr], 8) +
                 CountStatus(++count, job_.lines.RecordCount()));
            work(id, count);
        }
    }

    void DeleteOrphans() {
        // Read afresh just before the command; again only if another user wrote before it took the file.
        for (DataSet* rows : JobRows(job_)) {
            if (rows->IsStale())
                rows->Requery();
        }
        // Lines before outlets: the outlets of a line deleted here become orphans themselves and
        // are caught by CheckOutletOrphans.
        for (int position = job_.lines.RecordCount() - 1; position >= 0; --position) {
            if (job_.FindGroup(job_.lines.RowAt(position)[Line::PipeID]))
                continue;
            job_.lines.MoveTo(position);
            job_.lines.Delete();
        }
        CheckOutletOrphans(job_);
    }

    void NumberGroups() {
        for (int position = 0; position < job_.groups.RecordCount(); ++position)
            job_.groups.Update(job_.groups.IdAt(position),
                               [&](Row& group) { group.Set(PipeGroup::SortOrder, position + 1); });
    }

    void PrepareLines() {
        // Links are mended first, since the lines of a circle would be missing from `order_` and
        // so be left out of the passes that go by it.
        MendCombinedLinks(job_);
        order_ = LinesInChainOrder(job_);
        ForEachLine("Checking Lines . .", [&](RowId id, int count) {
            job_.lines.Update(id, [&](Row& line) {
                Fill(line);
                TakeFromGroup(line);
                Modernize(line);
                line.Set(Line::SortOrder, count);
                line.Set(Line::OptSortOrder, count);
                // Every line takes a new identity, given with the rest of this write: cleared here for the line's
                // check to fill in, it took a second write of every line.
                line.Set(Line::LineID, TGuidEx::GuidToText(TGuidEx::NewGuid()));
            });
        });
        CountPipeGroups(job_);
        LabelAbbrMismatch(job_.db, job_.lines, job_.groups);
        RelinkAddFit(job_.db, job_.lines, job_.outlets);
    }

    void Fill(Row& line) {
        const JobMarks& marks = job_.Marks();
        // With captureEnteredValues every line is filled, otherwise only those that need it.
        // NoteInStep clears that mark and sets `resynched`, so the full filling and the extra
        // lengths of an hlfImport job last until the first completed run.
        const bool fill = marks.captureEnteredValues || LineNeedsFilling(line);
        anyFilled_ |= fill;
        if (fill)
            FillLineItem(job_, line);
        if (fill || (marks.hlfImport && !marks.resynched))
            FillLineLengths(job_, line);
    }

    void TakeFromGroup(Row& line) const {
        const Row& group = *job_.FindGroup(line[Line::PipeID]);
        line.Set(Line::PipeCode, group.Trimmed(PipeGroup::PipeCode));
        line.Set(Line::PipeFinish, group.Trimmed(PipeGroup::Finish));
        line.Set(Line::ColorCode, group.Trimmed(PipeGroup::Color));
        line.Set(Line::PipeSortOrder, group[PipeGroup::SortOrder]);
        // The customer's code is only filled in where empty, whereas the other group columns
        // replace what the line held.
        if (line.Trimmed(Line::PipeCode_Cust).isEmpty())
            line.Set(Line::PipeCode_Cust, group.Trimmed(PipeGroup::PipeCode_Cust));
    }

    /// Spellings that older programs stored.
    void Modernize(Row& line) const {
        if (line.Trimmed(Line::Size2) == u".3")
            line.Set(Line::Size2, ".38");
        // R3 becomes 3, while R5 and a plain 3 stay as they are.
        if (const QString orien = line.Trimmed(Line::Orien); orien.size() == 2 && orien >= u"R1" && orien <= u"R4")
            line.Set(Line::Orien, orien.mid(1));
        // A job at 2531 is renamed, one at 2532 is not. Abbr0 is written first, since both are
        // made from Abbr: the other way round, it would be made from a text already changed.
        if (job_.Marks().jobAdminVersion < kImportSuffixVersion && IsMechTeeAbbr(line.Trimmed(Line::Abbr)))
            for (const auto& column : {Line::Abbr0, Line::Abbr})
                line.Set(column, MechTeeAbbrWithI(line.Trimmed(Line::Abbr)));
    }

    void CheckLines() {
        const Scoped relinking(job_.Marks().batchRepost, true);
        ForEachLine("Checking Lines and Outlets . .", [&](RowId id, int) {
            job_.lines.GoTo(id);
            // The flags are cleared so that CheckOutlets can raise them afresh; when that step is
            // skipped, they have to keep their old values.
            if (!options_.skipOutletWork) {
                job_.lines.Set(Line::BadOutlets, false);
                if (job_.lines[Line::AddFitToID] == 0)
                    job_.lines.Set(Line::BadNCOutlets, false);
            }
            PostWholeLine(job_);
        });
    }

    // After the lines, so that positions are judged against lengths that are up to date.
    void CheckOutlets() {
        progress_.SetStatus("Checking Outlets . .");
        // Every line with outlets is worked out below, so the runs still waiting are covered.
        // RunUnseen puts them back if the pass is cancelled or fails.
        job_.Entry().pendingOutletRuns.clear();
        job_.View().ShowOutletsPending(false);
        int count = 0;
        for (const RowId lineId : order_) {
            const Row& line = *job_.lines.RowById(lineId);
            const std::vector<RowId> outlets = job_.OutletsOf(line[Line::ID]);
            if (outlets.empty())
                continue;
            job_.lines.GoTo(lineId);
            for (const RowId id : outlets) {
                Step(QString("Outlet: %1 of %2").arg(++count).arg(job_.outlets.RecordCount()));
                job_.outlets.GoTo(id);
                FillOutletItems(job_, line, job_.outlets.Edit());
                PostWholeOutlet(job_);
            }
            CalcOutletRun(job_, 0, line[Line::ID]);
            // Asked once all outlets are posted and the run is worked out, so that the flags are
            // the final ones. AddFitFromID carries the mark on to the fitting added to this line.
            if (std::ranges::any_of(outlets, [&](RowId id) { return OutletHasProblem(*job_.outlets.RowById(id)); })) {
                SetLineBadOutlets(job_, line[Line::ID], true);
                SetLineBadOutlets(job_, line[Line::AddFitFromID], true);
            }
        }
    }

    void FinalizeLines() {
        ForEachLine("Checking Lines finalization . .", [&](RowId id, int) {
            job_.lines.GoTo(id);
            job_.lines.Edit();
            job_.lines.Post();
        });
        // The lines were numbered by `order_`, but the dataset may still hold them as before; one
        // line out of place is enough to read them again. The indexing relies on `order_` having
        // an entry for each line.
        for (int position = 0; position < job_.lines.RecordCount(); ++position) {
            if (job_.lines.IdAt(position) != order_[position])
                return job_.lines.Requery();
        }
    }

    void CheckGroups() {
        const PickRows kinds = TenKeyKindChoices(job_);
        const CustomerLookups customers = job_.db.Customers();
        for (job_.groups.First(); !job_.groups.Eof(); job_.groups.Next()) {
            RecountPipeGroupMarks(job_, job_.groups[PipeGroup::ID]);
            Row& group = job_.groups.Edit();
            // A kind that does not exist is replaced by the first choice; with no choices at all
            // it is kept.
            if (!kinds.empty() && !job_.db.Abbrs().TenKeyKindExists(group[PipeGroup::TKtype]))
                group.Set(PipeGroup::TKtype, kinds.front()->Get(cat::TKkinds::Kind));
            if (group.Trimmed(PipeGroup::PipeCode_Cust).isEmpty()) {
                // The description is looked up by the code just set, so the code must come first.
                group.Set(PipeGroup::PipeCode_Cust, customers.GetCustPipeCode(group[PipeGroup::PipeCode]));
                group.Set(PipeGroup::Desc_Cust, customers.CustPipeShowDesc(group[PipeGroup::PipeCode_Cust]));
            }
            job_.groups.Post();
        }
        CheckPipeGroups(job_);
    }

    JobSession& job_;
    const ReSynchOptions options_;
    Progress& progress_;
    std::vector<RowId> order_;
    bool anyFilled_ = false;
};

/// Outside the command, so that no copy of the old rows is kept for its undo: undone, the command leaves the rows
/// as the file holds them.
void ReadAfresh(JobSession& job) {
    for (DataSet* rows : JobRows(job))
        rows->Requery();
}

/// False when it was cancelled.
bool RunUnseen(JobSession& job, ReSynchOptions options) {
    JobMarks& marks = job.Marks();
    const DataSet::Quiet groups(job.groups), lines(job.lines), outlets(job.outlets);
    // Destroyed before the Quiet objects above, so the cursors return to their rows while the
    // datasets are still quiet.
    const KeepRow group(job.groups), line(job.lines), outlet(job.outlets);
    const bool metric = job.header[JobHeader::Metric];
    // These hold for the run only: an imperial job raises syncMetricSizes, a metric one
    // syncImperialSizes, never both. `marks.metric` goes back too, and takes the header's value
    // for good in NoteInStep.
    const Scoped units(marks.metric, metric);
    const Scoped fromImperial(marks.syncMetricSizes, !metric);
    const Scoped fromMetric(marks.syncImperialSizes, metric);
    // Makes SaveViewState and RestoreViewState leave the view alone, so the place saved by ReSynch
    // is not replaced from within the run.
    const Scoped batch(marks.batchUpdate, true);
    const Scoped warnOnce(marks.hangerCombineWarnCount, 0);
    const Scoped unseen(marks.skipSaveViewState, true);
    const Scoped undelayed(job.Entry().weldChecksDelayed, false);
    const Scoped noEditor(job.Entry().editorOpen, false);
    const auto pendingRuns = job.Entry().pendingOutletRuns;
    try {
        ReadAfresh(job);
        job.Command([&] { Resynchronisation(job, options).Run(); });
        return true;
    } catch (const Cancelled&) {
        job.Entry().pendingOutletRuns = pendingRuns;
        return false;
    } catch (...) {
        job.Entry().pendingOutletRuns = pendingRuns;
        throw;
    }
}

void NoteInStep(JobSession& job) {
    JobMarks& marks = job.Marks();
    marks.metric = job.header[JobHeader::Metric];
    marks.jobAdminVersion = job.context.program.matlAdminVersion;
    marks.sortAlphaFirst = job.context.report.sortAlphaFirst;
    marks.resynched = true;
    marks.captureEnteredValues = false;
}

}  // namespace

bool ReSynch(JobSession& job, ReSynchOptions options) {
    JobMarks& marks = job.Marks();
    const Context& context = job.context;
    if (marks.resynchRunning || marks.closing || context.flags.terminateDue)
        return false;
    // A request left from before would otherwise cancel this run at its first Step.
    context.flags.exitRequested = false;
    const Scoped running(marks.resynchRunning, true);
    const ProgressScope notice(context.progress, "Synchronizing Data", options.interactive);
    context.progress.SetCaption("Synchronizing Data");
    job.View().EnableEntryControls(false);
    SaveViewState(job, "ReSynch");
    // Runs on success, cancel and exception alike. RunUnseen has ended by then, so batchUpdate is
    // back to its former value and no longer keeps the view from being restored.
    const Finally finish([&] {
        marks.syncPending = marks.loadingJob = false;
        marks.internalSetNeeded = true;
        RestoreViewState(job);
        job.View().EnableEntryControls(true);
    });

    // A command of its own, so that cancelling the run does not undo what the user had just
    // entered.
    job.Command([&] { PostPendingEdits(job); });
    const bool completed = RunUnseen(job, options);
    if (completed)
        NoteInStep(job);
    context.progress.SetStatus("Completed");
    context.progress.SetStatus("Completing internal settings", 2);
    return completed;
}

bool MsgResynch(JobSession& job) {
    if (job.context.flags.menuOrReportsOpen || !ReSynch(job))
        return false;
    job.groups.Last();
    CheckTrackedAndBundling(job);
    return true;
}

// Going out of step lowers AdminVersion to just below the program's: with matlAdminVersion at
// 2600, a stored 2600 becomes 2599, while 2500 is already behind and stays. The row is posted
// either way.
void StampInStep(JobSession& job, bool inStep) {
    const ProgramInfo& program = job.context.program;
    if (inStep) {
        job.system.Set(System::VersionReSynch,
                       std::max(VersionTextToNumber(program.programVersion), job.db.Files().jobTemplateReSynchVersion));
        job.system.Set(System::AdminVersion, program.matlAdminVersion);
    } else if (job.system[System::AdminVersion] >= program.matlAdminVersion) {
        // Whatever called for the resynchronisation may be forgotten by the next opening; this is not.
        job.system.Set(System::AdminVersion, program.matlAdminVersion - 1);
    }
    job.system.Post();
}

}  // namespace korvel

/*
 * Puts items picked from the catalogue into the job, either over the current line or as new labour
 * lines. `TakeItem` copies what an item brings with it and is shared by `SetAssembly` and
 * `AppendLabor`, which set the remaining columns and then post the whole line. `AddLaborLines`
 * reads its items first, then prepares a group, appends the lines and counts the groups in one
 * bulk command. Availability is judged for the branch in `job.Marks().branchIndex`.
 */
#include "listing/aids/picked_items.h"

#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "data/open/material_settings.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "listing/job/synch/job_counts.h"
#include "listing/structure/add_line.h"
#include "listing/structure/bulk_frame.h"
#include "listing/structure/deletes.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {

namespace {

// Pairs each size in inches with its metric column, so that `TakeItem` always writes the two
// together.
const std::pair<ColumnName, ColumnName> kSizes[] = {{Line::Size1, Line::MetSize1},
                                                    {Line::Size2, Line::MetSize2},
                                                    {Line::Size3, Line::MetSize3},
                                                    {Line::Size4, Line::MetSize4}};

// Fills the row but does not post it; that is left to the caller. The line keeps the item's own
// abbreviation, while the description is looked up under the form normalized for the branch.
void TakeItem(const JobSession& job, const Row& item, Row& line) {
    const QString abbr = item.Trimmed(Line::Abbr);
    const int branch = job.Marks().branchIndex;
    line.Set(Line::Abbr, abbr);
    line.Set(Line::Abbr0, abbr);
    line.Set(Line::Finish, item.Get(Line::Finish));
    line.Set(Line::Desc, job.db.Abbrs().GetAbbrDescSuffix(job.db.Abbrs().NormalizeAbbr(abbr, branch), branch));
    for (const auto& [size, metric] : kSizes) {
        line.Set(size, item.Get(size));
        line.Set(metric, VarInchSizeToMetric(item.Get(size), job.context.fractionMode));
    }
}

/// Labour does not belong among loose picks, and takes the place of a blank line that waits to be filled in.
int PrepareLaborGroup(JobSession& job) {
    // A new group is appended if there is none or the current one holds loose pipe. It gets the
    // default pipe code and is posted before lines are added to it.
    if (job.groups.IsEmpty() || IsLoosePipeCode(job.groups[PipeGroup::PipeCode])) {
        const int pipeId = AddPipeGroup(job, Placement::Append);
        job.groups.Set(PipeGroup::PipeCode, job.db.Defaults().listDefPipeCode);
        job.groups.Post();
        return pipeId;
    }
    const int pipeId = job.groups[PipeGroup::ID];
    if (const auto lines = job.LinesOf(pipeId); !lines.empty()) {
        const Row& last = *job.lines.RowById(lines.back());
        // Only the group's last line can go, and only if it has the no-fitting abbreviation and
        // practically no length: 0.05 inches counts as blank, 6 does not.
        if (last.Trimmed(Line::Abbr) == job.db.Material().noFittingAbbr && last[Line::Inches] < 0.1)
            DeleteLines(job, {last[Line::ID]});
    }
    return pipeId;
}

// The finish must match exactly, case included. An item with another finish, or with none, is
// never ticked and so never added.
bool IsTicked(const QString& finish, const SelectAbbrs::Finishes& finishes) {
    return (finish == "Black" && finishes.black) || (finish == "Galvanized" && finishes.galvanized) ||
           (finish == "Stainless" && finishes.stainless);
}

// The new line copies the code, finish, colour and waiver of charges from its group, because lines
// hold these values themselves. A later change to the group has to be written to its lines as
// well, as `SetExcludeCharges` does for the waiver.
void AppendLabor(JobSession& job, const Row& group, const Row& item, int sortOrder) {
    Row& line = job.lines.Append();
    line.Set(Line::PipeID, group[PipeGroup::ID]);
    line.Set(Line::PipeCode, group[PipeGroup::PipeCode]);
    line.Set(Line::PipeFinish, group[PipeGroup::Finish]);
    line.Set(Line::ColorCode, group[PipeGroup::Color]);
    line.Set(Line::ExcludeCharges, group[PipeGroup::ExcludeCharges]);
    line.Set(Line::ListNo, item.Get(Line::ListNo));
    line.Set(Line::Qty, 1);
    line.Set(Line::IsAbbrLabor, true);
    line.Set(Line::SortOrder, sortOrder);
    TakeItem(job, item, line);
    line.Set(Line::MetLen,
             VarFeetInchesToMmText(line.Get(Line::Feet), line.Get(Line::sInch), job.context.fractionMode));
    PostWholeLine(job);
}

}  // namespace

QStringList HangerAssembliesAtBranch(const JobSession& job) {
    QStringList abbrs;
    for (const Row& family :
         job.db.Files().matl->Query("SELECT Abbr FROM Abbr WHERE Hanger AND Assembly ORDER BY DisplayOrder, ListNo")) {
        if (job.db.Available().AbbrAvailableAtBranch(family.Trimmed("Abbr"), job.Marks().branchIndex))
            abbrs << family.Trimmed("Abbr");
    }
    return abbrs;
}

// Changes just the abbreviation of the current line and marks that column as changed before
// posting. Sizes, finish and length stay as they are, unlike in `SetAssembly`.
void SetHangerAssembly(JobSession& job, const QString& abbr) {
    job.Command([&] {
        job.lines.Set(Line::Abbr, abbr);
        job.lines.Set(Line::Abbr0, abbr);
        MarkLineChanged(job, LineColumn::Abbr);
        job.lines.Post();
    });
}

void SetAssembly(JobSession& job, const Row& item, int qty) {
    job.Command([&] {
        Row& line = job.lines.Edit();
        TakeItem(job, item, line);
        // The assembly takes the place of the pipe as well: a length left behind would bring its size back.
        for (const auto& column : {Line::SizeP, Line::MetSizeP, Line::EndOp, Line::sInch, Line::sInchCC, Line::MetLen,
                                   Line::MetLenCC, Line::TakeoutType, Line::TakeoutSize, Line::MetTakeoutSize})
            line.Set(column, "");
        // The feet are cleared to an empty value and not to 0, while the inches, which are
        // compared as a number elsewhere, get a real 0.
        line.Set(Line::Feet, Value());
        line.Set(Line::FeetCC, Value());
        line.Set(Line::Inches, 0);
        line.Set(Line::Qty, qty);
        PostWholeLine(job);
    });
}

int AddLaborLines(JobSession& job, const SelectAbbrs::Finishes& finishes) {
    const Rows items = job.db.Files().matl->Query(
        "SELECT Matl.ListNo, Matl.Abbr, Size1, Size2, Size3, Size4, Finish FROM Matl, Abbr A WHERE Matl.Abbr = A.Abbr "
        "AND (Matl.PNGroupName = ? OR A.ExportAsLabor) AND A.Selected ORDER BY Matl.Abbr, Matl.ListNo",
        {job.db.Material().endOpGroup});
    Progress& notice = job.context.progress;
    int added = 0;
    int pipeId = 0;
    const bool done = RunBulkCommand(job, "Adding Labor Data", "mnuOptionsAddLaborAbbrClick", [&] {
        notice.SetStatus("Adding labor . .");
        pipeId = PrepareLaborGroup(job);
        // Read after the group is prepared, since that step may delete a line or add a group.
        const int firstSortOrder = NextSortOrder(job.lines);
        for (const Row& item : items) {
            const QString listNo = item.Trimmed(Line::ListNo);
            notice.SetStatus("Abbr: " + item.Trimmed(Line::Abbr));
            notice.SetStatus("ListNo: " + listNo, 2);
            // An item whose list number is already on a line of the job is skipped, so a second
            // run does not add it again. The lines appended in this loop count too, so a number
            // that the query returns twice is added once.
            if (IsTicked(item.Trimmed(Line::Finish), finishes) && !job.lines.Find({Line::ListNo}, {listNo}) &&
                job.db.Available().ListNoAvailableAtBranch(listNo, job.Marks().branchIndex))
                AppendLabor(job, *job.FindGroup(pipeId), item, firstSortOrder + added++);
        }
        // One count after the loop covers all the new lines.
        CountPipeGroups(job);
        notice.SetStatus("Completed");
    });
    GoToId(job.groups, pipeId);
    // The lambda's own count may stand above 0 when the command did not complete, so 0 is reported
    // in that case.
    return done ? added : 0;
}

}  // namespace korvel

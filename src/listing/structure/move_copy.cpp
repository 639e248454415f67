/*
 * Moves and copies lines and pipe groups within the job's order, and makes a new group as the
 * target when one is asked for. For lines, the target is first looked up in the rows at hand, then
 * Resolve turns the Destination into a group and a line to follow, and JoinGroup gives each line
 * the group's values. PlaceLines sets the order before CheckLinesAfresh posts the lines again. All
 * writing happens inside Restructure, and ShowLine comes after it, when the rows have been read
 * again.
 */
#include "listing/structure/move_copy.h"

#include "core/context.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/open/listing_defaults.h"
#include "data/record_copy.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/placement.h"
#include "listing/structure/restructure.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

// Throws rather than returning null, so a target that has vanished ends the work instead of
// leaving lines without a group.
const Row& GroupOf(const JobSession& job, int pipeId) {
    if (const Row* group = job.FindGroup(pipeId))
        return *group;
    throw Error("The pipe group is no longer in the job.");
}

// Returns the new group's ID. Pipe, finish and colour come from the choice; the end, outlet and TK
// columns start from the listing defaults, with metric sizes worked out from the inch ones.
int AddGroup(JobSession& job, const NewPipeGroup& chosen) {
    using namespace PipeGroup;
    const ListingDefaults& defaults = job.db.Defaults();
    const int sortOrder = NextSortOrder(job.groups);
    return AppendUnchecked(job, job.groups, [&](Row& group) {
        group.Set(SortOrder, sortOrder);
        group.Set(Finish, chosen.finish);
        group.Set(PipeCode, chosen.pipeCode);
        group.Set(PipeDesc, job.db.Pipes().GetPipeDesc(chosen.pipeCode));
        group.Set(SpecialPipeCode, job.db.Pipes().IsSpecialPipeAbbr(chosen.pipeCode));
        group.Set(Color, chosen.color);
        group.Set(EndOp, defaults.listDefEndop);
        group.Set(OutletType, defaults.listDefWeldOutlet);
        group.Set(OutletSize, defaults.listDefWeldOutletSize);
        group.Set(MetOutletSize, VarInchSizeToMetric(defaults.listDefWeldOutletSize, job.context.fractionMode));
        group.Set(TKtype, defaults.listDefKind);
        group.Set(TKoutlet, defaults.listDefTKOutlet);
        group.Set(MetTKoutlet, VarInchSizeToMetric(defaults.listDefTKOutlet, job.context.fractionMode));
    });
}

/// Of the group; when that is empty, of the nearest older group that is not.
int LastLineUpTo(const JobSession& job, int pipeId) {
    std::tuple<int, int, int> last;
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        if (const Row& line = job.lines.RowAt(position); line[Line::PipeID] <= pipeId)
            last = std::max(last, {line[Line::PipeID], line[Line::SortOrder], line[Line::ID]});
    }
    return std::get<2>(last);
}

/// The job's lines are numbered through all its groups: this is the last of them.
int LastLineOfJob(const JobSession& job) {
    std::pair<int, int> last;
    for (int position = 0; position < job.lines.RecordCount(); ++position) {
        const Row& line = job.lines.RowAt(position);
        // The ID settles a tie between equal places. A job without lines gives 0.
        last = std::max(last, {line[Line::SortOrder], line[Line::ID]});
    }
    return last.second;
}

/// The pipe groups offered are those of the file, and another user may have added one since the listing read it.
void TakeUpTarget(JobSession& job, const Destination& to) {
    // Reads the job again only when the group is not found. If it is still missing then, GroupOf
    // throws once a line is to join it.
    if (!to.newGroup && !job.FindGroup(to.pipeId))
        RequeryData(job);
}

struct Arrival {
    int pipeId = 0;
    int afterLineId = 0;
};

Arrival Resolve(JobSession& job, const Destination& to) {
    job.context.progress.SetStatus("Finding data");
    const int pipeId = to.newGroup ? AddGroup(job, *to.newGroup) : to.pipeId;
    // A line to follow that is 0 or gone is replaced by the last line of the group, or of an older
    // one when the group is empty, as a newly made one is.
    return {pipeId, job.FindLine(to.afterLineId) ? to.afterLineId : LastLineUpTo(job, pipeId)};
}

/// The line's check then gives an item that is itself pipe its own finish back.
void JoinGroup(const JobSession& job, int pipeId, Row& line) {
    const Row& group = GroupOf(job, pipeId);
    line.Set(Line::PipeID, pipeId);
    line.Set(Line::PipeFinish, group.Trimmed(PipeGroup::Finish));
    line.Set(Line::PipeCode, group.Trimmed(PipeGroup::PipeCode));
    // Looked up from the line's pipe code, so it has to come after that was set from the group.
    line.Set(Line::PipeCode_Cust, job.db.Customers().GetCustPipeCode(line[Line::PipeCode]));
    line.Set(Line::ColorCode, group.Trimmed(PipeGroup::Color));
    line.Set(Line::ExcludeCharges, group[PipeGroup::ExcludeCharges]);
}

void StartUnpricedAndUnlabelled(Row& line) {
    // An empty row with the same columns supplies the unset values, whatever the type of each
    // column.
    const Row blank(line.Columns());
    for (const ColumnName column : std::initializer_list<ColumnName>{Line::Price, Line::Labeled, Line::LabelRackID,
                                                                     Line::LabelOptID, Line::TallyPcs})
        line.Set(column, blank.Get(column));
}

/// Returns the first copy's `ID`, or 0.
int PasteInto(JobSession& job, const Clipping& clipping, const Arrival& at, MovedBy by) {
    job.context.progress.SetStatus("Copying data");
    // The copies are made first and placed afterwards, since PlaceLines needs their new IDs.
    const std::vector<int> ids = PasteLines(job, clipping, [&](Row& line) {
        JoinGroup(job, at.pipeId, line);
        // A copy is a piece of its own, so it drops the LineID of its original whichever way it
        // was made.
        line.Set(Line::LineID, "");
        if (by == MovedBy::Menu)
            StartUnpricedAndUnlabelled(line);
    });
    PlaceLines(job, {{at.afterLineId, ids}});
    // Working an inch length back out of its rounded millimetres would change it.
    const Scoped units(job.Marks().metric, clipping.metric);
    CheckLinesAfresh(job, ids);
    return ids.empty() ? 0 : ids.front();
}

const char* CommandName(MovedBy by) {
    return by == MovedBy::Drag ? "LineMoveCopy" : "mnuPopupPGMoveClick";
}

}  // namespace

void MoveLines(JobSession& job, const std::vector<int>& lineIds, const Destination& to, MovedBy by) {
    std::vector<int> ids = lineIds;
    // Lines that are gone are dropped before anything starts, so a selection with none left opens
    // no command and makes no new group.
    std::erase_if(ids, [&](int id) { return !job.FindLine(id); });
    if (ids.empty())
        return;
    TakeUpTarget(job, to);
    // Kept outside the command because ShowLine needs the group, which may have been made inside
    // it.
    Arrival at;
    Restructure(job, "Moving items", CommandName(by), [&] {
        at = Resolve(job, to);
        job.context.progress.SetStatus("Moving data");
        for (int count = 0; const int id : ids) {
            job.context.progress.SetStatus("Item " + QString::number(++count), 2);
            UpdateRow(job.lines, id, [&](Row& line) {
                JoinGroup(job, at.pipeId, line);
                if (by == MovedBy::Drag)
                    line.Set(Line::LineID, "");
            });
        }
        // The lines keep the order in which the caller listed them, not the one they had in the
        // job.
        PlaceLines(job, {{at.afterLineId, ids}});
        CheckLinesAfresh(job, ids);
    });
    ShowLine(job, at.pipeId, ids.front());
}

void CopyLines(JobSession& job, const Clipping& clipping, const Destination& to, MovedBy by) {
    if (clipping.lines.empty())
        return;
    TakeUpTarget(job, to);
    Arrival at;
    int firstId = 0;
    Restructure(job, "Copying items", CommandName(by), [&] {
        at = Resolve(job, to);
        firstId = PasteInto(job, clipping, at, by);
    });
    ShowLine(job, at.pipeId, firstId);
}

void MovePipeGroup(JobSession& job, int pipeId, int afterPipeId) {
    Restructure(job, "Moving items", "PipeGroupMoveCopy", [&] {
        // Only the groups' own places change; the lines keep theirs. Moving the group at 1 behind
        // the one at 2 raises a group at 3 to 4 and gives the moved one 3, leaving 1 free.
        const int place = MakeRoomAfter(job.groups, GroupOf(job, afterPipeId));
        UpdateRow(job.groups, pipeId, [&](Row& group) { group.Set(PipeGroup::SortOrder, place); });
    });
    ShowLine(job, pipeId, 0);
}

void CopyPipeGroup(JobSession& job, const Clipping& clipping, int afterPipeId) {
    if (clipping.groups.empty())
        return;
    int pipeId = 0;
    Restructure(job, "Copying items", "PipeGroupMoveCopy", [&] {
        const int place = MakeRoomAfter(job.groups, GroupOf(job, afterPipeId));
        pipeId = AppendUnchecked(job, job.groups, [&](Row& group) {
            // Only the first group of the clipping is used. The copied place is the original's, so
            // it is overwritten right after.
            CopyColumns(clipping.groups.front(), group);
            group.Set(PipeGroup::SortOrder, place);
        });
        // A copy dropped on a group without lines goes after the whole job, not among another group's lines.
        const int lastLineId = job.LinesOf(afterPipeId).empty() ? LastLineOfJob(job) : LastLineUpTo(job, afterPipeId);
        // Passing Drag keeps the copied prices and label marks, which a copy by menu would clear.
        PasteInto(job, clipping, {pipeId, lastLineId}, MovedBy::Drag);
    });
    ShowLine(job, pipeId, 0);
}

std::vector<const Row*> LoadPipeCodes(const JobSession& job, const QString& finish) {
    const QString finishColumn = job.db.Words().GetLabelFinish(finish);
    const int branch = job.Marks().limitBranchIndex;
    std::vector<const Row*> pipes;
    for (const Row& pipe : job.db.Tables().Table(cat::Pipe::kTable)) {
        // A special pipe suits every finish. Others need a column for this finish that is present
        // and true, so a finish without a column leaves only the special ones.
        const bool inFinish = pipe[cat::Pipe::Special] || (pipe.Has(finishColumn) && pipe.Get(finishColumn).ToBool());
        // Branch 0 means no limit by stock; otherwise the branch's stock column has to be set.
        if (inFinish && (branch == 0 || pipe[job.db.Available().StockColumn(branch)]))
            pipes.push_back(&pipe);
    }
    return pipes;
}

}  // namespace korvel

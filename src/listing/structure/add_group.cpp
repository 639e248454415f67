/*
 * Adds a pipe group, or reuses the current one while it has no lines, and leaves it current. A new
 * group copies its settings from the current group, or from the listing defaults when the job has
 * no groups, and some of them are then corrected against the catalogue. An optional first line
 * goes in through AddLine inside the command; AddLine in turn calls AddPipeGroup when a group is
 * missing or full.
 */
#include "core/context.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/listing_defaults.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/job_view.h"
#include "listing/job/place.h"
#include "listing/structure/add_line.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

void InheritSettings(const Row* model, const ListingDefaults& defaults, Row& group) {
    using namespace PipeGroup;
    const std::pair<ColumnName, QString> settings[] = {
        {Finish, defaults.listDefFinish},         {EndOp, defaults.listDefEndop},
        {PipeCode, defaults.listDefPipeCode},     {Color, "NONE"},
        {OutletType, defaults.listDefWeldOutlet}, {OutletSize, defaults.listDefWeldOutletSize},
        {TKtype, defaults.listDefKind},           {TKoutlet, defaults.listDefTKOutlet},
    };
    // A blank in the model is copied as a blank; the standard is used only when there is no model
    // at all.
    for (const auto& [column, standard] : settings)
        group.Set(column, model ? model->Trimmed(column) : standard);
}

void CompleteSettings(const JobSession& job, Row& group) {
    using namespace PipeGroup;
    const TModDB& db = job.db;
    group.Set(OutletType, db.WeldOutlets().WeldOutletGroupList(group[OutletType], job.Marks().branchIndex));
    if (group[EndOp].isEmpty())
        group.Set(EndOp, db.Defaults().listDefEndop);
    // The pipe code is settled first, because the end op is tested against it and the description
    // is looked up from it.
    if (!db.Parts().IsPipeAbbr(group[PipeCode]))
        group.Set(PipeCode, db.Defaults().listDefPipeCode);
    // Thin wall cannot be threaded.
    if (group[EndOp] == "TT")
        group.Set(EndOp, db.Pipes().PipeEndOpsList(group[PipeCode], "TT"));
    group.Set(PipeCode0, group[PipeCode]);
    group.Set(PipeDesc, db.Pipes().GetPipeDesc(group[PipeCode]));
    group.Set(MetOutletSize, VarInchSizeToMetric(group[OutletSize], job.context.fractionMode));
    group.Set(MetTKoutlet, VarInchSizeToMetric(group[TKoutlet], job.context.fractionMode));
    group.Set(ChildCount, 1);
}

void AppendGroup(JobSession& job, Placement placement) {
    // Taken before Append, after which the new group is the current one.
    const Row* model = job.groups.IsEmpty() ? nullptr : &job.groups.Current();
    const bool insert = model && placement == Placement::InsertAfter;
    const int sortOrder = insert ? MakeRoomAfter(job.groups, *model) : NextSortOrder(job.groups);
    Row& group = job.groups.Append();
    group.Set(PipeGroup::SortOrder, sortOrder);
    InheritSettings(model, job.db.Defaults(), group);
    CompleteSettings(job, group);
    job.groups.Post();
}

}  // namespace

// Asks the lines themselves, because ChildCount is already 1 in a new group that has none yet.
bool PipeGroupIsEmpty(const JobSession& job, int pipeId) {
    return !job.lines.Find({Line::PipeID}, {pipeId});
}

int AddPipeGroup(JobSession& job, Placement placement, const std::optional<LineEntry>& firstLine) {
    if (job.Marks().closing)
        return 0;
    const Scoped adding(job.Marks().structuralEdit, true);
    SaveViewState(job, "AddPipeGroup");
    int pipeId = 0;
    job.Command([&] {
        PostPendingEdits(job);
        // An empty current group is used as it stands, whatever `placement` says, so repeated
        // calls do not pile up empty groups.
        if (job.groups.IsEmpty() || !PipeGroupIsEmpty(job, job.groups[PipeGroup::ID]))
            AppendGroup(job, placement);
        pipeId = job.groups[PipeGroup::ID];
        if (firstLine) {
            LineEntry entry = *firstLine;
            // The group has no line to insert after, and a labelled line that is appended becomes
            // the group's LabelLast.
            entry.placement = Placement::Append;
            AddLine(job, entry);
        }
    });
    // The pipe is what the user sets first.
    GoToId(job.groups, pipeId);
    ShowNewRow(job, GridLevel::PipeGroup);
    SaveViewState(job, "AddPipeGroup");
    return pipeId;
}

}  // namespace korvel

/*
 * Derives a pipe group's summary columns from its lines and stores them in the group's row. The
 * functions read the lines, work out labels or counts, and hand them to StoreInGroup, which finds
 * the group by ID and writes only on a difference. RefreshGroup runs the whole set, with the count
 * of marks put off until later in the command.
 */
#include "listing/structure/group_summary.h"

#include "listing/job/entry_state.h"
#include "listing/job/job_session.h"
#include "schema/job.h"

namespace korvel {
namespace {

/// Writes nothing when the group already says so.
void StoreInGroup(JobSession& job, int pipeId, std::initializer_list<std::pair<ColumnName, Value>> values) {
    for (const RowId id : job.groups.FindAll({PipeGroup::ID}, {pipeId})) {
        const Row& stored = *job.groups.RowById(id);
        // Compared as trimmed text, so a number such as 3 matches a stored "3". One differing
        // column is enough to write them all.
        if (std::ranges::all_of(
                values, [&](const auto& value) { return stored.Trimmed(value.first) == value.second.ToText(); }))
            continue;
        job.groups.Update(id, [&](Row& group) {
            for (const auto& [column, value] : values)
                group.Set(column, value);
        });
    }
}

}  // namespace

void FirstLastSet(JobSession& job) {
    job.Entry().setFirstLast = false;
    FirstLastSet(job, job.groups[PipeGroup::ID]);
}

void FirstLastSet(JobSession& job, int pipeId) {
    const std::vector<RowId> lines = job.LinesOf(pipeId);
    // A group that lost its last line must not keep the labels of lines it no longer has.
    if (lines.empty())
        return StoreInGroup(job, pipeId, {{PipeGroup::LabelFirst, {}}, {PipeGroup::LabelLast, {}}});
    QString first;
    QString last;
    // Blank labels count for neither end: "", "A1", "", "A3", "" gives "A1" as first and "A3" as
    // last. If all are blank, both are stored empty.
    for (const RowId id : lines) {
        const QString label = job.lines.RowById(id)->Trimmed(Line::Label);
        if (first.isEmpty())
            first = label;
        if (!label.isEmpty())
            last = label;
    }
    StoreInGroup(job, pipeId, {{PipeGroup::LabelFirst, first}, {PipeGroup::LabelLast, last}});
}

void RecountPipeGroupMarks(JobSession& job, int pipeId) {
    int notes = 0;
    int combined = 0;
    int marked = 0;
    // Each test adds 0 or 1, and one line may count in all three: a marked line with a note, and
    // an AddFitToID of 12, raises every total by one.
    for (const RowId id : job.lines.FindAll({Line::PipeID}, {pipeId})) {
        const Row& line = *job.lines.RowById(id);
        notes += !line.Trimmed(Line::Note).isEmpty();
        combined += line[Line::AddFitToID] > 0;
        marked += line[Line::Marked];
    }
    StoreInGroup(job, pipeId,
                 {{PipeGroup::LineNotes, notes}, {PipeGroup::LineCombined, combined}, {PipeGroup::LineMarked, marked}});
}

void RefreshGroup(JobSession& job, int pipeId) {
    StoreInGroup(job, pipeId, {{PipeGroup::ChildCount, std::ssize(job.LinesOf(pipeId))}});
    FirstLastSet(job, pipeId);
    // Detaching a fitting leaves a correction of these counts behind, which must come first.
    job.Later([&job, pipeId] { RecountPipeGroupMarks(job, pipeId); });
    job.Entry().problemPipeIds.insert(pipeId);
    job.Entry().rollUp = RollUp::All();
}

}  // namespace korvel

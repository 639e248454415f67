/*
 * Copies lines with their outlets out of a job and appends them to the same or another one.
 * Clipping takes whole rows by value, so the result does not depend on the job's tables
 * afterwards. Pasting goes in three steps that cannot be swapped: the lines come first, since only
 * then are their new IDs known, and the links between combined items and the outlets are then
 * translated through a map from old ID to copy.
 */
#include "listing/structure/clipping.h"

#include <unordered_map>

#include "core/context.h"
#include "data/record_copy.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/structure/restructure.h"
#include "platform/system/progress.h"
#include "schema/job.h"

namespace korvel {
namespace {

// The source points into the clipping being pasted, so an entry is valid only as long as that
// clipping is.
struct Copy {
    const Row* source = nullptr;
    int id = 0;
};
using CopiesBySourceId = std::unordered_map<int, Copy>;

// Links are restored only where both originals were copied and named each other. If 10 carried 11
// and they became 50 and 51, then 50 gets 51 as AddFitFromID and 51 gets 50 as AddFitToID. If 11
// was not copied, 50 keeps the 0 that PasteLines gave it.
void RelinkCombinedItems(JobSession& job, const CopiesBySourceId& copies) {
    job.context.progress.SetStatus("Synchronizing combined items", 2);
    for (const auto& [sourceId, base] : copies) {
        const auto fitting = copies.find((*base.source)[Line::AddFitFromID]);
        if (fitting == copies.end() || fitting->first == sourceId ||
            (*fitting->second.source)[Line::AddFitToID] != sourceId)
            continue;
        UpdateRow(job.lines, base.id, [&](Row& line) { line.Set(Line::AddFitFromID, fitting->second.id); });
        UpdateRow(job.lines, fitting->second.id, [&](Row& line) { line.Set(Line::AddFitToID, base.id); });
    }
}

void PasteOutlets(JobSession& job, const Rows& outlets, const CopiesBySourceId& copies) {
    job.context.progress.SetStatus("Assigning Weld Outlets . .", 3);
    for (const Row& source : outlets) {
        const auto line = copies.find(source[Outlets::LineID]);
        if (line == copies.end())
            continue;
        AppendUnchecked(job, job.outlets, [&](Row& outlet) {
            // The copied LineID is still the original's, so it has to be replaced after the
            // copying, not before.
            CopyColumns(source, outlet);
            outlet.Set(Outlets::LineID, line->second.id);
        });
    }
    job.context.progress.SetStatus("", 3);
}

}  // namespace

// An ID without a line adds no line row, but outlets found under it are still taken; PasteOutlets
// later passes over those whose line was not pasted.
Clipping ClipLines(const JobSession& job, const std::vector<int>& lineIds) {
    Clipping clipping{.metric = job.Marks().metric};
    for (const int lineId : lineIds) {
        if (const Row* line = job.FindLine(lineId))
            clipping.lines.push_back(*line);
        for (const RowId id : job.OutletsOf(lineId))
            clipping.outlets.push_back(*job.outlets.RowById(id));
    }
    return clipping;
}

Clipping ClipPipeGroup(const JobSession& job, int pipeId) {
    Clipping clipping = ClipLines(job, LineIdsOf(job, pipeId));
    if (const Row* group = job.FindGroup(pipeId))
        clipping.groups.push_back(*group);
    return clipping;
}

std::vector<int> PasteLines(JobSession& job, const Clipping& clipping, const std::function<void(Row&)>& adjust) {
    std::vector<int> ids;
    CopiesBySourceId copies;
    for (const Row& source : clipping.lines) {
        job.context.progress.SetStatus("Item " + QString::number(ids.size() + 1), 2);
        ids.push_back(AppendUnchecked(job, job.lines, [&](Row& line) {
            CopyColumns(source, line);
            line.Set(Line::OldID, source[Line::ID]);
            // The copied links hold IDs of the originals, which could point at unrelated lines in
            // the target job. They are cleared here and set again once all copies exist. The
            // caller's adjustment comes last and so can override any copied column.
            line.Set(Line::AddFitFromID, 0);
            line.Set(Line::AddFitToID, 0);
            adjust(line);
        }));
        copies[source[Line::ID]] = {&source, ids.back()};
    }
    RelinkCombinedItems(job, copies);
    PasteOutlets(job, clipping.outlets, copies);
    return ids;
}

}  // namespace korvel

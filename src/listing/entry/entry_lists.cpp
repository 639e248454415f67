/*
 * Builds the choices offered for the row being entered and puts a chosen outlet entry back into
 * the current outlet. The end operations are filtered by what the pipe takes; the outlet lists are
 * written as text with colons between the parts. The two apply functions cut the type out of such
 * a text by its place between the colons, so list and parser must change together.
 */
#include "listing/entry/entry_lists.h"

#include <QSet>
#include <algorithm>

#include "data/catalogue/pipe_lookups.h"
#include "listing/entry/cell_edits.h"
#include "listing/entry/entry_terms.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kOutletCodeLength = 3;

/// Each type once, in the order of the codes.
PickRows TenKeyOutlets(const JobSession& job) {
    using namespace cat::Outlets;
    PickRows rows = LoadWeldOutletList(job);
    std::erase_if(rows, [](const Row* row) { return row->Trimmed(TenKey).isEmpty(); });
    // Sorted as numbers, so 2 comes before 10. Rows with the same code keep their loaded order,
    // which decides the one kept below.
    std::ranges::stable_sort(rows, {}, [](const Row* row) { return VarToFloatParsed(row->Get(TenKey)); });
    PickRows firsts;
    QSet<QString> seen;
    for (const Row* row : rows) {
        // A type with several codes is listed under its lowest, with that row's description.
        if (const QString type = row->Trimmed(WeldOutlet); !seen.contains(type)) {
            seen << type;
            firsts.push_back(row);
        }
    }
    return firsts;
}

bool SetOutletType(JobSession& job, const QString& text) {
    // The second trim is for a blank left at the cut: "AB CD" becomes "AB " and then "AB".
    job.outlets.Set(Outlets::Outlet, text.trimmed().left(kOutletCodeLength).trimmed());
    CellEdited(job, OutletColumn::Outlet);
    return true;
}

}  // namespace

PickRows LoadEndOpList(const JobSession& job, const QString& pipeCode) {
    const QString letters = job.db.Pipes().GetPipeBranchEndOps(pipeCode, job.Marks().branchIndex);
    PickRows rows = EndOpChoices(job.db);
    std::erase_if(rows, [&](const Row* row) {
        const QString ends = row->Trimmed(cat::EndOps::EndOp);
        // Without letters for the pipe, all ends but "TT" are offered. Otherwise both ends must be
        // allowed: letters T and G keep "TG" and drop "TB".
        if (letters.isEmpty())
            return ends == u"TT";
        return !Contains(letters, ends.left(1)) || !Contains(letters, ends.mid(1, 1));
    });
    return rows;
}

ColumnName LineOrienTable(const JobSession& job) {
    return job.lines[Line::AddFitToID] != 0 ? ColumnName(cat::CombineOrien::kTable) : cat::Orientation::kTable;
}

QStringList OutletTenKeyList(const JobSession& job) {
    using namespace cat::Outlets;
    QStringList entries;
    for (const Row* row : TenKeyOutlets(job))
        entries << row->Trimmed(TenKey) + " : " + row->Trimmed(WeldOutlet) + " : " + row->Trimmed(Desc);
    return entries;
}

QStringList OutletAbbrList(const JobSession& job) {
    using namespace cat::Outlets;
    QStringList entries;
    for (const Row* row : TenKeyOutlets(job))
        entries << PadRight(row->Trimmed(WeldOutlet), kOutletCodeLength) + " : " + row->Trimmed(Desc);
    return entries;
}

bool ApplyOutletTenKey(JobSession& job, const QString& entry) {
    // Of "1 : P : Threaded outlet" the part after the first colon is taken, giving "P".
    return entry.contains(':') ? SetOutletType(job, entry.section(':', 1, 1)) : Refuse(job);
}

bool ApplyOutletAbbr(JobSession& job, const QString& entry) {
    // A text without a colon is taken whole, so a type typed by hand works as well as a picked
    // entry.
    return SetOutletType(job, entry.section(':', 0, 0));
}

}  // namespace korvel

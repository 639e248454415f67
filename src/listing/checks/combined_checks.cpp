/*
 * Judges lines that are linked as base and fitting, finding them again by ID because they may have
 * gone since the check was queued. The verdicts go into problem flags on the lines, and a changed
 * flag also raises a mark in the shared roll-up of EntryState, from which the group's flags
 * follow. CkAddFitQty follows the links from line to line, while the other checks look at one
 * pair. SetBaseEndPlain differs in that it edits the base's end operation, and may then queue the
 * end check again.
 */
#include "listing/checks/combined_checks.h"

#include <QStringList>

#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/pipe_lookups.h"
#include "listing/checks/checked_line.h"
#include "listing/checks/problem_flags.h"
#include "listing/job/place.h"
#include "platform/system/scoped.h"
#include "platform/system/sounds.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

bool PipeAllowsEnds(const JobSession& job, const Row& line) {
    return job.db.Pipes().PipeAcceptsEndOp(line.Trimmed(Line::PipeCode), line.Trimmed(Line::EndOp), false);
}

// The order matters: OpeningsOf picks sizes by position, so index 0 is Size1 and index 3 is Size4.
QStringList SizesOf(const Row& line) {
    return {line.Trimmed(Line::Size1), line.Trimmed(Line::Size2), line.Trimmed(Line::Size3), line.Trimmed(Line::Size4)};
}

/// The sizes of the openings that a plug could go into. Its orientation names one of them.
QStringList OpeningsOf(const TModDB& db, const Row& base, int orientation) {
    QStringList sizes = SizesOf(base);
    // A base described by one size has that size at each opening. A lone 1 becomes 1, 1, 1 before
    // one is chosen.
    const QString abbr = base.Trimmed(Line::Abbr);
    if (sizes[1].isEmpty() || (db.Abbrs().IsBullAvail(abbr) && db.Abbrs().GetAbbrNoSizes(abbr) == 1))
        sizes[1] = sizes[2] = sizes[0];
    // Orientation counts from 1: with sizes 2, 1 and 3/4, orientation 2 leaves just 1. A number
    // past the fourth size gives an empty string, which FittingMisfits never matches.
    if (orientation >= 1)
        return {sizes.value(orientation - 1)};
    // Without an orientation, a bull offers Size1 and Size2, and other items offer Size2 to Size4.
    return sizes[3] == kBull ? sizes.first(2) : sizes.mid(1);
}

bool FittingMisfits(const TModDB& db, const Row& fitting, const Row& base) {
    const QString abbr = fitting.Trimmed(Line::Abbr);
    // Anything but a screwed plug or bushing is judged by the pipe size of its base, and only if
    // it counts as threaded or grooved given the second letter of the base's end operation.
    if (!db.Groups().IsScrewedPlugOrBushing(abbr))
        return db.Groups().IsThreadedOrGrooved(abbr, base.Trimmed(Line::EndOp).mid(1, 1)) &&
               PipeSizeNotInItem(base.Trimmed(Line::SizeP), fitting);
    if (!db.Groups().IsScrewedNotPlugOrCap(base.Trimmed(Line::Abbr)))
        return false;
    const QStringList openings = OpeningsOf(db, base, VarToIntParsed(fitting.Get(Line::Orien)));
    // Only as many sizes as the abbreviation uses are compared, and one that matches an opening is
    // enough.
    for (const QString& size : SizesOf(fitting).mid(0, db.Abbrs().GetAbbrNoSizes(abbr)))
        if (!size.isEmpty() && openings.contains(size))
            return false;
    return true;
}

/// Answers whether a flag changed, on this line or next to it.
bool CheckQtyOfLink(JobSession& job, const Row& line) {
    const Row* fitting = job.FindLine(line[Line::AddFitFromID]);
    const Row* base = job.FindLine(line[Line::AddFitToID]);
    const qint64 qty = line[Line::Qty];
    // Zero quantities are left unjudged, which also keeps the remainders below from dividing by
    // zero.
    if (qty == 0 || (base && (*base)[Line::Qty] == 0))
        return false;
    // Fittings must divide evenly over their base: 4 fittings on 2 pipes pass, as 4 % 2 is 0,
    // while 3 on 2 leave 1 and are bad.
    const bool bad = (fitting && (*fitting)[Line::Qty] % qty != 0) || (base && qty % (*base)[Line::Qty] != 0);
    bool& recheck = job.Entry().rollUp.qty;
    if (SetLineFlag(job, line[Line::ID], Line::BadQty, bad, recheck))
        return true;
    bool changed = false;
    // Reached when this line's own flag stayed as it was. The neighbours' flags are then cleared,
    // and since |= does not short-circuit, both neighbours are handled even if the first one
    // changed.
    for (const Row* neighbour : {fitting, base})
        changed |= neighbour && SetLineFlag(job, (*neighbour)[Line::ID], Line::BadQty, false, recheck);
    return changed;
}

}  // namespace

void SetBaseEndPlain(JobSession& job, int baseId) {
    const Row* base = job.FindLine(baseId);
    // A base that is itself added to another line is left alone, as is one whose second letter is
    // already P.
    if (!base || (*base)[Line::AddFitToID] != 0 || base->Trimmed(Line::EndOp).mid(1, 1) == u"P")
        return;
    const KeepRow place(job.lines);
    GoToId(job.lines, baseId);
    const Scoped batch(job.Marks().batchUpdate, true);
    // Only the far end changes, so TT becomes TP. A base with no end operation takes that of its
    // group instead.
    if (const QString endOp = base->Trimmed(Line::EndOp); !endOp.isEmpty()) {
        job.lines.Set(Line::EndOp, endOp.left(1) + "P");
        job.Later([&job, baseId] { CheckCombinedEndOp(job, baseId); });
    } else if (const Row* group = job.FindGroup((*base)[Line::PipeID])) {
        job.lines.Set(Line::EndOp, group->Get(PipeGroup::EndOp));
    }
    job.context.sounds.Play("Alert.wav");
    job.lines.Edit();
    job.lineChanges.Add(LineColumn::EndOp);
    job.lines.Post();
}

void PassEndOpToBase(JobSession& job, int fittingId) {
    const Row* fitting = job.FindLine(fittingId);
    // Runs after CheckCombinedEndOp when a fitting is attached. If the base's end changes here,
    // SetBaseEndPlain queues that check again, so the flag follows the new end.
    if (fitting && job.db.Groups().IsSlipOnFlangeAbbr(fitting->Trimmed(Line::Abbr)))
        SetBaseEndPlain(job, (*fitting)[Line::AddFitToID]);
}

void CheckCombinedEndOp(JobSession& job, int baseId) {
    const Row* base = job.FindLine(baseId);
    if (!base)
        return;
    const QString endOp = base->Trimmed(Line::EndOp);
    // Only two-letter operations that do not end in T are judged. For others the flag stays as it
    // stands.
    if (endOp.size() != 2 || endOp.endsWith(u'T'))
        return;
    // A base that carries a fitting is judged by what its pipe accepts. Once the fitting is gone,
    // the ordinary rule for a single line applies.
    const bool bad =
        (*base)[Line::AddFitFromID] > 0
            ? !PipeAllowsEnds(job, *base)
            : HasBadEndOp(job, *base, job.db.Abbrs().NormalizeAbbr((*base)[Line::Abbr], job.Marks().branchIndex));
    EntryState& entry = job.Entry();
    const int pipeId = (*base)[Line::PipeID];
    // One good line says nothing of the others: only the roll-up may clear the group.
    if (SetLineFlag(job, baseId, Line::BadEndOp, bad, entry.rollUp.other) || !bad) {
        entry.rollUp.abbr = true;
        entry.problemPipeIds.insert(pipeId);
    }
    // A bad line marks its group at once, without waiting for the roll-up.
    if (bad)
        for (const RowId id : job.groups.FindAll({PipeGroup::ID}, {pipeId}))
            job.groups.Update(id, [](Row& group) { group.Set(PipeGroup::BadAbbr, true); });
}

void ClearBadEndOp(JobSession& job, int lineId) {
    const Row* line = job.FindLine(lineId);
    RollUp& rollUp = job.Entry().rollUp;
    // Works one way: it can clear the flag but never sets it, and a line whose ends the pipe
    // refuses is left as it was.
    if (line && PipeAllowsEnds(job, *line))
        rollUp.abbr |= SetLineFlag(job, lineId, Line::BadEndOp, false, rollUp.other);
}

void CheckMadeOnSize(JobSession& job, int fittingId) {
    const Row* fitting = job.FindLine(fittingId);
    const Row* base = fitting ? job.FindLine((*fitting)[Line::AddFitToID]) : nullptr;
    // Without a base or a first size there is nothing to compare, and the flag keeps its value.
    if (base && !fitting->Trimmed(Line::Size1).isEmpty())
        SetLineFlag(job, fittingId, Line::OtherBadSize1, FittingMisfits(job.db, *fitting, *base),
                    job.Entry().rollUp.other);
}

void CkAddFitQty(JobSession& job, int lineId) {
    SaveViewState(job, "CkAddFitQty");
    job.lines.Post();
    const Row* line = job.FindLine(lineId);
    if (!line)
        return;
    // The walk goes one way, for as long as it changes something. A damaged job may link in a circle.
    const auto& next = (*line)[Line::AddFitFromID] != 0 ? Line::AddFitFromID : Line::AddFitToID;
    // Each ID is visited once. From a pipe the walk goes out over its fittings; from the last
    // fitting, which carries nothing, it goes back towards the pipe. It also stops at the first
    // line where no flag changes.
    std::set<int> seen;
    while (line && seen.insert((*line)[Line::ID]).second && CheckQtyOfLink(job, *line))
        line = job.FindLine((*line)[next]);
}

}  // namespace korvel

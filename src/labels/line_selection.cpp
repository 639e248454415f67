/*
 * Keeps the job's ticked lines, the lines on show and the totals of both in step, through data
 * sets over the job. LoadJobData picks the lines of the wanted kinds and marks their groups,
 * ClearSelected takes the ticks off, and both end in Recount, which also runs after a post to
 * `lines`. Recount works from the listed rows, so the list is reloaded before it is called. An
 * edit still open in `lines` is posted before the Line table is read or updated in bulk.
 */
#include "labels/line_selection.h"

#include "core/context.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// With nipples asked for, a line without a size skips the first test and can still be taken by the
// main tests below. Without them, branchlines bring fabbed nipples along, while the non-welded
// main filters leave those out.
bool IsPipeOfKinds(const Row& line, const LabelKinds& kinds, const SectionSettings& settings) {
    const bool sized = !line.Trimmed(Line::SizeP).isEmpty();
    if (kinds.nipple) {
        if (sized && (kinds.branchline ? SecType1Or2Or12(line) : SecType2Or12(line)))
            return true;
    } else if (kinds.branchline && (SecTypePipe(line) || line[Line::IsFabbedNipple])) {
        return true;
    }
    if (!kinds.nonWeldMain)
        return kinds.weld && SecType3(line);
    return (kinds.weld ? SecType3Or4Filter : SecType4Filter)(line, FabbedNipples::Exclude, settings);
}

bool IsListed(const Row& line, const LabelKinds& kinds, const SectionSettings& settings) {
    // All six kinds together mean the whole table, including lines that none of the tests below
    // would take.
    if (kinds.branchline && kinds.nipple && kinds.weld && kinds.nonWeldMain && kinds.hanger && kinds.assembly)
        return true;
    return IsPipeOfKinds(line, kinds, settings) || (kinds.hanger && line[Line::Hanger]) ||
           (kinds.assembly && HangerAssemblyFilter(line) && !line[Line::PhantomAbbr]);
}

}  // namespace

int ValidPrintQty(const QString& typed, int jobQty) {
    const int wanted = TextToIntParsed(typed);
    // Typing 12 for 5 pieces gives 5; typing 0 or -3 gives 1.
    return wanted > 0 ? std::min(wanted, jobQty) : 1;
}

LineSelection::LineSelection(const TModDB& db, Connection& job)
    : groups(job, "SELECT * FROM PipeGroup WHERE LabelSelect ORDER BY SortOrder, ID"),
      lines(job, "SELECT * FROM Line WHERE ID=0"),
      outlets(job, "SELECT * FROM Outlets ORDER BY LineID, SortOrder, ID"),
      db_(db),
      job_(job) {
    // A line may have lost pieces since the last reprint, and a label too many is a pipe too many.
    job_.Execute(
        "UPDATE Line SET LabelSelectQty=Qty WHERE (LabelSelectQty=0 AND NOT LabelSelect) OR LabelSelectQty>Qty");
    // The hook captures `this`, so the object has to stay where it was built.
    lines.afterPost = [this] { Recount(); };
}

void LineSelection::LoadJobData(const LabelKinds& kinds) {
    const ProgressScope notice(db_.context.progress, "Opening job data");
    lines.Post();
    const SectionSettings settings = SectionSettingsOf(db_);
    Params lineIds;
    // A set, as several lines can share a group and one update per group is enough.
    std::set<int> groupIds;
    for (const Row& line : job_.ReadTable("Line")) {
        if (IsListed(line, kinds, settings)) {
            lineIds.emplace_back(line[Line::ID]);
            groupIds.insert(line[Line::PipeID]);
        }
    }

    Transaction transaction(job_);
    job_.Execute("UPDATE PipeGroup SET LabelSelect = False, LabelSelectChildren = 0");
    for (const int id : groupIds)
        job_.Execute("UPDATE PipeGroup SET LabelSelect = True WHERE ID=?", {id});
    groups.Requery();
    // The leading 0 keeps the IN list valid when no line matches: three lines give IN (0,?,?,?),
    // none give IN (0).
    lines.Reopen("SELECT * FROM Line WHERE ID IN (0" + QString(",?").repeated(std::ssize(lineIds)) +
                     ") ORDER BY PipeID, SortOrder, ID",
                 lineIds);
    // Runs inside the transaction because it writes LabelSelectChildren, zeroed above; onCounted
    // is therefore called before the commit.
    Recount();
    transaction.Commit();
}

void LineSelection::ClearSelected() {
    lines.Post();
    Transaction transaction(job_);
    // Unticks the whole job, not just the listed lines.
    job_.Execute("UPDATE Line SET LabelSelect = False, LabelSelectQty = Qty");
    lines.Requery();
    Recount();
    transaction.Commit();
}

void LineSelection::Recount() {
    QHash<int, int> selectedInGroup;
    selectedPipes_ = selectedLabels_ = 0;
    for (int i = 0; i < lines.RecordCount(); ++i) {
        if (const Row& line = lines.RowAt(i); line[Line::LabelSelect]) {
            ++selectedInGroup[line[Line::PipeID]];
            ++selectedPipes_;
            selectedLabels_ += line[Line::LabelSelectQty];
        }
    }
    for (int i = 0; i < groups.RecordCount(); ++i) {
        // A group without a ticked line is not in the hash and reads as 0; an unchanged count
        // costs no write.
        const int count = selectedInGroup.value(groups.RowAt(i)[PipeGroup::ID]);
        if (count != groups.RowAt(i)[PipeGroup::LabelSelectChildren])
            groups.Update(groups.IdAt(i), [count](Row& group) { group.Set(PipeGroup::LabelSelectChildren, count); });
    }
    if (onCounted)
        onCounted();
}

QString LineSelection::CountText() const {
    if (selectedPipes_ == 0)
        return "0 selected";
    return QString("%1 selected, %2 total labels").arg(selectedPipes_).arg(selectedLabels_);
}

}  // namespace korvel

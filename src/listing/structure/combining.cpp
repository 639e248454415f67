/*
 * Merges duplicate pipe groups and duplicate lines of a job, and renumbers lines into label order.
 * Merging groups points the lines of later groups at the first one and deletes the emptied groups.
 * Merging lines collects runs of equal neighbours, puts the summed quantity on the first line of
 * each run and passes the others to DeleteLines. Ordering by label stores a rank and a sort key on
 * each line and lets one query sort by them. The import command fills in list numbers and lengths
 * first, because the comparison reads the former and the ranking the latter.
 */
#include "listing/structure/combining.h"

#include <QStringList>
#include <set>

#include "core/context.h"
#include "core/label_texts.h"
#include "core/report_options.h"
#include "data/catalogue/list_numbers.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/place.h"
#include "listing/structure/bulk_frame.h"
#include "listing/structure/deletes.h"
#include "listing/structure/restructure.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

// Values are trimmed, so rows that differ only in surrounding blanks give equal texts. The texts
// follow the order of `columns`, which lets two lists be compared place by place.
QStringList TextsIn(const Row& row, std::initializer_list<ColumnName> columns) {
    QStringList texts;
    for (const ColumnName column : columns)
        texts << row.Trimmed(column);
    return texts;
}

// The IDs are collected before the caller starts, so it may move, renumber or delete rows while
// walking through them.
std::vector<int> IdsFrom(JobSession& job, const QString& sql) {
    std::vector<int> ids;
    for (const Row& row : job.file.Query(sql))
        ids.push_back(row[Line::ID]);
    return ids;
}

QString SortKeyOf(const JobSession& job, const Row& line) {
    return LabelSortKey(line.Trimmed(Line::Label), job.context.report.sortAlphaFirst);
}

void ShowItemStatus(const JobSession& job, const Row& line) {
    job.context.progress.SetStatus("Label: " + line[Line::Label] + "    Abbr: " + line[Line::Abbr], 2);
}

// Reorders the group's lines and numbers them from the SortOrder that its first line has now, so
// the group starts where it started before.
void SortGroupByLabel(JobSession& job, int pipeId) {
    std::vector<int> ids = LineIdsOf(job, pipeId);
    if (ids.empty())
        return;
    const int first = (*job.FindLine(ids.front()))[Line::SortOrder];
    // Each key is worked out once, before sorting. The sort is stable, so lines with equal keys
    // stay in their present order.
    std::map<int, QString> keys;
    for (const int id : ids)
        keys[id] = SortKeyOf(job, *job.FindLine(id));
    std::ranges::stable_sort(ids, [&](int a, int b) { return CompareText(keys[a], keys[b]) < 0; });
    NumberLines(job, ids, first);
}

/// All that two lines must share to be the same item, their outlets and what those carry included.
QStringList Likeness(const JobSession& job, const Row& line) {
    using namespace Line;
    // PipeID is among the texts, which keeps a run from crossing into another group. Qty is left
    // out because it is what gets added up.
    QStringList texts = TextsIn(
        line, {PipeID, EndOp, Label, SizeP, Abbr, Size1, Size2, Size3, Size4, Desc, sInch, Finish, ListNo, Note});
    texts << QString::number(line[Feet]);
    // A line gives 15 texts and each outlet 10 more: 35 for a line with two outlets. Lines with
    // different numbers of outlets therefore never compare equal.
    for (const RowId id : job.OutletsOf(line[ID])) {
        const Row& outlet = *job.outlets.RowById(id);
        texts << QString::number(outlet[Feet])
              << TextsIn(outlet, {Outlets::Outlet, Orien, Outlets::Size, sInch, Abbr, Size1, Size2, Size3, Size4});
    }
    return texts;
}

// Equal neighbours in the chosen order: the keeper stays and takes the total, the joined ones are
// to be deleted.
struct Run {
    int keeperId = 0;
    QStringList likeness = {};  ///< Empty for a line joined to another, which nothing joins.
    qint64 total = 0;
    std::vector<int> joinedIds = {};
};

// A line is compared with the latest run only, so like lines must already be neighbours in
// `order`. Three like lines with quantities 2, 3 and 1 give one run with a total of 6 and two
// joined IDs.
std::vector<Run> RunsOfLikeLines(const JobSession& job, const std::vector<int>& order) {
    std::vector<Run> runs;
    for (const int id : order) {
        const Row& line = *job.FindLine(id);
        job.context.progress.SetStatus("PipeGroup: " + QString::number(line[Line::PipeID]));
        ShowItemStatus(job, line);
        // The fittings added to a line are counted for that line's pieces alone: a like line that joined it would
        // come to carry fittings that it never had, or the fittings would be short of its pieces.
        const bool joined = line[Line::AddFitToID] != 0 || line[Line::AddFitFromID] != 0;
        // Likeness never returns an empty list, so the empty one stored here cannot match the
        // following line, which then starts a run of its own.
        const QStringList likeness = joined ? QStringList() : Likeness(job, line);
        if (runs.empty() || joined || likeness != runs.back().likeness) {
            runs.push_back({id, likeness, line[Line::Qty]});
            continue;
        }
        runs.back().total += line[Line::Qty];
        runs.back().joinedIds.push_back(id);
        job.context.progress.SetStatus("Qty combined: " + QString::number(runs.back().total), 3);
    }
    job.context.progress.SetStatus("", 3);
    return runs;
}

// The order of these values matters: EntryOrderViaLabel stores them in TempID and sorts by it,
// lowest first.
enum class LabelRank { MainPipe, PipeOrFitting, Labelled, Unlabelled };

LabelRank RankOf(const Row& line) {
    const QString label = line.Trimmed(Line::Label);
    const bool sized = !line.Trimmed(Line::SizeP).isEmpty();
    if (sized && line[Line::Inches] > 0 && !label.isEmpty() && QString("|AO|DR|SP|").contains(label.left(2)))
        return LabelRank::MainPipe;
    // A line added to another one ranks here even without a size or a label. So does a sized SP12
    // that has no length; with a length it is MainPipe.
    if ((sized && !label.isEmpty()) || line[Line::AddFitToID] > 0)
        return LabelRank::PipeOrFitting;
    return label.isEmpty() ? LabelRank::Unlabelled : LabelRank::Labelled;
}

// Changes the row that is being updated. Inches is worked out from the feet and inch texts, as
// RankOf takes a line for MainPipe only when Inches is above zero.
void FindListNoAndLength(const JobSession& job, Row& line) {
    const ListNumbers numbers = job.db.ListNos();
    const int branch = job.Marks().branchIndex;
    const FractionMode mode = job.context.fractionMode;
    ShowItemStatus(job, line);
    line.Set(Line::ListNo, numbers.MappedListNo(numbers.GetItemListNoForBranch(ItemKey::Of(line), branch), branch));
    line.Set(Line::Inches,
             CloseNippleLength(line.Get(Line::Feet), VarToQuarterText(line.Get(Line::sInch), mode), mode));
}

}  // namespace

void CombinePipeGroups(JobSession& job, bool sortByLabel) {
    Restructure(job, "Combining PipeGroups", "CombinePipeGroups", [&] {
        ReadRowsAgain(job);
        // Maps each kind to the first group that has it in SortOrder. If groups 5, 8 and 9 are
        // alike, the lines of 8 and 9 go to 5.
        std::map<QStringList, int> keepers;
        std::set<int> toSort;
        for (int count = 0; const int pipeId : IdsFrom(job, "SELECT ID FROM PipeGroup ORDER BY SortOrder, ID")) {
            using namespace PipeGroup;
            job.context.progress.SetStatus("PipeGroup " + QString::number(++count));
            if (!GoToId(job.groups, pipeId))
                continue;
            const QStringList kind = TextsIn(job.groups.Current(), {PipeCode, Finish, EndOp, Color});
            // An existing entry is left alone by try_emplace, so this is the earlier group's ID,
            // or the group's own when its kind is new.
            const int keeperId = keepers.try_emplace(kind, pipeId).first->second;
            if (keeperId == pipeId)
                continue;
            // The lines must leave before their group is deleted, or they would refer to a group
            // that is gone.
            for (const RowId id : job.LinesOf(pipeId))
                job.lines.Update(id, [&](Row& line) { line.Set(Line::PipeID, keeperId); });
            job.groups.Delete();
            // Sorting waits until all groups are merged, so a keeper that takes in several groups
            // is sorted once.
            if (sortByLabel)
                toSort.insert(keeperId);
        }
        for (const int pipeId : toSort)
            SortGroupByLabel(job, pipeId);
    });
}

void CombineLikeItems(JobSession& job, bool adjoining) {
    Restructure(job, "Combining Data", "CombineLikeItems", [&] {
        job.context.progress.SetStatus("Preparing Data");
        const std::vector<int> order =
            adjoining ? LineIdsInScope(job, Scope::All())
                      : IdsFrom(job,
                                "SELECT ID FROM Line ORDER BY PipeID, Label, Feet, sInch, ListNo, Finish, SizeP, "
                                "Size1, Size2, EndOp, Note, Abbr, Size3, Size4");
        std::vector<int> absorbedIds;
        for (const Run& run : RunsOfLikeLines(job, order)) {
            // Lines whose quantities add up to 1 or less stay separate, as with 1 and 0.
            if (run.joinedIds.empty() || run.total <= 1)
                continue;
            UpdateRow(job.lines, run.keeperId, [&](Row& line) { line.Set(Line::Qty, run.total); });
            absorbedIds.insert(absorbedIds.end(), run.joinedIds.begin(), run.joinedIds.end());
        }
        job.context.progress.SetStatus("Clean up . .");
        DeleteLines(job, absorbedIds);
        for (int position = 0; position < job.groups.RecordCount(); ++position)
            NumberLines(job, LineIdsOf(job, job.groups.RowAt(position)[PipeGroup::ID]));
    });
}

void EntryOrderViaLabel(JobSession& job) {
    Restructure(job, "Resorting Data", "mnuOptionsEntryOrderviaLabelClick", [&] {
        job.context.progress.SetStatus("Initializing data . .");
        for (int position = 0; position < job.lines.RecordCount(); ++position) {
            job.lines.Update(job.lines.IdAt(position), [&](Row& line) {
                line.Set(Line::TempID, RankOf(line));
                line.Set(Line::SortedLabel, SortKeyOf(job, line));
            });
        }
        job.context.progress.SetStatus("Setting Order");
        // SortOrder comes after the label, so lines of equal rank and label keep the order they
        // had.
        NumberLines(job, IdsFrom(job, "SELECT ID FROM Line ORDER BY PipeID, TempID, SortedLabel, SortOrder, ID"));
    });
}

void CombineImportedItems(JobSession& job) {
    const ProgressScope notice(job.context.progress, "Preparing Data");
    job.Command([&] {
        for (int position = 0; position < job.lines.RecordCount(); ++position)
            job.lines.Update(job.lines.IdAt(position), [&](Row& line) { FindListNoAndLength(job, line); });
        // Combining goes before ordering, so only the lines that remain are ranked and numbered.
        CombineLikeItems(job, false);
        EntryOrderViaLabel(job);
    });
}

}  // namespace korvel

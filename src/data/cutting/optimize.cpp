/*
 * Packs pieces onto sticks for two purposes and then settles the result group by group. The tally
 * pass gives all rows of a group the same stick count, while the scrap pass adds the unused length
 * to the group's first row. Both let StickPacker number the groups in TempID, and ByGroup collects
 * them by that number afterwards. With racks, the scrap pass assigns them first, packs each one
 * separately and takes the left-out short pipe last.
 */
#include "data/cutting/optimize.h"

#include "core/context.h"
#include "core/report_options.h"
#include "core/section_filters.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/racks.h"
#include "data/cutting/stick_packer.h"
#include "platform/system/progress.h"
#include "schema/job.h"

namespace korvel {
namespace {

bool IsLineKind(OrderingType type) {
    return type == OrderingType::LabelLine || type == OrderingType::ReportLine;
}

// Chooses the rows for scrap packing: pipe sections for the two line kinds, and otherwise SecType3
// rows and main pipe that is not a fabbed nipple. Rows of zero length are refused for any type.
// ResetLabeled repeats this test to find the same rows again.
bool IsPackedPipe(const Row& row, OrderingType type) {
    const bool inSection = IsLineKind(type)
                               ? SecTypePipe(row)
                               : SecType3(row) || (IsSecType(row, SecType::MainPipe) && !row[Line::IsFabbedNipple]);
    return inSection && row[Line::Inches] > 0;
}

// Counts of 1, 2 and 3 in a group all become 3.
void ShareMostSticks(const RowView& rows) {
    int sticks = 0;
    for (const Row* row : rows)
        sticks = std::max(sticks, (*row)[Line::TallyPcs]);
    for (Row* row : rows)
        row->Set(Line::TallyPcs, sticks);
}

// Each group in the order of the work data.
std::map<int, RowView> ByGroup(RowView rows) {
    // Sorts the pointers themselves, in a copy of the list, so the caller's packing order is kept.
    // It also settles which row is first in its group, and TallyPieces charges the scrap to that
    // one.
    std::ranges::sort(rows);
    std::map<int, RowView> groups;
    for (Row* row : rows) {
        // A TempID of 0 means that the row was put into no group.
        if ((*row)[Line::TempID] > 0)
            groups[(*row)[Line::TempID]].push_back(row);
    }
    return groups;
}

// Charges a group for whole sticks. With pipe of 21 feet and 2 sticks there are 504 inches; pieces
// of 480 in all leave 24, so a first row of 100 inches and Qty 1 grows to 124. A Qty below 1
// divides as 1.
void TallyPieces(const TModDB& db, const RowView& group) {
    double used = 0;
    int sticks = 0;
    for (const Row* row : group) {
        used += (*row)[Line::Inches];
        sticks = std::max(sticks, (*row)[Line::TallyPcs]);
    }
    Row& first = *group.front();
    const double scrap = db.Pipes().GetPipeMaxLenOrDefault(first.Trimmed(Line::Abbr)) * sticks * 12 - used;
    first.Set(Line::Inches, first[Line::Inches] + scrap / std::max(first[Line::Qty], 1));
}

class ScrapRun {
public:
    ScrapRun(const TModDB& db, Rows& work, OrderingType type, bool optimize)
        : db_(db), work_(work), type_(type), rules_{Packing::Scrap, GroupsByColor(db, type), optimize} {}

    void WithoutRacks() {
        const QString longest = kLongestFirst;
        // When optimizing, length decides before SortOrder; otherwise the rows keep their
        // SortOrder and length only breaks ties.
        GroupTallys(SelectRows(
            work_, [&](const Row& row) { return IsPackedPipe(row, type_); },
            ItemOrder() + (rules_.optimize ? longest + ", SortOrder" : "SortOrder, " + longest)));
    }

    void WithRacks() {
        const ReportOptions& options = db_.context.report;
        const auto isLeftOut = [&](const Row& row) {
            return ShortPipeIsUnracked(options) && row[Line::Inches] <= options.rackShortPipeLen;
        };
        const auto isRacked = [&](const Row& row) { return IsPackedPipe(row, type_) && !isLeftOut(row); };
        const int count = TallyGroupByRack(db_.context, SelectRows(work_, isRacked, RackOrder()),
                                           {Line::Finish, Line::Abbr, rules_.byColor});
        // Must follow TallyGroupByRack, whose LabelRackID the split reads. The same rows are
        // chosen again, now in the order for packing instead of the one for filling racks.
        const auto racks = SplitByRack(SelectRows(work_, isRacked, ItemOrder() + kLongestFirst + ", SortOrder"), count);
        for (int rack = 1; rack <= count; ++rack) {
            db_.context.progress.SetStatus("Branchline Rack grouping: " + QString::number(rack), 2);
            ShareMostSticks(racks[rack]);
            GroupTallys(racks[rack]);
        }
        GroupTallys(SelectRows(
            work_, [&](const Row& row) { return IsPackedPipe(row, type_) && isLeftOut(row); },
            db_.Ordering().OrderColorClause(type_) + "Label, Inches, Listno, SortOrder"));
    }

private:
    QString ItemOrder() const { return rules_.byColor ? "Listno, ColorCode, " : "Listno, "; }

    QString RackOrder() const {
        const Orderings ordering = db_.Ordering();
        const QString start = ordering.PipeSizeSortClause(type_) + "Finish, " + ordering.OrderColorClause(type_);
        if (rules_.optimize && db_.context.report.labelsOrdered)
            return start + "SortOrder";
        return start + (rules_.optimize ? "PipeCode, SortedLabel, " : "PipeCode, SortOrder, ") +
               ordering.OrderSizeClause(OrderingType::ReportLine) + kLongestFirst;
    }

    void GroupTallys(const RowView& rows) {
        // Clears old group numbers, so that ByGroup finds only the groups of this packing and no
        // row is charged for an earlier one.
        for (Row* row : rows)
            row->Set(Line::TempID, 0);
        StickPacker(db_, rows, rules_, counters_).Pack(rows);
        db_.context.progress.SetStatus("Grouping Tallys", 2);
        for (const auto& [number, group] : ByGroup(rows))
            TallyPieces(db_, group);
    }

    const TModDB& db_;
    Rows& work_;
    const OrderingType type_;
    const PackingRules rules_;
    PackCounters counters_;
};

}  // namespace

// The pointers reach into `work`, which must not grow or shrink while they are in use.
int OptimizeLabelsByPipe(const TModDB& db, Rows& work, const TallyPass& pass) {
    RowView all;
    all.reserve(work.size());
    for (Row& row : work)
        all.push_back(&row);
    return OptimizeLabelsByPipe(db, all, pass);
}

int OptimizeLabelsByPipe(const TModDB& db, const RowView& chosen, const TallyPass& pass) {
    db.context.progress.SetStatus("Optimizing", 2);
    const RowView rows = SelectRows(
        chosen, [&](const Row& row) { return IsUnlabeled(row) && (!pass.filter || pass.filter(row)); }, pass.order);
    PackCounters counters{.cutOrder = pass.firstCutOrder};
    StickPacker(db, rows, {Packing::Tally, pass.byColor}, counters).Pack(rows);
    db.context.progress.SetStatus("Grouping Tallys", 2);
    for (const auto& [number, group] : ByGroup(rows))
        ShareMostSticks(group);
    ClearDetailStatus(db.context);
    // A caller with several passes can hand this on as the next pass's firstCutOrder, so that the
    // cut orders run on without repeating.
    return counters.cutOrder;
}

void OptimizeLabels(const TModDB& db, Rows& work, OrderingType type, ScrapPacking how) {
    db.context.progress.SetStatus("Optimizing", 2);
    SetAllUnlabeled(work);
    ScrapRun run(db, work, type, how.optimize);
    // Racks need all three: a line kind of ordering, the rack option and the caller's permission.
    if (IsLineKind(type) && db.context.report.labelRack && how.racksAllowed)
        run.WithRacks();
    else
        run.WithoutRacks();
    ClearDetailStatus(db.context);
}

// Needs the same `type` as the packing had, since the choice of rows depends on it.
void ResetLabeled(Rows& work, OrderingType type) {
    SetAllUnlabeled(work);
    for (Row& row : work) {
        if (IsPackedPipe(row, type))
            row.Set(Line::NoScrap, true);
    }
}

void ClearDetailStatus(const Context& context) {
    context.progress.SetStatus({}, 2);
    context.progress.SetStatus({}, 3);
}

}  // namespace korvel

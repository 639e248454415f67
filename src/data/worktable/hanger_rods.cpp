/*
 * Gathers the rows of a job's hangers, cuts their rod into pieces no longer than the stock, and
 * works out how many stock rods those pieces take. PopulateHangerITF fills the table's items from
 * the job's lines; RodCutter then puts single pieces into the table's rods and the joints between
 * them back into the items, and CountStockRods writes its tallies to both, matching them by list
 * number. ConsolidateRods belongs after that, as it turns the single pieces into counted rows and
 * adds the stocked rods.
 */
#include "data/worktable/hanger_rods.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sec_type.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/texts.h"
#include "data/worktable/assembly_items.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/stock_rods.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/numbers.h"

namespace korvel {
namespace {

void AddLines(WorkTable& table, const Rows& lines) {
    RowCounter counter(table.db.context, "Processing Assembly: ", lines.size());
    for (const Row& line : lines) {
        counter.Next();
        // An assembly is taken apart, so that the rod in it gets a row of its own for the cutter
        // to find; any other line goes in as one item.
        if (line[Line::Assembly])
            AddAssemblyItems(table, line);
        else
            AddLineToITF(table, line, {line.Trimmed(Line::ListNo), SecType::Hanger, true, true});
    }
}

// With the option on, lengths go up to whole inches, so 120.4 becomes 121. The cast to single
// precision first drops tiny residues: 120.0000001 stays 120.
double AsCut(const TModDB& db, double inches) {
    return db.context.report.rodRoundupToWhole ? CeilToInt(static_cast<float>(inches)) : inches;
}

/// Turns the table's cut rod into pieces no longer than the stock.
class RodCutter {
public:
    explicit RodCutter(WorkTable& table)
        : table_(table), db_(table.db), counter_(table.db.context, "Adding Hanger item: ") {}

    void CutAll() {
        // The rows are held by pointer into the items, so nothing may be added to the items until
        // the loop is done.
        const auto rows = OrderedRows(table_.items, {Line::ListNo},
                                      [](const Row& row) { return row[Line::CutRod] && row[Line::Inches] > 0; });
        RowCounter counter(db_.context, "Processing CutRod: ", rows.size(), 2);
        for (Row* row : rows) {
            counter.Next();
            if (IsCutHere(*row))
                Cut(*row);
        }
        std::ranges::move(joints_, std::back_inserter(table_.items));
    }

private:
    // A row refused here stays among the items as it is and gives no pieces.
    bool IsCutHere(const Row& row) const {
        const QString abbr = row.Trimmed(Line::Abbr);
        const ItemGroups groups = db_.Groups();
        return row[Line::Qty] > 0 && !(row[Line::NoLabor] && groups.IsPNGroupA(abbr)) &&
               !(db_.context.job.jobHangerAsLoose && groups.IsAssemblyAbbrQ(abbr) && groups.IsHangerGroup(abbr));
    }

    // Two rods of 300 inches from 120-inch stock give two first pieces of 120, then for each rod a
    // further 120 and 60: six pieces and, where labour is wanted, four joints.
    void Cut(Row& row) {
        const ItemKey rod{
            .abbr = row.Trimmed(Line::Abbr), .size1 = row.Trimmed(Line::Size1), .finish = row.Trimmed(Line::Finish)};
        const double stock = StockRodLength(db_, rod.abbr, rod.size1, row[Line::Inches]);
        const double excess = AsCut(db_, row[Line::Inches]) - stock;

        Row piece(table_.Columns());
        CopyFields(piece, row,
                   {Line::LineID, Line::Abbr, itf::Line::MatlAbbr, Line::ListNo, itf::Line::PartNo,
                    Line::BrennicPartName, Line::Desc, Line::CutRod, Line::Size1, Line::Size2, Line::SizeN,
                    Line::NoLabor, Line::NoScrap, Line::FullLengthRod, Line::ATRFtoATR, Line::Inches});
        SetFields(piece, {{Line::Qty, 1}, {Line::IsOrderByFoot, db_.Assemblies().IsOrderByFoot(rod.abbr)}});
        // A rod longer than the stock starts with a full stock length, so its first piece takes
        // the list number, size and description of that length. A shorter rod keeps its own.
        if (excess > 0) {
            const QString stockSize = QString::number(TruncToInt(stock));
            const QString listNo = db_.ListNos().GetItemListNoForBranch(rod.WithSize2(stockSize), table_.branch);
            SetListNo(db_, piece, listNo);
            SetFields(
                piece,
                {{Line::Inches, stock}, {Line::Size2, stockSize}, {Line::Desc, db_.Words().GetRangeSizesDesc(listNo)}});
            // The item takes the number of its pieces too, or CountStockRods would not find the
            // item's tally.
            row.Set(Line::ListNo, listNo);
        }
        // Read from the piece's list number, so this must follow the change of number above.
        piece.Set(Line::Finish, db_.Parts().GetListNoFinish(piece[Line::ListNo], rod.finish));

        for (int unit = 0; unit < row[Line::Qty]; ++unit) {
            counter_.Next();
            table_.rods.push_back(piece);
        }
        for (int unit = 0; excess > 0 && unit < row[Line::Qty]; ++unit)
            AddFurtherPieces(piece, rod, excess, stock);
    }

    void AddFurtherPieces(Row piece, const ItemKey& rod, double excess, double stock) {
        // The piece is a copy, so each rod starts again from the full first piece and these
        // changes do not reach the rows already added.
        SetFields(piece, {{Line::IsOrderByFoot, true}, {Line::FullLengthRod, false}, {Line::ATRFtoATR, false}});
        for (; excess > 0; excess = AsCut(db_, excess) - stock) {
            // Rounded before it goes into both fields, so that residue left by the subtractions
            // does not show up in the size.
            const double inches = RoundSignificant(std::min(excess, stock), 7);
            SetFields(piece, {{Line::Inches, inches}, {Line::Size2, FloatToText(inches)}});
            table_.rods.push_back(piece);
            // This leaves out the coupling as well as the cutting labour, but the piece itself has
            // already been added.
            if (db_.context.output.omitLaborLines || piece[Line::NoLabor])
                continue;
            SetFields(AddJointRow(piece, rod.WithAbbr("CRD").WithSize2(piece[Line::Size2])),
                      {{itf::Line::IsCutAbbr, true},
                       {itf::Line::IsLabor, true},
                       {Line::Desc, db_.Abbrs().GetAbbrDescTrimmed("CRD")}});
            // Unlike the cut, the coupling is looked up without a length.
            Row& coupling = AddJointRow(piece, rod.WithAbbr("HRC"));
            coupling.Set(Line::Desc, db_.Words().GetRangeSizesDesc(coupling[Line::ListNo]));
        }
    }

    // The row takes its quantity from the piece, which is 1. Finish with the returned reference
    // before adding another joint, since growing the list can move its rows.
    Row& AddJointRow(const Row& piece, const ItemKey& item) {
        Row& row = joints_.emplace_back(table_.Columns());
        CopyFields(row, piece, {Line::LineID, Line::Qty, Line::SizeN});
        SetItem(db_, row, item);
        SetFields(row, {{itf::Line::MatlAbbr, piece[Line::Abbr]},
                        {Line::Finish, db_.Parts().GetListNoFinish(row[Line::ListNo])}});
        return row;
    }

    WorkTable& table_;
    const TModDB& db_;
    RowCounter counter_;
    Rows joints_;
};

// The tally means two things: on a piece it is the rod of the plan that the piece is cut from, on
// an item the number of rods that its list number takes. The longest piece leads its run and is
// the one the stock length is asked for.
void CountStockRods(WorkTable& table) {
    const PassStatus status(table.db.context, "Counting rod lengths . .");
    RowCounter counter(table.db.context, "Rod item: ", table.rods.size());
    QHash<QString, int> rodsOfListNo;
    const std::vector<Row*> ordered = OrderedRows(table.rods, {Line::ListNo, LongestFirst()});
    for (const auto pieces : RunsOf(ordered, Line::ListNo)) {
        std::vector<double> inches;
        for (const Row* piece : pieces)
            inches.push_back((*piece)[Line::Inches]);
        const Row& longest = *pieces.front();
        const StockRodPlan plan = PackStockRods(
            inches, StockRodLength(table.db, longest.Trimmed(Line::Abbr), longest.Trimmed(Line::Size1), inches[0]));
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            counter.Next();
            SetFields(*pieces[i], {{Line::Labeled, true}, {Line::TallyPcs, plan.rodOfPiece[i]}});
        }
        rodsOfListNo[longest.Trimmed(Line::ListNo)] = plan.rods;
    }
    for (Row& row : table.items) {
        // A list number without pieces gives 0, and its item's tally is left alone.
        if (const int rods = rodsOfListNo.value(row.Trimmed(Line::ListNo)))
            row.Set(Line::TallyPcs, rods);
    }
}

/// `pieces` are of one rod, longest first. Of each length the piece that was entered first stays.
void MergeLikeLengths(const TModDB& db, std::span<Row* const> pieces, RowCounter& counter) {
    // Measured from the longest piece of the group, so small differences do not add up: 59.97
    // joins 60, but 59.94 starts a new group although it is within 0.04 of 59.97.
    constexpr double kTolerance = 0.04;
    for (auto first = pieces.begin(); first != pieces.end();) {
        const double shortest = AsCut(db, (**first)[Line::Inches]) - kTolerance;
        const auto last = std::find_if(first + 1, pieces.end(),
                                       [&](const Row* piece) { return AsCut(db, (*piece)[Line::Inches]) < shortest; });
        // Zero marks a row for MergePieces to erase. The kept row is among these, so its count
        // must be set afterwards.
        for (Row* piece : std::span(first, last)) {
            counter.Next();
            piece->Set(Line::Qty, 0);
        }
        // Compares addresses: the rows lie in the order they were added, so the lowest is the
        // first entered.
        Row& kept = **std::min_element(first, last);
        SetFields(kept, {{Line::Qty, last - first},
                         {Line::Labeled, true},
                         {Line::CutRod, true},
                         {Line::Desc, ItemDescriptionInches(kept.Get(Line::Size1), kept.Get(Line::Size2), {}, {}) +
                                          db.Abbrs().GetAbbrDescTrimmed(kept.Trimmed(Line::Abbr))}});
        first = last;
    }
}

// The two filters exclude each other, so each piece is merged once, by part name if it has one and
// otherwise by list number.
void MergePieces(WorkTable& table) {
    RowCounter counter(table.db.context, "Consolidating ");
    const auto named = OrderedRows(table.rods, {Line::BrennicPartName, LongestFirst()},
                                   [](const Row& row) { return !row.Trimmed(Line::BrennicPartName).isEmpty(); });
    const auto nameless = OrderedRows(table.rods, {Line::ListNo, LongestFirst()},
                                      [](const Row& row) { return row.Trimmed(Line::BrennicPartName).isEmpty(); });
    for (const auto& rods : {RunsOf(named, Line::BrennicPartName), RunsOf(nameless, Line::ListNo)}) {
        for (const auto pieces : rods)
            MergeLikeLengths(table.db, pieces, counter);
    }
    // Only after both lists are done, because erasing moves the rows that their pointers refer to.
    std::erase_if(table.rods, [](const Row& row) { return row[Line::Qty] == 0; });
}

void AddStockedRods(WorkTable& table) {
    const TModDB& db = table.db;
    RowCounter counter(db.context, "Adding Stocked Rod ");
    // These rows keep the item's whole quantity, while list number and finish come from the number
    // mapped for the table's branch.
    for (const Row& item : table.items) {
        if (!item[itf::Line::StockedRod])
            continue;
        counter.Next();
        const QString listNo = db.ListNos().MappedListNo(item[Line::ListNo], table.branch);
        Row& rod = table.rods.emplace_back(table.Columns());
        CopyFields(rod, item,
                   {Line::LineID, Line::Qty, Line::Abbr, itf::Line::PartNo, Line::BrennicPartName, Line::Desc,
                    itf::Line::StockedRod, Line::Size1, Line::Size2, Line::SizeN, Line::FullLengthRod, Line::Hanger,
                    Line::NoLabor, Line::NoScrap});
        SetFields(rod, {{Line::ListNo, listNo},
                        {Line::Finish, db.Parts().GetListNoFinish(listNo)},
                        {Line::IsOrderByFoot, db.Assemblies().IsOrderByFoot(item.Trimmed(Line::Abbr))}});
    }
}

}  // namespace

// Only the rods are cleared. Items already in the table stay, and their cut rod is cut along with
// the new.
void PopulateHangerITF(WorkTable& table, Connection& job, OtherAssemblies others) {
    const PassStatus status(table.db.context, "Gathering Hanger data");
    const QString order = " ORDER BY PipeSortOrder, SortOrder, ID";
    table.rods.clear();
    if (others == OtherAssemblies::Add) {
        AddLines(table,
                 job.Query("SELECT * FROM Line WHERE Assembly AND LEN(SizeP)=0 AND (NOT Hanger) AND SecType>?" + order,
                           {SecType::MainPipe}));
    }
    AddLines(table, job.Query("SELECT * FROM Line WHERE Hanger" + order));
    RodCutter(table).CutAll();
    CountStockRods(table);
}

void PopulateShopHangerITF(WorkTable& table, Connection& job) {
    if (!table.db.context.job.jobHangerAsLoose)
        PopulateHangerITF(table, job, OtherAssemblies::Leave);
}

// Merging comes first because it counts each row as one piece; a stocked row of quantity 5 would
// count as 1.
void ConsolidateRods(WorkTable& table) {
    const PassStatus status(table.db.context, "Gathering Hanger Rod data");
    MergePieces(table);
    AddStockedRods(table);
}

}  // namespace korvel

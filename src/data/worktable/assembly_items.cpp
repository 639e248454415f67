/*
 * Expands one line that names an assembly, such as a hanger, into a row for each item it takes.
 * `AddAssemblyItems` sorts the assembly's parts and hands them one by one to an
 * `AssemblyExpansion`, which picks the item to order and appends its rows to `target`. The parts
 * depend on each other: the coach screw's length is taken off the rod, and the rod's pieces give
 * the counts of cuts and joints that later parts are charged by. The same code serves the work
 * table and the reports, and `toWorkTable` decides which fields a row gets.
 */
#include "data/worktable/assembly_items.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/takeouts.h"
#include "data/catalogue/texts.h"
#include "data/worktable/work_rows.h"
#include "data/worktable/work_table.h"
#include "schema/catalogue.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Part = cat::Assembly;

constexpr float kShortStockInches = 72;
// The bound for a short rod lies an inch above the short stock, so a rod of 72.5 inches still
// counts as short.
constexpr float kUnder72Inches = 73;

/// Coach screws shorten the rod, and the rod decides the cuts and couplings: so that is the order.
std::vector<const Row*> PartsInOrder(const TModDB& db, const QString& assembly) {
    const auto found = db.Tables().FindAll(Part::kTable, {Part::MatlAbbr}, {assembly});
    std::vector<const Row*> parts(found.begin(), found.end());
    // False sorts before true, so the negated flags bring coach screws to the front and rods next.
    // `AddViaRodCutRule` is not negated and sends its parts behind the plain ones, when the counts
    // are complete.
    std::ranges::stable_sort(parts, {}, [](const Row* part) {
        return std::tuple(!(*part)[Part::IsCoachOrEye], !(*part)[Part::Size2IsRodLength],
                          (*part)[Part::AddViaRodCutRule], (*part)[Part::SortOrder]);
    });
    return parts;
}

// Serves a single line: lengths and counts build up from part to part and are never reset. It
// keeps references to the request, the line, the layout and the target, which must stay valid
// while `target` grows.
class AssemblyExpansion {
public:
    AssemblyExpansion(const TModDB& db, const AssemblyRequest& request, RodTakeouts takeouts, const Row& line,
                      const LayoutPtr& layout, Rows& target)
        : db_(db),
          branch_(db.context.job.currentBranchIndex),
          request_(request),
          takeouts_(takeouts),
          line_(line),
          layout_(layout),
          target_(target) {}

    void AddPart(const Row& part) {
        const ItemKey item = ChooseItem(part);
        const bool isRod = part[Part::Size2IsRodLength];
        // The stock length is looked up again only when the rod size changes; until then the
        // default holds.
        if (isRod && item.size1 != rodSize_) {
            stockInches_ = StockRodLength(db_, item.abbr, item.size1, TextToFloatParsed(item.size2));
            rodSize_ = item.size1;
        }
        // Without material a coach screw is treated as a plain part, and takes nothing off the
        // rod.
        const bool isCoach = part[Part::IsCoachOrEye] && request_.includeMaterial;
        const ItemKey sized = isCoach ? AddCoach(part, item) : item;
        if (isRod)
            AddRod(part, sized);
        else if (part[Part::AddViaRodCutRule])
            AddCutOrJoin(part, sized);
        else if (!isCoach)
            AddPlain(part, sized);
    }

private:
    // The rules run in order and a later one wins: a rod size rule replaces even `size1Override`,
    // and works from the line's pipe size, not from the override.
    ItemKey SizesOf(const Row& part) const {
        ItemKey item = ItemKey::Of(part);
        const QString pipeSize = line_.Trimmed(Line::Size1);
        if (!request_.size1Override.isEmpty())
            item.size1 = request_.size1Override;
        else if (part[Part::UseSize1])
            item.size1 = pipeSize;
        if (part[Part::UseSize2])
            item.size2 = line_.Trimmed(Line::Size2);
        if (part[Part::UseSize3AsSize1])
            item.size1 = line_.Trimmed(Line::Size3);
        if (part[Part::UseSize3AsSize2])
            item.size2 = line_.Trimmed(Line::Size3);
        if (part[Part::Size1ViaRodSizeRule])
            item.size1 = HangerRodSizeForPipe(pipeSize);
        if (part[Part::Size1ViaRodSizeRule2])
            item.size1 = HangerRodSizeForPipe2(pipeSize);
        // An item with just a second size is listed by it as its first.
        if (item.size1.isEmpty())
            std::swap(item.size1, item.size2);
        return item;
    }

    // The two foot-and-inch flags belong to the abbreviation, so they are read anew whenever it
    // changes.
    ItemKey InFamily(ItemKey item, const QString& abbr) const {
        item.abbr = abbr;
        item.ftInchEqualSize1 = db_.Assemblies().IsFtInchEqualSize1(abbr);
        item.ftInchEqualSize2 = db_.Assemblies().IsFtInchEqualSize2(abbr);
        return item;
    }

    bool IsStocked(const ItemKey& item) const {
        return db_.Available().ListNoAvailableAtBranch(db_.ListNos().GetItemListNo(item), branch_);
    }

    /// The company's alternate if it comes in that size, and the assembly's own if the branch lacks the part.
    ItemKey ChooseItem(const Row& part) const {
        const auto shipped = [&](const ItemKey& key) {
            return db_.ListNos().MappedListNo(db_.ListNos().GetItemListNo(key), branch_);
        };
        const QString usual = db_.Abbrs().NormalizeAbbr(part.Trimmed(Part::Abbr), branch_);
        // The alternate is tried first. If it has no list number for this branch, the usual
        // abbreviation takes its place with the same sizes.
        ItemKey item = InFamily(SizesOf(part), db_.Abbrs().AbbrAltOfAbbr(usual));
        QString listNo = shipped(item);
        if (listNo.isEmpty()) {
            item = InFamily(item, usual);
            listNo = shipped(item);
        }
        // Set before `IsStocked`, which finds the list number by the whole item.
        item.finish = db_.Parts().GetListNoFinish(listNo, item.finish);
        if (part.Trimmed(Part::AltAbbr).isEmpty() || IsStocked(item))
            return item;
        const QString other = db_.Abbrs().AbbrAltOfAbbr(part.Trimmed(Part::AltAbbr));
        // If the other part is not in stock either, the first choice stands.
        return IsStocked(item.WithAbbr(other)) ? InFamily(item, other) : item;
    }

    // When the output or the line leaves out labor, the parts of group A are refused. Others pass.
    bool LaborRuleAdmits(const ItemKey& item) const {
        return !(db_.context.output.omitLaborLines || line_[Line::NoLabor]) || !db_.Groups().IsPNGroupA(item.abbr);
    }

    /// What every row of a part has.
    Row& Append(const Row& part, const ItemKey& item) {
        // The quantity is per assembly: 3 hangers with 2 nuts each give 6. Callers finish the
        // returned row before they append another.
        const QString listNo = db_.ListNos().GetItemListNoForBranch(item, branch_);
        Row& row = target_.emplace_back(layout_);
        CopyFields(row, line_, {Line::SizeN});
        SetFields(row, {{Line::Abbr, item.abbr},
                        {Line::Qty, line_[Line::Qty] * part[Part::Qty]},
                        {Line::ListNo, listNo},
                        {Line::Size1, item.size1},
                        {Line::Size2, item.size2},
                        {Line::SecType, request_.secType},
                        {Line::BrennicPartName, db_.Parts().GetBrennicPartName(listNo, branch_)},
                        {Line::Desc, db_.Words().GetRangeSizesDesc(listNo)},
                        {Line::Finish, db_.Parts().GetListNoFinish(listNo)},
                        {Line::Hanger, db_.Groups().IsHangerGroup(item.abbr)}});
        if (request_.toWorkTable) {
            CopyFields(row, part, {Part::MatlAbbr, Part::IsCutAbbr});
            row.Set(itf::Line::PartNo, db_.ListNos().GetItemPartNo(item, branch_));
        } else {
            // A report row keeps the place of its line in the sorting.
            CopyFields(row, line_, {Line::PipeSortOrder, Line::SortOrder});
        }
        return row;
    }

    // For the rows that belong to the line itself. Those for cuts and joints go through `Append`
    // alone, and get no `LineID` here.
    Row& AppendForLine(const Row& part, const ItemKey& item) {
        Row& row = Append(part, item);
        CopyFields(row, line_, {Line::LineID});
        row.Set(Line::IsOrderByFoot, db_.Assemblies().IsOrderByFoot(item.abbr));
        return row;
    }

    void MarkLooseInReport(Row& row) const {
        // The layouts name this column differently, and one that has neither is left alone.
        const ColumnName column = row.Has(itf::Line::Loose) ? itf::Line::Loose : Line::IsLoose;
        if (!request_.toWorkTable && row.Has(column))
            row.Set(column, true);
    }

    // Reads the catalogue's lengths for this abbreviation and first size, and keeps those that the
    // branch stocks. `AddCoach` relies on the falling order.
    std::vector<double> StockedLengthsLongestFirst(const ItemKey& item) const {
        const Column<bool> stocked = db_.Available().StockColumn(branch_);
        std::vector<double> lengths;
        for (const Row* row :
             db_.Tables().FindAll(cat::Matl::kTable, {cat::Matl::Abbr, cat::Matl::Size1}, {item.abbr, item.size1})) {
            if ((*row)[stocked])
                lengths.push_back(VarToFloatParsed(row->Get(cat::Matl::Size2)));
        }
        std::ranges::sort(lengths, std::greater());
        return lengths;
    }

    /// Takes the shortest stocked length that will do, or a shorter one if the whole hanger is not that long.
    ItemKey AddCoach(const Row& part, ItemKey item) {
        const double wanted = coachInches_ = TextToFloatParsed(item.size2);
        if (const std::vector<double> lengths = StockedLengthsLongestFirst(item); !lengths.empty()) {
            auto next = lengths.begin();
            // Even the longest is too short, so it is taken and a joint is counted. With 8 inches
            // wanted and 6 the longest, the screw is 6 and the rod makes up the rest.
            if (*next < wanted) {
                coachInches_ = *next;
                ++joins_;
            }
            // From 6, 4, 3, 2 with 3.5 wanted this ends at 4, with `next` on the 3.
            while (next != lengths.end() && *next >= wanted)
                coachInches_ = *next++;
            // Goes on from there if the hanger is shorter than the screw: at 2.5 inches in all,
            // the 4 gives way to 3 and then to 2. When the lengths run out, the shortest stays.
            while (next != lengths.end() && VarToFloatParsed(line_.Get(Line::Size2)) < coachInches_)
                coachInches_ = *next++;
            item.size2 = FloatToText(coachInches_);
        }
        Row& row = AppendForLine(part, item);
        // Replaces what `AppendForLine` found for the screw: here the assembly's own abbreviation
        // decides.
        SetFields(row, {{Line::IsOrderByFoot, db_.Assemblies().IsOrderByFoot(request_.abbr)}, {Line::NoScrap, true}});
        MarkLooseInReport(row);
        return item;
    }

    // Without material just the labor parts are added. A job with loose hangers leaves out parts
    // that are in both group Q and the hanger group.
    void AddPlain(const Row& part, const ItemKey& item) {
        const ItemGroups groups = db_.Groups();
        const bool labor = groups.IsPNGroupA(item.abbr);
        if (!(request_.includeMaterial || labor) || !LaborRuleAdmits(item) ||
            (db_.context.job.jobHangerAsLoose && groups.IsAssemblyAbbrQ(item.abbr) && groups.IsHangerGroup(item.abbr)))
            return;
        Row& row = AppendForLine(part, item);
        if (row[Line::IsOrderByFoot] || part[Part::Size2IsPipeLength])
            SetFields(row, {{Line::IsOrderByFoot, true}, {Line::Inches, TextToFloatParsed(item.size2)}});
        if (request_.toWorkTable) {
            // Labor counts as cutting here even if the part is not marked so. The part number is
            // now taken from the row's list number, in place of the one that `Append` set.
            SetFields(row, {{itf::Line::IsCutAbbr, labor || part[Part::IsCutAbbr]},
                            {itf::Line::IsLabor, labor || part[Part::IsCutAbbr]},
                            {itf::Line::PartNo, db_.Parts().GetListNoPartNo(row[Line::ListNo])},
                            {Line::NoScrap, true},
                            {itf::Line::Size2IsPipeLength, part[Part::Size2IsPipeLength]}});
        }
    }

    /// A coupling for each joint, and cutting for each cut: rod joined of whole sticks, or ending in a ready-cut
    /// length, is charged no cutting.
    void AddCutOrJoin(const Row& part, const ItemKey& item) {
        const bool isCut = part[Part::IsCutAbbr];
        // A count of zero gives no row at all, so a rod that needs no cut shows no cutting.
        if ((isCut ? cuts_ : joins_) == 0 || !LaborRuleAdmits(item))
            return;
        Row& row = Append(part, item);
        // A work row for 5 hangers with one coupling per joint and 2 joints comes to 10.
        if (request_.toWorkTable)
            row.Set(Line::Qty, row[Line::Qty] * (isCut ? cuts_ : joins_));
    }

    // Goes by the length asked for, before anything is taken off. A 60-inch rod from 120-inch
    // stock is made from 72-inch rod, if the option is on and the branch has that length.
    double StockFor(const ItemKey& rod) const {
        const bool useShortStock = db_.context.report.hangerRodCutUnder72 && !rod.size2.isEmpty() &&
                                   TextToFloatParsed(rod.size2) < kUnder72Inches && stockInches_ > kUnder72Inches &&
                                   db_.Available().FindMatlAbbrSizesBranch(rod.abbr, rod.size1, "72", branch_);
        return useShortStock ? kShortStockInches : stockInches_;
    }

    void AddRod(const Row& part, const ItemKey& rod) {
        const float takeout = db_.Takeouts().GetHangerTakeoutKind(request_.abbr, line_.Trimmed(Line::Size1), takeouts_);
        // What the screw and the fittings take up is not rod. Rounding to 7 digits clears the
        // noise of the subtraction, which the rounding up below would otherwise turn into a whole
        // inch.
        double remaining = RoundSignificant(TextToFloatParsed(rod.size2) - coachInches_ - takeout, 7);
        if (db_.context.report.rodRoundupToWhole)
            remaining = CeilToInt(static_cast<float>(remaining));
        const double stock = StockFor(rod);
        // With 120-inch stock, 250 inches give two full rods, two joints and a last piece of 10.
        // Exactly 240 give one full rod and a last piece of 120, which needs no cut. The joints
        // are counted even when no rod rows are written, since couplings and labor depend on them.
        // The stock length must be above zero, or this would not end.
        for (; remaining > stock; remaining -= stock) {
            ++joins_;
            if (request_.includeMaterial && LaborRuleAdmits(rod))
                AddFullRod(part, rod, stock);
        }
        // Nothing is left when the screw and the takeout use up the whole length, and a trace
        // below a hundredth of an inch is no piece.
        if (remaining > 0.01)
            AddLastPiece(part, rod, RoundSignificant(remaining, 7), stock);
    }

    void AddFullRod(const Row& part, const ItemKey& rod, double stock) {
        Row& row = AppendForLine(part, rod.WithSize2(FloatToText(stock)));
        SetFields(row, {{Line::Inches, stock}, {Line::OldID, -1}, {Line::CutRod, true}, {Line::Assembly, true}});
        // Not every layout that a caller passes has this column.
        if (row.Has(itf::Line::IsLabor))
            row.Set(itf::Line::IsLabor, part[Part::IsCutAbbr]);
        MarkLooseInReport(row);
    }

    /// The ready-cut rod of exactly this many whole inches, if the branch has one.
    std::optional<ItemKey> StockedRod(const ItemKey& rod) const {
        // A length with a decimal point is not a whole number of inches.
        if (!db_.context.report.hangerRodUseFromStock || rod.size2.contains('.'))
            return {};
        // An abbreviation ending in "F" is looked up without that letter, through its alternate.
        const ItemKey ready =
            InFamily(rod, rod.abbr.endsWith('F') ? db_.Abbrs().AbbrAltOfAbbr(rod.abbr.chopped(1)) : rod.abbr);
        const QString listNo = db_.ListNos().GetItemListNo(ready);
        // The length of the list number itself must equal the one asked for, so a rod of another
        // length is not taken for it.
        if (listNo.isEmpty() || db_.ListNos().GetListNoSize2Float(listNo) != TextToFloatParsed(rod.size2) ||
            !db_.Available().ListNoAvailableAtBranch(listNo, branch_))
            return {};
        return ready;
    }

    void AddLastPiece(const Row& part, const ItemKey& rod, double inches, double stock) {
        const std::optional<ItemKey> stocked = StockedRod(rod.WithSize2(FloatToText(inches)));
        // Counted before the check for material, so that the cutting is charged even when the rod
        // itself is not listed.
        if (!stocked && !db_.context.job.jobHangerAsLooseFullRod && inches < stock)
            ++cuts_;
        // What is taken from the shelf: the ready-cut rod, or a full stick to cut from. The row
        // below still shows the length of the piece.
        const ItemKey ordered = stocked.value_or(rod.WithSize2(FloatToText(stock)));
        if (!request_.includeMaterial || !LaborRuleAdmits(ordered))
            return;
        Row& row =
            AppendForLine(part, ordered.WithSize2(InchesToText(static_cast<float>(inches), db_.context.fractionMode)));
        // A ready-cut rod has no inches to charge. A piece of 10 inches from a 120-inch stick has
        // 10, and is marked as cut.
        SetFields(row, {{Line::Inches, stocked ? 0 : inches}, {Line::OldID, -1}, {Line::CutRod, !stocked}});
        if (request_.toWorkTable) {
            // `Append` looked the part number up by the piece's length, so the number of the rod
            // it is taken from replaces it.
            SetFields(row, {{itf::Line::PartNo, db_.ListNos().GetItemPartNo(ordered, branch_)},
                            {itf::Line::IsLabor, part[Part::IsCutAbbr]},
                            {itf::Line::StockedRod, stocked.has_value()}});
        }
    }

    const TModDB& db_;
    int branch_;
    const AssemblyRequest& request_;
    const RodTakeouts takeouts_;
    const Row& line_;
    const LayoutPtr& layout_;
    Rows& target_;

    // The size that `stockInches_` was looked up for.
    QString rodSize_;
    float stockInches_ = kDefaultStockRodInches;
    // Set by `AddCoach`, and taken off each rod that follows.
    double coachInches_ = 0;
    // Last pieces that have to be cut, for one assembly and not for the line's quantity.
    int cuts_ = 0;
    // Joints between full rods, and one more for a coach screw that is shorter than wanted.
    int joins_ = 0;
};

}  // namespace

void AddAssemblyItems(const TModDB& db, const AssemblyRequest& request, RodTakeouts takeouts, const Row& line,
                      const LayoutPtr& layout, Rows& target) {
    // A new expansion for each call, so that no counts pass from one line to the next.
    AssemblyExpansion expansion(db, request, takeouts, line, layout, target);
    for (const Row* part : PartsInOrder(db, request.abbr))
        expansion.AddPart(*part);
}

void AddAssemblyItems(WorkTable& table, const Row& line) {
    // The parts are found by the assembly's abbreviation, so it is brought to its normal form for
    // the branch first.
    const QString abbr = table.db.Abbrs().NormalizeAbbr(line.Trimmed(Line::Abbr), table.branch);
    AddAssemblyItems(table.db, {abbr, line[Line::SecType]}, table.hangerTakeouts, line, table.Columns(), table.items);
}

}  // namespace korvel

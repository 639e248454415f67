/*
 * Makes the report rows for nipples that ship loose. `AddNippleToITF` builds a separate row for
 * one line's nipple, while `LooseNippleList` reworks a whole table: it rewrites short nipples in
 * place, removes those already listed elsewhere and appends rows for their fittings. Both mark
 * their rows through `MarkAsLooseNipple`. The list works with pointers into the table, so the
 * table must not change size until the loop over them is done.
 */
#include "data/catalogue/loose_nipples.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/sec_type.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/texts.h"
#include "data/open/material_settings.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The limit is inclusive: 6 inches counts as short, 6.5 does not.
constexpr float kShortNippleInches = 6;

void MarkAsLooseNipple(Row& row) {
    row.Set(Line::SecType, SecType::Loose);
    row.Set(Line::NippleAsLoose, true);
}

// The first column that differs decides. Rows equal in all of them give false both ways, as a
// sort's comparison must.
bool ListsBefore(const Row* a, const Row* b) {
    constexpr ColumnName kOrder[] = {Line::SizeN, Line::NippleInches, Line::ListNo,    Line::Size1, Line::Size2,
                                     Line::Size3, Line::Size4,        Line::SortOrder, Line::ID};
    for (const ColumnName column : kOrder) {
        if (const int order = CompareValues(a->Get(column), b->Get(column)))
            return order < 0;
    }
    return false;
}

// The pointers are sorted, not the rows, so the table keeps its order. The sorting shows only in
// the order in which the fittings are appended.
std::vector<Row*> ShortLooseNipples(Rows& workLines) {
    std::vector<Row*> nipples;
    for (Row& row : workLines) {
        // A row without a nipple length is passed over, not taken for a length of zero.
        if (row[Line::NippleAsLoose] && !row.IsNull(Line::NippleInches) &&
            row[Line::NippleInches] <= kShortNippleInches)
            nipples.push_back(&row);
    }
    std::ranges::stable_sort(nipples, ListsBefore);
    return nipples;
}

// Copies the fitting's identity from the line, so it has to run before `NameTheNipple` overwrites
// the abbreviation, list number and first two sizes.
Row FittingOf(const TModDB& db, const Row& line) {
    Row fitting(line.Columns());
    for (const ColumnName column : {Line::Abbr, Line::ListNo, Line::Finish, Line::Size1, Line::Size2, Line::Size3,
                                    Line::Size4, Line::BrennicPartName})
        fitting.Set(column, line.Trimmed(column));
    fitting.Set(Line::Desc, db.Abbrs().GetAbbrDescTrimmed(line[Line::Abbr]));
    fitting.Set(Line::Qty, VarToIntParsed(line.Get(Line::Qty)));
    MarkAsLooseNipple(fitting);
    return fitting;
}

// Turns the row from its fitting into its nipple. It reads `NippleInches`, which `DropThePipe`
// sets to zero, so it has to run first.
void NameTheNipple(const TModDB& db, Row& line) {
    const int branch = db.context.job.currentBranchIndex;
    const ItemKey nipple{.abbr = "NIP",
                         .size1 = line[Line::SizeP],
                         .size2 = VarToNumText(line.Get(Line::NippleInches)),
                         .finish = line[Line::NippleFinish]};
    const QString listNo = db.ListNos().GetItemListNoForBranch(nipple, branch);
    line.Set(Line::Abbr, nipple.abbr);
    // The row shows `SizeN`, although the catalogue was searched by `SizeP`.
    line.Set(Line::Size1, line[Line::SizeN]);
    line.Set(Line::Size2, nipple.size2);
    line.Set(Line::ListNo, listNo);
    line.Set(Line::BrennicPartName, db.Parts().GetBrennicPartName(listNo, branch));
}

// Once the nipple is an item of its own, its length is in the second size. The pipe's lengths are
// cleared so that the row no longer carries any pipe.
void DropThePipe(Row& line) {
    for (const ColumnName text : {Line::Size3, Line::Size4, Line::sInch})
        line.Set(text, "");
    for (const ColumnName length : std::initializer_list<ColumnName>{Line::Inches, Line::NippleInches, Line::Feet})
        line.Set(length, 0);
    MarkAsLooseNipple(line);
}

}  // namespace

std::optional<Row> AddNippleToITF(const TModDB& db, const Row& line, const LayoutPtr& workLayout) {
    if (!line[Line::NippleAsLoose] || line[Line::Inches] <= 0)
        return std::nullopt;
    // The nipple is chosen once, and its abbreviation, part name and description all follow from
    // this list number, so they agree with each other.
    const QString listNo = db.Nipples().FindMatlForLine(db.Nipples().RequestOf(line)).listNo;

    Row nipple(workLayout);
    nipple.Set(Line::ListNo, listNo);
    nipple.Set(Line::Abbr, db.Parts().GetAbbrOfListNo(listNo));
    nipple.Set(Line::BrennicPartName, db.Parts().GetBrennicPartName(listNo, db.context.job.currentBranchIndex));
    nipple.Set(Line::Desc, db.Words().GetRangeSizesDesc(listNo));
    nipple.Set(Line::Size1, line.Trimmed(Line::SizeP));
    nipple.Set(Line::Size2, InchesToFeetInchesText(line[Line::Inches], db.context.fractionMode));
    for (const ColumnName column : std::initializer_list<ColumnName>{Line::Finish, Line::EndOp, Line::Qty})
        nipple.Set(column, line.Get(column));
    nipple.Set(Line::IsLoose, true);
    MarkAsLooseNipple(nipple);
    return nipple;
}

void LooseNippleList(const TModDB& db, Rows& workLines, const QSet<int>& withOwnNipple) {
    Rows fittings;
    QSet<const Row*> counted;
    for (Row* line : ShortLooseNipples(workLines)) {
        const QString abbr = line->Trimmed(Line::Abbr);
        if (!db.Nipples().IsNippleKindAbbr(abbr)) {
            if (abbr != db.Material().noFittingAbbr)
                fittings.push_back(FittingOf(db, *line));
            // A picker pulls what the list says: a nipple listed twice is pulled twice.
            if (withOwnNipple.contains(line->Get(Line::ID).ToInt())) {
                counted.insert(line);
                continue;
            }
            NameTheNipple(db, *line);
        }
        DropThePipe(*line);
    }
    // `counted` holds addresses, so these rows must go before the fittings are appended, as
    // appending can move the rows. For the same reason the fittings are gathered apart during the
    // loop.
    std::erase_if(workLines, [&](const Row& row) { return counted.contains(&row); });
    std::ranges::move(fittings, std::back_inserter(workLines));
}

}  // namespace korvel

/*
 * Completes a translation row from the catalogue before it is posted. The steps build on each
 * other through the row itself: the family's facts are written first, the item key is then taken
 * from the row, and the list number and problem flags follow from that key. A row without an
 * abbreviation has its item columns emptied and its problem flags lowered instead.
 */
#include "data/catalogue/translation_item.h"

#include "core/context.h"
#include "core/current_job.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "platform/db/row.h"
#include "schema/catalogue.h"
#include "schema/job.h"

namespace korvel {
namespace {

// A translation's item has the columns of a job line, and this one of an assembly's part.
constexpr auto kUseSize3AsSize1 = cat::Assembly::UseSize3AsSize1;

void CopyFamilyFacts(const TModDB& db, Row& row) {
    const QString abbr = row.Trimmed(Line::Abbr);
    const AssemblyLookups assemblies = db.Assemblies();
    row.Set(Line::NoSizes, db.Abbrs().GetAbbrNoSizes(abbr));
    row.Set(Line::Assembly, assemblies.IsAssemblyAbbr(abbr));
    row.Set(Line::Hanger, assemblies.IsHangerAbbr(abbr));
    row.Set(Line::FtInchEqualSize1, assemblies.IsFtInchEqualSize1(abbr));
    row.Set(Line::FtInchEqualSize2, assemblies.IsFtInchEqualSize2(abbr));
    row.Set(kUseSize3AsSize1, assemblies.AssemblyUsesSize3AsSize1(abbr));
}

void ClearItem(Row& row) {
    for (const ColumnName text : {Line::Desc, Line::Finish, Line::ListNo})
        row.Set(text, "");
    for (const ColumnName flag :
         {Line::BadSize1, Line::BadSize2, Line::BadSize3, Line::BadSize4, Line::BadFinish, Line::BadBranch})
        row.Set(flag, false);
}

void FlagProblems(const MaterialMatch& match, const ItemKey& item, Row& row) {
    // Two causes share this flag: a first size that the catalogue search does not find, and an
    // empty one where the family has `ftInchEqualSize1` set.
    row.Set(Line::BadSize1, !match.FindMatlAbbrSize1(item) || (item.ftInchEqualSize1 && item.size1.isEmpty()));
    row.Set(Line::BadSize2, !match.FindMatlAbbrSize2(item, row[Line::Hanger]));
    row.Set(Line::BadSize3, !match.FindMatlAbbrSize3(item) || (row[kUseSize3AsSize1] && item.size3.isEmpty()));
    // The last flag for sizes comes from matching the item as a whole, not from a search for one
    // size.
    row.Set(Line::BadSize4, !match.FindMatlItem(item));
    row.Set(Line::BadFinish, !match.FinishesInMatl(item));
}

}  // namespace

void DTJItemBeforePost(const TModDB& db, Row& row) {
    DTJItemBeforePost(db, row, db.context.job.currentBranchIndex);
}

void DTJItemBeforePost(const TModDB& db, Row& row, int branch) {
    // Runs for a blank abbreviation too, so that the facts of a family named earlier do not linger
    // in the row.
    CopyFamilyFacts(db, row);
    if (row.Trimmed(Line::Abbr).isEmpty()) {
        ClearItem(row);
        return;
    }
    // The default must be in the row before the key is taken from it, or the item would be sought
    // with a blank finish.
    if (row.Trimmed(Line::Finish).isEmpty())
        row.Set(Line::Finish, kDefaultFinish);

    const ItemKey item = ItemKey::Of(row);
    row.Set(Line::Desc, db.Abbrs().GetAbbrDescTrimmed(item.abbr));
    row.Set(Line::ListNo, db.ListNos().GetItemListNoForBranch(item, branch));
    // Reads back the list number set just above, so the two lines cannot change places.
    row.Set(Line::BadBranch, !db.Available().ListNoAvailableAtBranch(row[Line::ListNo], branch));
    FlagProblems(db.Materials(), item, row);
}

}  // namespace korvel

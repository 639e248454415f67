/*
 * Matches an item's abbreviation, sizes and finish against the Matl table. The family's row tells
 * how many sizes count, and `ItemSearch` runs the queries. The single-size checks can also pass an
 * item that was not found, when the fault may lie in another size. `FindMatlAbbrSize4` is strict:
 * it tries the sizes as given, then a whole stock length for rod by the foot, and last the lenient
 * search. The checks of finish and fourth size build on it.
 */
#include "data/catalogue/material_match.h"

#include <cmath>

#include "core/context.h"
#include "core/current_job.h"
#include "core/field_texts.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_search.h"
#include "data/catalogue/list_numbers.h"
#include "data/open/material_settings.h"
#include "schema/catalogue.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Judges the text, not the number: "7", "7.0" and "7.5" pass, "7.25" and also "7.50" do not. An
// empty length passes.
bool GoesByHalfInches(const QString& length) {
    const qsizetype point = length.indexOf(u'.');
    return point < 0 || length.sliced(point) == u".0" || length.sliced(point) == u".5";
}

// The part, such as a rod, whose length is an assembly's third size.
ItemKey PartOfLengthSize3(const TModDB& db, const ItemKey& assembly) {
    // The assembly's first size is a pipe size, so the rod's diameter is derived from it. The
    // third size becomes the part's second: an assembly with "12" there asks for a part 12 long.
    return {.abbr = db.Assemblies().AssemblySize3AsSize2Abbr(assembly.abbr),
            .size1 = HangerRodSizeForPipe(assembly.size1),
            .size2 = assembly.size3,
            .finish = assembly.finish};
}

// No item has these sizes. That is the third size's fault only when it could never be right.
bool Size3IsPlausible(const TModDB& db, const ItemKey& item, int sizeCount) {
    const bool given = !item.size3.isEmpty();
    if (sizeCount == 3 && !given)
        return false;
    if (given && db.Assemblies().AssemblyUsesSize3AsSize1(item.abbr)) {
        const ItemKey part{
            .abbr = db.Assemblies().AssemblySize3AsSize1Abbr(item.abbr), .size1 = item.size3, .finish = item.finish};
        // Strict, because the lenient check would pass a wrong size whenever the part's family has
        // more than one.
        return db.Materials().FindMatlAbbrSize1(part, MaterialMatch::Size1Check::Strict);
    }
    if (db.Groups().IsAssemblyAbbrQ(item.abbr) && db.Groups().IsHangerGroup(item.abbr))
        return false;
    // With three sizes, a standard size passes even though no such item was found. Otherwise a
    // third size must be given exactly when the family has more than three: given with two sizes
    // fails, and so does blank with four.
    return sizeCount == 3 ? db.Available().IsStandardSize(item.size3) : given == (sizeCount > 3);
}

// Leaves out the sizes that are lengths, and those of the first two that the family does not have.
ItemKey WithOwnRunSizes(const ItemKey& item, int sizeCount, bool rodByFoot) {
    ItemKey key = item.WithoutLengths();
    if (sizeCount < 1 || item.ftInchEqualSize1)
        key.size1.clear();
    // Rod by the foot keeps its second size although it is a length, because its stock lengths are
    // separate items.
    if (sizeCount < 2 || (item.ftInchEqualSize2 && !rodByFoot))
        key.size2.clear();
    return key;
}

// Brings the key to the form in which items are stored: no third size the family lacks, no "BULL"
// as fourth size, and the default finish for an empty one.
ItemKey AsCatalogued(ItemKey key, int sizeCount) {
    if (sizeCount < 3)
        key.size3.clear();
    if (key.size4 == QLatin1String(kBull))
        key.size4.clear();
    if (key.finish.isEmpty())
        key.finish = kDefaultFinish;
    return key;
}

// Only a size flagged as a length is exchanged for a stock length, and that by the current job's
// branch. Otherwise the fraction is just cut off, "120.5" giving "120".
QString WholeRodLength(const TModDB& db, const ItemKey& rod, RodCutSettings settings) {
    double inches = TextToFloatParsed(rod.size2);
    if (rod.ftInchEqualSize2)
        inches =
            db.Assemblies().RodLengthsOfAbbr(rod.abbr, rod.size1, inches, db.context.job.currentBranchIndex, settings);
    return FloatToText(std::trunc(inches));
}

// The order matters, as `WithNulls` changes the search for good: the exchanged sizes and the last
// attempt run with Nulls for the missing sizes. That last attempt ignores the sizes beyond the
// family's count, so it is made only when no third size would be overlooked.
const Row* FindLeniently(const Catalogue& tables, const ItemKey& key, int sizeCount) {
    ItemSearch search(tables, key);
    if (const Row* item = search.By(ItemSearch::kAllSizes))
        return item;
    if (const Row* item = search.WithNulls(ItemSearch::kAllSizes))
        return item;
    if (const Row* item = search.InAnotherOrder())
        return item;
    return key.size3.isEmpty() && sizeCount < ItemSearch::kAllSizes ? search.By(sizeCount) : nullptr;
}

}  // namespace

MaterialMatch TModDB::Materials() const {
    return MaterialMatch(*this);
}

bool MaterialMatch::FindMatlAbbrSize1(const ItemKey& given, Size1Check check) const {
    const ItemKey item = given.Trimmed();
    const Row* family = db_.Abbrs().LocateAbbr(item.abbr);
    if (!family)
        return false;
    const int sizeCount = (*family)[cat::Abbr::NoSizes];
    const bool hasSize = !item.size1.isEmpty();
    if (sizeCount < 1 && !hasSize)
        return true;

    if (ItemSearch(tables_, item).HoweverStored(1))
        return true;
    if (hasSize && !item.ftInchEqualSize1 && item.finish.isEmpty() &&
        ItemSearch(tables_, item.WithFinish(kDefaultFinish)).By(1))
        return true;

    // Nothing was found, so ask whether the first size must be to blame. A wrong size in a family
    // of one is; in a family of two the second may be, so the lenient check passes it. A blank is
    // at fault only when the family has several sizes.
    const bool atFault = hasSize ? sizeCount <= 1 : sizeCount > 1;
    return !atFault && check == Size1Check::Lenient && !(*family)[cat::Abbr::FtInchEqualSize2];
}

bool MaterialMatch::FindMatlAbbrSize2(const ItemKey& given, bool hanger) const {
    const ItemKey item = given.Trimmed();
    if (item.size2.isEmpty() && db_.Abbrs().GetAbbrNoSizes(item.abbr) < 2)
        return true;
    // The search comes first, but on a hanger line a length that exists still fails if it is not a
    // half-inch step.
    return ItemSearch(tables_, item).HoweverStored(2) && (!hanger || GoesByHalfInches(item.size2));
}

bool MaterialMatch::FindMatlAbbrSize3(const ItemKey& given) const {
    const ItemKey item = given.Trimmed();
    const int sizeCount = db_.Abbrs().GetAbbrNoSizes(item.abbr);
    if (sizeCount < 3 && item.size3.isEmpty())
        return true;

    // Here the third size belongs to the part. The assembly is searched without it, and the part
    // is then searched with it as second size.
    const bool isLengthOfPart = db_.Assemblies().AssemblyUsesSize3AsSize2(item.abbr);
    ItemKey key = item;
    if (isLengthOfPart)
        key.size3.clear();
    if (ItemSearch(tables_, key).HoweverStored(3) &&
        (!isLengthOfPart || FindMatlAbbrSize2(PartOfLengthSize3(db_, item), false)))
        return true;
    return Size3IsPlausible(db_, item, sizeCount);
}

bool MaterialMatch::FindMatlAssembly(const ItemKey& given, int branch) const {
    const ItemKey assembly = given.Trimmed();
    // With one of these sizes missing there is no part to look for, so the check passes and leaves
    // the blank to the other checks.
    if (assembly.abbr.isEmpty() || assembly.size1.isEmpty() || assembly.size3.isEmpty() ||
        assembly.abbr == db_.Material().noFittingAbbr)
        return true;
    const QString listNo = db_.ListNos().GetItemListNo(PartOfLengthSize3(db_, assembly));
    return db_.Available().ListNoAvailableAtBranch(listNo, branch);
}

ItemMatch MaterialMatch::FindMatlAbbrSize4(const ItemKey& given, RodCutSettings settings) const {
    const ItemKey item = given.Trimmed();
    // Found, but without a row: callers that want the row must test it separately.
    if (item.abbr == db_.Material().noFittingAbbr)
        return {.found = true};

    const Row* family = db_.Abbrs().AbbrRow(item.abbr);
    // An unknown family counts as having no sizes, which clears both run sizes from the key.
    const int sizeCount = family ? (*family)[cat::Abbr::NoSizes] : 0;
    const bool rodByFoot = family && (*family)[cat::Abbr::Rod] && (*family)[cat::Abbr::IsOrderByFoot];

    ItemKey key = WithOwnRunSizes(item, sizeCount, rodByFoot);
    const Row* row = LocateMatlBySizes(key);
    if (!row && rodByFoot) {
        // The whole length stays in the key, so the lenient search below uses it too.
        key.size2 = WholeRodLength(db_, item, settings);
        row = LocateMatlBySizes(key);
    }
    if (!row)
        row = FindLeniently(tables_, AsCatalogued(key, sizeCount), sizeCount);
    return {row, row != nullptr};
}

bool MaterialMatch::FindMatlItem(const ItemKey& item) const {
    const int sizeCount = db_.Abbrs().GetAbbrNoSizes(item.abbr);
    const QString size4 = Trim(item.size4);
    // A blank fourth size is plausible unless the family has four, and a given one only if it has.
    // An implausible one passes only when the whole item is found: a family of two with a fourth
    // size must match in full.
    const bool plausible = size4.isEmpty() ? sizeCount != ItemSearch::kAllSizes : sizeCount >= ItemSearch::kAllSizes;
    if (!plausible && !FindMatlAbbrSize4(item))
        return false;
    return sizeCount == 3 || size4 != QLatin1String(kBull) || db_.Abbrs().IsBullAvail(item.abbr);
}

bool MaterialMatch::FinishesInMatl(const ItemKey& given) const {
    const ItemKey item = given.Trimmed().WithAbbr(VarFirst8(given.abbr));
    if (FindMatlAbbrSize4(item))
        return true;
    // An item that comes only in the other usual finish should be listed in that one.
    if (item.finish == QLatin1String(kDefaultFinish) && FindMatlAbbrSize4(item.WithFinish(kGalvanizedFinish)))
        return false;
    if (item.finish == QLatin1String(kGalvanizedFinish) && FindMatlAbbrSize4(item.WithFinish(kDefaultFinish)))
        return false;
    // Neither usual finish settled it, so it is enough that some item of the family comes in this
    // finish.
    return AbbrHasFinish(item.abbr, item.finish);
}

const Row* MaterialMatch::LocateMatlBySizes(const ItemKey& given) const {
    const ItemKey item = given.WithoutLengths().Trimmed();
    if (item.abbr == db_.Material().noFittingAbbr)
        return nullptr;
    const ItemSearch search(tables_, item);
    if (const Row* row = search.By(ItemSearch::kAllSizes))
        return row;
    const int sizeCount = db_.Abbrs().GetAbbrNoSizes(item.abbr);
    // The second attempt compares only the sizes the family has, so a stray third size on a
    // two-size item does not prevent a match.
    return sizeCount < ItemSearch::kAllSizes ? search.By(sizeCount) : nullptr;
}

QString MaterialMatch::GetMatlListNoOf(const ItemKey& item) const {
    const Row* row = LocateMatlBySizes(item);
    return row ? row->Trimmed(cat::Matl::ListNo) : QString();
}

QString MaterialMatch::ItemFinishInMatl(const ItemKey& item) const {
    // The finish changes only when the item is missing in its own and present in the default one.
    // If both are missing, the given finish stays.
    const bool onlyBlack = !FindMatlAbbrSize4(item) && FindMatlAbbrSize4(item.WithFinish(kDefaultFinish));
    return onlyBlack ? kDefaultFinish : item.finish;
}

bool MaterialMatch::AbbrHasFinish(const QString& abbr, const QString& finish) const {
    // Searching by no sizes at all asks for any item of the family in this finish.
    return ItemSearch(tables_, {.abbr = Trim(abbr), .finish = Trim(finish)}).By(0) != nullptr;
}

QString MaterialMatch::LargestSizeOfAbbrFinish(const QString& abbr, const QString& finish) const {
    const auto items =
        tables_.FindAll(cat::Matl::kTable, {cat::Matl::Abbr, cat::Matl::Finish}, {Trim(abbr), Trim(finish)});
    // The last row that `FindAll` gives supplies the answer; sizes are not compared here.
    return items.empty() ? QString() : items.back()->Trimmed(cat::Matl::Size1);
}

}  // namespace korvel

/*
 * Looks up catalogue items in the Matl table and turns them into list numbers, and list numbers
 * back into sizes, descriptions, weights and bins. Lookups by list number go through `ItemRow`,
 * which trims its argument and finds nothing for a blank. In the other direction `db.Materials()`
 * matches an `ItemKey` to a row, and `GetMappedListNo` then swaps that row's number for the one
 * the branch ships. The group and kind tests at the end need no table: they compare characters of
 * the number with codes from the material settings.
 */
#include "data/catalogue/list_numbers.h"

#include <algorithm>
#include <cmath>

#include "core/context.h"
#include "core/current_job.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/item_codes.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/part_names.h"
#include "data/open/material_settings.h"
#include "schema/catalogue.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// Many items have no part number; a blank one must not find the first of them.
const Row* ItemWith(const Catalogue& tables, ColumnName column, const QString& given) {
    const QString key = Trim(given);
    return key.isEmpty() ? nullptr : tables.Find(cat::Matl::kTable, column, key);
}

// Each branch has its own column in the MappedListno row, named "ListNo" plus the branch's column
// name. The lookup takes `listNo` as it is, so callers trim it first. No row, an empty number and
// a blank cell all give "", which callers read as "no substitute".
QString SubstituteOf(const TModDB& db, const QString& listNo, int branch) {
    const Row* mapping = db.Tables().Find(cat::MappedListno::kTable, cat::MappedListno::ListNo, listNo);
    if (!mapping || listNo.isEmpty())
        return {};
    return mapping->Trimmed("ListNo" + db.Branches().BranchColumnOf(branch));
}

// An unmapped branch must be turned away here, because `BranchColumnOf` would answer with the
// first shop's column and the bin would be one in another building.
QString BinOf(const TModDB& db, const char* prefix, const QString& listNo, int branch) {
    if (TrimView(listNo).isEmpty() || db.Branches().BranchIndexUnmapped(branch))
        return {};
    const QString bin = TrimmedOf(db.Tables().Find(cat::BinLoc::kTable, cat::BinLoc::ListNo, Trim(listNo)),
                                  prefix + db.Branches().BranchColumnOf(branch));
    // A bin stored as "0" counts as no bin.
    return bin == u"0" ? QString() : bin;
}

// The item is matched first and mapped second, since substitutes are kept by list number and not
// by sizes. An item without a row passes through as "".
QString ShippedListNo(const TModDB& db, const ItemKey& item, int branch, RodCutSettings settings) {
    const Row* row = db.Materials().FindMatlAbbrSize4(item, settings).row;
    return db.ListNos().MappedListNo(TrimmedOf(row, cat::Matl::ListNo), branch);
}

// The kind code is the fourth to sixth characters. `sliced` requires its range to lie within the
// string, so a short number is padded first: "AB12" becomes six characters and its code reads "2"
// and two blanks.
bool HasKindCode(const QString& listNo, const QString& code) {
    return Trim(listNo).leftJustified(6).sliced(3, 3) == code;
}

}  // namespace

ListNumbers TModDB::ListNos() const {
    return ListNumbers(*this);
}

const Row* ListNumbers::ItemRow(const QString& listNo) const {
    return ItemWith(tables_, cat::Matl::ListNo, listNo);
}

const Row* ListNumbers::LocateMatlBrennicPart(const QString& partName) const {
    return ItemWith(tables_, cat::Matl::BrennicPartName, partName);
}

QString ListNumbers::AbbrOfPartNo(const QString& partNo) const {
    return ColumnOf(ItemWith(tables_, cat::Matl::PartNo, partNo), cat::Matl::Abbr);
}

// The catalogue's own number, without any branch substitute; `GetItemListNoForBranch` gives the
// mapped one.
QString ListNumbers::GetItemListNo(const ItemKey& item) const {
    return TrimmedOf(db_.Materials().FindMatlAbbrSize4(item).row, cat::Matl::ListNo);
}

QString ListNumbers::GetItemListNoForBranch(const ItemKey& item, int branch, RodCutSettings settings) const {
    QString listNo = ShippedListNo(db_, item, branch, settings);
    if (!db_.Groups().IsRodAbbr(item.abbr) || !db_.Assemblies().IsOrderByFoot(item.abbr))
        return listNo;

    // Go from length to length until the branch stocks one, or a length comes round again.
    QStringList lengths = {item.size2};
    // Suppose 72 is asked and the branch has none: if the lookup answers 120.5, that is cut to
    // "120", and the item of that length becomes the new candidate. If it too is unavailable, the
    // next round asks from 120.
    while (!db_.Available().ListNoAvailableAtBranch(listNo, branch)) {
        const double asked = TextToFloatParsed(lengths.last());
        const QString stocked =
            FloatToText(std::trunc(db_.Assemblies().RodLengthsOfAbbr(item.abbr, item.size1, asked, branch, settings)));
        const QString stockedListNo = ShippedListNo(db_, item.WithSize2(stocked), branch, settings);
        // Leaving before the assignment keeps the last number that was found, so a length without
        // an item never blanks the answer. The result can therefore still be one that the branch
        // does not stock. The test for a repeated length is what ends a circle of lengths that
        // lead to each other.
        if (lengths.contains(stocked) || stockedListNo.isEmpty())
            break;
        lengths << stocked;
        listNo = stockedListNo;
    }
    return listNo;
}

// Takes the mapped number of the matched item directly, without the walk through stock lengths
// that `GetItemListNoForBranch` does for rod by the foot.
QString ListNumbers::GetItemPartNo(const ItemKey& item, int branch) const {
    const QString listNo = ShippedListNo(db_, item, branch, RodCutSettings::Apply);
    return listNo.isEmpty() ? QString() : db_.Parts().GetListNoPartNo(listNo);
}

QString ListNumbers::GetMappedListNo(const QString& given, int branch) const {
    const QString listNo = Trim(given);
    const QString substitute = SubstituteOf(db_, listNo, branch);
    // At an unmapped branch the substitute found is the first shop's, so it is dropped and the
    // number stands. `HasMappedListNo` does not make this exception and can be true where this
    // function changes nothing.
    return substitute.isEmpty() || db_.Branches().BranchIndexUnmapped(branch) ? listNo : substitute;
}

bool ListNumbers::HasMappedListNo(const QString& listNo, int branch) const {
    return !SubstituteOf(db_, Trim(listNo), branch).isEmpty();
}

int ListNumbers::GetMatlSize2Int(const QString& listNo) const {
    // A size of "252" inches gives 21. Anything under a foot still gives 1.
    return std::max(1, InchesToFeet(TextToIntParsed(TrimmedOf(ItemRow(listNo), cat::Matl::Size2))));
}

double ListNumbers::GetListNoSize2Float(const QString& listNo) const {
    const double inches = TextToFloatParsed(TrimmedOf(ItemRow(listNo), cat::Matl::Size2));
    return inches < 1 ? 0 : inches;
}

QString ListNumbers::GetRangeSizes(const QString& listNo) const {
    return TrimmedOf(ItemRow(listNo), cat::Matl::RangeSizes);
}

QString ListNumbers::GetListNoSizesText(const QString& listNo) const {
    const Row* row = ItemRow(listNo);
    if (!row)
        return {};
    const ItemKey item = ItemKey::Of(*row);
    const Row* family = db_.Abbrs().AbbrRow(item.abbr);
    QString text = item.abbr;
    // Without a first size the whole size part is left out, colon included, which leaves the
    // abbreviation, a space and the description.
    if (!item.size1.isEmpty())
        text += " : " + PipeDescription(item.size1, item.size2, item.size3, item.size4);
    return text + ' ' + (family ? db_.Abbrs().CurrentAbbrDesc(*family) : QString());
}

QString ListNumbers::GetListNoAbbrDesc(const QString& listNo, int branch) const {
    const Row* item = ItemRow(listNo);
    if (!item)
        return {};
    // The description is of what the branch really ships. When the substitute has no Matl row of
    // its own, the item asked for is described instead.
    const Row* shipped = ItemRow(GetMappedListNo(listNo, branch));
    return db_.Abbrs().GetAbbrDescSuffix(TrimmedOf(shipped ? shipped : item, cat::Matl::Abbr), branch);
}

QString ListNumbers::GetListNoSizes(const QString& listNo) const {
    const Row* item = ItemRow(listNo);
    return item ? CompactItemCode(ItemKey::Of(*item)) : QString();
}

double ListNumbers::GetItemWeight(const QString& listNo) const {
    const Row* item = ItemRow(listNo);
    if (!item)
        return 0;
    const double weight = TextToFloatParsed(item->Trimmed(cat::Matl::Weight));
    const Row* family = db_.Abbrs().AbbrRow((*item)[cat::Matl::Abbr]);
    // Only rod that is not ordered by the foot has its weight worked out from diameter and length.
    // Everything else, rod by the foot included, takes the Weight column as it stands.
    if (!ColumnOf(family, cat::Abbr::Rod) || ColumnOf(family, cat::Abbr::IsOrderByFoot))
        return weight;
    return ThreadedRodWeight(item->Trimmed(cat::Matl::Size1), TextToIntParsed(item->Trimmed(cat::Matl::Size2)),
                             static_cast<float>(weight));
}

QString ListNumbers::GetBinLoc(const QString& listNo, int branch) const {
    return BinOf(db_, "BinLoc", listNo, branch);
}

QString ListNumbers::GetBinAltLoc(const QString& listNo, int branch) const {
    return BinOf(db_, "BinAltLoc", listNo, branch);
}

// Unlike the kind tests below, this one reads the Kind column, so a number that the catalogue
// lacks is never a mechanical tee.
bool ListNumbers::IsMechTeeListNo(const QString& listNo) const {
    const Row* item = ItemRow(listNo);
    return item && item->Trimmed(cat::Matl::Kind) == db_.Material().mechTeeKind;
}

// The group code is the first two characters. The padding keeps `first(2)` within range for an
// empty or one-character number.
bool ListNumbers::IsScrewedGroupListNo(const QString& listNo) const {
    return Trim(listNo).leftJustified(2).first(2) == db_.Material().screwedGroupPN;
}

// This and the tests below differ only in the setting they compare with. They look at the text
// alone, so a number need not be in the catalogue to pass.
bool ListNumbers::IsCastIronListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().castIronKindPN);
}

bool ListNumbers::IsDuctileListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().ductileKindPN);
}

bool ListNumbers::IsImportCastListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().importCastKindPN);
}

bool ListNumbers::IsMalleableListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().miKindPN);
}

bool ListNumbers::IsImportMalleableListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().importMIKindPN);
}

bool ListNumbers::IsForgedSteelListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().forgeSteelKindPN);
}

bool ListNumbers::IsAARListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().aarKindPN);
}

bool ListNumbers::IsStainlessListNo(const QString& listNo) const {
    return HasKindCode(listNo, db_.Material().stainlessKindPN);
}

}  // namespace korvel

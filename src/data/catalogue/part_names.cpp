/*
 * Translates list numbers and ordering part names into families, descriptions, sizes, finishes and
 * pipe or labour flags. Most answers start at the item's Matl row, and some go on from there to
 * its Abbr row; a missing row passes through the helpers as an empty or false value. Ordering
 * names also depend on the branch's warehouse, whose AltBrennic rows are tried before the item's
 * own name. The customer, the current branch and the output texts come from the shared context.
 */
#include "data/catalogue/part_names.h"

#include "core/context.h"
#include "core/current_customer.h"
#include "core/current_job.h"
#include "core/output_state.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/listing_defaults.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

/// "GG-KKK-T-AA": group, kind, type and family.
constexpr int kFamilyCodeLength = 11;

QString ItemText(const TModDB& db, const QString& listNo, ColumnName column) {
    return TrimmedOf(db.ListNos().ItemRow(listNo), column);
}

QString NamedItemText(const TModDB& db, const QString& partName, ColumnName column) {
    return TrimmedOf(db.ListNos().LocateMatlBrennicPart(partName), column);
}

/// The warehouse's rows of AltBrennic with this key, the one to prefer first. Either may be nullptr.
std::array<const Row*, 2> Alternates(const TModDB& db, ColumnName column, const QString& key,
                                     const QString& warehouse) {
    using namespace cat::AltBrennic;
    // `special` is matched as part of the key, so the two searches cover separate rows and a
    // general alternate cannot turn up as a customer's own.
    const auto find = [&](bool special) {
        return db.Tables().Find(kTable, {column, Warehouse, CustomerSpecialOnly}, {Trim(key), warehouse, special});
    };
    // For a customer without special numbers the first place stays nullptr, so callers have to
    // test each entry before they use it.
    return {db.context.customer.specialAlternateNumbers ? find(true) : nullptr, find(false)};
}

}  // namespace

PartNames TModDB::Parts() const {
    return PartNames(*this);
}

// nullptr has two causes here: the item is unknown, or its family has no Abbr row.
const Row* PartNames::FamilyOf(const QString& listNo) const {
    const Row* item = db_.ListNos().ItemRow(listNo);
    return item ? db_.Abbrs().AbbrRow((*item)[cat::Matl::Abbr]) : nullptr;
}

QString PartNames::GetAbbrOfListNo(const QString& listNo) const {
    // A number that begins 12-345-6-78 is cut to these 11 characters and looked up as the ListNo
    // of a family. A shorter number is used whole, and a blank one ends here without a search.
    const QString code = Trim(listNo).left(kFamilyCodeLength);
    return code.isEmpty() ? code : TrimmedOf(tables_.Find(cat::Abbr::kTable, cat::Abbr::ListNo, code), cat::Abbr::Abbr);
}

QString PartNames::GetListNoAbbr(const QString& listNo) const {
    return TrimmedOf(FamilyOf(listNo), cat::Abbr::Abbr);
}

QString PartNames::GetListNoDesc(const QString& listNo) const {
    const Row* family = FamilyOf(listNo);
    return family ? db_.Abbrs().CurrentAbbrDesc(*family) : db_.context.output.NotFoundText();
}

QString PartNames::GetListNoDescSuffix(const QString& listNo) const {
    const QString suffix = TrimmedOf(FamilyOf(listNo), cat::Abbr::DescSuffix);
    // The branch's wish matters only where the family has a suffix. An unknown item has none, so
    // its "not found" text is returned without an addition.
    const bool wanted = !suffix.isEmpty() && db_.Abbrs().BranchDescSuffix(db_.context.job.currentBranchIndex);
    return wanted ? GetListNoDesc(listNo) + ' ' + suffix : GetListNoDesc(listNo);
}

double PartNames::GetListNoSize1Num(const QString& listNo) const {
    return TextToFloatParsed(GetListNoSize1(listNo));
}

QString PartNames::GetListNoSize1(const QString& listNo) const {
    return ItemText(db_, listNo, cat::Matl::Size1);
}

QString PartNames::GetListNoSize2(const QString& listNo) const {
    return ItemText(db_, listNo, cat::Matl::Size2);
}

QString PartNames::GetListNoSize3(const QString& listNo) const {
    return ItemText(db_, listNo, cat::Matl::Size3);
}

QString PartNames::GetListNoSize4(const QString& listNo) const {
    return ItemText(db_, listNo, cat::Matl::Size4);
}

QString PartNames::GetListNoFinish(const QString& listNo, const QString& fallback) const {
    // A known item's finish is returned even when it is blank; the fallbacks below serve only a
    // number without an item.
    if (const Row* item = db_.ListNos().ItemRow(listNo))
        return item->Trimmed(cat::Matl::Finish);
    return Trim(fallback).isEmpty() ? db_.Defaults().listDefFinish : Trim(fallback);
}

QString PartNames::GetListNoPartNo(const QString& listNo) const {
    return ItemText(db_, listNo, cat::Matl::PartNo);
}

bool PartNames::IsPipeAbbr(const QString& abbr) const {
    // The blank test comes first so that an empty code cannot match a row. IsPipeListNo relies on
    // it, since an unknown item reaches this method as "".
    return !Trim(abbr).isEmpty() && db_.Pipes().PipeRow(abbr);
}

bool PartNames::IsPipeListNo(const QString& listNo) const {
    return IsPipeAbbr(ItemText(db_, listNo, cat::Matl::Abbr));
}

bool PartNames::IsExportAsLabor(const QString& abbr) const {
    return ColumnOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::ExportAsLabor);
}

bool PartNames::IsListNoExportAsLabor(const QString& listNo) const {
    return ColumnOf(FamilyOf(listNo), cat::Abbr::ExportAsLabor);
}

QString PartNames::GetListNoBrennicPartName(const QString& listNo) const {
    return ItemText(db_, listNo, cat::Matl::BrennicPartName);
}

QString PartNames::GetPartNoOfBrennicPart(const QString& partName) const {
    return NamedItemText(db_, partName, cat::Matl::PartNo);
}

QString PartNames::GetAbbrOfBrennicPart(const QString& partName) const {
    return NamedItemText(db_, partName, cat::Matl::Abbr);
}

QString PartNames::GetListNoOfBrennicPart(const QString& partName) const {
    return NamedItemText(db_, partName, cat::Matl::ListNo);
}

QString PartNames::GetBrennicPartName(const QString& listNo, int branch) const {
    if (Trim(listNo).isEmpty())
        return {};
    const QString warehouse = db_.Branches().WarehouseOfSortOrder(branch);
    // An alternate whose name is blank is passed over, so an empty special row still lets the
    // general one answer.
    for (const Row* alternate : Alternates(db_, cat::AltBrennic::ListNo, listNo, warehouse))
        if (const QString name = TrimmedOf(alternate, cat::AltBrennic::Brennic); !name.isEmpty())
            return name;
    // The alternates above are searched by the number as given; the branch's mapping is applied
    // only for this last resort.
    return GetListNoBrennicPartName(db_.ListNos().GetMappedListNo(listNo, branch));
}

// The import that asks this stores a list number where the other lookup expects a part name.
QString PartNames::GetBrennicPartNameAlt(const QString& partName, int branch) const {
    const QString warehouse = db_.Branches().WarehouseOfSortOrder(branch);
    // The path runs from part name to list number, to the alternate row, to the number stored
    // there, and to that item's name. Unlike in GetBrennicPartName, the first row found settles
    // the answer, so the result is empty when its number leads to no item.
    for (const Row* alternate : Alternates(db_, cat::AltBrennic::ListNo, GetListNoOfBrennicPart(partName), warehouse))
        if (alternate)
            return GetListNoBrennicPartName((*alternate)[cat::AltBrennic::Brennic]);
    return Trim(partName);
}

bool PartNames::BrennicAltExists(const QString& partName, const QString& warehouse) const {
    // The search is by the Brennic column, so this asks whether `partName` is itself listed as an
    // alternate, not whether it has one.
    const auto [special, general] = Alternates(db_, cat::AltBrennic::Brennic, partName, warehouse);
    return special || general;
}

void DTJHangerBeforePost(const TModDB& db, Row& hanger) {
    const QString description = db.Abbrs().GetAbbrDescTrimmed(hanger[cat::Abbr::Abbr]);
    // An unknown family is recognised by the text that stands in for its description, so both
    // sides must come from the same output state.
    const bool known = description != db.context.output.NotFoundText();
    hanger.Set(cat::Abbr::Desc, known ? description : QString());
    if (!known)
        hanger.Set(cat::Abbr::Abbr, "");
}

}  // namespace korvel

/*
 * Classifies families by flags, kinds and groups in the catalogue, compared with the shop's
 * material settings where a group or kind is configurable. Each question first turns an
 * abbreviation or list number into a family row, and the way it does so matters: some take the
 * current branch's version, some refuse untranslated abbreviations, others use `LocateAbbr`. How a
 * fitting is joined comes instead from the group of the family's first item. A missing row flows
 * through `ColumnOf` and `TrimmedOf` as false or empty text.
 */
#include "data/catalogue/item_groups.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/field_texts.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/list_numbers.h"
#include "data/open/material_settings.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

// The abbreviation is first normalized for the job's current branch, so the row found may carry
// another abbreviation than the one given.
const Row* FamilyAtCurrentBranch(const TModDB& db, const QString& abbr) {
    return db.Abbrs().AbbrRow(db.Abbrs().NormalizeAbbr(abbr, db.context.job.currentBranchIndex));
}

// A leading "?" marks an abbreviation that an import could not translate.
const Row* TranslatedFamily(const TModDB& db, const QString& abbr) {
    return TrimView(abbr).startsWith(u'?') ? nullptr : db.Abbrs().AbbrRow(abbr);
}

// Accepts nullptr, so callers pass on a lookup's result unchecked.
bool IsEndOpFamily(const TModDB& db, const Row* family) {
    return family && family->Trimmed(cat::Abbr::PNGroupName) == db.Material().endOpGroup;
}

// The group of the family's first item, found by a column of the item and the group's matching one.
const Row* GroupOf(const Catalogue& tables, const QString& abbr, ColumnName itemColumn, ColumnName groupColumn) {
    // Two lookups in a row: abbreviation to item, then the item's column to the group. A blank
    // column ends the search, so that it cannot match a group whose own column is blank.
    const QString key = TrimmedOf(tables.Find(cat::Matl::kTable, cat::Matl::Abbr, VarFirst8(abbr)), itemColumn);
    return key.isEmpty() ? nullptr : tables.Find(cat::GroupTypes::kTable, groupColumn, key);
}

// Goes by the group's number, whereas `GroupAcceptsEndOp` finds the group by its name.
QString HowJoined(const Catalogue& tables, const QString& abbr) {
    return TrimmedOf(GroupOf(tables, abbr, cat::Matl::PNGroupName, cat::GroupTypes::PN), cat::GroupTypes::Other);
}

bool IsScrewedFitting(const Row* family) {
    return Contains("Screwed Fittings|Screwed Ftg", TrimmedOf(family, cat::Abbr::GroupName));
}

}  // namespace

ItemGroups TModDB::Groups() const {
    return ItemGroups(*this);
}

bool ItemGroups::IsPNGroupA(const QString& abbr) const {
    return IsEndOpFamily(db_, db_.Abbrs().AbbrRow(VarFirst8(abbr)));
}

bool ItemGroups::IsPNGroupB(const QString& listNo) const {
    const Row* item = db_.ListNos().ItemRow(listNo);
    // The list number leads to an item, and its abbreviation to the family; if either is missing
    // the answer is false.
    return item && IsEndOpFamily(db_, db_.Abbrs().AbbrRow((*item)[cat::Matl::Abbr]));
}

bool ItemGroups::IsPNGroupC(const QString& abbr) const {
    return IsEndOpFamily(db_, FamilyAtCurrentBranch(db_, abbr));
}

bool ItemGroups::IsHangerGroup(const QString& abbr) const {
    const Row* family = FamilyAtCurrentBranch(db_, abbr);
    // Either sign is enough, the family's flag or its group name.
    return ColumnOf(family, cat::Abbr::Hanger) || TrimmedOf(family, cat::Abbr::GroupName) == u"Hanger";
}

bool ItemGroups::IsRodAbbr(const QString& abbr) const {
    return ColumnOf(TranslatedFamily(db_, abbr), cat::Abbr::Rod);
}

bool ItemGroups::IsAssemblyAbbrQ(const QString& abbr) const {
    return ColumnOf(TranslatedFamily(db_, abbr), cat::Abbr::Assembly);
}

int ItemGroups::AssemblyParts(const QString& abbr) const {
    const Row* family = FamilyAtCurrentBranch(db_, abbr);
    // This also covers a missing family, which `ColumnOf` reads as false, so `family` can be
    // dereferenced below.
    if (!ColumnOf(family, cat::Abbr::Assembly))
        return 0;
    return static_cast<int>(
        tables_.FindAll(cat::Assembly::kTable, {cat::Assembly::MatlAbbr}, {family->Trimmed(cat::Abbr::Abbr)}).size());
}

bool ItemGroups::IsSlipOnFlangeAbbr(const QString& abbr) const {
    const Row* family = TranslatedFamily(db_, abbr);
    return family && family->Trimmed(cat::Abbr::Kind) == db_.Material().slipOnFlngKind;
}

bool ItemGroups::IsMadeOnGroup(const QString& abbr) const {
    return HowJoined(tables_, abbr) == u"MadeOn";
}

bool ItemGroups::IsWeldedGroup(const QString& abbr) const {
    // The configured "no fitting" abbreviation is ruled out before its group is looked at. For
    // others, a group joined as "Welded" or the family's own flag is enough.
    return VarFirst8(abbr) != db_.Material().noFittingAbbr &&
           (HowJoined(tables_, abbr) == u"Welded" || IsWeldBothEnds(abbr));
}

bool ItemGroups::IsWeldBothEnds(const QString& abbr) const {
    const QString family = VarFirst8(abbr);
    // The "no fitting" test is repeated here because this method is also called on its own.
    return family != db_.Material().noFittingAbbr && ColumnOf(db_.Abbrs().AbbrRow(family), cat::Abbr::WeldBothEnds);
}

bool ItemGroups::IsRedCoup(const QString& abbr) const {
    return ColumnOf(db_.Abbrs().LocateAbbr(abbr), cat::Abbr::RedCoup);
}

bool ItemGroups::GetAbbrPNGroup(const QString& abbr) const {
    const Row* family = db_.Abbrs().LocateAbbr(abbr);
    // Compares the group number with the setting; `IsScrewedFitting` goes by the group's name
    // instead.
    return family && family->Trimmed(cat::Abbr::PNGroupName) == db_.Material().screwedGroupPN;
}

bool ItemGroups::IsScrewedNotPlugOrCap(const QString& abbr) const {
    const Row* family = db_.Abbrs().LocateAbbr(abbr);
    return IsScrewedFitting(family) && !Contains("Plug|Cap|CAP 300#|CAP 3000#", TrimmedOf(family, cat::Abbr::Type));
}

bool ItemGroups::IsScrewedPlugOrBushing(const QString& abbr) const {
    const Row* family = db_.Abbrs().LocateAbbr(abbr);
    return IsScrewedFitting(family) && Contains("Plug|Bushing", TrimmedOf(family, cat::Abbr::Type));
}

bool ItemGroups::IsThreadedOrGrooved(const QString& abbr, const QString& endLetter) const {
    // For "T" both tests must pass: the family's group number is the screwed one, and its group
    // name and type show a screwed fitting other than a plug or cap. Other letters are judged
    // without looking at the abbreviation.
    return endLetter == u"T" ? GetAbbrPNGroup(abbr) && IsScrewedNotPlugOrCap(abbr) : Contains("GX", endLetter);
}

bool ItemGroups::GroupAcceptsEndOp(const QString& abbr, const QString& endOp) const {
    const QString end = Trim(endOp).left(1);
    const QString accepted =
        TrimmedOf(GroupOf(tables_, abbr, cat::Matl::GroupName, cat::GroupTypes::GroupName), cat::GroupTypes::Endops);
    // Only the first letter of the end operation counts. A group that accepts "TG" takes "GT" for
    // its "G" and refuses "WT". An empty operation or an empty list refuses nothing.
    return end.isEmpty() || accepted.isEmpty() || accepted.contains(end);
}

}  // namespace korvel

/*
 * Resolves a weld outlet to the name and the printed abbreviation that hold at the current job's
 * branch. The branch's stock column is part of most lookups, so a row that exists but is not
 * offered there counts as missing. The printed abbreviation passes through three stages, and each
 * may replace the row found before it: the mapped name, the normalized family, and the item that
 * the branch ships as a substitute.
 */
#include "data/catalogue/outlet_names.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/field_texts.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/list_numbers.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

const Row* FindAtBranch(const TModDB& db, Catalogue::TableName table, ColumnName column, const QString& key) {
    const ColumnName offered = db.Available().StockColumn(db.context.job.currentBranchIndex);
    return db.Tables().Find(table, {column, offered}, {key, true});
}

const Row* OfferedOutlet(const TModDB& db, ColumnName column, const QString& key) {
    return FindAtBranch(db, cat::Outlets::kTable, column, key);
}

const Row* AnyOutletOf(const TModDB& db, const QString& abbr) {
    return db.Tables().Find(cat::Outlets::kTable, cat::Outlets::Abbr, abbr);
}

// The outlet made of the item that the branch ships in place of `fitting`.
const Row* OutletOfSubstitute(const TModDB& db, const ItemKey& fitting) {
    // The fitting is turned into a list number first, because substitutes are mapped by number.
    // Without a mapping at this branch the result is nullptr, and the caller keeps the row it
    // already has.
    const int branch = db.context.job.currentBranchIndex;
    const ListNumbers listNos = db.ListNos();
    const QString listNo = listNos.GetItemListNo(fitting);
    const Row* substitute =
        listNos.HasMappedListNo(listNo, branch) ? listNos.ItemRow(listNos.GetMappedListNo(listNo, branch)) : nullptr;
    if (!substitute)
        return nullptr;
    const QString abbr = substitute->Trimmed(cat::Matl::Abbr);
    // An outlet that the branch offers is preferred, but any outlet of the substitute's family
    // will do for the abbreviation.
    const Row* offered = OfferedOutlet(db, cat::Outlets::Abbr, abbr);
    return offered ? offered : AnyOutletOf(db, abbr);
}

}  // namespace

BranchOutletNames TModDB::OutletNames() const {
    return BranchOutletNames(*this);
}

QString BranchOutletNames::GetMappedWeldOutlet(const QString& outlet) const {
    const QString name = Trim(outlet);
    if (OfferedOutlet(db_, cat::Outlets::WeldOutlet, name))
        return name;
    // The mapping is followed for one step: the name it gives is not checked against the branch's
    // offer again.
    const Row* mapping = FindAtBranch(db_, cat::MappedOutlets::kTable, cat::MappedOutlets::WeldOutlet, name);
    return mapping ? mapping->Trimmed(cat::MappedOutlets::MappedWeldOutlet) : name;
}

QString BranchOutletNames::GetWeldOutletReportAbbr(const QString& outlet, const QString& pipeSize,
                                                   const QString& outletSize, const QString& finish) const {
    const QString name = GetMappedWeldOutlet(outlet);
    ItemKey fitting{.abbr = outlet, .size1 = pipeSize, .size2 = outletSize, .finish = finish};
    const Row* printed = OfferedOutlet(db_, cat::Outlets::WeldOutlet, name);
    if (printed) {
        const QString abbr = printed->Trimmed(cat::Outlets::Abbr);
        fitting.abbr = db_.Abbrs().NormalizeAbbr(db_.Abbrs().AbbrAltOfAbbr(abbr), db_.context.job.currentBranchIndex);
        // If no offered outlet is made of the normalized family, the first row stays, yet
        // `fitting` keeps the normalized family for the substitute lookup below.
        if (const Row* alias = fitting.abbr != abbr ? OfferedOutlet(db_, cat::Outlets::Abbr, fitting.abbr) : nullptr)
            printed = alias;
    }
    // This runs even when `printed` is nullptr, so an outlet that the branch does not offer can
    // still print its substitute's abbreviation.
    if (const Row* substitute = OutletOfSubstitute(db_, fitting))
        printed = substitute;
    return printed ? printed->Trimmed(cat::Outlets::ReportAbbr) : name;
}

bool BranchOutletNames::WeldOutletExists(const QString& abbr) const {
    return AnyOutletOf(db_, VarFirst8(abbr)) != nullptr;
}

}  // namespace korvel

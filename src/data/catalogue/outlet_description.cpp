/*
 * Finds the description of a weld outlet by first working out which fitting the current branch
 * would use for it. GetWeldOutletDesc maps the outlet name and hands it to FittingAtBranch, which
 * starts from the branch's own outlet row and then applies the branch's list number mapping and
 * the alternate family, in that order. The resulting row supplies the description, and its
 * abbreviation serves when the row has none.
 */
#include "data/catalogue/outlet_description.h"

#include "core/context.h"
#include "core/current_job.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_names.h"
#include "data/catalogue/part_names.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

// The row may be null, and it can belong to an earlier fitting when the changed abbreviation has
// no outlet row of its own.
struct OutletFitting {
    QString abbr;
    const Row* row = nullptr;  ///< Of the catalogue's table Outlets.
};

OutletFitting FittingAtBranch(const TModDB& db, const OutletKey& key, const QString& name, int branch) {
    const Row* offered = db.WeldOutlets().OfferedOutlet(name, branch);
    OutletFitting fitting{offered ? offered->Trimmed(cat::Outlets::Abbr) : OutletTypeSuffix(name), offered};
    const auto listNoOf = [&](const QString& abbr) {
        return db.ListNos().GetItemListNo({.abbr = abbr, .size1 = key.sizeP, .size2 = key.size, .finish = key.finish});
    };
    const auto stocked = [&](const QString& abbr) {
        return db.Available().ListNoAvailableAtBranch(listNoOf(abbr), branch);
    };
    // Prefers a row that the branch offers, then any row with the abbreviation. If neither exists,
    // the previous row stays and goes on supplying the description.
    const auto changeTo = [&](const QString& abbr) {
        fitting.abbr = abbr;
        const Catalogue& tables = db.Tables();
        if (const Row* row = tables.Find(cat::Outlets::kTable, {cat::Outlets::Abbr, db.Available().StockColumn(branch)},
                                         {abbr, true}))
            fitting.row = row;
        else if (const Row* anywhere = tables.Find(cat::Outlets::kTable, cat::Outlets::Abbr, abbr))
            fitting.row = anywhere;
    };

    // Has to come before the alternate, which is looked up for the family that the mapping leaves.
    if (const QString listNo = listNoOf(fitting.abbr); db.ListNos().HasMappedListNo(listNo, branch))
        changeTo(db.Parts().GetListNoAbbr(db.ListNos().GetMappedListNo(listNo, branch)));
    // The alternate wins if it is stocked or if neither is. When only the present fitting is
    // stocked, its abbreviation stays and its row is looked up again.
    if (const QString alternate = db.Abbrs().AbbrAltOfAbbr(fitting.abbr); alternate != fitting.abbr)
        changeTo(stocked(alternate) || !stocked(fitting.abbr) ? alternate : fitting.abbr);
    return fitting;
}

}  // namespace

// An outlet with no mapped name is treated as a fitting abbreviation itself and described from
// that.
QString GetWeldOutletDesc(const TModDB& db, const OutletKey& key) {
    const QString name = db.OutletNames().GetMappedWeldOutlet(key.outlet);
    const OutletFitting fitting = name.isEmpty() ? OutletFitting{key.outlet.trimmed()}
                                                 : FittingAtBranch(db, key, name, db.context.job.currentBranchIndex);
    const QString description = fitting.row ? db.Abbrs().CurrentAbbrDesc(*fitting.row) : QString();
    return description.isEmpty() && !fitting.abbr.isEmpty() ? db.Abbrs().GetAbbrDescTrimmed(fitting.abbr) : description;
}

}  // namespace korvel

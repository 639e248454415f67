// The part of `OutletLookups` that says what a branch offers, and what it takes instead.
#include <algorithm>

#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/outlet_names.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

namespace outlets = cat::Outlets;

/// Nothing while the outlet lacks its name or a size.
std::optional<ItemKey> ItemOfOutlet(const OutletLookups& lookups, const OutletKey& key) {
    // The key uses the reported fitting rather than the outlet name typed, and for a mechanical
    // tee the second size is its hole.
    const ItemKey item{.abbr = lookups.GetOutletReportAbbr(key),
                       .size1 = Trim(key.sizeP),
                       .size2 = lookups.OutletDescPart(key),
                       .finish = Trim(key.finish)};
    // The finish may be blank; it isn't needed for the key to count as complete.
    if (item.abbr.isEmpty() || item.size1.isEmpty() || item.size2.isEmpty())
        return std::nullopt;
    return item;
}

// Outlets for galvanized pipe are mostly welded on black, and coated with it.
const Row* FindOutletItem(const Catalogue& tables, const ItemKey& item) {
    using namespace cat::Matl;
    const auto find = [&](const QString& finish) {
        return tables.Find(kTable, {Abbr, Size1, Size2, Finish}, {item.abbr, item.size1, item.size2, finish});
    };
    // The finish asked for goes first. Only a galvanized request falls back to the default finish;
    // another finish that is missing gives null.
    const Row* row = find(item.finish);
    return !row && item.finish == QLatin1String(kGalvanizedFinish) ? find(kDefaultFinish) : row;
}

}  // namespace

// A branch index that isn't mapped has no stock to ask about, so it accepts any outlet, even an
// unknown name.
bool OutletLookups::WeldOutletAvailableAtBranch(const QString& outlet, int branch) const {
    return db_.Branches().BranchIndexUnmapped(branch) ||
           OfferedOutlet(db_.OutletNames().GetMappedWeldOutlet(outlet), branch);
}

// Stricter than WeldOutletAvailableAtBranch: an unmapped branch isn't waved through, and an outlet
// that maps to an empty name is refused.
bool OutletLookups::WeldOutletAvailable(const QString& outlet, int branch) const {
    const QString name = db_.OutletNames().GetMappedWeldOutlet(outlet);
    return !name.isEmpty() && OfferedOutlet(name, branch);
}

// The flag counts only on a row that the branch offers; without such a row the answer is false.
bool OutletLookups::WeldOutletSOFallowed(const QString& outlet, int branch) const {
    const Row* offered = OfferedOutlet(db_.OutletNames().GetMappedWeldOutlet(outlet), branch);
    return offered && (*offered)[outlets::SOFallowed];
}

// Several outlets can share one fitting abbreviation, and one offered row is enough. A row without
// an entry for the branch counts as offered, so only an explicit false rules it out. An
// abbreviation with no rows gives false, except at an unmapped branch.
bool OutletLookups::OutletAvailableAtBranch(const QString& abbr, int branch) const {
    if (db_.Branches().BranchIndexUnmapped(branch))
        return true;
    const auto offered = db_.Available().StockColumn(branch);
    return std::ranges::any_of(tables_.FindAll(outlets::kTable, {outlets::Abbr}, {Trim(abbr)}),
                               [&](const Row* outlet) { return !outlet->Has(offered) || (*outlet)[offered]; });
}

// The outlet must be offered by name first. An incomplete key then passes, so a line still being
// entered isn't refused for a missing size; a complete one needs a catalogue item that the branch
// has available.
bool OutletLookups::OutletUsableAtBranch(const OutletKey& key, int branch) const {
    if (!WeldOutletAvailable(key.outlet, branch))
        return false;
    const auto item = ItemOfOutlet(*this, key);
    if (!item)
        return true;
    const Row* row = FindOutletItem(tables_, *item);
    return row && db_.Available().ListNoAvailableAtBranch((*row)[cat::Matl::ListNo], branch);
}

// Asks only about the catalogue, not the branch. An incomplete key counts as existing, because
// there is nothing to look up yet.
bool OutletLookups::OutletItemExists(const OutletKey& key) const {
    const auto item = ItemOfOutlet(*this, key);
    return !item || FindOutletItem(tables_, *item);
}

QString OutletLookups::OutletNameAtBranch(const QString& typed, int branch) const {
    const QString text = Trim(typed);
    // Blank text has to leave here, as every abbreviation starts with an empty text and the prefix
    // search below would match the first row.
    if (text.isEmpty() || WeldOutletAvailableAtBranch(typed, branch))
        return text;
    const auto rows = tables_.FindAll(outlets::kTable, {db_.Available().StockColumn(branch)}, {true});
    std::vector<const Row*> offered(rows.begin(), rows.end());
    // Sorting by ID fixes which outlet wins when several match equally well.
    std::ranges::sort(offered, {}, [](const Row* outlet) { return (*outlet)[outlets::ID]; });

    // Whole matches in both columns come before any prefix match. For "WO", a later row whose
    // abbreviation is exactly "WO" beats an earlier one reported as "WOL". The result is the
    // outlet's name, not the abbreviation that matched.
    for (const bool whole : {true, false})
        for (const auto& column : {outlets::ReportAbbr, outlets::Abbr})
            for (const Row* outlet : offered)
                if (const QString abbr = outlet->Trimmed(column);
                    whole ? CompareText(abbr, text) == 0 : abbr.startsWith(text))
                    return outlet->Trimmed(outlets::WeldOutlet);
    return text;
}

// A name that the catalogue has dropped still starts like the others of its group.
QString OutletLookups::GroupOfOutlet(const QString& name) const {
    // Goes through the whole table and keeps the group that sorts first, so the answer doesn't
    // depend on the order of the rows. With `whole` false, only as many letters as `text` has are
    // compared.
    const auto firstGroup = [this](const QString& text, bool whole) {
        std::optional<QString> first;
        for (const Row& outlet : tables_.Table(outlets::kTable)) {
            const QString own = outlet.Trimmed(outlets::WeldOutlet);
            const QString group = outlet.Trimmed(outlets::Group);
            if (CompareText(whole ? own : own.left(text.size()), text) == 0 &&
                (!first || CompareText(group, *first) < 0))
                first = group;
        }
        return first;
    };
    // Each step is looser than the one before. A dropped "WXQ" is looked for by its full name,
    // then among names starting with "WX", then as the outlet named "W". A match with a blank
    // group still ends the search, since the tests ask whether a row was found.
    auto group = firstGroup(name, true);
    if (!group)
        group = firstGroup(name.left(2), false);
    if (!group)
        group = firstGroup(name.left(1), true);
    return group.value_or(QString());
}

// Keeps the outlet if the branch offers it; otherwise takes an offered one of the same group. With
// no group or no such outlet, the trimmed original comes back, so a result isn't proof that the
// branch offers it.
QString OutletLookups::WeldOutletGroupList(const QString& outlet, int branch) const {
    const QString own = Trim(outlet);
    if (own.isEmpty() || WeldOutletAvailableAtBranch(outlet, branch))
        return own;
    const BranchOutletNames names = db_.OutletNames();
    const QString group = GroupOfOutlet(names.GetMappedWeldOutlet(names.GetMappedWeldOutlet(outlet)));
    if (group.isEmpty())
        return own;
    const Row* offered =
        tables_.Find(outlets::kTable, {outlets::Group, db_.Available().StockColumn(branch)}, {group, true});
    return offered ? offered->Trimmed(outlets::WeldOutlet) : own;
}

}  // namespace korvel

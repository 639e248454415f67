/*
 * Translates between weld outlet names, the fittings they stand for and the labor codes they earn,
 * as the current or a given branch offers them. Most lookups map the entered name first and then
 * ask OfferedOutlet for the branch's row. Mechanical tees take a path of their own:
 * IsMechTeeOutlet recognises them by group, and MechTeeHole supplies the hole size that replaces
 * the outlet size in item keys. GetOutletReportAbbr brings these together, adding the branch's
 * substitutes and the company's alternates. End preparations and operations share one search that
 * prefers a thin-wall row.
 */
#include "data/catalogue/outlet_lookups.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/label_codes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/outlet_names.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/material_settings.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace outlets = cat::Outlets;

// Serves both as the group that marks a mechanical tee in the outlets table and as the outlet type
// returned for one.
constexpr char kMechTee[] = "MT";
constexpr char kHole[] = "H";

/// The small sprinkler outlets of a branch line, which the shop welds at a rate of their own.
bool HasTypicalSizes(const OutletKey& key) {
    // Both ranges include their ends: 2 x 1 is typical, while 2 x 1.25 and 4 x 1 are not.
    const double run = TextToFloatParsed(Trim(key.sizeP));
    const double outlet = TextToFloatParsed(Trim(key.size));
    return run >= 1.5 && run <= 3 && outlet >= 0.5 && outlet <= 1;
}

// Plas-tac labor goes before typical, and typical before ordinary. A blank code falls through to
// the next, so an outlet without a plas-tac code can still earn the typical one. `typicalUsed`
// tells the caller that the typical code was really applied.
OutletLabor ChooseLabor(const Row& outlet, const OutletKey& key, OutletLaborOptions options) {
    if (const QString labor = outlet.Trimmed(outlets::PlasTacLabor); options.plasTac && !labor.isEmpty())
        return {labor};
    if (const QString labor = outlet.Trimmed(outlets::TypicalLabor);
        options.typical && !labor.isEmpty() && HasTypicalSizes(key))
        return {.labor = labor, .typicalUsed = true};
    return {outlet.Trimmed(outlets::Labor)};
}

/// The company's alternate for the item's family, unless the branch stocks only the item itself.
std::optional<QString> AlternateFamily(const TModDB& db, const ItemKey& item) {
    // When alternates are not in use, the alternate equals the item's own family and the test
    // below yields nothing.
    const QString alternate = db.Abbrs().AlternatesInUse() ? db.Abbrs().AbbrAltOfAbbr(item.abbr) : item.abbr;
    const auto stocked = [&db](const ItemKey& key) {
        return db.Available().ListNoAvailableAtBranch(db.ListNos().GetItemListNo(key),
                                                      db.context.job.currentBranchIndex);
    };
    // Stock is weighed at the current job's branch. With both stocked, or neither, the alternate
    // wins; with only the item itself stocked, the result is empty.
    if (alternate != item.abbr && (stocked(item.WithAbbr(alternate)) || !stocked(item)))
        return alternate;
    return std::nullopt;
}

/// EndOps and Operations both have a second row for thin-wall pipe where its labour differs.
QString LaborFamily(const TModDB& db, const char* table, ColumnName codeColumn, const QString& code,
                    const QString& pipeCode) {
    // Uses the EndOps column names for either table, so Operations must keep its thin-wall and
    // abbreviation columns under the same names.
    const auto find = [&](bool thinWall) {
        return db.Tables().Find(table, {codeColumn, cat::EndOps::TW}, {Trim(code), thinWall});
    };
    // Both the branch's warehouse and the pipe must be thin-wall. If there is no thin-wall row,
    // the ordinary one is used.
    const bool thinWall =
        db.Branches().IsWarehouseTW(db.context.job.currentBranchIndex) && db.Pipes().IsPipeTW(pipeCode);
    const Row* row = thinWall ? find(true) : nullptr;
    if (!row)
        row = find(false);
    return TrimmedOf(row, cat::EndOps::Abbr);
}

}  // namespace

// Only these exact one-letter names change: "P" becomes "POL", while "WOL" or a small "p" comes
// back as it is.
QString OutletTypeSuffix(const QString& outlet) {
    static constexpr std::pair<const char*, const char*> kReportForms[] = {
        {"P", "POL"}, {"G", "GOL"}, {"H", "HD"}, {"M", "MOL"}, {"B", "BOL"}, {"U", "UOL"},
    };
    for (const auto& [name, reportForm] : kReportForms)
        if (outlet == QLatin1String(name))
            return reportForm;
    return outlet;
}

OutletLookups TModDB::WeldOutlets() const {
    return OutletLookups(*this);
}

// Null when the branch doesn't offer the outlet, even if the catalogue knows it. The name is
// searched as given, so callers trim or map it first.
const Row* OutletLookups::OfferedOutlet(const QString& name, int branch) const {
    return tables_.Find(outlets::kTable, {outlets::WeldOutlet, db_.Available().StockColumn(branch)}, {name, true});
}

QString OutletLookups::FittingOfOutlet(const QString& name, bool mechTee) const {
    const int branch = db_.context.job.currentBranchIndex;
    const Row* outlet = OfferedOutlet(name, branch);
    if (outlet && !mechTee)
        return outlet->Trimmed(outlets::Abbr);

    // All that the shop makes for a mechanical tee is its hole: the first kind of hole that the branch offers.
    if (const Row* hole = outlet ? tables_.Find(outlets::kTable, outlets::WeldOutlet, kHole) : nullptr) {
        // Walks the table's rows in place, so the kinds of hole must stand directly after the row
        // "H". With rows H, HD, M the walk ends at M. Taking the last row is possible because a
        // hole row was found, so the table isn't empty.
        const Row* end = &tables_.Table(outlets::kTable).back() + 1;
        for (; hole != end && hole->Trimmed(outlets::WeldOutlet).startsWith(kHole); ++hole)
            if ((*hole)[db_.Available().StockColumn(branch)])
                return hole->Trimmed(outlets::Abbr);
    }
    // Reached when the branch doesn't offer the outlet, or when it offers no hole for a mechanical
    // tee.
    return OutletTypeSuffix(name);
}

// Works from the outlet's fitting to the branch's substitute and then to the company's alternate,
// which is looked up for the substitute and not for the original.
QString OutletLookups::GetOutletReportAbbr(const OutletKey& key) const {
    const QString name = db_.OutletNames().GetMappedWeldOutlet(key.outlet);
    if (name.isEmpty())
        return {};
    QString reported = FittingOfOutlet(name, IsMechTeeOutlet(key.outlet));
    ItemKey item{.abbr = reported, .size1 = key.sizeP, .size2 = OutletDescPart(key), .finish = key.finish};

    // Without a run size there is no item to look up, so the branch's mapping is skipped.
    if (!Trim(key.sizeP).isEmpty()) {
        const int branch = db_.context.job.currentBranchIndex;
        const QString listNo = db_.ListNos().GetItemListNo(item);
        if (db_.ListNos().HasMappedListNo(listNo, branch))
            item.abbr = db_.Parts().GetListNoAbbr(db_.ListNos().GetMappedListNo(listNo, branch));
        // The substitute is reported only if it has an outlet row; otherwise the first fitting
        // stays, unless an alternate replaces it.
        if (const Row* outlet = tables_.Find(outlets::kTable, outlets::Abbr, item.abbr))
            reported = outlet->Trimmed(outlets::Abbr);
    }
    return AlternateFamily(db_, item).value_or(reported);
}

// The way back from a fitting to its outlet name. Where nothing fits, the abbreviation is returned
// as it was given, so callers can get back a text that is no outlet name.
QString OutletLookups::OutletTypeOfAbbr(const QString& abbr) const {
    const QString family = Trim(abbr);
    if (family.isEmpty())
        return abbr;
    const int branch = db_.context.job.currentBranchIndex;
    if (const Row* offered =
            tables_.Find(outlets::kTable, {outlets::Abbr, db_.Available().StockColumn(branch)}, {family, true}))
        return offered->Trimmed(outlets::WeldOutlet);
    // The branch may make the same outlet of another fitting.
    if (const Row* other = tables_.Find(outlets::kTable, outlets::Abbr, family)) {
        const QString name = other->Trimmed(outlets::WeldOutlet);
        return OfferedOutlet(name, branch) ? name : abbr;
    }
    // Reached only by families without an outlet row. The description then decides, whatever its
    // case.
    const bool mechTee =
        Contains(db_.Abbrs().GetAbbrDescTrimmed(family).toLower(), db_.Material().mechTeeKind.toLower());
    return mechTee ? kMechTee : abbr;
}

bool OutletLookups::IsMechTeeOutlet(const QString& outlet) const {
    const Row* row = tables_.Find(outlets::kTable, outlets::WeldOutlet, Trim(outlet));
    return row && row->Trimmed(outlets::Group) == QLatin1String(kMechTee);
}

// Pairs of sizes without a row, or with a blank hole, keep the outlet size.
QString OutletLookups::MechTeeHole(const QString& sizeP, const QString& size) const {
    const Row* tee =
        tables_.Find(cat::MechT::kTable, {cat::MechT::SizeP, cat::MechT::Size2}, {Trim(sizeP), Trim(size)});
    const QString hole = TrimmedOf(tee, cat::MechT::Hole);
    return hole.isEmpty() ? size : hole;
}

NapOutlet OutletLookups::NapOutletOf(const Row& outlet, const QString& position, bool swapSides) const {
    NapOutlet nap{position, outlet.Trimmed(Outlets::Size), outlet.Trimmed(Outlets::Outlet),
                  outlet.Trimmed(Outlets::Orien), swapSides};
    // The hole is filled in for mechanical tees only and depends on the outlet abbreviation and
    // size set just above.
    if (IsMechTeeOutlet(nap.abbr))
        nap.mechTeeHole = MechTeeHole(outlet.Trimmed(Outlets::SizeP), nap.size);
    return nap;
}

// The second size of the item key: catalogue items for mechanical tees are searched by hole,
// others by outlet size.
QString OutletLookups::OutletDescPart(const OutletKey& key) const {
    return IsMechTeeOutlet(key.outlet) ? MechTeeHole(key.sizeP, key.size) : Trim(key.size);
}

// There are three outcomes. An unmapped branch or an outlet unknown to the catalogue gives an
// empty result without a problem; a known outlet that the branch doesn't offer gives a problem
// text, such as "Outlet Labor not included for: W 2 x 1"; an offered one gives its labor code.
OutletLabor OutletLookups::GetOutletLabor(const OutletKey& key, OutletLaborOptions options, int branch) const {
    const QString name = db_.OutletNames().GetMappedWeldOutlet(key.outlet);
    if (db_.Branches().BranchIndexUnmapped(branch) || !tables_.Find(outlets::kTable, outlets::WeldOutlet, name))
        return {};
    if (const Row* outlet = OfferedOutlet(name, branch))
        return ChooseLabor(*outlet, key, options);
    return {.problem = "Outlet Labor not included for: " + key.outlet + ' ' + key.sizeP + " x " + key.size};
}

// An end preparation without a row or report text is reported under its own trimmed code.
QString OutletLookups::GetEndOpReport(const QString& endOp) const {
    const Row* row = tables_.Find(cat::EndOps::kTable, cat::EndOps::EndOp, Trim(endOp));
    const QString report = TrimmedOf(row, cat::EndOps::Report);
    return report.isEmpty() ? Trim(endOp) : report;
}

QString OutletLookups::GetEndOpTW(const QString& endOp, const QString& pipeCode) const {
    return LaborFamily(db_, cat::EndOps::kTable, cat::EndOps::EndOp, endOp, pipeCode);
}

QString OutletLookups::GetOperationTW(const QString& operation, const QString& pipeCode) const {
    return LaborFamily(db_, cat::Operations::kTable, cat::Operations::Oper, operation, pipeCode);
}

}  // namespace korvel

/*
 * Reads yes/no settings of a shop from the loaded Branches table, all through FlagOf, so that a
 * missing branch is handled in one place. The warehouse code is searched for as it is given,
 * without the padding that BranchLookups::LocateBranch applies.
 */
#include "data/catalogue/branch_flags.h"

#include "data/catalogue/catalogue.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/found_row.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

// "501" is not turned into "0501" here, so callers must pass the code in the form the table holds.
bool FlagOf(const Catalogue& tables, const QString& warehouse, const Column<bool>& flag) {
    return ColumnOf(tables.Find(cat::Branches::kTable, cat::Branches::Warehouse, warehouse), flag);
}

}  // namespace

BranchFlagLookups TModDB::BranchFlags() const {
    return BranchFlagLookups(*this);
}

bool BranchFlagLookups::BranchOCTMcombined(const QString& warehouse) const {
    return FlagOf(tables_, warehouse, cat::Branches::OCTMcombined);
}

bool BranchFlagLookups::BranchUseNIPG(const QString& warehouse) const {
    return FlagOf(tables_, warehouse, cat::Branches::UseNIPG);
}

bool BranchFlagLookups::BranchMinWeld6(const QString& warehouse) const {
    return FlagOf(tables_, warehouse, cat::Branches::MinWeld6);
}

bool BranchFlagLookups::BranchIgnoreSOFonBevolet(const QString& warehouse) const {
    return FlagOf(tables_, warehouse, cat::Branches::IgnoreSOFonBevolet);
}

bool BranchFlagLookups::BranchOCTM2(const QString& warehouse, const QString& customerId) const {
    // The customer is looked up only when the shop has the flag.
    return FlagOf(tables_, warehouse, cat::Branches::OCTM2) && !db_.Customers().IsNationalAccount(customerId);
}

}  // namespace korvel

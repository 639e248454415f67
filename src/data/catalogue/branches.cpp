/*
 * Finds a branch's row in the loaded Branches table by warehouse code, branch code or index, and
 * reads its settings from that row. Codes are first brought to the table's form by WarehouseDigits
 * or WarehouseKey. The step from an index to a column suffix goes through BranchColumns, a small
 * table derived from the catalogue's rows, and not through the row itself. Two lookups for the
 * branch editor query the database file instead, and BranchPlasticFittingLength also writes to the
 * current job.
 */
#include "data/catalogue/branches.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/roles.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/open/databases.h"
#include "schema/catalogue.h"
#include "tessellib/range_error.h"
#include "tessellib/text.h"

namespace korvel {
namespace {

namespace Branch = cat::Branches;

// Two views of the same shops. With shops at index 1 and 3 whose FabIDs are 1 and 2, and a
// satellite at index 2, byIndex holds "", "1", "", "2" and fabBranchIds holds "", "1", "2". A
// position in one list is therefore no position in the other.
struct BranchColumns {
    // The size comes from the highest index in the file, which counts test branches even when
    // their rows are not loaded. Such an index stays in range and is merely empty.
    explicit BranchColumns(const Catalogue& tables) : byIndex(tables.HighestBranchIndex() + 1) {
        for (const Row& branch : tables.Table(Branch::kTable)) {
            if (branch[Branch::Satellite])
                continue;
            fabBranchIds << branch.Trimmed(Branch::FabID);
            // A shop without an index is still listed among the FabIDs, but no index leads to it.
            if (branch[Branch::SortOrder] > 0)
                byIndex[branch[Branch::SortOrder]] = fabBranchIds.back();
        }
    }

    // Index 0 is in range and always empty. With a highest index of 3 the list has four entries,
    // so 4 throws.
    const QString& At(int index) const {
        if (index < 0 || index >= byIndex.size())
            throw RangeError();
        return byIndex[index];
    }

    QStringList byIndex;  ///< Empty for satellites and hidden branches.
    QStringList fabBranchIds{QString()};
};

}  // namespace

QString WarehouseDigits(const QString& warehouse) {
    const QString code = Trim(warehouse);
    // Just one zero is added, so "5" becomes "05" and not a four-digit code. A short code that
    // starts with a letter stays as it is.
    if (!code.isEmpty() && code.size() < 4 && IsDigit(code.front()))
        return '0' + code;
    // The second trim matters when the cut falls on a space: "AB  CD" is cut to "AB  " and gives
    // "AB".
    return Trim(code.left(4));
}

QString WarehouseKey(const QString& branchCode) {
    const QString code = Trim(branchCode);
    return code.size() == 1 ? '0' + code : code;
}

bool IsWarehouse2501(const QString& warehouse) {
    // Compared without padding or cutting, so "25010" does not match, though WarehouseDigits would
    // shorten it to "2501".
    return Trim(warehouse) == "2501";
}

BranchLookups TModDB::Branches() const {
    return BranchLookups(*this);
}

const Rows& BranchLookups::All() const {
    return tables_.Table(Branch::kTable);
}

int BranchLookups::BranchCount() const {
    // Counts the loaded rows, satellites included; test branches count only if they were loaded.
    return static_cast<int>(All().size());
}

int BranchLookups::FabBranchCount() const {
    // Less one for the empty entry 0.
    return static_cast<int>(FabBranchIDs().size()) - 1;
}

const QStringList& BranchLookups::FabBranchIDs() const {
    // The list belongs to the catalogue's derived data, which each load or reload discards, so the
    // reference should not be kept across one.
    return tables_.Derived<BranchColumns>().fabBranchIds;
}

const Row* BranchLookups::LocateBranch(const QString& warehouse) const {
    // The row belongs to the loaded table and must not be kept across a reload of Branches.
    return tables_.Find(Branch::kTable, Branch::Warehouse, WarehouseDigits(warehouse));
}

const Row* BranchLookups::LocateBranchCode(const QString& branchCode) const {
    return tables_.Find(Branch::kTable, Branch::BranchCode, WarehouseKey(branchCode));
}

const Row* BranchLookups::LocateBranchIndex(int index) const {
    // Index 0 means no branch: BranchSortOrder gives it for an unknown warehouse. Searching for 0
    // could find a branch that merely has no index, and its settings would then pass for the
    // unknown one's.
    return index == 0 ? nullptr : tables_.Find(Branch::kTable, Branch::SortOrder, index);
}

int BranchLookups::BranchSortOrder(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::SortOrder);
}

int BranchLookups::BranchSortOrderOfCode(const QString& branchCode) const {
    return ColumnOf(LocateBranchCode(branchCode), Branch::SortOrder);
}

QString BranchLookups::WarehouseOfSortOrder(int index) const {
    return TrimmedOf(LocateBranchIndex(index), Branch::Warehouse);
}

int BranchLookups::BranchID(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::ID);
}

int BranchLookups::BranchFabID(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::FabID);
}

QString BranchLookups::BranchColumnOf(int index) const {
    // Falling back to "1" means that the columns named with this suffix always exist for a
    // satellite to read. Callers that must tell a satellite from the shop with FabID 1 ask
    // BranchIndexUnmapped first.
    const QString& column = tables_.Derived<BranchColumns>().At(index);
    return column.isEmpty() ? QStringLiteral("1") : column;
}

int BranchLookups::BranchColumnOfIndex(int index) const {
    // An empty entry converts to 0, which is how satellites are told apart here.
    return tables_.Derived<BranchColumns>().At(index).toInt();
}

bool BranchLookups::BranchIndexUnmapped(int index) const {
    return tables_.Derived<BranchColumns>().At(index).isEmpty();
}

bool BranchLookups::BranchOfWarehouseUnmapped(const QString& warehouse) const {
    // An unknown warehouse has index 0 and therefore counts as unmapped.
    return BranchIndexUnmapped(BranchSortOrder(warehouse));
}

// The branch editor asks these two, so they look at the file, test branches included.
bool BranchLookups::IsFabIDFree(int fabId, int branchId) const {
    // The branch being edited is left out, so it may keep its own number. Satellites do not occupy
    // a number, and 0 is never free.
    return fabId != 0 &&
           !db_.Files().matl->QueryFirst("SELECT ID FROM Branches WHERE NOT Satellite AND FabID = ? AND ID <> ?",
                                         {fabId, branchId});
}

int BranchLookups::LowestFreeFabID() const {
    int lowest = 1;
    // The ascending order lets the walk stop at the first gap: with 1, 2 and 4 in use, lowest
    // rises to 3, which is less than 4, and 3 is returned. It counts on the numbers being distinct
    // and starting from 1.
    for (const Row& branch : db_.Files().matl->Query("SELECT FabID FROM Branches WHERE NOT Satellite ORDER BY FabID")) {
        if (lowest < branch[Branch::FabID])
            break;
        ++lowest;
    }
    return lowest;
}

QString BranchLookups::BranchFullAddress(const QString& warehouse) const {
    // As LocateBranch pads the code, "501" and "0501" read the same branch in this and the
    // following settings.
    return TrimmedOf(LocateBranch(warehouse), Branch::FullAddress);
}

QString BranchLookups::BranchPhone1(const QString& warehouse) const {
    return TrimmedOf(LocateBranch(warehouse), Branch::Phone1);
}

QString BranchLookups::BranchPhone2(const QString& warehouse) const {
    return TrimmedOf(LocateBranch(warehouse), Branch::Phone2);
}

QString BranchLookups::BranchDefaultJobsFolder(const QString& warehouse) const {
    return TrimmedOf(LocateBranch(warehouse), Branch::DefaultJobsFolder);
}

QString BranchLookups::BranchAltLaborLocation(const QString& warehouse) const {
    return TrimmedOf(LocateBranch(warehouse), Branch::AltLaborLocation);
}

QString BranchLookups::BranchLabelCompany(const QString& warehouse) const {
    return TrimmedOf(LocateBranch(warehouse), Branch::LabelCompany);
}

QString BranchLookups::BranchEmail(const QString& warehouse) const {
    return TrimmedOf(LocateBranch(warehouse), Branch::Email);
}

QString BranchLookups::BranchEmailCC(const QString& warehouse) const {
    return TrimmedOf(LocateBranch(warehouse), Branch::EmailCC);
}

QString BranchLookups::GetBrennicAccountName(const QString& warehouse) const {
    const Row* branch = LocateBranch(warehouse);
    // The default is for an unknown branch only; a known one with an empty name gives "".
    return branch ? branch->Trimmed(Branch::BrennicAccountName) : "DAZADID";
}

QString BranchLookups::BranchXMLCustomerID(const QString& warehouse, const QString& fallback) const {
    const QString id = TrimmedOf(LocateBranch(warehouse), Branch::XMLCustomerID);
    // Unlike the account name above, the fallback also serves a known branch whose field is empty.
    return id.isEmpty() ? fallback : id;
}

bool BranchLookups::BranchPlasticPlainEndAlways(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::PlasticPlainEndAlways);
}

bool BranchLookups::BranchShowColorText(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::ShowColorText);
}

bool BranchLookups::BranchHangerTakeout(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::HangerTakeout);
}

bool BranchLookups::BranchImportNipples(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::ImportNipples);
}

bool BranchLookups::BranchXMLavailable(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::XMLavailable);
}

bool BranchLookups::BranchTallyFooter(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::TallyFooter);
}

bool BranchLookups::BranchTW(const QString& warehouse) const {
    return ColumnOf(LocateBranch(warehouse), Branch::TW);
}

bool BranchLookups::BranchWeldLeftRight(const QString& warehouse) const {
    const Row* branch = LocateBranch(warehouse);
    return !branch || (*branch)[Branch::WeldLeftRight];
}

bool BranchLookups::BranchPlasTac(const QString& warehouse) const {
    // Searched for without padding, so "501" does not find "0501".
    return ColumnOf(tables_.Find(Branch::kTable, Branch::Warehouse, warehouse), Branch::PlasTac);
}

bool BranchLookups::BranchHdrOutExclImpDom(const QString& warehouse) const {
    return ColumnOf(tables_.Find(Branch::kTable, Branch::Warehouse, warehouse), Branch::HdrOutExclImpDom);
}

bool BranchLookups::BranchPlasticFittingLength(const QString& warehouse) const {
    const Row* branch = LocateBranch(warehouse);
    if (!branch)
        return false;
    // The job's length is overwritten even when the branch's is 0 and the answer is false. An
    // unknown branch returns earlier and leaves the previous length in the job.
    float& length = db_.context.job.currentPlasticFittingLength;
    length = static_cast<float>((*branch)[Branch::PlasticFittingLength]);
    // The float is widened before comparing, so a stored 0.1 becomes about 0.1000000015 and still
    // counts as a length.
    return static_cast<double>(length) > 0.1;
}

bool BranchLookups::BranchManualInv(int index) const {
    // An index beyond the last branch finds no row and gives false in these settings, where
    // BranchColumnOf would throw.
    return ColumnOf(LocateBranchIndex(index), Branch::ManualInv);
}

bool BranchLookups::BranchAPA(int index) const {
    return ColumnOf(LocateBranchIndex(index), Branch::APA);
}

bool BranchLookups::BranchTSL(int index) const {
    return ColumnOf(LocateBranchIndex(index), Branch::TSL);
}

bool BranchLookups::BranchOmitLabor(int index) const {
    return ColumnOf(LocateBranchIndex(index), Branch::OmitLabor);
}

bool BranchLookups::BranchOutputHeaderNo6NipMadeOn(int index) const {
    return ColumnOf(LocateBranchIndex(index), Branch::OutputHeaderNo6NipMadeOn);
}

bool BranchLookups::IsWarehouseTW(int index) const {
    // Goes from index to warehouse and back to the row; an index without a branch gives an empty
    // code.
    return BranchTW(WarehouseOfSortOrder(index));
}

bool BranchLookups::BranchForceTypicalLabor(int index) const {
    // The role is tested first, so without one the branch is not looked up.
    return db_.context.roles.HasRole() && ColumnOf(LocateBranchIndex(index), Branch::ForceTypicalLabor);
}

bool BranchLookups::BranchTypicalLabor(int index) const {
    return db_.context.roles.HasRole() && ColumnOf(LocateBranchIndex(index), Branch::TypicalLabor);
}

}  // namespace korvel

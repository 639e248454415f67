// The shops and sales branches, and their settings: `db.Branches()`.
// A branch is named by its warehouse code, by its index (`SortOrder`), or by its column (`FabID`).
#pragma once

#include "data/mod_db.h"
#include "platform/db/row.h"

namespace korvel {

/// "501" gives "0501", and "12345" gives "1234".
QString WarehouseDigits(const QString& warehouse);
/// "5" gives "05".
QString WarehouseKey(const QString& branchCode);
bool IsWarehouse2501(const QString& warehouse);

/// Test branches exist only for administrators and managers. An unknown branch gives "", 0 or false.
class BranchLookups : CatalogueView {
public:
    using CatalogueView::CatalogueView;

    const Rows& All() const;
    int BranchCount() const;
    int FabBranchCount() const;
    /// The columns of the branches that are no satellites, in branch order from 1; entry 0 is empty.
    const QStringList& FabBranchIDs() const;

    const Row* LocateBranch(const QString& warehouse) const;
    const Row* LocateBranchCode(const QString& branchCode) const;
    const Row* LocateBranchIndex(int index) const;
    int BranchSortOrder(const QString& warehouse) const;
    int BranchSortOrderOfCode(const QString& branchCode) const;
    QString WarehouseOfSortOrder(int index) const;
    int BranchID(const QString& warehouse) const;
    int BranchFabID(const QString& warehouse) const;

    /// The suffix of the branch's columns; "1" for a satellite and for index 0.
    /// This and the two below throw `RangeError` for an index beyond the last branch.
    QString BranchColumnOf(int index) const;
    /// 0 for a satellite and for index 0.
    int BranchColumnOfIndex(int index) const;
    bool BranchIndexUnmapped(int index) const;
    bool BranchOfWarehouseUnmapped(const QString& warehouse) const;

    bool IsFabIDFree(int fabId, int branchId) const;
    int LowestFreeFabID() const;

    QString BranchFullAddress(const QString& warehouse) const;
    QString BranchPhone1(const QString& warehouse) const;
    QString BranchPhone2(const QString& warehouse) const;
    QString BranchDefaultJobsFolder(const QString& warehouse) const;
    QString BranchAltLaborLocation(const QString& warehouse) const;
    QString BranchLabelCompany(const QString& warehouse) const;
    QString BranchEmail(const QString& warehouse) const;
    QString BranchEmailCC(const QString& warehouse) const;
    /// "DAZADID" for an unknown branch.
    QString GetBrennicAccountName(const QString& warehouse) const;
    QString BranchXMLCustomerID(const QString& warehouse, const QString& fallback) const;

    bool BranchPlasticPlainEndAlways(const QString& warehouse) const;
    bool BranchShowColorText(const QString& warehouse) const;
    bool BranchHangerTakeout(const QString& warehouse) const;
    bool BranchImportNipples(const QString& warehouse) const;
    bool BranchXMLavailable(const QString& warehouse) const;
    bool BranchTallyFooter(const QString& warehouse) const;
    bool BranchTW(const QString& warehouse) const;
    /// True for an unknown branch.
    bool BranchWeldLeftRight(const QString& warehouse) const;
    /// These two take the code as it stands, without `WarehouseDigits`.
    bool BranchPlasTac(const QString& warehouse) const;
    bool BranchHdrOutExclImpDom(const QString& warehouse) const;
    /// Whether the branch has such a length. A known branch's becomes the current job's.
    bool BranchPlasticFittingLength(const QString& warehouse) const;

    bool BranchManualInv(int index) const;
    bool BranchAPA(int index) const;
    bool BranchTSL(int index) const;
    bool BranchOmitLabor(int index) const;
    bool BranchOutputHeaderNo6NipMadeOn(int index) const;
    bool IsWarehouseTW(int index) const;
    /// These two are false for a user without a role.
    bool BranchForceTypicalLabor(int index) const;
    bool BranchTypicalLabor(int index) const;
};

}  // namespace korvel

// `db.ListNos()`: from an item to its list number, and from a list number back to what the item is.
#pragma once

#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_key.h"
#include "data/mod_db.h"

namespace korvel {

/// An item or list number that the catalogue lacks gives "", 0, false or nullptr, unless said otherwise.
class ListNumbers : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    /// The Matl row of the trimmed list number.
    const Row* ItemRow(const QString& listNo) const;
    const Row* LocateMatlBrennicPart(const QString& partName) const;
    QString AbbrOfPartNo(const QString& partNo) const;

    QString GetItemListNo(const ItemKey& item) const;
    /// What the branch ships for the item; for rod by the foot, the stock length that it is cut from.
    QString GetItemListNoForBranch(const ItemKey& item, int branch,
                                   RodCutSettings settings = RodCutSettings::Apply) const;
    QString GetItemPartNo(const ItemKey& item, int branch) const;

    /// The list number that the branch ships in place of this one, else the trimmed argument.
    QString MappedListNo(const QString& listNo, int branch) const { return GetMappedListNo(listNo, branch); }
    QString MappedListNoOrSelf(const QString& listNo, int branch) const { return GetMappedListNo(listNo, branch); }
    QString GetMappedListNo(const QString& listNo, int branch) const;
    /// A branch without columns of its own answers by those of the first shop.
    bool HasMappedListNo(const QString& listNo, int branch) const;

    /// The second size in whole feet; at least 1, also for an unknown item.
    int GetMatlSize2Int(const QString& listNo) const;
    /// The second size in inches; 0 when it is below one.
    double GetListNoSize2Float(const QString& listNo) const;
    QString GetRangeSizes(const QString& listNo) const;
    /// "EC : 2   Elbow"
    QString GetListNoSizesText(const QString& listNo) const;
    QString GetListNoAbbrDesc(const QString& listNo, int branch) const;
    /// The item's `CompactItemCode`.
    QString GetListNoSizes(const QString& listNo) const;
    double GetItemWeight(const QString& listNo) const;
    /// At the branch whose job it is; "" at a branch without a column of its own.
    QString GetBinLoc(const QString& listNo, int branch) const;
    QString GetBinAltLoc(const QString& listNo, int branch) const;
    bool IsMechTeeListNo(const QString& listNo) const;

    /// These read the group or kind code out of the list number itself.
    bool IsScrewedGroupListNo(const QString& listNo) const;
    bool IsCastIronListNo(const QString& listNo) const;
    bool IsDuctileListNo(const QString& listNo) const;
    bool IsImportCastListNo(const QString& listNo) const;
    bool IsMalleableListNo(const QString& listNo) const;
    bool IsImportMalleableListNo(const QString& listNo) const;
    bool IsForgedSteelListNo(const QString& listNo) const;
    bool IsAARListNo(const QString& listNo) const;
    bool IsStainlessListNo(const QString& listNo) const;
};

}  // namespace korvel

// `db.Materials()`: whether the catalogue holds the item that a line describes.
#pragma once

#include <QStringList>

#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/item_key.h"
#include "data/mod_db.h"

namespace korvel {

/// "No fitting" passes without being an item, so a match need not have a row.
struct ItemMatch {
    const Row* row = nullptr;  ///< Of the table Matl.
    bool found = false;

    explicit operator bool() const { return found; }
};

/// Heads a list of sizes of which the branch stocks none.
inline constexpr char kNoneAtWarehouse[] = "None at this Warehouse";

/// Which of a family's items a pick list offers.
struct SizeListFilter {
    QString abbr;
    QString abbrAlt = {};
    QString finish = "All";
    int branch = 0;      ///< 0 is every branch.
    QString size1 = {};  ///< When given, the entries show only the other sizes.
    bool metric = false;
};

/// Each single-size check answers only for its own size, so that the grid marks the cell that is wrong.
/// They may all pass for a combination that does not exist: `FindMatlAbbrSize4` judges the whole.
class MaterialMatch : public CatalogueView {
public:
    using CatalogueView::CatalogueView;

    enum class Size1Check { Lenient, Strict };
    bool FindMatlAbbrSize1(const ItemKey& item, Size1Check check = Size1Check::Lenient) const;
    /// On a hanger line the second size is a rod length, which goes by half inches.
    bool FindMatlAbbrSize2(const ItemKey& item, bool hanger) const;
    bool FindMatlAbbrSize3(const ItemKey& item) const;
    /// The check of the fourth size.
    bool FindMatlItem(const ItemKey& item) const;
    bool FinishesInMatl(const ItemKey& item) const;
    /// Whether the branch stocks the part that an assembly's third size names.
    bool FindMatlAssembly(const ItemKey& assembly, int branch) const;
    /// The whole combination. Forgives an empty finish, "BULL", and a fitting's sizes in another order.
    ItemMatch FindMatlAbbrSize4(const ItemKey& item, RodCutSettings settings = RodCutSettings::Apply) const;

    /// The item of exactly these sizes, as far as the family has sizes. Both ignore the length flags.
    const Row* LocateMatlBySizes(const ItemKey& item) const;
    QString GetMatlListNoOf(const ItemKey& item) const;
    /// The item's own finish, or "Black" when it exists only so.
    QString ItemFinishInMatl(const ItemKey& item) const;
    bool AbbrHasFinish(const QString& abbr, const QString& finish) const;
    QString LargestSizeOfAbbrFinish(const QString& abbr, const QString& finish) const;

    /// One entry for each combination of sizes, smallest first.
    QStringList FillMatlSizes(const SizeListFilter& filter) const;
};

}  // namespace korvel

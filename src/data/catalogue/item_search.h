// Searching the items by family, sizes and finish. A size that an item lacks is stored as "" or as Null.
#pragma once

#include <array>

#include "data/catalogue/item_key.h"
#include "platform/db/value.h"

namespace korvel {

class Catalogue;

/// Every search gives the first match in list-number order, or nullptr.
class ItemSearch {
public:
    static constexpr int kAllSizes = 4;

    /// `key` is trimmed; a size that is a length is searched as "".
    ItemSearch(const Catalogue& tables, const ItemKey& key);

    /// By the family, the finish and the first `sizeCount` sizes, as they stand.
    const Row* By(int sizeCount) const;
    /// Turns the first run of missing sizes into Null, one by one, and searches after each. They stay Null.
    const Row* WithNulls(int sizeCount);
    /// As it stands, with Nulls, and, when no size is given, with "" for the first size alone.
    const Row* HoweverStored(int sizeCount);
    /// With the two run sizes exchanged and, on a cross, the two outlet sizes.
    const Row* InAnotherOrder() const;

private:
    const Row* Find(const Value& size1, const Value& size2, const Value& size3, const Value& size4) const;
    bool IsMissing(int size) const;

    const Catalogue& tables_;
    Value abbr_;
    std::array<Value, kAllSizes> sizes_;
    Value finish_;
};

}  // namespace korvel

/*
 * Looks up one item by abbreviation, finish and a chosen number of sizes, allowing for sizes
 * stored as Null or empty and for tees listed in another order. `HoweverStored` tries the sizes as
 * given and then with Nulls, overwriting `sizes_` as it goes, so later calls on the same search
 * see the changed sizes. `InAnotherOrder` only reads them.
 */
#include "data/catalogue/item_search.h"

#include <algorithm>

#include "data/catalogue/catalogue.h"
#include "schema/catalogue.h"

namespace korvel {

using namespace cat::Matl;

ItemSearch::ItemSearch(const Catalogue& tables, const ItemKey& key)
    : tables_(tables),
      abbr_(key.abbr),
      sizes_{key.ftInchEqualSize1 ? QString() : key.size1, key.ftInchEqualSize2 ? QString() : key.size2, key.size3,
             key.size4},
      finish_(key.finish) {}

// Sizes beyond the count are not compared at all, so the first item in catalogue order wins
// whatever they hold.
const Row* ItemSearch::By(int sizeCount) const {
    const auto& [size1, size2, size3, size4] = sizes_;
    switch (sizeCount) {
        case 0: return tables_.Find(kTable, {Abbr, Finish}, {abbr_, finish_});
        case 1: return tables_.Find(kTable, {Abbr, Size1, Finish}, {abbr_, size1, finish_});
        case 2: return tables_.Find(kTable, {Abbr, Size1, Size2, Finish}, {abbr_, size1, size2, finish_});
        case 3: return tables_.Find(kTable, {Abbr, Size1, Size2, Size3, Finish}, {abbr_, size1, size2, size3, finish_});
        case kAllSizes: return Find(size1, size2, size3, size4);
        default: return nullptr;
    }
}

const Row* ItemSearch::WithNulls(int sizeCount) {
    int size = 0;
    while (size < sizeCount && !IsMissing(size))
        ++size;
    // Turns the first run of missing sizes to Null one by one, searching after each. Sizes "2",
    // "", "" with a count of 3 try "2", Null, "" and then "2", Null, Null.
    for (; size < sizeCount && IsMissing(size); ++size) {
        sizes_[size] = {};
        if (const Row* item = By(sizeCount))
            return item;
    }
    return nullptr;
}

const Row* ItemSearch::HoweverStored(int sizeCount) {
    if (const Row* item = By(sizeCount))
        return item;
    if (const Row* item = WithNulls(sizeCount))
        return item;
    // The last attempt is only for an item without any sizes: the first is searched as empty text
    // and the others as Null.
    if (!std::all_of(sizes_.begin(), sizes_.begin() + sizeCount, std::mem_fn(&Value::IsNull)))
        return nullptr;
    sizes_[0] = QString();
    return By(sizeCount);
}

const Row* ItemSearch::InAnotherOrder() const {
    if (IsMissing(0) || IsMissing(1) || IsMissing(2))
        return nullptr;
    // Sizes 3, 2, 1, .5 are tried as 2, 3, 1, .5, then 3, 2, .5, 1, then 2, 3, .5, 1. With three
    // sizes only the first swap applies.
    const auto& [run1, run2, outlet1, outlet2] = sizes_;
    const Row* item = Find(run2, run1, outlet1, outlet2);
    if (item || IsMissing(3))
        return item;
    item = Find(run1, run2, outlet2, outlet1);
    return item ? item : Find(run2, run1, outlet2, outlet1);
}

const Row* ItemSearch::Find(const Value& size1, const Value& size2, const Value& size3, const Value& size4) const {
    return tables_.Find(kTable, {Abbr, Size1, Size2, Size3, Size4, Finish},
                        {abbr_, size1, size2, size3, size4, finish_});
}

bool ItemSearch::IsMissing(int size) const {
    return sizes_[size].ToText().isEmpty();
}

}  // namespace korvel

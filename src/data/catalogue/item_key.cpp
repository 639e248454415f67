/*
 * Builds an item key from a row and derives changed copies of it. Apart from `Of`, the methods
 * start from an existing key and leave it untouched, so one key can serve several lookups in turn.
 */
#include "data/catalogue/item_key.h"

#include "platform/db/row.h"
#include "schema/catalogue.h"
#include "tessellib/text.h"

namespace korvel {

ItemKey ItemKey::Of(const Row& row) {
    // Rows of different tables come here, so each column is tested before it is read; an absent
    // one gives an empty text or false.
    const auto text = [&](ColumnName column) { return row.Has(column) ? row.Trimmed(column) : QString(); };
    const auto flag = [&](const Column<bool>& column) { return row.Has(column) && row[column]; };
    return {.abbr = text(cat::Matl::Abbr),
            .size1 = text(cat::Matl::Size1),
            .size2 = text(cat::Matl::Size2),
            .size3 = text(cat::Matl::Size3),
            .size4 = text(cat::Matl::Size4),
            .finish = text(cat::Matl::Finish),
            .ftInchEqualSize1 = flag(cat::Matl::FtInchEqualSize1),
            .ftInchEqualSize2 = flag(cat::Matl::FtInchEqualSize2)};
}

ItemKey ItemKey::WithAbbr(const QString& other) const {
    ItemKey key = *this;
    key.abbr = other;
    return key;
}

ItemKey ItemKey::WithSize2(const QString& other) const {
    ItemKey key = *this;
    key.size2 = other;
    return key;
}

ItemKey ItemKey::WithFinish(const QString& other) const {
    ItemKey key = *this;
    key.finish = other;
    return key;
}

ItemKey ItemKey::WithoutLengths() const {
    // The two flags are left out of the list and take their default, false.
    return {abbr, size1, size2, size3, size4, finish};
}

ItemKey ItemKey::Trimmed() const {
    // The values are matched by position, so they must keep the order of the fields.
    return {Trim(abbr),  Trim(size1),  Trim(size2),      Trim(size3),
            Trim(size4), Trim(finish), ftInchEqualSize1, ftInchEqualSize2};
}

}  // namespace korvel

// The short codes by which spreadsheets and the ordering system know an item.
#pragma once

#include "data/catalogue/item_key.h"

namespace korvel {

/// "2" gives "K". A size without a letter is its decimal text without the point.
QString SizeLetter(const QString& size);
QString ItemSizesText(const ItemKey& item);
/// A black TEE of 2 x 2 x 1 is "TEEBKKG".
QString CompactItemCode(const ItemKey& item);
/// With `insert`, puts the measure behind the first "=" of a customer's item text.
QString ParseMeasure(const QString& text, const QString& measure, bool insert);

}  // namespace korvel

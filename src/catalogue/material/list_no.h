// How an item's list number and a family's prefix are made of the codes of its classification.
#pragma once

#include <QString>

namespace korvel {

class Row;

/// The trimmed code, padded on the left with "0" to `width`; a longer code gives its last `width` characters.
QString ListNoField(const QString& code, int width);

/// GG-KKK-T-AA-F-SSSS, from the codes that a `Matl` row copies.
QString ComposeListNo(const Row& item);
/// GG-KKK-T-AA, from an `Abbr` row's copies and its own code.
QString ComposeAbbrListNo(const Row& abbr);

/// A code typed shorter than `width` is trimmed and padded with "0"; any other is kept as typed.
QString PadTypedCode(const QString& typed, int width);

}  // namespace korvel

// The size codes that end every list number. Stored list numbers depend on these rules exactly as they are,
// odd roundings included: do not tidy them.
#pragma once

#include "platform/system/error.h"

namespace korvel {

/// A size that is not a number stops the rules with this.
struct SizeTextError : Error {
    using Error::Error;
};

/// "1.25" gives "1.3", "2.0" gives "2", "0.5" gives ".5".
QString NormalisedSize(const QString& size);
/// Ten times the size, rounded up: "2" gives "20", ".75" gives "08"; above 99 the letter code unless `noLetters`.
QString SizeNumCode(const QString& size, bool noLetters);
/// From 10 up, a letter and the tenths: "10" gives "A0", "10.5" gives "A5", "144" gives "ZQ".
QString SizeLetterCode(const QString& size);
/// One character for a second, third or fourth size; empty for a size outside the table.
QString LaterSizeCode(const QString& size);

/// The code of a size row by its sizes, before it is widened to four characters; empty without sizes.
QString SizeCodeByRules(const QString& size1, const QString& size2, const QString& size3, const QString& size4);
/// As a code is stored: one shorter than four characters is padded with "0" on the left.
QString StoredSizeCode(const QString& code);

}  // namespace korvel

// Sizes as reports and labels print them, and what follows from a nominal size.
#pragma once

#include <QStringList>

#include "platform/db/value.h"

namespace korvel {

/// ".7" gives "3/4". "1.2" gives "1-1/4" only with the option `fracOver1`.
QString DecimalSizeToNominal(const Value& size, bool fracOver1);
/// "1.2" always gives "1 1/4".
QString DecimalSizeToNominalBlank(const Value& size);
/// The first of two size columns: "1/2 x" when a second size follows.
QString SizePairText(const Value& size1, const Value& size2, bool fracOver1);

/// "2   x 1.2": each size fills three characters.
QString PipeDescription(const Value& size1, const Value& size2, const Value& size3, const Value& size4);
/// "2 x 1.2"
QString PipeDescriptionShort(const Value& size1, const Value& size2, const Value& size3, const Value& size4);
/// "2 x 1 1/4"
QString ItemDescription(const Value& size1, const Value& size2, const Value& size3, const Value& size4);
/// `ItemDescription` with `fracOver1`, else `PipeDescriptionShort`.
QString ItemDescriptionShort(const Value& size1, const Value& size2, const Value& size3, const Value& size4,
                             bool fracOver1);
/// `ItemDescription`, an inch mark and a blank.
QString ItemDescriptionInches(const Value& size1, const Value& size2, const Value& size3, const Value& size4);

/// 2.25 gives "2 1/4"; what is no quarter is written as a decimal.
QString FloatToSizeText(double value);
QString FloatToText1(double value);
QString StripLeadingZero(const QString& text);

/// "" for the largest size, and for a text that is no pipe size.
QString NextLargerPipeSize(const QString& size);
QString HangerRodSizeForPipe(const Value& size);
QString HangerRodSizeForPipe2(const Value& size);
/// The catalogue's weight, unless it is missing or too light for a rod of six feet or more.
double ThreadedRodWeight(const QString& rodSize, int inches, float catalogueWeight);
/// Inches between welds. `minWeld6` is the setting of the job's branch.
float WeldSpacingForSize(float size, bool minWeld6);

/// With the option `weldThrdFitLoose`, a made-on fitting on welded pipe ships loose instead.
constexpr bool MadeOnFittingAllowed(bool isMadeOnGroup, bool welded, bool weldThrdFitLoose) {
    return !(weldThrdFitLoose && welded && isMadeOnGroup);
}

/// "0", then "2" to "48" in half inches. The nipple length settings hold an index into it, less one.
const QStringList& NippleLengthTable();

}  // namespace korvel

// The size of type that fills a box on a printed sheet.
#pragma once

#include <QFont>

namespace korvel {

/// In points, for the family and style of `font`. Sizes above 40 keep a margin of two percent; an empty text
/// is measured as "A".
int FitTextToWidth(const QString& text, QFont font, double widthInches, double heightInches);

/// How far the family's letters reach above and below the baseline at `points`, in inches.
struct TextExtent {
    double ascent = 0;
    double descent = 0;
};
TextExtent TextExtentOf(QFont font, double points);

}  // namespace korvel

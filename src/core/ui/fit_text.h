// The size of type that fills a box on a printed sheet.
#pragma once

#include <QFont>

namespace korvel {

/// In points, for the family and style of `font`. Sizes above 40 keep a margin of two percent; an empty text
/// is measured as "A".
int FitTextToWidth(const QString& text, QFont font, double widthInches, double heightInches);

}  // namespace korvel

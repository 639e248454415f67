// The fonts behind a report's font names. Texts are measured by the fonts' design, never by a screen or a printer,
// so a column that fits on one machine fits on all.
#pragma once

#include <QFont>

#include "platform/report/document.h"

namespace korvel {

/// Fonts are sized in whole units; at this many to the inch, that is a hundredth of a point.
inline constexpr double kUnitsPerInch = 7200;

/// For a painter that counts in those units.
QFont TypefaceOf(const ReportFont& font);
/// In inches.
double WidthOfText(const QString& text, const ReportFont& font);

}  // namespace korvel

// Range checks of typed option values. Each returns the text as it was, or the value that takes its place.
#pragma once

#include <QString>

namespace korvel {

/// The label's horizontal and vertical offsets: "0" outside -25 to 100, and outside -35 to 100.
QString ClampPercent(const QString& text);
QString ClampPercent2(const QString& text);

/// The ratio of wide to narrow bars: one decimal, from "2.0" to "3.0".
QString FixDecimalPlace(const QString& text);

QString ClampRange8To12(const QString& text);
QString ClampRange1To2(const QString& text);

/// These allow any number above 0, so "0.5" stays.
QString ClampRange1To20(const QString& text);
QString ClampRange1To5(const QString& text);

/// The number that the text starts with. Whatever follows it could be a command to the label printer.
QString LeadingNumberText(const QString& text);

}  // namespace korvel

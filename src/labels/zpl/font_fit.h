// Narrowing the letters of a long piece name, so that it keeps to its place on the label.
#pragma once

#include <QString>

namespace korvel {

/// The character width in dots. `maxWidth` is in pixels of the printer's font at ten points.
int FitFontSize(const QString& text, int maxWidth, double scale = 1);

}  // namespace korvel

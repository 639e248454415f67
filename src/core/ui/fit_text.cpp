#include "core/ui/fit_text.h"

#include <QFontMetricsF>

namespace korvel {

int FitTextToWidth(const QString& text, QFont font, double widthInches, double heightInches) {
    // Measured once, large and unhinted, so that the result does not depend on the screen.
    constexpr int kMeasuredSize = 2048;
    constexpr double kPointsPerInch = 72;
    constexpr int kLargestWithoutMargin = 40;
    font.setPixelSize(kMeasuredSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text.isEmpty() ? "A" : text);
    const double scale = std::min(widthInches / std::max(width, 1.0), heightInches / metrics.height());
    const int size = std::max(1, static_cast<int>(scale * kPointsPerInch * kMeasuredSize));
    return size > kLargestWithoutMargin ? static_cast<int>(size * 0.98) : size;
}

}  // namespace korvel

/*
 * Both functions measure a font once at a fixed large size and scale the result linearly, one to
 * find the size that fits a box and the other to turn a size into inches.
 */
#include "core/ui/fit_text.h"

#include <QFontMetricsF>

namespace korvel {

namespace {

// Measured once, large and unhinted, so that the result does not depend on the screen.
constexpr int kMeasuredSize = 2048;
constexpr double kPointsPerInch = 72;

QFontMetricsF Measured(QFont font) {
    font.setPixelSize(kMeasuredSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(font);
}

}  // namespace

int FitTextToWidth(const QString& text, QFont font, double widthInches, double heightInches) {
    constexpr int kLargestWithoutMargin = 40;
    const QFontMetricsF metrics = Measured(font);
    const double width = metrics.horizontalAdvance(text.isEmpty() ? "A" : text);
    const double scale = std::min(widthInches / std::max(width, 1.0), heightInches / metrics.height());
    // The tighter of width and height decides. A text 4096 units wide in a box 4 inches wide gives
    // 4 / 4096 * 72 * 2048 = 144, which the margin then cuts to 141.
    const int size = std::max(1, static_cast<int>(scale * kPointsPerInch * kMeasuredSize));
    return size > kLargestWithoutMargin ? static_cast<int>(size * 0.98) : size;
}

TextExtent TextExtentOf(QFont font, double points) {
    const QFontMetricsF metrics = Measured(font);
    const double inchesPerUnit = points / kPointsPerInch / kMeasuredSize;
    return {metrics.ascent() * inchesPerUnit, metrics.descent() * inchesPerUnit};
}

}  // namespace korvel

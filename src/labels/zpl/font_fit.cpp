#include "labels/zpl/font_fit.h"

#include <array>

#include "tessellib/text.h"

namespace korvel {
namespace {

constexpr int kFullSize = 59;

// A bold condensed sans serif, from the blank to the tilde. It is a table so that every machine writes the same file.
constexpr std::array<quint8, 95> kPixelWidths = {
    3,  4, 5, 6, 6, 10, 8, 3, 4, 4, 4, 6, 3, 4,  3, 3, 6, 6, 6, 6, 6, 6, 6, 6,  6, 6, 4, 4, 6, 6, 6, 7,
    11, 8, 8, 8, 8, 7,  7, 9, 8, 3, 6, 8, 7, 9,  8, 9, 7, 9, 8, 7, 7, 8, 7, 10, 7, 7, 7, 4, 3, 4, 6, 6,
    4,  6, 7, 6, 7, 6,  4, 7, 7, 3, 3, 6, 3, 10, 7, 7, 7, 7, 4, 6, 4, 7, 6, 9,  6, 6, 5, 4, 3, 4, 6};
constexpr int kOtherPixelWidth = 8;

int PixelWidth(QStringView text) {
    int width = 0;
    for (const QChar c : text) {
        const std::size_t place = c.unicode() - u' ';
        width += place < kPixelWidths.size() ? kPixelWidths[place] : kOtherPixelWidth;
    }
    return width;
}

}  // namespace

int FitFontSize(const QString& text, int maxWidth, double scale) {
    const int width = PixelWidth(TrimView(text));
    const int size = width > maxWidth ? maxWidth * kFullSize / width : kFullSize;
    return static_cast<int>(size * scale);
}

}  // namespace korvel

#include "platform/report/typefaces.h"

#include <QFontMetricsF>
#include <QHash>
#include <map>

namespace korvel {
namespace {

constexpr double kPointsPerInch = 72;
/// The grid that the fonts were drawn on: at this size every width is a whole number.
constexpr int kDesignSize = 2048;

/// The fonts that are installed with the program, each as wide as the one it stands for.
QString FamilyOf(const QString& name) {
    const std::pair<const char*, const char*> families[] = {
        {"Courier New", "Liberation Mono"}, {"Times New Roman", "Liberation Serif"}, {"Calibri", "Carlito"}};
    for (const auto& [asked, installed] : families) {
        if (name.compare(QLatin1String(asked), Qt::CaseInsensitive) == 0)
            return installed;
    }
    return "Liberation Sans";
}

QFont Unhinted(const ReportFont& font, int size) {
    QFont typeface(FamilyOf(font.name));
    typeface.setPixelSize(std::max(size, 1));
    typeface.setBold(font.bold);
    typeface.setKerning(false);
    typeface.setHintingPreference(QFont::PreferNoHinting);
    // Without ligatures a text is as wide as its letters, and can be searched for in the PDF.
    typeface.setStyleStrategy(QFont::PreferNoShaping);
    return typeface;
}

}  // namespace

QFont TypefaceOf(const ReportFont& font) {
    return Unhinted(font, qRound(std::abs(font.size) * kUnitsPerInch / kPointsPerInch));
}

double WidthOfText(const QString& text, const ReportFont& font) {
    thread_local std::map<std::pair<QString, bool>, QHash<QChar, double>> measured;
    QHash<QChar, double>& widths = measured[{font.name, font.bold}];
    double total = 0;
    for (const QChar letter : text) {
        auto known = widths.constFind(letter);
        if (known == widths.cend())
            known = widths.insert(letter, QFontMetricsF(Unhinted(font, kDesignSize)).horizontalAdvance(letter));
        total += *known;
    }
    return total / kDesignSize * std::abs(font.size) / kPointsPerInch;
}

}  // namespace korvel

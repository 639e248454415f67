// Barcodes and QR codes as bars, so that a report draws them as sharp on paper as in a PDF.
#pragma once

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace korvel {

class Report;

enum class BarcodeKind {
    Code128,  ///< Set B: the printable ASCII characters.
    /// Code 128 again, its digits in pairs (set C), so half as wide: a long code of digits that set B would make too
    /// wide for the page. A scanner reads the same text from it.
    Code128Digits,
    QrCode,
};

/// A symbol measured in modules, with its quiet zones.
struct BarcodeSymbol {
    QSizeF size;
    std::vector<QRectF> bars;  ///< The dark parts.
};

/// None for a text that the symbology cannot hold.
std::optional<BarcodeSymbol> EncodeBarcode(BarcodeKind kind, const QString& text);

/// Fills the bars from the symbol's top left corner, each module so many inches wide and high.
void DrawBarcode(Report& report, QPointF corner, QSizeF module, const BarcodeSymbol& symbol);

}  // namespace korvel

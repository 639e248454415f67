// Reads a label file back as the label printer lays it out: where each text, barcode and drawing lands, which of
// them cross, and a picture of each label to look at.
#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>
#include <vector>

namespace korvel {

/// Printer dots across every label, and down the two stocks.
inline constexpr int kLabelWidth = 850;
inline constexpr int kSmallStockHeight = 309;
inline constexpr int kLargeStockHeight = 412;

struct LabelField {
    enum class Kind {
        Text,
        Barcode,
        Drawing,  ///< An outline, a rule or a dot of an arrow.
        Ground,   ///< A band, a background or the white box behind a barcode: what text is printed over.
    };
    Kind kind;
    QRect box;
    QString data;  ///< The text, or the barcode's code.
    bool white = false;
    QPoint origin;  ///< Of a text's cell, and its font: width by height.
    QSize font;
};

struct PrintedLabel {
    int number = 0;  ///< From 1, in the file's order.
    bool reversePrint = false;
    std::vector<LabelField> fields;

    /// Its texts, joined by "|".
    QString Texts() const;
};

/// Every label of a ZPL file: fields placed by ^FO or ^FT, ^A fonts, ^FB blocks, ^GB boxes, ^BY and the
/// barcodes (^BC, ^B3, ^B2, ^BQ). Text is measured in a bold condensed face of the printer's proportions.
std::vector<PrintedLabel> ReadLabels(const QString& zpl);

/// "label 3: 'HYBRID - Lubrizol' crosses '1 1/4 x 1'" for each two texts, barcodes or drawings whose boxes cross
/// (drawings may touch each other), and for each field that runs off the stock.
QStringList Collisions(const PrintedLabel& label, int stockHeight);
QStringList Collisions(const std::vector<PrintedLabel>& labels, int stockHeight);

/// The label as printed, black on white, with colliding fields outlined in red.
QImage Draw(const PrintedLabel& label, int stockHeight);
/// The labels one under the other, into the screenshot folder when the tests are asked for pictures.
void SaveLabelSheet(const std::vector<PrintedLabel>& labels, int stockHeight, const QString& name);

}  // namespace korvel

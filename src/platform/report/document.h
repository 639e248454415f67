// A finished report: pages of marks, ready for any output and for a test to read.
// Positions are inches from the page's top left corner; a text's y is its baseline.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace korvel {

/// Pen widths and bitmap scales count dots of this size, whatever the output.
inline constexpr int kReportDpi = 600;

struct PageMargins {
    double left = 0.5;
    double top = 0.5;
    double right = 0.5;
    double bottom = 0.5;
};

struct ReportFont {
    QString name = "Arial";
    double size = 10;  ///< Points.
    bool bold = false;
    bool underline = false;
    QColor color = Qt::black;
    int rotation = 0;  ///< Degrees counter-clockwise, about the start of the baseline.
    /// Filled behind the text, from the baseline to the font's height above it, as an emphasis.
    std::optional<QColor> background = {};

    bool operator==(const ReportFont&) const = default;
};

struct ReportPen {
    int width = 1;
    bool dotted = false;
    QColor color = Qt::black;
};

struct TextMark {
    QString text;
    double x = 0;
    double y = 0;
    ReportFont font;
};

struct LineMark {
    QPolygonF points;
    ReportPen pen;
};

struct ShapeMark {
    enum class Kind { Rectangle, Ellipse };
    Kind kind = Kind::Rectangle;
    QRectF box;
    std::optional<ReportPen> outline;
    std::optional<QColor> fill;
};

struct BitmapMark {
    QImage image;
    QRectF box;
};

/// Rectangles filled without an outline, in the order drawn, as a barcode's bars are: a long report holds thousands
/// of barcodes until it is written, and each bar as a mark of its own took four times the room.
struct BarsMark {
    std::vector<QRectF> boxes;
    QColor fill;
};

using PageMark = std::variant<TextMark, LineMark, ShapeMark, BitmapMark, BarsMark>;

/// A page's marks, in the order drawn: a later one covers an earlier. A finished page keeps them packed, each font
/// and pen once for the marks that follow it: a long report holds all its pages until it is written, and a text
/// with its own copy of its font, in a slot as large as the largest kind of mark, took six times the room.
class ReportPage {
public:
    std::vector<PageMark> Marks() const;
    std::vector<TextMark> Texts() const;

private:
    friend class Report;

    void Add(PageMark mark);
    /// Packs the marks; nothing more is printed on the page.
    void Finish();

    std::vector<PageMark> open_;  ///< While the page is printed on.
    QByteArray packed_;
    std::vector<QImage> images_;  ///< Shared with whoever drew them; the packed marks name them by place.
};

struct ReportDocument {
    QString title;
    QSizeF paper;
    std::vector<ReportPage> pages;
};

}  // namespace korvel

#include "platform/report/page_painter.h"

#include <QPainter>

#include "platform/report/typefaces.h"

namespace korvel {
namespace {

QRectF InUnits(const QRectF& box) {
    return {box.topLeft() * kUnitsPerInch, box.size() * kUnitsPerInch};
}

QPen PenOf(const ReportPen& pen) {
    const double width = std::max(pen.width, 1) * kUnitsPerInch / kReportDpi;
    QPen drawn(pen.color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (pen.dotted) {
        // Dots as close as a hairline is thin would run together.
        const double step = std::max(kUnitsPerInch / 50 / width, 2.0);
        drawn.setDashPattern({step, step});
    }
    return drawn;
}

class MarkPainter {
public:
    explicit MarkPainter(QPainter& painter) : painter_(painter) {}

    void operator()(const TextMark& mark) {
        if (font_ != mark.font)
            painter_.setFont(TypefaceOf(mark.font));
        font_ = mark.font;
        painter_.setPen(mark.font.color);
        const QPointF start = QPointF(mark.x, mark.y) * kUnitsPerInch;
        if (mark.font.rotation == 0)
            return DrawText(start, mark);
        painter_.save();
        painter_.translate(start);
        painter_.rotate(-mark.font.rotation);
        DrawText({}, mark);
        painter_.restore();
    }

    void operator()(const LineMark& mark) {
        painter_.setPen(PenOf(mark.pen));
        painter_.drawPolyline(QTransform::fromScale(kUnitsPerInch, kUnitsPerInch).map(mark.points));
    }

    void operator()(const ShapeMark& mark) {
        painter_.setPen(mark.outline ? PenOf(*mark.outline) : QPen(Qt::NoPen));
        painter_.setBrush(mark.fill ? QBrush(*mark.fill) : QBrush());
        if (mark.kind == ShapeMark::Kind::Ellipse)
            painter_.drawEllipse(InUnits(mark.box));
        else
            painter_.drawRect(InUnits(mark.box));
    }

    void operator()(const BitmapMark& mark) { painter_.drawImage(InUnits(mark.box), mark.image); }

private:
    void DrawText(QPointF start, const TextMark& mark) {
        if (mark.font.background) {
            const double size = painter_.font().pixelSize();
            const double width = WidthOfText(mark.text, mark.font) * kUnitsPerInch;
            painter_.fillRect(QRectF(start.x(), start.y() - size * 0.8, width, size * 0.9), *mark.font.background);
        }
        painter_.drawText(start, mark.text);
        if (!mark.font.underline)
            return;
        const double size = painter_.font().pixelSize();
        const double width = WidthOfText(mark.text, mark.font) * kUnitsPerInch;
        painter_.fillRect(QRectF(start.x(), start.y() + size / 10, width, size / 14), mark.font.color);
    }

    QPainter& painter_;
    std::optional<ReportFont> font_;
};

}  // namespace

void PaintPage(QPainter& painter, const ReportPage& page, double dotsPerInch) {
    painter.save();
    painter.scale(dotsPerInch / kUnitsPerInch, dotsPerInch / kUnitsPerInch);
    // A barcode must not pass through JPEG.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering);
    MarkPainter paint(painter);
    for (const PageMark& mark : page.marks)
        std::visit(paint, mark);
    painter.restore();
}

}  // namespace korvel

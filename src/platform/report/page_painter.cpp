#include "platform/report/page_painter.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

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

/// A text's letters set one after another by their advances, which is all that drawing a text does with fonts
/// that neither kern nor shape. Drawn as a text, every letter's advance was loaded from the font file again; here
/// a font's advances are looked up once for each letter.
class LetterRuns {
public:
    void UseFont(const QFont& font) {
        // Kept from page to page and report to report: a font's letters do not change.
        thread_local QHash<QString, KnownFont> known;
        KnownFont& kept = known[font.key()];
        if (!kept.font.isValid())
            kept.font = QRawFont::fromFont(font);
        font_ = kept.font;
        advances_ = &kept.advances;
    }

    /// Nothing for a letter beyond Latin or one that the font lacks: drawn as a text, it is shaped, or another font
    /// fills it in.
    std::optional<QGlyphRun> Of(const QString& text, QPointF start) {
        for (const QChar letter : text) {
            if (letter.unicode() >= kPlainLetters || !letter.isPrint())
                return std::nullopt;
        }
        const QList<quint32> glyphs = font_.glyphIndexesForString(text);
        if (glyphs.size() != text.size() || glyphs.contains(0))
            return std::nullopt;
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        // Placed as the painter places a text: the start on its grid of 64ths, then advance by advance.
        QPointF at(std::trunc(start.x() * 64) / 64, std::trunc(start.y() * 64) / 64);
        for (const quint32 glyph : glyphs) {
            positions.append(at);
            at.rx() += Advance(glyph);
        }
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        return run;
    }

private:
    struct KnownFont {
        QRawFont font;
        QHash<quint32, double> advances;
    };

    /// Latin letters, which are written left to right and need no shaping.
    static constexpr char16_t kPlainLetters = 0x250;

    double Advance(quint32 glyph) {
        auto known = advances_->constFind(glyph);
        if (known == advances_->cend())
            known = advances_->insert(glyph, font_.advancesForGlyphIndexes({glyph}).value(0).x());
        return *known;
    }

    QRawFont font_;
    QHash<quint32, double>* advances_ = nullptr;
};

class MarkPainter {
public:
    explicit MarkPainter(QPainter& painter) : painter_(painter) {}

    void operator()(const TextMark& mark) {
        if (font_ != mark.font) {
            painter_.setFont(TypefaceOf(mark.font));
            letters_.UseFont(painter_.font());
        }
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

    /// Each bar is drawn as the filled rectangle that it stands for.
    void operator()(const BarsMark& mark) {
        for (const QRectF& box : mark.boxes)
            (*this)(ShapeMark{ShapeMark::Kind::Rectangle, box, std::nullopt, mark.fill});
    }

private:
    void DrawText(QPointF start, const TextMark& mark) {
        if (mark.font.background) {
            const double size = painter_.font().pixelSize();
            const double width = WidthOfText(mark.text, mark.font) * kUnitsPerInch;
            painter_.fillRect(QRectF(start.x(), start.y() - size * 0.8, width, size * 0.9), *mark.font.background);
        }
        if (const auto run = letters_.Of(mark.text, start))
            painter_.drawGlyphRun({}, *run);
        else
            painter_.drawText(start, mark.text);
        if (!mark.font.underline)
            return;
        const double size = painter_.font().pixelSize();
        const double width = WidthOfText(mark.text, mark.font) * kUnitsPerInch;
        painter_.fillRect(QRectF(start.x(), start.y() + size / 10, width, size / 14), mark.font.color);
    }

    QPainter& painter_;
    LetterRuns letters_;
    std::optional<ReportFont> font_;
};

}  // namespace

void PaintPage(QPainter& painter, const ReportPage& page, double dotsPerInch) {
    painter.save();
    painter.scale(dotsPerInch / kUnitsPerInch, dotsPerInch / kUnitsPerInch);
    // A barcode must not pass through JPEG.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::LosslessImageRendering);
    MarkPainter paint(painter);
    for (const PageMark& mark : page.Marks())
        std::visit(paint, mark);
    painter.restore();
}

}  // namespace korvel

/*
 * Draws a laid-out pipe sketch through the report's own pen, font and position. The strokes go
 * down first and the texts over them. Each drawing function changes the report's pen or font for
 * its work and puts the old one back, but the report's y stays where the last text left it.
 */
#include "reports/ui/fab_sketch.h"

#include "platform/report/report.h"
#include "platform/report/typefaces.h"

namespace korvel {

double SketchTextWidth(const QString& text, double points, bool bold) {
    ReportFont font{"Arial", points};
    font.bold = bold;
    return WidthOfText(text, font);
}

void DrawSketchLayout(Report& report, const SketchLayout& layout) {
    DrawStrokes(report, layout.strokes);
    const ReportFont kept = report.font;
    for (const PlacedText& text : layout.texts) {
        report.SetFont("Arial", text.points);
        report.font.bold = text.bold;
        report.font.color = text.blue ? QColor(Qt::blue) : QColor(Qt::black);
        report.y = text.y;
        report.PrintAt(text.x, text.text);
    }
    report.font = kept;
}

void DrawStrokes(Report& report, const SketchStrokes& strokes) {
    const ReportPen kept = report.pen;
    for (const SketchStroke& stroke : strokes) {
        // Width and colour are set afresh for each stroke from the kept pen, so a wide or white
        // stroke does not leak into the next one.
        report.pen.width = stroke.pen > 0 ? stroke.pen : kept.width;
        report.pen.color = stroke.white ? QColor(Qt::white) : kept.color;
        report.DrawPolyline(QPolygonF(QList<QPointF>(stroke.points.begin(), stroke.points.end())));
    }
    report.pen = kept;
}

void PrintFittingLabel(Report& report, const QStringList& lines, double x, double baseY) {
    const ReportFont kept = report.font;
    report.font.size = 10;
    report.font.bold = false;
    const bool three = lines.size() > 2;
    const double first = three ? baseY - 4 * kSketchUnit + 0.01 : baseY;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        report.y = first + 8 * kSketchUnit * static_cast<double>(i);
        report.PrintAt(x, lines[i]);
    }
    report.font = kept;
}

}  // namespace korvel

#include "reports/ui/fab_sketch.h"

#include "platform/report/report.h"

namespace korvel {

void DrawStrokes(Report& report, const SketchStrokes& strokes) {
    const ReportPen kept = report.pen;
    for (const SketchStroke& stroke : strokes) {
        report.pen.width = stroke.pen > 0 ? stroke.pen : kept.width;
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

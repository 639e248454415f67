// The strokes of a pipe sketch, worked out without a page: boxes, circles, arcs and crosses, and the fittings
// welded to a pipe's ends, each fitting a row of a table. Measures are inches; a sketch unit is 1/72 inch.
#pragma once

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace korvel {

inline constexpr double kSketchUnit = 1.0 / 72;

struct SketchStroke {
    std::vector<QPointF> points;
    int pen = 0;         ///< Device pixels; 0 keeps the pen that the caller set.
    bool white = false;  ///< Blanks what is under it.
};

using SketchStrokes = std::vector<SketchStroke>;

/// Bearings are degrees clockwise from straight up, and may pass 360.
QPointF PointAtBearing(QPointF centre, double radius, double bearing);
/// A point every five degrees from one bearing to the other.
SketchStroke ArcStroke(QPointF centre, double radius, int from, int to, int pen);
/// A filled circle is rings half a unit apart, down to nothing.
SketchStrokes CircleStrokes(QPointF centre, double radius, bool filled);
/// Open on its side from (x2, y1) to (x1, y1) unless closed.
SketchStroke BoxStroke(QPointF corner1, QPointF corner2, bool close);
/// The diagonals of the rectangle, three units in from each side.
SketchStrokes CrossStrokes(QPointF corner1, QPointF corner2);

enum class EndFitting {
    ElbowLeftUp,
    ElbowRightUp,
    ElbowLeftDown,
    ElbowRightDown,
    Elbow45LeftUp,
    Elbow45RightUp,
    Elbow45LeftDown,
    Elbow45RightDown,
    ElbowLeftEndOn,
    ElbowRightEndOn,
    TeeUp,
    TeeDown,
    TeeEndOn,
    Tee45Up,
    Tee45Down,
    BullTee,
    BullTeeEndOn,
    BullTee45,
};

enum class PipeEnd { Left = 0, Right = 1 };
enum class Facing { Towards = 0, Away = 1 };

struct FittingPlace {
    double leftX = 0;
    double rightX = 0;
    double baseY = 0;
    bool dimensionsLeftToRight = true;  ///< Decides which of towards and away shows the centre dot.
};

/// The outline of the fitting at one end of the pipe; straight lines keep the caller's pen.
SketchStrokes EndFittingStrokes(EndFitting fitting, PipeEnd end, Facing facing, const FittingPlace& place);

/// Seen from the other side of the pipe, towards and away change places.
void MirrorOrientations(QString& left, QString& right);

}  // namespace korvel

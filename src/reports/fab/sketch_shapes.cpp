/*
 * Turns a pipe-end fitting into pen strokes, lists of points in inches for a caller to draw in
 * order. EndFittingStrokes finds the fitting's row in a static table, sets an anchor by the pipe's
 * end, scales the row's paths and arcs to inches, then adds the rings, crosses and dots that hang
 * on the facing or the row's flags. Arcs and circles are chains of short chords whose points come
 * from PointAtBearing. Nothing but the constant table is kept between calls, so their order does
 * not matter. MirrorOrientations stands apart and swaps orientation codes.
 */
#include "reports/fab/sketch_shapes.h"

#include <QRectF>
#include <QtMath>
#include <initializer_list>

namespace korvel {
namespace {

// Factor from table units to inches: 36 units come out as half an inch.
constexpr double u = kSketchUnit;
constexpr int kBoxPen = 4;
constexpr int kCirclePen = 3;
constexpr int kCrossPen = 5;
constexpr int kJointPen = 8;
constexpr double kDotRadius = 1.5;
// In inches, unlike the table's figures. CrossStrokes takes 3 units off each side, which would
// leave half a unit of a 3.5-unit half-width; with this margin about 1.7 units remain (0.0486 +
// 0.017 - 0.0417 = 0.0239 inch).
constexpr double kCrossMargin = 0.017;

// Centre and radius are in units from the anchor, the bearings are those of PointAtBearing, and
// the pen is in device pixels. An arc over the top keeps `to` above `from` by passing 360: 300 to
// 415 ends at bearing 55, while 300 to 55 would give a lone point.
struct Arc {
    double x, y, radius;
    int from, to, pen;
};

using Path = std::initializer_list<QPointF>;

/// One fitting as the table draws it, in units from its anchor on the pipe's base line.
struct FittingRow {
    EndFitting fitting;
    std::optional<PipeEnd> end;  ///< The bull-head tees have a figure for each end; the rest serve both.
    // Each inner list is one unbroken line, with x to the right and y down the page. The edges lie
    // at y -3 and 4, so the end-on figures have their centres at 0.5.
    std::vector<std::vector<QPointF>> paths;
    // In a row with `cross` set the first arc must be the mouth circle, because the cross is
    // centred on it.
    std::vector<Arc> arcs;
    // Must be set in a row with `facing`, where it is read without a test; it is also the centre
    // of an end-on elbow's mouth.
    std::optional<QPointF> dot = {};
    bool facing = false;  ///< Takes towards or away, and so the dot rule.
    bool cross = false;   ///< The run of a bull-head tee seen end on.
};

// clang-format off
const std::vector<FittingRow>& Table() {
    using enum EndFitting;
    // Built on the first call and kept, so references to its rows stay good. Arcs have to meet the
    // paths: in the first row the arc about (-3, -6) with radius 3 starts at bearing 180, which is
    // (-3, -3), the end of the first path, and stops at 270, which is (-6, -6), the start of the
    // second. Move a path's end and its arc must follow.
    static const std::vector<FittingRow> rows{
        {ElbowLeftUp, {}, {{{0, -3}, {-3, -3}}, {{-6, -6}, {-6, -9}, {-13, -9}, {-13, -6}}, {{-3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{-3, -6, 3, 180, 270, 8}, {-3, -6, 10, 180, 270, 8}}},
        {ElbowRightUp, {}, {{{0, -3}, {3, -3}}, {{6, -6}, {6, -9}, {13, -9}, {13, -6}}, {{3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{3, -6, 3, 90, 180, 8}, {3, -6, 10, 90, 180, 8}}},
        {ElbowLeftDown, {}, {{{0, 4}, {-3, 4}}, {{-6, 7}, {-6, 10}, {-13, 10}, {-13, 7}}, {{-3, -3}, {0, -3}}, {{0, 4}, {0, -3}}},
         {{-3, 7, 3, 270, 360, 8}, {-3, 7, 10, 270, 360, 8}}},
        {ElbowRightDown, {}, {{{0, 4}, {3, 4}}, {{6, 7}, {6, 10}, {13, 10}, {13, 7}}, {{3, -3}, {0, -3}}, {{0, 4}, {0, -3}}},
         {{3, 7, 3, 0, 90, 8}, {3, 7, 10, 0, 90, 8}}},
        {Elbow45LeftUp, {}, {{{0, -3}, {-3, -3}}, {{-3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{-3, -6, 3, 180, 240, 8}, {-9.3, -2.6, 4, 300, 415, 6}, {-9.3, -5.8, 3.6, 115, 240, 6}, {-3, -6, 10, 180, 260, 8}},
         QPointF(-9.3, -4.4), true},
        {Elbow45RightUp, {}, {{{0, -3}, {3, -3}}, {{3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{3, -6, 3, 120, 180, 8}, {9.3, -2.6, 4, 300, 415, 6}, {9.3, -5.8, 3.6, 115, 240, 6}, {3, -6, 10, 100, 180, 8}},
         QPointF(9.3, -4.4), true},
        {Elbow45LeftDown, {}, {{{0, 4}, {-3, 4}}, {{-3, -3}, {0, -3}}, {{0, 4}, {0, -3}}},
         {{-3, 7, 3, 290, 360, 8}, {-9.3, 7.1, 3.6, 290, 425, 6}, {-9.3, 4.2, 4, 125, 245, 6}, {-3, 7, 10, 280, 360, 8}},
         QPointF(-9.3, 5.9), true},
        {Elbow45RightDown, {}, {{{0, 4}, {3, 4}}, {{3, -3}, {0, -3}}, {{0, 4}, {0, -3}}},
         {{3, 7, 3, 0, 60, 8}, {9.3, 7.1, 3.6, 290, 425, 6}, {9.3, 4.2, 4, 115, 240, 6}, {3, 7, 10, 0, 80, 8}},
         QPointF(9.3, 5.9), true},
        {ElbowLeftEndOn, {}, {{{0, -3}, {-6.5, -3}}, {{-6.5, 4}, {0, 4}}, {{0, 4}, {0, -3}}}, {}, QPointF(-6.5, 0.5), true},
        {ElbowRightEndOn, {}, {{{0, -3}, {6.5, -3}}, {{6.5, 4}, {0, 4}}, {{0, 4}, {0, -3}}}, {}, QPointF(6.5, 0.5), true},
        {TeeUp, {}, {{{0, -3}, {-3, -3}}, {{-6, -6}, {-6, -9}, {-13, -9}, {-13, -6}}, {{-16, -3}, {-19, -3}, {-19, 4}, {0, 4}, {0, -3}}},
         {{-3, -6, 3, 180, 270, 8}, {-16, -6, 3, 90, 180, 8}}},
        {TeeDown, {}, {{{0, 4}, {-3, 4}}, {{-6, 7}, {-6, 10}, {-13, 10}, {-13, 7}}, {{-16, 4}, {-19, 4}, {-19, -3}, {0, -3}}, {{0, 4}, {0, -3}}},
         {{-3, 7, 3, 270, 360, 8}, {-16, 7, 3, 0, 90, 8}}},
        {TeeEndOn, {}, {{{0, -3}, {-13, -3}, {-13, 4}, {0, 4}, {0, -3}}}, {{-6.5, 0.5, 3.5, 0, 360, 8}}, QPointF(-6.5, 0.5), true},
        {Tee45Up, {}, {{{0, -3}, {-6, -3}}, {{-6, -1}, {-6, -5}}, {{-13, -1}, {-13, -5}}, {{-13, -3}, {-19, -3}, {-19, 4}, {0, 4}, {0, -3}}},
         {{-9.5, -3.5, 4, 300, 420, 6}, {-9.5, -6.7, 3.6, 115, 240, 6}}, QPointF(-9.5, -5.3), true},
        {Tee45Down, {}, {{{0, 4}, {-6, 4}}, {{-6, 2}, {-6, 6}}, {{-13, 2}, {-13, 6}}, {{-13, 4}, {-19, 4}, {-19, -3}, {0, -3}}, {{0, 4}, {0, -3}}},
         {{-9.5, 7.5, 3.6, 290, 425, 6}, {-9.5, 4.6, 4, 120, 240, 6}}, QPointF(-9.5, 6.3), true},
        {BullTee, PipeEnd::Left, {{{0, -3}, {-3, -3}}, {{-6, -6}, {-6, -9}, {-13, -9}, {-13, 10}, {-6, 10}, {-6, 7}}, {{-3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{-3, -6, 3, 180, 270, 8}, {-3, 7, 3, 270, 360, 8}}},
        {BullTee, PipeEnd::Right, {{{0, -3}, {3, -3}}, {{6, -6}, {6, -9}, {13, -9}, {13, 10}, {6, 10}, {6, 7}}, {{3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{3, -6, 3, 90, 180, 8}, {3, 7, 3, 0, 90, 8}}},
        {BullTeeEndOn, PipeEnd::Left, {{{0, -3}, {-6.5, -3}}, {{-6.5, 4}, {0, 4}}, {{0, 4}, {0, -3}}}, {{-6.5, 0.5, 3.5, 0, 360, 8}}, {}, false, true},
        {BullTeeEndOn, PipeEnd::Right, {{{0, -3}, {6.5, -3}}, {{6.5, 4}, {0, 4}}, {{0, 4}, {0, -3}}}, {{6.5, 0.5, 3.5, 0, 360, 8}}, {}, false, true},
        {BullTee45, PipeEnd::Left, {{{0, -3}, {-3, -3}}, {{-13, -6}, {-13, 7}}, {{-3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{-3, -6, 3, 180, 270, 8}, {-9.5, -4.5, 4, 300, 420, 6}, {-9.5, -7.7, 3.6, 115, 240, 6}, {-9.5, 5.8, 3.6, 115, 240, 6}, {-3, 7, 3, 270, 360, 8}},
         QPointF(-9.5, -6.3), true},
        {BullTee45, PipeEnd::Right, {{{0, -3}, {3, -3}}, {{13, -6}, {13, 7}}, {{3, 4}, {0, 4}}, {{0, 4}, {0, -3}}},
         {{3, -6, 3, 90, 180, 8}, {9.5, -4.5, 4, 300, 420, 6}, {9.5, -7.7, 3.6, 115, 240, 6}, {9.5, 5.8, 3.6, 115, 240, 6}, {3, 7, 3, 0, 90, 8}},
         QPointF(9.5, -6.3), true},
    };
    return rows;
}
// clang-format on

const FittingRow& RowOf(EndFitting fitting, PipeEnd end) {
    for (const FittingRow& row : Table()) {
        // The first match wins, and a row without an end matches both sides, so it must not stand
        // ahead of a row of the same fitting that names one.
        if (row.fitting == fitting && (!row.end || *row.end == end))
            return row;
    }
    // The enum's fittings have rows for both ends, so this serves a value outside them; a fitting
    // added without a row would be drawn as ElbowLeftUp.
    return Table().front();
}

/// The tees are drawn leftwards from a point past the right end, as long as they are.
double AnchorOf(EndFitting fitting, PipeEnd end, const FittingPlace& place) {
    using enum EndFitting;
    if (end == PipeEnd::Left)
        return place.leftX;
    switch (fitting) {
        case TeeUp:
        case TeeDown:
        case Tee45Up:
        // These outlines reach x = -19, so the shift puts their far edge exactly on rightX. A
        // changed outline length needs the same change here.
        case Tee45Down: return place.rightX + 19 * u;
        // The end-on tee is shorter and reaches x = -13.
        case TeeEndOn: return place.rightX + 13 * u;
        // The bull-head tees need no shift, as their rows for the right end are drawn rightwards
        // from the anchor.
        default: return place.rightX;
    }
}

// The rows of these two list no arcs: their ring changes with the facing, so EndFittingStrokes
// adds it.
bool IsEndOnElbow(EndFitting fitting) {
    return fitting == EndFitting::ElbowLeftEndOn || fitting == EndFitting::ElbowRightEndOn;
}

}  // namespace

QPointF PointAtBearing(QPointF centre, double radius, double bearing) {
    const int whole = static_cast<int>(bearing);
    // Quarter turns skip sine and cosine, whose rounding could leave a point a hair off the line
    // it should meet. Bearings 0 and 360 also give the same point this way, which closes circles
    // exactly.
    if (whole == bearing && whole % 90 == 0) {
        // Adding 4 brings a negative remainder back into 0 to 3: bearing -90 gives -1 and then 3,
        // the left side, and 450 gives 5 and then 1, the right side.
        const int quarter = ((whole / 90) % 4 + 4) % 4;
        const QPointF offsets[] = {{0, -radius}, {radius, 0}, {0, radius}, {-radius, 0}};
        return centre + offsets[quarter];
    }
    const double angle = qDegreesToRadians(bearing);
    return {centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle)};
}

SketchStroke ArcStroke(QPointF centre, double radius, int from, int to, int pen) {
    SketchStroke stroke{{PointAtBearing(centre, radius, from)}, pen};
    // Steps are whole fives, so both bearings should be multiples of five, as the table's are.
    // From 180 to 270, k runs from 36 to 54 and adds 19 points, the first of them repeating the
    // start; an end of 62 would stop at 60.
    for (int k = from / 5; k <= to / 5; ++k)
        stroke.points.push_back(PointAtBearing(centre, radius, 5 * k));
    return stroke;
}

SketchStrokes CircleStrokes(QPointF centre, double radius, bool filled) {
    SketchStrokes rings;
    // The bound lies just above zero because repeated subtraction can leave a tiny rest. A centre
    // dot of 1.5 units gets rings of 1.5, 1 and 0.5 units; a radius of zero gives none.
    for (double r = radius; r > 1e-9; r -= u / 2) {
        SketchStroke ring{{PointAtBearing(centre, r, 0)}, kCirclePen};
        for (int i = 0; i <= 36; ++i)
            ring.points.push_back(PointAtBearing(centre, r, 10 * i));
        rings.push_back(std::move(ring));
        if (!filled)
            break;
    }
    return rings;
}

SketchStroke BoxStroke(QPointF corner1, QPointF corner2, bool close) {
    // The corner order leaves the open side for last: corners (0, 0) and (2, 1) give (0, 0), (0,
    // 1), (2, 1), (2, 0).
    SketchStroke box{{corner1, {corner1.x(), corner2.y()}, corner2, {corner2.x(), corner1.y()}}, kBoxPen};
    if (close)
        box.points.push_back(corner1);
    return box;
}

SketchStrokes CrossStrokes(QPointF corner1, QPointF corner2) {
    const double inset = 3 * u;
    // Normalized first, so the corners may come in either order; the inset would push the sides of
    // a reversed rectangle outwards. The rectangle must be over 6 units wide and high, or the
    // inset sides pass each other.
    const QRectF inner = QRectF(corner1, corner2).normalized().adjusted(inset, inset, -inset, -inset);
    return {{{inner.topLeft(), inner.bottomRight()}, kCrossPen}, {{inner.bottomLeft(), inner.topRight()}, kCrossPen}};
}

SketchStrokes EndFittingStrokes(EndFitting fitting, PipeEnd end, Facing facing, const FittingPlace& place) {
    const FittingRow& row = RowOf(fitting, end);
    const QPointF anchor(AnchorOf(fitting, end, place), place.baseY);
    const auto at = [&](QPointF units) { return anchor + units * u; };
    // With dimensions running left to right the dot marks Away, otherwise Towards. Rows without
    // `facing` give the same strokes for both.
    const bool dotted = row.facing && ((facing == Facing::Towards) != place.dimensionsLeftToRight);

    SketchStrokes strokes;
    for (const auto& path : row.paths) {
        // In a cross row the first path keeps the caller's pen and the later ones take the joint
        // pen. Comparing addresses works because the loop holds references into the row.
        SketchStroke stroke{{}, row.cross && &path != &row.paths.front() ? kJointPen : 0};
        for (const QPointF& point : path)
            stroke.points.push_back(at(point));
        strokes.push_back(std::move(stroke));
    }
    for (const Arc& arc : row.arcs)
        strokes.push_back(ArcStroke(at({arc.x, arc.y}), arc.radius * u, arc.from, arc.to, arc.pen));
    if (IsEndOnElbow(fitting)) {
        // The mouth of the elbow seen end on; turned the other way, its near half is hidden.
        const QPointF centre = at(*row.dot);
        const double radius = 3.5 * u;
        const bool right = fitting == EndFitting::ElbowRightEndOn;
        if (!dotted) {
            strokes.push_back(ArcStroke(centre, radius, 0, 360, 8));
        } else {
            // The solid half is the one away from the pipe: bearings 0 to 180 for a right elbow,
            // 180 to 360 for a left one.
            strokes.push_back(ArcStroke(centre, radius, right ? 0 : 180, right ? 180 : 360, 8));
            // Bearings for a left elbow, whose hidden half is on the right; a right elbow adds
            // 180, so 75 to 115 becomes 255 to 295. Multiples of five, as ArcStroke needs.
            const int dashes[3][2] = {{0, 50}, {75, 115}, {130, 180}};
            for (const auto& [from, to] : dashes)
                strokes.push_back(ArcStroke(centre, radius, from + (right ? 180 : 0), to + (right ? 180 : 0), 2));
        }
    }
    if (row.cross) {
        const QPointF centre = at({row.arcs.front().x, row.arcs.front().y});
        const double half = 3.5 * u + kCrossMargin;
        for (SketchStroke& stroke : CrossStrokes(centre - QPointF(half, half), centre + QPointF(half, half)))
            strokes.push_back(std::move(stroke));
    }
    if (dotted) {
        for (SketchStroke& ring : CircleStrokes(at(*row.dot), kDotRadius * u, true))
            strokes.push_back(std::move(ring));
    }
    return strokes;
}

void MirrorOrientations(QString& left, QString& right) {
    const auto mirror = [](QString& code) {
        static const std::pair<const char*, const char*> swaps[] = {{"2", "4"}, {"1.5", "4.5"}, {"2.5", "3.5"}};
        for (const auto& [a, b] : swaps) {
            // Returning after a swap matters: going on to the next test would turn the new code
            // straight back. Codes are compared as exact text, so "3" or "2.0" stays as it is, and
            // mirroring twice restores the first state.
            if (code == a) {
                code = b;
                return;
            }
            if (code == b) {
                code = a;
                return;
            }
        }
    };
    mirror(left);
    mirror(right);
}

}  // namespace korvel

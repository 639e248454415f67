/*
 * Checks the strokes that make up end fittings, by their points and pen widths, without painting
 * them. The basic shapes (arc, circle, box) are tested first, then whole fittings from
 * EndFittingStrokes placed at either end of the pipe in kPlace. Extent and Near reduce strokes and
 * points to something that can be compared within a tolerance. Where a fitting's look depends on
 * how it is turned, the tests count the strokes of one pen, so changing a pen in the drawing code
 * changes these counts too.
 */
#include "reports/fab/sketch_shapes.h"

#include <gmock/gmock.h>

#include <QRectF>

namespace korvel {
namespace {

constexpr double u = kSketchUnit;
const FittingPlace kPlace{.leftX = 1.2, .rightX = 7.8, .baseY = 5};

QRectF Extent(const SketchStrokes& strokes) {
    // QRectF leaves a null rectangle out of a union, so a bare point would not count. Each point
    // gets a size of 1e-12, far below the 1e-9 that the tests allow.
    QRectF extent;
    for (const SketchStroke& stroke : strokes) {
        for (const QPointF& point : stroke.points)
            extent |= QRectF(point, QSizeF(1e-12, 1e-12));
    }
    return extent;
}

bool Near(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

TEST(SketchShapes, ArcsCirclesAndBoxesFollowTheirBearings) {
    // Bearings may run past 360: 415 is 360 + 55, so the arc crosses bearing 0 and ends at 55. It
    // has 24 steps, and one more point than steps. Bearing 90 points right, along x.
    const SketchStroke overTheTop = ArcStroke({0, 0}, 1, 300, 415, 6);
    EXPECT_EQ(overTheTop.points.size(), 1 + 24);
    EXPECT_TRUE(Near(overTheTop.points.back(), PointAtBearing({0, 0}, 1, 55)));
    EXPECT_TRUE(Near(PointAtBearing({0, 0}, 1, 90), {1, 0}));
    const SketchStroke whole = ArcStroke({2, 2}, 1, 0, 360, 8);
    EXPECT_TRUE(Near(whole.points.front(), whole.points.back()));

    // A filled circle is drawn as three strokes, the last starting only half a unit from the
    // centre, while an unfilled one is a single stroke.
    const SketchStrokes dot = CircleStrokes({0, 0}, 1.5 * u, true);
    ASSERT_EQ(dot.size(), 3U);
    EXPECT_NEAR(dot[2].points.front().y(), -0.5 * u, 1e-12);
    EXPECT_EQ(CircleStrokes({0, 0}, 1.5 * u, false).size(), 1U);

    // A closed box repeats its first corner as a fifth point; an open one stops at the fourth
    // corner.
    const SketchStroke open = BoxStroke({0, 0}, {1, 1}, false);
    EXPECT_EQ(open.points.size(), 4);
    const SketchStroke closed = BoxStroke({0, 0}, {1, 1}, true);
    EXPECT_EQ(closed.points.size(), 5);
    EXPECT_EQ(closed.points.front(), closed.points.back());
}

TEST(SketchShapes, TheCentreDotShowsTheFittingTurnedTowardsOrAway) {
    // Counts the strokes of pen 3, which are three when the dot is there. Reversing the direction
    // of the dimensions swaps the two facings, so Towards has the dot in one direction and Away in
    // the other.
    const auto rings = [](Facing facing, bool leftToRight) {
        FittingPlace place = kPlace;
        place.dimensionsLeftToRight = leftToRight;
        const SketchStrokes strokes = EndFittingStrokes(EndFitting::Elbow45LeftUp, PipeEnd::Left, facing, place);
        return std::ranges::count_if(strokes, [](const SketchStroke& stroke) { return stroke.pen == 3; });
    };
    EXPECT_EQ(rings(Facing::Towards, true), 0);
    EXPECT_EQ(rings(Facing::Towards, false), 3);
    EXPECT_EQ(rings(Facing::Away, true), 3);
    EXPECT_EQ(rings(Facing::Away, false), 0);
}

TEST(SketchShapes, FittingsStandOutsideTheEndTheyAreWeldedTo) {
    // Offsets grow to the right, so a fitting on the left end reaches from a negative offset to 0
    // and one on the right end from 0 upwards. The 0 also checks that it touches the pipe without
    // reaching into it.
    const struct {
        EndFitting fitting;
        PipeEnd end;
        double left, right;  // In units from the pipe's end.
    } cases[] = {
        {EndFitting::TeeUp, PipeEnd::Left, -19, 0},    {EndFitting::TeeUp, PipeEnd::Right, 0, 19},
        {EndFitting::TeeEndOn, PipeEnd::Right, 0, 13}, {EndFitting::ElbowRightUp, PipeEnd::Right, 0, 13},
        {EndFitting::BullTee, PipeEnd::Left, -13, 0},  {EndFitting::BullTee, PipeEnd::Right, 0, 13},
    };
    for (const auto& test : cases) {
        const double pipeEnd = test.end == PipeEnd::Left ? kPlace.leftX : kPlace.rightX;
        const QRectF extent = Extent(EndFittingStrokes(test.fitting, test.end, Facing::Towards, kPlace));
        EXPECT_NEAR(extent.left(), pipeEnd + test.left * u, 1e-9) << static_cast<int>(test.fitting);
        EXPECT_NEAR(extent.right(), pipeEnd + test.right * u, 1e-9) << static_cast<int>(test.fitting);
    }
    // The run of a bull-head tee seen end on is crossed, and the pipe's edges are drawn heavy after it.
    const SketchStrokes endOn = EndFittingStrokes(EndFitting::BullTeeEndOn, PipeEnd::Left, Facing::Towards, kPlace);
    EXPECT_EQ(std::ranges::count_if(endOn, [](const SketchStroke& stroke) { return stroke.pen == 5; }), 2);
}

TEST(SketchShapes, AnElbowTurnedTheOtherWayHidesTheNearHalfOfItsMouth) {
    FittingPlace place = kPlace;
    // With the dimensions running from the right, the three strokes of pen 2 appear for Towards
    // and vanish for Away.
    place.dimensionsLeftToRight = false;
    const SketchStrokes towards = EndFittingStrokes(EndFitting::ElbowLeftEndOn, PipeEnd::Left, Facing::Towards, place);
    EXPECT_EQ(std::ranges::count_if(towards, [](const SketchStroke& stroke) { return stroke.pen == 2; }), 3);
    const SketchStrokes away = EndFittingStrokes(EndFitting::ElbowLeftEndOn, PipeEnd::Left, Facing::Away, place);
    EXPECT_EQ(std::ranges::count_if(away, [](const SketchStroke& stroke) { return stroke.pen == 2; }), 0);
}

TEST(SketchShapes, MirroringSwapsTowardsAndAwayOnly) {
    QString left = "1.5", right = "2";
    // Each code is changed in its own place, not exchanged with the other: 1.5 becomes 4.5 and 2
    // becomes 4. A second call brings both back.
    MirrorOrientations(left, right);
    EXPECT_EQ(left + "|" + right, "4.5|4");
    MirrorOrientations(left, right);
    EXPECT_EQ(left + "|" + right, "1.5|2");
    for (QString code : {"1", "3", ""}) {
        QString other = code;
        MirrorOrientations(code, other);
        EXPECT_EQ(code, other);
    }
}

}  // namespace
}  // namespace korvel

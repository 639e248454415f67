/*
 * Draws the marks for the outlets along a pipe and checks their kinds and geometry. Each outlet
 * has a place on the pipe and an orientation, and a matching list gives its x on the sketch.
 * DrawOutletMarks walks them in order, and a mark can depend on the one before it.
 */
#include "reports/fab/outlet_marks.h"

#include <gmock/gmock.h>

namespace korvel {
namespace {

using testing::ElementsAre;

constexpr double u = kSketchUnit;

std::vector<MarkKind> Kinds(const std::vector<OutletMark>& marks) {
    std::vector<MarkKind> kinds;
    for (const OutletMark& mark : marks)
        kinds.push_back(mark.kind);
    return kinds;
}

// The running length serves both as the text and as the number of an outlet, and a test may change
// the fitting "P" afterwards.
std::vector<MarkedOutlet> Outlets(std::initializer_list<std::pair<float, const char*>> outlets) {
    std::vector<MarkedOutlet> walked;
    for (const auto& [running, orien] : outlets)
        walked.push_back({QString::number(running), running, orien, "P"});
    return walked;
}

TEST(OutletMarks, TwoOutletsAtOnePlaceShareACrossedCircleUnlessSpreadApart) {
    const auto pair = Outlets({{24, "2"}, {24, "4"}, {60, "4"}});
    const std::vector<double> x{2, 2, 4};
    const auto together = DrawOutletMarks(pair, x, {.baseY = 5, .pipeLength = 120});
    EXPECT_THAT(Kinds(together), ElementsAre(MarkKind::Circle, MarkKind::CrossedCircle, MarkKind::DottedCircle));
    EXPECT_FALSE(together[0].whiteDisc.empty());
    // The second mark lies on the first, so it has no white disc, which would cover the circle
    // below it.
    EXPECT_TRUE(together[1].whiteDisc.empty());

    const auto apart = DrawOutletMarks(pair, x, {.baseY = 5, .pipeLength = 120, .crossesTogether = false});
    EXPECT_THAT(Kinds(apart), ElementsAre(MarkKind::Circle, MarkKind::DottedCircle, MarkKind::DottedCircle));
    // Walked from the far end, towards and away look the other way.
    const auto backward = DrawOutletMarks(Outlets({{60, "4"}}), {4}, {.baseY = 5, .pipeLength = 120, .forward = false});
    EXPECT_THAT(Kinds(backward), ElementsAre(MarkKind::Circle));
}

TEST(OutletMarks, BoxesStandOnThePipeAndNeverOverlapTheOneBeforeThem) {
    auto outlets = Outlets({{30, "1"}, {31, "1"}, {32, "3"}});
    outlets[1].outlet = "SOF";
    const auto marks =
        DrawOutletMarks(outlets, {3.0, 3.1, 3.2}, {.baseY = 5, .pipeLength = 120, .slipOnFlangeOutlet = "SOF"});
    // Here y grows downwards, so a smaller y is higher and the box stands above the base line.
    EXPECT_NEAR(marks[0].corner1.y(), 5 - 3.5 * u, 1e-12);
    EXPECT_NEAR(marks[0].corner2.y(), 5 - kMarkSize + 3 * u, 1e-12);
    // The places are 0.1 apart, too close for two boxes, so the second starts where the first
    // ends.
    EXPECT_NEAR(marks[1].corner1.x(), marks[0].corner2.x(), 1e-12);
    // A slip-on flange is a closed bar twice the mark's width, on top of its box.
    ASSERT_TRUE(marks[1].flange);
    const SketchStroke& bar = marks[1].strokes.back();
    // Four corners and the first one again, which closes the bar. Points 0 and 2 are opposite
    // corners.
    EXPECT_EQ(bar.points.size(), 5U);
    EXPECT_NEAR(bar.points[2].x() - bar.points[0].x(), 2 * kMarkSize, 1e-12);
    EXPECT_NEAR(bar.points[0].y() - bar.points[1].y(), 2 * u, 1e-12);
    // A box that hangs below has its own row.
    EXPECT_NEAR(marks[2].corner1.x(), 3.2 - kMarkSize / 2, 1e-12);
    EXPECT_NEAR(marks[2].corner1.y(), 5 + 4.5 * u, 1e-12);
}

TEST(OutletMarks, AnOrientationWithoutAMarkKeepsTheKindBeforeIt) {
    const auto marks =
        DrawOutletMarks(Outlets({{10, "9"}, {20, "3"}, {30, "7"}}), {2, 3, 4}, {.baseY = 5, .pipeLength = 120});
    // "9" has no mark and nothing before it, so its kind is None. "7" has none either but follows
    // a box, and so it is a box too.
    EXPECT_THAT(Kinds(marks), ElementsAre(MarkKind::None, MarkKind::Box, MarkKind::Box));
    EXPECT_TRUE(marks[0].strokes.empty());
}

}  // namespace
}  // namespace korvel

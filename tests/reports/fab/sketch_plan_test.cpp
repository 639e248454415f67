/*
 * Runs PlanLineSketch on small pieces and checks the numbers of the resulting plan: positions,
 * order of the outlets, direction and count of text lines. Pipe builds the piece, Measure makes a
 * text's width depend on its length and point size alone so that expected widths can be worked out
 * by hand, and Places cuts the plan's positions down to the outlets in use. Positions are inches
 * on the page: the pipe starts at kLeftX, 1.2, and is drawn 6.6 long whatever its real length.
 */
#include "reports/fab/sketch_plan.h"

#include <gmock/gmock.h>

#include "tessellib/inches.h"

namespace korvel {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

constexpr double kLeftX = 0.5 + 0.7;

/// A tenth of an inch a character at ten points.
double Measure(const QString& text, double points, bool) {
    return text.size() * 0.01 * points;
}

// Every outlet gets the segment text 1-0 whatever its running length, so only running and
// runningText follow the arguments.
SketchPiece Pipe(float inches, std::initializer_list<float> runnings, const QString& orien = "3") {
    SketchPiece piece{.length = inches, .storedInches = inches, .outlets = {}};
    for (const float running : runnings) {
        piece.outlets.push_back({.running = running,
                                 .runningText = InchesToFeetInchesText(running, FractionMode::Quarter),
                                 .feet = "1",
                                 .inches = "0",
                                 .orien = orien,
                                 .sizeText = "1",
                                 .kindText = "POL",
                                 .orienText = "Down"});
    }
    return piece;
}

// The plan's x is longer than the list of outlets, so only its first walk.size() entries are
// compared.
std::vector<double> Places(const SketchPlan& plan) {
    return {plan.x.begin(), plan.x.begin() + static_cast<std::ptrdiff_t>(plan.walk.size())};
}

TEST(SketchPlan, PlacesOutletsToScaleOrSpreadsThemEvenly) {
    // To scale, 30 of 120 inches lies 30 / 120 * 6.6 = 1.65 from the left end. Spread evenly,
    // three places leave four gaps of 6.6 / 4 = 1.65, and two places three gaps of 2.2.
    const struct {
        bool even;
        bool crossesTogether;
        std::initializer_list<float> runnings;
        std::vector<double> x;
        int places;
    } cases[] = {
        {false, false, {30, 60, 90}, {kLeftX + 1.65, kLeftX + 3.3, kLeftX + 4.95}, 3},
        {true, false, {10, 11, 100}, {kLeftX + 1.65, kLeftX + 3.3, kLeftX + 4.95}, 3},
        // Outlets at one point share a place, and count once.
        {true, true, {24, 24, 60}, {kLeftX + 2.2, kLeftX + 2.2, kLeftX + 4.4}, 2},
    };
    for (const auto& test : cases) {
        const SketchPlan plan = PlanLineSketch(
            Pipe(120, test.runnings), {.evenSpacing = test.even, .crossesTogether = test.crossesTogether}, Measure);
        const auto near = [](double x) { return DoubleNear(x, 1e-5); };
        EXPECT_THAT(Places(plan), ElementsAre(near(test.x[0]), near(test.x[1]), near(test.x[2])));
        EXPECT_EQ(plan.outletCount, test.places);
        // The last entry is no outlet: it holds the pipe's right end when drawn to scale, and -1
        // when spread evenly.
        EXPECT_EQ(plan.x.back(), test.even ? -1 : kLeftX + kSketchLength);
    }
}

TEST(SketchPlan, APieceWithoutLengthHasAllItsOutletsAtNothing) {
    // Without a length there is no scale, and the positions are plain 0 rather than kLeftX.
    const SketchPlan plan = PlanLineSketch(Pipe(0, {0, 0}), {.evenSpacing = false}, Measure);
    EXPECT_THAT(Places(plan), ElementsAre(0, 0));
    EXPECT_THAT(plan.labelWidth, ElementsAre(0, 0, 0));
}

TEST(SketchPlan, AnOutletNearTheStartTurnsTheDimensionsRound) {
    const SketchRules rules{.evenSpacing = false, .sixInchRule = true};
    const SketchPlan flipped = PlanLineSketch(Pipe(120, {3, 100}), rules, Measure);
    EXPECT_TRUE(flipped.directionFlipped);
    EXPECT_FALSE(flipped.dimensionsLeftToRight);
    // Positions follow the walk, not the piece: x[0] belongs to the outlet at 100, which is 20
    // from the far end, so 1.2 + 1.1 = 2.3.
    EXPECT_THAT(flipped.walk, ElementsAre(1, 0));
    // The pipe is drawn from its far end then, as its end fittings are.
    EXPECT_NEAR(flipped.x[0], kLeftX + 20.0 / 120 * kSketchLength, 1e-5);

    const SketchPlan exactly = PlanLineSketch(Pipe(120, {6.01F, 100}), rules, Measure);
    EXPECT_FALSE(exactly.directionFlipped);
    EXPECT_FALSE(PlanLineSketch(Pipe(120, {3, 100}), {.evenSpacing = false}, Measure).directionFlipped);
}

TEST(SketchPlan, TextsThatRunIntoEachOtherStepDownUpToThreeTiers) {
    // An inch of this pipe is 0.055 on the page, far less than a text's width, so the outlets
    // collide. The fifth adds no fifth line.
    SketchPiece piece = Pipe(120, {60, 61, 62, 63, 64}, "1");
    SketchPlan plan = PlanLineSketch(piece, {.evenSpacing = false}, Measure);
    EXPECT_EQ(plan.upLines, 4);
    EXPECT_EQ(plan.downLines, 0);
    EXPECT_TRUE(plan.textsUp && !plan.textsDown);

    // Far enough apart, they stay on one line.
    piece = Pipe(120, {10, 60, 110}, "1");
    plan = PlanLineSketch(piece, {.evenSpacing = false}, Measure);
    EXPECT_EQ(plan.upLines, 1);
    EXPECT_EQ(plan.PlannedLines(), 1 + 0 + 1 + 1 + 1);
}

TEST(SketchPlan, TheOverallLengthGoesFirstWhenTheSketchIsDrawnFromTheFarEnd) {
    const SketchPlan plan = PlanLineSketch(Pipe(120, {30, 90}), {.leftToRight = false, .evenSpacing = false}, Measure);
    EXPECT_EQ(plan.runningLines, 2);
    // The outlet at 90 is walked first and lies 30 from the far end, while the first running width
    // is already taken by the overall length, 10-0.
    EXPECT_THAT(plan.walk, ElementsAre(1, 0));
    EXPECT_NEAR(plan.x[0], kLeftX + 30.0 / 120 * kSketchLength, 1e-5);
    EXPECT_NEAR(plan.runningWidth[0], Measure("10-0", 11, true), 1e-9);
}

}  // namespace
}  // namespace korvel

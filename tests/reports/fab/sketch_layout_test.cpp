#include "reports/fab/sketch_layout.h"

#include <gmock/gmock.h>

#include <QLineF>

#include "tessellib/inches.h"

namespace korvel {
namespace {

using testing::DoubleNear;

constexpr double u = kSketchUnit;
constexpr double kLeftX = 0.5 + 0.7;
constexpr double kRightX = kLeftX + 6.6;

double Measure(const QString& text, double points, bool) {
    return text.size() * 0.01 * points;
}

/// A ten-foot main: an outlet up near its start, one at 45 degrees in the middle, one down near its end.
SketchRow Main() {
    SketchRow row;
    row.piece.length = row.piece.storedInches = 120;
    const std::tuple<float, const char*, const char*> outlets[] = {
        {3, "0-3", "1"}, {60, "4-9", "1.5"}, {117, "4-9", "3"}};
    for (const auto& [running, segment, orien] : outlets) {
        row.piece.outlets.push_back({.running = running,
                                     .runningText = InchesToFeetInchesText(running, FractionMode::Quarter),
                                     .feet = QString(segment).section('-', 0, 0),
                                     .inches = QString(segment).section('-', 1),
                                     .orien = orien,
                                     .sizeText = "1",
                                     .kindText = "POL",
                                     .orienText = " (Up)"});
        row.texts.push_back({"P", {0, "1", "POL", " (Up)"}});
    }
    row.left = {.code = "", .weldAbbr = "WT", .picture = "T", .orien = "1", .bull = true};
    row.right = {.code = "G"};
    row.bandTop = 2;
    return row;
}

const PlacedText& TextOf(const SketchLayout& layout, const QString& text) {
    const auto found = std::ranges::find(layout.texts, text, &PlacedText::text);
    if (found == layout.texts.end())
        throw std::runtime_error("not placed: " + text.toStdString());
    return *found;
}

bool HasLine(const SketchLayout& layout, QPointF from, QPointF to) {
    return std::ranges::any_of(layout.strokes, [&](const SketchStroke& stroke) {
        return stroke.points.size() == 2 && QLineF(stroke.points[0], from).length() < 1e-9 &&
               QLineF(stroke.points[1], to).length() < 1e-9;
    });
}

TEST(SketchLayout, PlacesAMainWithABullTeeAndAGroovedEndWhereThePartsSay) {
    const SketchLayout layout = LayOutSketch(Main(), {.evenSpacing = false}, Measure, {});
    const double baseY = layout.baseY;
    // The texts above the pipe are far apart and take no tier: the pipe lies half the band below its top.
    EXPECT_NEAR(baseY, 2 + 15 * u, 1e-12);
    // The pipe, and the two grooves of the right end, the second five units in.
    EXPECT_TRUE(HasLine(layout, {kLeftX, baseY - 3 * u}, {kRightX, baseY - 3 * u}));
    EXPECT_TRUE(HasLine(layout, {kRightX, baseY - 8 * u}, {kRightX, baseY + 10 * u}));
    EXPECT_TRUE(HasLine(layout, {kRightX - 5 * u, baseY - 8 * u}, {kRightX - 5 * u, baseY + 10 * u}));
    // The bull-head tee's words stand 18 units and a little more to the left of the pipe, in three lines.
    const PlacedText& bull = TextOf(layout, "Bull");
    EXPECT_NEAR(bull.x, kLeftX - 18 * u - 4.0 / 14, 1e-12);
    EXPECT_NEAR(bull.y, baseY + 12 * u + 0.01, 1e-12);
    // The outlets sit to scale, and the 45-degree one gets a circle.
    EXPECT_THAT(std::vector<double>(layout.plan.x.begin(), layout.plan.x.begin() + 3),
                testing::ElementsAre(DoubleNear(kLeftX + 0.165, 1e-9), DoubleNear(kLeftX + 3.3, 1e-9),
                                     DoubleNear(kLeftX + 6.435, 1e-9)));
    // The dimension frame, its captions, and the running lengths centred on their outlets.
    const double dimY = layout.dimY;
    EXPECT_TRUE(HasLine(layout, {kLeftX, dimY + 0.3}, {kRightX, dimY + 0.3}));
    EXPECT_NEAR(TextOf(layout, "Between").y, dimY + 0.09, 1e-12);
    EXPECT_NEAR(TextOf(layout, "Run").y, dimY + 0.58, 1e-12);
    const PlacedText& middle = TextOf(layout, "5-0");
    EXPECT_NEAR(middle.x + Measure("5-0", 11, true) / 2, kLeftX + 3.3, 1e-9);
    EXPECT_NEAR(middle.y, layout.runY, 1e-12);
    // The overall length at the far end, a line lower.
    const PlacedText& overall = TextOf(layout, "10-0");
    EXPECT_NEAR(overall.x + Measure("10-0", 11, true) / 2, kRightX, 1e-9);
    EXPECT_NEAR(overall.y, layout.runY + 0.15, 1e-12);
}

TEST(SketchLayout, AReversedWeldIsMeasuredFromTheFarEndInEveryRow) {
    const SketchLayout layout =
        LayOutSketch(Main(), {.leftToRight = false, .reverseWelds = true, .evenSpacing = false}, Measure, {});
    EXPECT_FALSE(layout.plan.dimensionsLeftToRight);
    // The first outlet, 3" from the start, is drawn near the right end and measured 9-9 from the left one.
    const PlacedText& first = TextOf(layout, "9-9");
    EXPECT_NEAR(first.x + Measure("9-9", 11, true) / 2, kLeftX + 117.0 / 120 * kSketchLength, 1e-9);
    // And the last outlet, 3" from the far end, is drawn near the left end and measured from it.
    std::vector<double> runCentres;
    for (const PlacedText& text : layout.texts) {
        if (text.text == "0-3" && text.y >= layout.runY - 1e-9)
            runCentres.push_back(text.x + Measure("0-3", 11, true) / 2);
    }
    EXPECT_THAT(runCentres, testing::ElementsAre(DoubleNear(kLeftX + 3.0 / 120 * kSketchLength, 1e-9)));
    // The 45-degree outlet in the middle is still at five feet from either end.
    EXPECT_NO_THROW(TextOf(layout, "5-0"));
}

TEST(SketchLayout, APieceWithoutOutletsIsMeasuredWholeInEitherDirection) {
    SketchRow row = Main();
    row.piece.outlets.clear();
    row.texts.clear();
    row.metLength = "3050";
    for (const bool leftToRight : {true, false}) {
        const SketchLayout layout =
            LayOutSketch(row, {.leftToRight = leftToRight, .evenSpacing = false, .metricLengths = true}, Measure, {});
        // Once between its ends, once as its overall length.
        EXPECT_EQ(std::ranges::count(layout.texts, "10-0", &PlacedText::text), 2) << leftToRight;
        EXPECT_EQ(std::ranges::count(layout.texts, "{3048}", &PlacedText::text), 1) << leftToRight;
        EXPECT_EQ(std::ranges::count(layout.texts, "0-0", &PlacedText::text), 0) << leftToRight;
    }
}

TEST(SketchLayout, WhatFollowsASketchWithMetricLengthsStartsBelowAllOfThem) {
    SketchRow row = Main();
    // Outlets a foot apart: their running lengths take every tier of the "Run" row.
    row.piece.outlets.clear();
    row.texts.clear();
    for (int foot = 1; foot <= 9; ++foot) {
        row.piece.outlets.push_back({.running = 12.0F * foot,
                                     .runningText = QString("%1-0").arg(foot),
                                     .feet = "1",
                                     .inches = "0",
                                     .metLength = "305",
                                     .metRunning = QString::number(305 * foot),
                                     .orien = "1"});
        row.texts.push_back({"P", {0, "1", "POL", " (Up)"}});
    }
    row.metLength = "3048";
    for (const bool reversed : {false, true}) {
        const SketchLayout layout = LayOutSketch(
            row, {.leftToRight = !reversed, .reverseWelds = reversed, .evenSpacing = false, .metricLengths = true},
            Measure, {});
        for (const PlacedText& text : layout.texts)
            EXPECT_LE(text.y, layout.lowestY + 1e-9) << text.text.toStdString() << " " << reversed;
    }
}

TEST(SketchLayout, ListsTheMaterialOfTheOutletsUnderTheirPlaces) {
    SketchRow row = Main();
    row.texts[0].material = "1 Nipple";
    row.texts[1].material = "1 Cap";
    // Two outlets at one place: the second item stands a row further down, twice.
    row.piece.outlets[2] = row.piece.outlets[1];
    row.texts[2].material = "1 Plug";
    const SketchLayout layout = LayOutSketch(row, {.evenSpacing = false}, Measure, {});
    const PlacedText& heading = TextOf(layout, "Material to be added to Outlets of above pipe:");
    const PlacedText& nipple = TextOf(layout, "1 Nipple");
    EXPECT_NEAR(nipple.x, std::max(kLeftX + 0.165 - Measure("1 Nipple", 10, true) / 2, 0.5), 1e-9);
    EXPECT_GT(nipple.y, heading.y);
    const PlacedText& cap = TextOf(layout, "1 Cap");
    const PlacedText& plug = TextOf(layout, "1 Plug");
    EXPECT_NEAR(cap.x + Measure("1 Cap", 10, true) / 2, kLeftX + 3.3, 1e-9);
    EXPECT_NEAR(plug.y - cap.y, 0.3 + 1.0 / 6, 1e-9);
    EXPECT_GE(layout.lowestY, plug.y);
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST(SketchLayout, APictureOfTheUprightTeeStandsInPlaceOfItsDrawing) {
    SketchRow row = Main();
    row.left = {.weldAbbr = "WT", .picture = "T", .orien = "1"};
    const SketchLayout drawn = LayOutSketch(row, {.evenSpacing = false}, Measure, {});
    row.leftTeePicture = QSize(31, 40);
    const SketchLayout pictured = LayOutSketch(row, {.evenSpacing = false}, Measure, {});
    ASSERT_TRUE(pictured.leftTeePicture.has_value());
    const double scale = 20.0 / 40 * u;
    EXPECT_NEAR(pictured.leftTeePicture->left(), kLeftX - 30 * scale, 1e-12);
    EXPECT_NEAR(pictured.leftTeePicture->top(), pictured.baseY - 9.5 * u, 1e-12);
    EXPECT_NEAR(pictured.leftTeePicture->height(), 20 * u, 1e-12);
    EXPECT_LT(pictured.strokes.size(), drawn.strokes.size());
    EXPECT_FALSE(drawn.leftTeePicture.has_value());
    // Its words stay beside it.
    EXPECT_NEAR(TextOf(pictured, "Tee").x, kLeftX - 24 * u - 4.0 / 14, 1e-12);
}

TEST(SketchLayout, ARunningLengthTurnedRoundByTheSixInchRuleHasItsMetricFormTurnedToo) {
    SketchRow row = Main();
    // Near its start only, so that the rule turns the dimensions of a piece drawn from the right.
    row.piece.outlets[2].running = 100;
    row.piece.outlets[2].runningText = "8-4";
    row.piece.outlets[0].metRunning = "76";
    const SketchLayout layout = LayOutSketch(
        row, {.leftToRight = false, .evenSpacing = false, .sixInchRule = true, .metricLengths = true}, Measure, {});
    ASSERT_TRUE(layout.plan.directionFlipped);
    const PlacedText& run = TextOf(layout, "9-9");
    const QString metric = "{2972}";  // 117 in, in whole millimetres
    EXPECT_NEAR(TextOf(layout, metric).y, run.y + 0.13, 1e-12);
    EXPECT_THROW(TextOf(layout, "{76}"), std::runtime_error);
}

}  // namespace
}  // namespace korvel

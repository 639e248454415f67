/*
 * Places texts one after another and checks how they avoid each other. A TextTiers value carries
 * the state from call to call, so the order of the calls decides which text moves, and a fresh one
 * is needed for each row of texts. The placed texts pile up in one vector, from which Heights
 * picks the y of those with a given wording. Outlet texts step away from the pipe and lengths
 * climb, by 0.13 a tier.
 */
#include "reports/fab/sketch_texts.h"

#include <gmock/gmock.h>

namespace korvel {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

double Measure(const QString& text, double points, bool) {
    return text.size() * 0.01 * points;
}

std::vector<double> Heights(const std::vector<PlacedText>& placed, const QString& first) {
    std::vector<double> heights;
    for (const PlacedText& text : placed) {
        if (text.text == first)
            heights.push_back(text.y);
    }
    return heights;
}

TEST(SketchTexts, OutletTextsStepAwayFromThePipeAndStartAgainAfterTheThirdTier) {
    // The centres are 0.05 apart, so each text touches the one before. The fourth stands at 3 - 3
    // * 0.13 = 2.61, and the fifth returns to 3. maxTier counts lines, the base one included,
    // hence 4.
    TextTiers tiers{.leftX = 1.2, .y = 3};
    std::vector<PlacedText> placed;
    for (const double x : {4.0, 4.05, 4.1, 4.15, 4.2})
        PlaceOutletText(tiers, {x, "1", "POL", " (Up)"}, true, true, Measure, placed);
    const auto near = [](double y) { return DoubleNear(y, 1e-9); };
    EXPECT_THAT(Heights(placed, "1"), ElementsAre(near(3), near(2.87), near(2.74), near(2.61), near(3)));
    EXPECT_EQ(tiers.maxTier, 4);
    EXPECT_TRUE(placed[1].blue && placed[1].text == " POL");
    EXPECT_FALSE(placed[2].bold);

    // Below the pipe they step down; one that would start left of the pipe starts at its end.
    TextTiers below{.leftX = 1.2, .y = 3};
    placed.clear();
    // Centred on 1.2, half of the text would lie left of the pipe, so it is pushed to start at
    // 1.22.
    PlaceOutletText(below, {1.2, "2-1/2", "POL", " (Down)"}, false, false, Measure, placed);
    PlaceOutletText(below, {1.25, "1", "POL", " (Down)"}, false, false, Measure, placed);
    EXPECT_NEAR(placed[0].x, 1.22, 1e-9);
    EXPECT_NEAR(Heights(placed, "1")[0], 3.13, 1e-9);
}

TEST(SketchTexts, LengthsBetweenOutletsLiftAboveTheOneTheyWouldTouch) {
    TextTiers tiers{.leftX = 1.2, .y = 6, .metricOffset = 0.13};
    std::vector<PlacedText> placed;
    // The returned end is the right edge of the wider text. The middle of 1.2 and 2.0 is 1.6, and
    // the metric form, five characters at ten points, reaches 0.25 further.
    const double end = PlaceSegmentLength(tiers, {1.2, 2.0, "1-4", "{406}", true}, Measure, placed);
    EXPECT_NEAR(end, 1.6 + 0.25, 1e-9);
    // Centred on 2.025, the metric form would start at 1.825, before the 1.85 where the last one
    // ended.
    PlaceSegmentLength(tiers, {2.0, 2.05, "0-3", "{76}"}, Measure, placed);
    EXPECT_THAT(Heights(placed, "1-4"), ElementsAre(DoubleNear(6, 1e-9)));
    // A metric form stands under each, and the next is lifted by a line and its metric form.
    EXPECT_THAT(Heights(placed, "{406}"), ElementsAre(DoubleNear(6.13, 1e-9)));
    EXPECT_THAT(Heights(placed, "0-3"), ElementsAre(DoubleNear(6 - 0.26, 1e-9)));

    // Crowded lengths climb three tiers, and the next starts again on the base one.
    TextTiers crowded{.leftX = 1.2, .y = 6};
    placed.clear();
    for (const double centre : {1.6, 1.65, 1.7, 1.75, 1.8})
        PlaceSegmentLength(crowded, {centre, centre, "0-6", {}}, Measure, placed);
    const auto near = [](double y) { return DoubleNear(y, 1e-9); };
    EXPECT_THAT(Heights(placed, "0-6"), ElementsAre(near(6), near(5.87), near(5.74), near(5.61), near(6)));
}

TEST(SketchTexts, OutletsAtOnePlaceShowNoLengthBetweenThemUnlessSpreadApart) {
    // A length of 0-0 is printed only with the first flag set and the second clear; any other
    // length needs neither.
    EXPECT_FALSE(PrintsSegment("0-0", true, true));
    EXPECT_FALSE(PrintsSegment("0-0", false, false));
    EXPECT_TRUE(PrintsSegment("0-0", true, false));
    EXPECT_TRUE(PrintsSegment("0-6", false, false));
}

}  // namespace
}  // namespace korvel

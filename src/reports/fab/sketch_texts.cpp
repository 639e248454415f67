/*
 * Sets texts along a sketch and steps one away from its row when it would run into those before
 * it. PlaceOutletText and PlaceSegmentLength work out a text's left edge, let a tier chooser
 * compare it with the ends held in the shared TextTiers, append to `placed` and record the new end
 * under the tier used. Texts should come from left to right, since the marks hold right-hand ends
 * and no starts. After a printed text y goes back to its row, while x and the marks carry over to
 * the next call.
 */
#include "reports/fab/sketch_texts.h"

#include <algorithm>

namespace korvel {
namespace {

constexpr double kTextSize = 10;
constexpr double kOrientationSize = 8;
constexpr double kGap = 0.15;
constexpr double kPushedIn = 0.02;
constexpr double kCentreShift = 0.08;
constexpr double kTextShift = 0.1;
constexpr double kFirstLower = 0.13;

void Raise(TextTiers& tiers, int steps, double step, int direction) {
    // y grows down the page, so direction -1 lifts and 1 lowers.
    tiers.y += steps * direction * step;
}

/// An outlet text that would run into the one before it steps a tier away from the pipe, at most three.
void ChooseOutletTextTier(TextTiers& tiers, bool up) {
    const int c = up ? -1 : 1;
    // After a text on tier 3 the marks are dropped and this one takes the base row untested.
    // maxTier goes to 4, one more than a lift can set.
    if (tiers.tier3) {
        tiers.tier1 = tiers.tier2 = tiers.tier3 = false;
        tiers.prevEnd = tiers.tier1End = tiers.tier23End = 0;
        tiers.maxTier = std::max(tiers.maxTier, 4);
        return;
    }
    if (tiers.x < tiers.leftX)
        tiers.x = tiers.leftX + kPushedIn;
    tiers.tier1 = tiers.tier2 = false;
    if (tiers.x > tiers.baseEnd) {
        tiers.tier3 = false;
        return;
    }
    const auto lift = [&](int steps, bool& flag) {
        Raise(tiers, steps, tiers.lineStep, c);
        flag = true;
        tiers.maxTier = std::max(tiers.maxTier, steps);
    };
    // The outermost tier is tested first. Say a base text ended at 1.8, so baseEnd is 1.95: a text
    // starting at 1.6 goes to tier 1. If that ends at 2.4, one starting at 1.9 goes to tier 2,
    // while one at 2.2 is past baseEnd and stays on the base row.
    if (tiers.x < tiers.tier23End)
        lift(3, tiers.tier3);
    else if (tiers.x < tiers.tier1End)
        lift(2, tiers.tier2);
    else if (tiers.x < tiers.prevEnd)
        lift(1, tiers.tier1);
}

void ChooseLengthTier(TextTiers& tiers, double& textLeft, double savedY) {
    // A tier must clear the length and the metric form under it: with both parts at 0.13, two
    // tiers lift by 0.52.
    const double step = tiers.lineStep + tiers.metricOffset;
    const auto clear = [&] { tiers.tier1 = tiers.tier2 = tiers.tier3 = false; };
    if (tiers.tier3) {
        clear();
        tiers.prevEnd = tiers.tier1End = tiers.tier23End = 0;
        return;
    }
    if (tiers.x < tiers.leftX) {
        tiers.x = tiers.leftX + kPushedIn;
        // Keeps the tests below on the place where the text now starts.
        textLeft = tiers.x;
    }
    if (tiers.x > tiers.baseEnd && tiers.x > tiers.tier1End && tiers.x > tiers.tier23End)
        return clear();
    if (tiers.tier23End > textLeft) {
        // The text just before ends left of this one, so the base row is used although the mark of
        // tiers 2 and 3 lies further right.
        if (tiers.prevEnd <= textLeft) {
            clear();
            tiers.y = savedY;
            return;
        }
        Raise(tiers, 3, step, -1);
        tiers.tier3 = true;
    } else if (tiers.tier1End > textLeft) {
        Raise(tiers, 2, step, -1);
        tiers.tier2 = true;
    } else if (tiers.prevEnd > textLeft) {
        Raise(tiers, 1, step, -1);
        tiers.tier1 = true;
    }
}

}  // namespace

void PlaceOutletText(TextTiers& tiers, const OutletText& outlet, bool up, bool blue, const TextMeasure& measure,
                     std::vector<PlacedText>& placed) {
    const QString kind = outlet.kind.isEmpty() ? QString() : " " + outlet.kind;
    const double width =
        measure(outlet.size + kind, kTextSize, true) + measure(outlet.orientation, kOrientationSize, false);
    const double centre = outlet.centreX - kCentreShift;
    // Taken before x is overwritten, while x still holds the last text's end.
    tiers.prevEnd = tiers.x;
    const double savedY = tiers.y;
    // The two shifts leave the text 0.02 right of centre: an outlet at 3 with a text 0.6 wide
    // starts at 3 - 0.08 - 0.3 + 0.1 = 2.72.
    tiers.x = centre - width / 2 + kTextShift;
    ChooseOutletTextTier(tiers, up);
    const auto put = [&](const QString& text, double points, bool bold, bool inBlue) {
        if (text.isEmpty())
            return;
        placed.push_back({text, tiers.x, tiers.y, points, bold, inBlue});
        // Moving x by each part's width joins the parts up and leaves x at the right edge that the
        // marks below record.
        tiers.x += measure(text, points, bold);
    };
    put(outlet.size, kTextSize, true, false);
    put(kind, kTextSize, true, blue);
    put(outlet.orientation, kOrientationSize, false, false);
    if (!tiers.tier1 && !tiers.tier2 && !tiers.tier3)
        tiers.baseEnd = tiers.x + kGap;
    if (tiers.tier1)
        tiers.tier1End = tiers.x;
    if (tiers.tier2 || tiers.tier3)
        tiers.tier23End = tiers.x;
    // Undoes the lift, or the next text's tiers would be counted from this one's height.
    tiers.y = savedY;
}

double PlaceSegmentLength(TextTiers& tiers, const SegmentLength& segment, const TextMeasure& measure,
                          std::vector<PlacedText>& placed) {
    tiers.prevEnd = tiers.x;
    double savedY = tiers.y;
    const double width = measure(segment.text, kTextSize, true);
    const bool metric = !segment.metric.isEmpty();
    const double metricWidth = metric ? measure(segment.metric, kTextSize, true) : 0;
    const double centre = (segment.previousX + segment.x) / 2;
    // The wider form decides: between 2 and 4, a length 0.4 wide with a metric form 0.6 wide ends
    // at 3 + 0.3 = 3.3. The answer ignores a later push from the left edge.
    const double end = centre + std::max(width, metricWidth) / 2;
    if (!segment.printed)
        return end;
    tiers.x = centre - width / 2;
    if (tiers.x < tiers.leftX && segment.firstWalked) {
        // Subtracting moves the text up the page, and savedY takes the new value, so the rest of
        // the row stays up there too.
        tiers.y -= kFirstLower;
        savedY = tiers.y;
    }
    const double metricLeft = centre - metricWidth / 2;
    // The overlap test uses whichever of the two forms starts further left.
    double textLeft = metric ? std::min(tiers.x, metricLeft) : tiers.x;
    ChooseLengthTier(tiers, textLeft, savedY);
    placed.push_back({segment.text, tiers.x, tiers.y, kTextSize, true, false});
    tiers.x += width;
    if (!tiers.tier1 && !tiers.tier2 && !tiers.tier3)
        tiers.baseEnd = tiers.x + kGap;
    if (metric) {
        // The metric form is centred by its own width, so x starts again here, and the tier marks
        // below are taken from its end.
        tiers.x = metricLeft < tiers.leftX && segment.firstWalked ? tiers.leftX + kPushedIn : metricLeft;
        placed.push_back({segment.metric, tiers.x, tiers.y + tiers.metricOffset, kTextSize, true, false});
        tiers.x += metricWidth;
    }
    if (tiers.tier1)
        tiers.tier1End = tiers.x + kGap;
    if (tiers.tier2 || tiers.tier3)
        tiers.tier23End = tiers.x + kGap;
    if (!tiers.tier1 && !tiers.tier2)
        tiers.prevEnd = tiers.x + kGap;
    tiers.y = savedY;
    return end;
}

}  // namespace korvel

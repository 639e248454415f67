// The texts of a welded piece's sketch, placed without a page: each outlet's size, kind and orientation beside its
// mark, and the lengths between the outlets, each lifted a tier when it would run into the texts before it.
#pragma once

#include <QStringList>
#include <vector>

#include "reports/fab/sketch_plan.h"

namespace korvel {

struct PlacedText {
    QString text;
    double x = 0;
    double y = 0;
    double points = 10;
    bool bold = true;
    bool blue = false;
};

/// What the row's texts share: the page's position and the tier marks of the texts placed so far.
struct TextTiers {
    double leftX = 0;
    double x = 0;  ///< Where the last text ended.
    double y = 0;
    double lineStep = 0.13;
    double metricOffset = 0;  ///< How far below a length its metric form stands; 0 without one.
    double baseEnd = 0;
    double tier1End = 0;
    double tier23End = 0;
    double prevEnd = 0;
    bool tier1 = false;
    bool tier2 = false;
    bool tier3 = false;
    int maxTier = 0;
    double lowestY = 0;

    /// A new row of texts starts with no tier taken.
    void Clear() {
        x = baseEnd = tier1End = tier23End = prevEnd = 0;
        tier1 = tier2 = tier3 = false;
    }
};

struct OutletText {
    double centreX = 0;               ///< The outlet's place on the sketch.
    QString size, kind, orientation;  ///< The orientation as " (Up)", printed smaller.
};

/// Above the pipe when `up`; `blue` prints the kind in blue, as on the page, and a pass without it only measures.
void PlaceOutletText(TextTiers& tiers, const OutletText& outlet, bool up, bool blue, const TextMeasure& measure,
                     std::vector<PlacedText>& placed);

struct SegmentLength {
    double previousX = 0;  ///< The outlet before it, or the pipe's end.
    double x = 0;
    QString text, metric;  ///< "3-6" and "{1067}"; the metric form only when lengths are shown in both.
    bool firstWalked = false;
    bool printed = true;  ///< A length of "0-0" between outlets at one place is left out.
};

/// No length is shown between outlets at one place, unless the outlets are spread apart.
inline bool PrintsSegment(const QString& text, bool evenSpacing, bool crossesTogether) {
    return text != "0-0" || (evenSpacing && !crossesTogether);
}

/// The "Between" row; lengths are lifted upwards. Answers where the text ends, for the last segment to follow.
double PlaceSegmentLength(TextTiers& tiers, const SegmentLength& segment, const TextMeasure& measure,
                          std::vector<PlacedText>& placed);

}  // namespace korvel

// The second line of a row when the report prints metric sizes or lengths as well: the metric size and length
// under their columns and, for a rod longer than one stock rod, what it is cut from.
#pragma once

#include <QString>
#include <optional>

#include "platform/db/row.h"

namespace korvel {

struct MetricUnits {
    bool lengths = false;  ///< Lengths in imperial and metric.
    bool sizes = false;    ///< Sizes in imperial and metric.

    bool Any() const { return lengths || sizes; }
};

/// What the rod breakdown of a hanger, by-the-foot or assembly row found.
struct RodStock {
    double stockLength = 0;  ///< Inches of one stock rod.
    double orderLength = 0;  ///< Inches of the rod after its take-outs.
    int stockCount = 0;      ///< Whole stock rods in the rod.
};

struct MetricLineRow {
    bool rodSection = false;  ///< The hanger, by-the-foot and assembly sections.
    bool entryOrder = false;  ///< The report runs in entry order.
    std::optional<RodStock> stock;
};

struct MetricLine {
    int blankColumns = 0;
    QString size;       ///< Empty leaves the column empty.
    QString length;     ///< Empty leaves the column empty.
    QString breakdown;  ///< Printed where the length ends.
};

/// Nothing for a row without a length, or when everything prints imperial only.
std::optional<MetricLine> MetricLineOf(const Row& line, MetricUnits units, const MetricLineRow& kind);

}  // namespace korvel

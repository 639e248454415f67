#include "reports/fab/metric_line.h"

#include <algorithm>

#include "core/sec_type.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"

namespace korvel {

namespace {

/// The stock rod in whole millimetres, not to the 5 mm of a listed length: the pieces must add up to the rod.
QString Breakdown(const Row& line, const RodStock& stock) {
    if (line[Line::IsOrderByFoot] || !(stock.stockLength < stock.orderLength))
        return {};
    const int stockMm = RoundToInt(stock.stockLength * kMmPerInch);
    const QString count = stock.stockCount > 1 ? "*" + QString::number(stock.stockCount) : QString();
    // The rod's own length is listed to the 5 mm: a rod of whole stock rods may come out a millimetre or two short.
    const int rest = std::max(0, line.Trimmed(Line::MetLen).toInt() - stockMm * stock.stockCount);
    return " = {" + QString::number(stockMm) + count + " + " + QString::number(rest) + "}";
}

}  // namespace

std::optional<MetricLine> MetricLineOf(const Row& line, MetricUnits units, const MetricLineRow& kind) {
    if (!units.Any() || line[Line::Inches] == 0)
        return std::nullopt;
    MetricLine metric{.blankColumns = kind.rodSection ? 4 : 2};
    if (units.sizes)
        metric.size =
            kind.rodSection ? "[" + line.Trimmed(Line::MetSize1) + "] x" : "  [" + line.Trimmed(Line::MetSizeP) + "]";
    if (units.lengths)
        metric.length = "{" + line.Trimmed(Line::MetLen) + "}";
    const auto secType = static_cast<SecType>(line[Line::SecType]);
    const bool rodRow =
        kind.rodSection || (kind.entryOrder && (secType == SecType::Hanger || secType == SecType::ByTheFoot));
    if (rodRow && kind.stock)
        metric.breakdown = Breakdown(line, *kind.stock);
    return metric;
}

}  // namespace korvel

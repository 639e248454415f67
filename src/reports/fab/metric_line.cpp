#include "reports/fab/metric_line.h"

#include "core/sec_type.h"
#include "schema/job.h"

namespace korvel {

namespace {

QString Breakdown(const Row& line, const RodStock& stock, FractionMode mode) {
    if (line[Line::IsOrderByFoot] || !(stock.stockLength < stock.orderLength))
        return {};
    const int stockMm = InchesToMmText(static_cast<float>(stock.stockLength), mode).toInt();
    const QString count = stock.stockCount > 1 ? "*" + QString::number(stock.stockCount) : QString();
    const int rest = line.Trimmed(Line::MetLen).toInt() - stockMm * stock.stockCount;
    return " = {" + QString::number(stockMm) + count + " + " + QString::number(rest) + "}";
}

}  // namespace

std::optional<MetricLine> MetricLineOf(const Row& line, MetricUnits units, const MetricLineRow& kind,
                                       FractionMode mode) {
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
        metric.breakdown = Breakdown(line, *kind.stock, mode);
    return metric;
}

}  // namespace korvel

// The bundling report on paper: the cover sheet, the pieces bundle by bundle and a totals line per kind.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "bundling/bundling_report.h"
#include "platform/report/report.h"

namespace korvel {

class Connection;
struct Context;

struct BundlingReportInput {
    const Context& context;
    Connection& job;
    QString jobFileName;
    QString projectName;
    QString companyName;
    QString tagFilter;  ///< "ALL" for every bundle.
    std::vector<const Row*> rows;
    BundleCounts counts;  ///< As the totals lines print them.
    bool combineLinesNipples = false;
    bool combineWeldMains = false;
    bool byKind = false;
    bool allByLabel = false;
    bool coverSheet = false;
    double totalWeight = 0;  ///< Pounds; 0 leaves it off the cover sheet.
    bool showAbbr = false;   ///< The abbreviation column, and its legend after the cover sheet.
    QString noFittingAbbr = {};
    std::function<QString(const QString&)> abbrDescription = {};
    std::function<QString(const QString&)> translate = {};
};

/// The input must outlive the definition.
ReportDefinition BundlingReport(const BundlingReportInput& input, bool toPdf);

}  // namespace korvel

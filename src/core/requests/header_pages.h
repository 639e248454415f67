// Asks for the job's header pages inside another report, as the fabrication report begins with them.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

class Connection;
class Report;

struct BundleTotals {
    int tagCount = 0;
    int linePipe = 0;
    int nipples = 0;
    int welded = 0;
    int nonWelded = 0;
    int hangers = 0;
    bool combineLinesNipples = false;
    bool combineWeldedMains = false;
    double totalWeight = 0;  ///< Pounds.
};

struct PrintHeaderPages {
    using Result = void;

    Report& report;
    Connection& job;
    QString jobName;  ///< The file's, without its extension.
    bool paperworkBoxes = false;
    QString title = {};  ///< Of the report that the header pages begin.
    std::optional<BundleTotals> bundleTotals = {};
};

}  // namespace korvel

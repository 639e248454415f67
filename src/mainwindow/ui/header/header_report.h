// The job's header on paper: a report of its own, and the cover page of the bundling and fabrication reports.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct PrintHeaderPages;
class Report;
class Row;
class TModDB;

/// What the header report and the load sheet are printed from.
struct PrintedJob {
    const TModDB& db;
    const Row& header;
    const Row& other;
    QString name;  ///< The file's, without ".job".

    /// "Grand Rapids, MI 49503 USA"
    QString CityLine() const;
};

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

/// What another report adds to make the header its cover page.
struct CoverPage {
    QString title = {};
    std::optional<BundleTotals> bundleTotals = {};
    bool paperworkBoxes = false;
};

void PrintHeaderReport(Report& report, const PrintedJob& job, const CoverPage& cover = {});
/// The header of the request's job, read from it, at the front of the request's report.
void PrintHeaderPagesOf(const TModDB& db, const PrintHeaderPages& request);

}  // namespace korvel

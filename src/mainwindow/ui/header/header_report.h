// The job's header on paper: a report of its own, and the cover page of the bundling and fabrication reports.
#pragma once

#include <QString>
#include <optional>

#include "core/requests/header_pages.h"

namespace korvel {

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

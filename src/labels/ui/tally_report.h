// The tally sheets: each chosen section of the job as one report, a line for each group of like pieces.
//
//     TallyReport tally(db, job, setup);
//     OutputToPdf(context, tally.Definition(), path);
//     SaveScrap(db, job, tally.ScrapGroups());
#pragma once

#include <functional>
#include <vector>

#include "core/requests/weight_pages.h"
#include "labels/tally/job_schedule.h"
#include "labels/tally/label_order.h"
#include "labels/tally/scrap_tally.h"
#include "labels/tally/tally_data.h"
#include "platform/report/report.h"

namespace korvel {

class TModDB;
struct Context;

struct TallySetup {
    TallySettings settings;
    std::vector<TallyChoice> kinds;  ///< In the order of `TallyKind`.
    bool bothOptimizedAndNot = false;
    bool toPdf = true;
    /// Weighs the job when its weights follow the sections; empty for none.
    std::function<WeightPages()> weights = {};
    bool weightsNewPage = true;
    /// The report of the labels just written, in place of the tallies.
    std::optional<LabelOrderScope> labelOrder = {};
    /// The company at each page's foot is cut to so many characters, as the job schedule window prints it; 0 for
    /// the whole name.
    int footCompanyLength = 0;
};

class TallyReport {
public:
    /// Gathers the first section at once, as the first page needs it.
    TallyReport(const TModDB& db, Connection& job, TallySetup setup);
    ~TallyReport();

    /// The report keeps a reference to this object, and runs it once.
    ReportDefinition Definition();
    const std::vector<ScrapGroup>& ScrapGroups() const { return scrap_; }
    /// The sections whose pieces could not be gathered, each with the reason.
    QStringList MissingSections() const;
    /// The figures of the job schedule, once it has been printed.
    std::optional<ScheduleFigures> Schedule() const;
    /// The page margins of a tally on paper, or in a PDF, with room at the foot for the branch's start and stop
    /// times where it writes them.
    PageMargins Margins(bool toPdf) const;

private:
    class Pages;
    std::unique_ptr<Pages> pages_;
    std::vector<ScrapGroup> scrap_;
};

}  // namespace korvel

// Asks the reports for the job's weight report as pages that another report prints within its own.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class Connection;
class Report;

/// What the weight report prints: its rows, the page header and title that go above them, and its page footer.
/// The functions hold the weighed job; they are printed once.
struct WeightPages {
    std::function<void(Report&)> print;
    std::function<void(Report&)> header;  ///< The job block, then the title.
    std::function<void(Report&)> title;   ///< The title alone, where the pages go on below another section.
    std::function<void(Report&)> footer;
    QString failure;  ///< Why the job could not be weighed; the functions are then empty.
};

/// Rebuilds the work table and clears the job lines' label marks, as the weight report does.
struct WeighJobPages {
    using Result = WeightPages;

    Connection& job;
    bool sortByBin = false;
};

}  // namespace korvel

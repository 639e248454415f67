// Works out, for a whole job, the values that output needs and the summaries of its problems.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class Connection;
class TModDB;

struct [[nodiscard]] InternalValuesResult {
    /// False after an abort or a failure. The job is then as it was, and still needs its internal values.
    bool completed = false;
    bool endOpRemoved = false;  ///< A line without a pipe size lost its end operation.
};

/// Shows a text on the window's status bar, in yellow; an empty one puts the bar back as it was.
using StatusBarText = std::function<void(const QString&)>;

/// Call `ReadHeaderFlags` and publish the job's branch first. Raises `context.job.jobBadFlags`, and never lowers one.
/// Datasets that are open on the job must be requeried afterwards.
InternalValuesResult SetInternalValues(const TModDB& db, Connection& job, const StatusBarText& statusBar = {});

}  // namespace korvel

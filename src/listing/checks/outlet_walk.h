// The walk along a pipe that adds up the distances of its outlets and finds those that cannot be welded there.
#pragma once

#include <QStringList>
#include <vector>

#include "listing/job/step_log.h"
#include "platform/db/data_set.h"
#include "tessellib/fraction_mode.h"

namespace korvel {

/// Moves no cursor and runs no check. Only outlets whose values change are written.
class OutletWalk {
public:
    OutletWalk(JobSession& job, const Row& line, const StepLog& log);

    bool HasOutlets() const { return !outlets_.empty(); }
    /// From the outlet with this `ID`, or from as far before it as it takes; 0 is from the first.
    void Run(int outletId);

    /// Of all the line's outlets, walked or not.
    bool AnyProblem() const;
    bool TooCloseToAnEnd() const { return tooClose_; }

private:
    const Row& At(int index) const;
    float Distance(int index) const;
    float MinimumFromEnd(int index) const;
    int ChooseStart(int outletId);
    void LogStart(int outletId, int start) const;
    int ResumeBefore(int index);
    void Visit(int index);
    void Store(int index, const Row& changed);

    JobSession& job_;
    const Row& line_;
    const StepLog& log_;
    const FractionMode mode_;
    const std::vector<RowId> outlets_;
    const float pipeLength_;

    float running_ = 0;
    qint64 runningMm_ = 0;
    QString position_;
    QStringList orientations_;  ///< Those taken at `position_`.
    bool tooClose_ = false;
};

}  // namespace korvel

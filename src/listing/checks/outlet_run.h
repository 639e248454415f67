// An outlet stores its distance from the one before. These work out where that puts it on the pipe.
#pragma once

namespace korvel {

class JobSession;

/// Gives a line's outlets their running dimensions, remarks and position flags, from `outletId` on (0: all), and
/// the line its two outlet flags. While the user is editing, or entering welds fast, it is queued instead.
void CalcOutletRun(JobSession& job, int outletId, int lineId);
/// The same, ending the delay of fast weld entry, and keeping the window's place and its sketch up to date.
void MsgCalcOutletRunning(JobSession& job, int outletId, int lineId);
/// Leaves the above for the end of the running command.
void CalcOutletRunLater(JobSession& job, int outletId, int lineId);

enum class RunningUnit { Imperial, Metric };
/// Turns a running dimension that the user typed into the outlet's distance from the one before it.
void OutletDimensions(JobSession& job, int lineId, int outletId, RunningUnit typed);

}  // namespace korvel

// Bringing a job, or a part of it, into line with the catalogue and the checks.
#pragma once

namespace korvel {

class JobSession;

struct ReSynchOptions {
    bool interactive = false;     ///< The user asked for it, and may abort it.
    bool skipOutletWork = false;  ///< The outlets are known to be in order.
};

/// Checks every line, outlet and pipe group afresh, as one command, and stamps the job as being in step.
/// False when it may not run now, or was cancelled. Then, and when it throws, the job is as it was.
bool ReSynch(JobSession& job, ReSynchOptions options = {});
inline bool ReSynchAll(JobSession& job) {
    return ReSynch(job, {.interactive = true});
}
/// At another window's request, which is dropped while reports or a menu of the main window are open.
/// Leaves the last pipe group current. Answers whether it ran.
bool MsgResynch(JobSession& job);

/// Records in the job that it agrees with this program and catalogue; or else, that it does not yet.
void StampInStep(JobSession& job, bool inStep);

/// Checks `count` lines afresh from the line `id` on; with a count of 0, all lines of the pipe group `id`.
void SynchSome(JobSession& job, int id, int count);

/// Reads the job and its header's settings again, keeping the user's place.
void RequeryData(JobSession& job);

}  // namespace korvel

// Where the user is in a job: keeping that place while a rule visits other rows, and noting it in the time log.
#pragma once

#include <QString>

#include "listing/job/job_view.h"
#include "platform/db/data_set.h"

namespace korvel {

class JobSession;

/// Takes a dataset back to its current row at the end of the scope, if that row still exists.
/// Post before then: an edit that is left pending on another row holds the cursor there.
class [[nodiscard]] KeepRow {
public:
    explicit KeepRow(DataSet& rows) : rows_(rows), row_(rows.CurrentId()) {}
    ~KeepRow();
    KeepRow(const KeepRow&) = delete;
    KeepRow& operator=(const KeepRow&) = delete;

private:
    DataSet& rows_;
    RowId row_;
};

/// Makes the pipe group, line or outlet with this `ID` current. When it already is, its edit stays pending.
bool GoToId(DataSet& rows, int id);

/// " in 12 msec"
QString ElapsedMsecText(const JobSession& job, qint64 startTick);
/// Logs the time, `text`, the three current IDs and the focused level; with `startTick` also the time since.
void LogPlace(const JobSession& job, const char* text, std::optional<qint64> startTick = {});
/// The same, ending with " fcurLevel: " and the level whose place was saved.
void LogRestoredPlace(const JobSession& job, GridLevel savedLevel);
/// Saves the view state, unless a batch is running, and logs "  <who>, SaveViewState: ".
void SaveViewState(JobSession& job, const char* who);
void RestoreViewState(JobSession& job);

}  // namespace korvel

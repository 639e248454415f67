// The item that an outlet may carry, such as a plug or a flange: completing it from the catalogue, and its flags.
#pragma once

namespace korvel {

class JobSession;
class Row;
class StepLog;

/// Brings the outlet's own size into the other unit as it was typed, so that its type is checked at the size the user
/// gave. The editor's flag is left for the item's sizes.
void SyncOutletSize(const JobSession& job, Row& outlet);
void CompleteOutletItem(JobSession& job, Row& outlet, const StepLog& log);

}  // namespace korvel

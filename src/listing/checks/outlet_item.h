// The item that an outlet may carry, such as a plug or a flange: completing it from the catalogue, and its flags.
#pragma once

namespace korvel {

class JobSession;
class Row;
class StepLog;

void CompleteOutletItem(JobSession& job, Row& outlet, const StepLog& log);

}  // namespace korvel

// The item that an outlet may carry, such as a plug or a flange: completing it from the catalogue, and its flags.
#pragma once

namespace korvel {

class JobSession;
class Row;

void CompleteOutletItem(JobSession& job, Row& outlet);

}  // namespace korvel

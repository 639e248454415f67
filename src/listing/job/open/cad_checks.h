// The three passes that turn what a design program wrote into a listing. Each is one command; run them in this order.
#pragma once

namespace korvel {

class JobSession;

/// Links combined fittings both ways, and tidies sizes, notes and unknown items.
void CheckCombinedItems(JobSession& job);
/// Numbers the outlets and gives them lengths, standard sizes and the branch's names.
void CheckOutletAssignment(JobSession& job);
/// Makes a pipe group for each run of lines with one pipe, finish and colour.
void CheckPipeGroupAssignment(JobSession& job);

}  // namespace korvel

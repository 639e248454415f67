// Completing and repairing the header of a job that is being opened. Run it inside a command.
#pragma once

namespace korvel {

class JobSession;

/// Goes by the current customer. Answers whether the header was there already, and not made up from that customer.
/// Raises `Marks().syncPending` for what the last closing left undone.
bool CompleteJobHeader(JobSession& job, bool checkCustomerId);

}  // namespace korvel

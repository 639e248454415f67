// Sending a header to the job log, to quote tracking and to the scheduler. Each tells the user how it went.
#pragma once

namespace korvel {

class HeaderJob;

enum class RezUreSend { Sent, NotSent, NeedsJobNumber };

/// A send that gives the job another file name leaves it in `HeaderJob::newFileName`.
RezUreSend SendToRezUre(HeaderJob& job);
void SendToJobSchedule(HeaderJob& job);
void SendToVelmost(HeaderJob& job);

/// The user named another listing warehouse. A job cannot be taken out of the job log that it was posted to,
/// so where each warehouse has its own, the change is undone.
void ListingWarehouseChanged(HeaderJob& job);

}  // namespace korvel

// Handing a job to another user by putting it into their own file list.
#pragma once

#include "mainwindow/jobfiles/job_desk.h"

namespace korvel {

/// Received jobs are listed under this customer.
inline constexpr char kInboxCustomer[] = "InBox";
inline constexpr int kInboxPollMs = 15'000;

/// Sends the job of that row to a user whom it asks for.
void TransferJob(JobDesk& desk, int fileID);

/// Whether a job has arrived since the last call. The shown list has then been read again.
bool PollInbox(FileList& list);
/// "Inbox: 2"; empty when there is nothing in it.
QString InboxCountText(FileList& list);

}  // namespace korvel

// Asks for the header window of a job.
#pragma once

#include "core/messages.h"
#include "platform/system/messages.h"

namespace korvel {

/// Modal, on a connection of its own. Before it returns it posts to `owner`: `JobDataChanged` when it saved
/// something, `HeaderClosed`, and `CheckBranchMaterial`.
struct EditHeader {
    struct Result {
        bool rezUreNQ = false;
        /// Set when the job log gave the job another file name; the listing then closes.
        QString newFileName = {};
        QString rezUreJobID = {};
    };

    QString jobPath;      ///< As listed. Its folder is the job's home folder.
    QString workingPath;  ///< The file to open.
    int custID = -1;
    bool rezUreNQ = false;
    bool showJobLog = false;  ///< Opens on the job-log group, ready to send the job to the log.
    Address<ListingMessage> owner = {};
};

}  // namespace korvel

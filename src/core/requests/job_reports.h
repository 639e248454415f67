// Asks for the window from which a job's reports, labels and exports are made.
#pragma once

#include "core/messages.h"
#include "platform/system/messages.h"

namespace korvel {

class Connection;
class DataSet;

/// Modal. When it changes the job's lines it raises `RunFlags::reportDataChanged`, and the listing reads them again.
struct OpenJobReports {
    using Result = bool;  ///< The lines' internal values are now up to date.

    Connection& job;
    DataSet& header;
    DataSet& other;
    int branchIndex = 0;
    QString jobPath;  ///< As listed. Its folder is the job's home folder.
    QString workingPath;
    QString jobNumber;
    bool dataChanged = false;  ///< The lines' internal values must be computed again.
    Address<ListingMessage> owner = {};
};

}  // namespace korvel

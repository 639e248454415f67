// Taking jobs off the file list, and destroying their files.
#pragma once

#include "mainwindow/jobfiles/job_desk.h"

namespace korvel {

/// "Delete from table". `shown` holds the FileIDs in the grid's order: the row above the first one deleted becomes
/// current. `showStatus` names each job as it goes.
void DeleteJobs(JobDesk& desk, const std::vector<int>& selected, const std::vector<int>& shown,
                const std::function<void(const QString&)>& showStatus = {});

}  // namespace korvel

// The commands that work on the current job's file and row without opening the job.
#pragma once

#include "mainwindow/jobfiles/job_desk.h"

namespace korvel {

void RenameJob(JobDesk& desk);
void CopyJob(JobDesk& desk);
void CopyJobToAnotherFolder(JobDesk& desk);
/// Needs the request `ChooseJobCustomer`.
void MoveJobToCustomer(JobDesk& desk);
void RepairJob(JobDesk& desk);
void DefineFreshCadJob(JobDesk& desk);

// These two work on the whole list.
void RepairFilesDatabase(JobDesk& desk);
void ChangeStoredFolderNames(JobDesk& desk);

}  // namespace korvel

// Keeping the file list in step with what a listing, or the job log, says that a job is called.
#pragma once

#include <QString>

namespace korvel {

struct JobDesk;

/// Opens the job that the job log asked to have checked, listed or not.
void OpenRezUreCheckJob(JobDesk& desk, const QString& path, const QString& rezUreJobID);

/// Closes the job of that window, gives it the name and the JobID that the job log holds, and opens it again.
void ApplyRezUreRename(JobDesk& desk, int index, const QString& newName, const QString& jobID);

/// Records the JobID that the job of that window was given while it opened.
void SaveNewJobId(JobDesk& desk, int index, const QString& jobID);

}  // namespace korvel

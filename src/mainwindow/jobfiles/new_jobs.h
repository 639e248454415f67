// Creating jobs from the template, and taking job files into the file list.
#pragma once

#include "mainwindow/jobfiles/job_desk.h"

namespace korvel {

/// "Add new job".
void AddJob(JobDesk& desk);
/// "Include existing .JOB files into list from specified folder".
void IncludeExistingJobFiles(JobDesk& desk);

/// Gives a sleeping server time to wake. When that fails it tells the user `complaint`, and what to check.
bool ReachFolder(const Context& context, const QString& folder, const QString& complaint);
/// When the folder for new jobs cannot be reached, says so and takes the user's own for this run.
void CheckNewJobsFolder(const Context& context);

/// The user has been told when it answers false.
bool CreateNewJob(TModDB& db, const QString& path);
void StampNewJob(const Context& context, const QString& path);
/// Makes the next opening check the job's structure.
void LowerJobUpdateVersion(const QString& path);

enum class JobIDCheck {
    Check,  ///< A job whose JobID is listed for another file is a copy, and gets an identity of its own.
    Skip,   ///< The job log has renamed the job.
};
/// Lists the job under the current customer and makes its row current. False when the row could not be saved.
bool RegisterJobFile(JobDesk& desk, const QString& folder, const QString& name, JobIDCheck check = JobIDCheck::Check);

}  // namespace korvel

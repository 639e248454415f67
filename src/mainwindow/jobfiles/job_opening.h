// Opening a job of the file list, after putting its name and its whereabouts right.
#pragma once

#include "mainwindow/jobfiles/job_desk.h"

namespace korvel {

/// The "Select" command: opens the current row's job, or adds a job when the list is empty.
void SelectJob(JobDesk& desk, int selectedRows);

void OpenSelectedJob(JobDesk& desk, JobOpening opening = {});

/// Opens the job that `CurrentJob::jobFileName` names, under whichever customer lists it; an unlisted one is
/// registered from `jobFolder`. `showCustomer` applies `CurrentCustomer::currentCustID` to the main window, and
/// `chooseCustomer` lets the user pick one first.
void OpenNamedJob(JobDesk& desk, const std::function<void()>& showCustomer,
                  const std::function<void()>& chooseCustomer);

/// Of `CurrentJob::jobFolder` + `jobFileName`.
void RegisterAndOpenJob(JobDesk& desk, const ListingMarks& marks = {});

}  // namespace korvel

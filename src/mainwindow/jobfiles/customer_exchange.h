// Handing one's customers, without their jobs, to another user.
#pragma once

#include "mainwindow/jobfiles/job_desk.h"

namespace korvel {

void ExportCustomers(JobDesk& desk);
void ImportCustomers(JobDesk& desk);

}  // namespace korvel

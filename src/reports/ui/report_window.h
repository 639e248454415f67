// The reports hub: the one window through which a job's outputs are made.
#pragma once

#include "core/requests/job_reports.h"

namespace korvel {

class TModDB;

bool ShowReportWindow(const TModDB& db, const OpenJobReports& request);

}  // namespace korvel

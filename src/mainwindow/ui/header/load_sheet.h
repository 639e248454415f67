// The form that goes with a job to the loading dock, where what is still blank is filled in by hand.
#pragma once

#include "mainwindow/ui/header/header_report.h"
#include "platform/report/report.h"

namespace korvel {

/// It refers to the job's rows. `deliveryTime` is printed as the header window shows it.
ReportDefinition LoadSheetReport(const PrintedJob& job, const QString& deliveryTime);

}  // namespace korvel

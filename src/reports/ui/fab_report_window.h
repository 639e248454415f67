// The window in which the user picks the sections, units and output of a job's fabrication report.
#pragma once

namespace korvel {

class ReportedJob;
class TModDB;

/// Modal, for the hub's job. A run closes it.
void ShowFabReportWindow(const ReportedJob& job);

/// The window's part of the preferences file.
void ProvideFabReportSettings(const TModDB& db);

}  // namespace korvel

// The job schedule window of the reports: the job's schedule tally, its figures sent to the job scheduler, and
// its row in the branch's order-list workbook.
#pragma once

namespace korvel {

class ReportedJob;
class TModDB;

/// Modal, for the hub's job.
void RunJobScheduleWindow(const ReportedJob& job);

/// The window's part of the preferences file.
void ProvideJobScheduleSettings(const TModDB& db);

}  // namespace korvel

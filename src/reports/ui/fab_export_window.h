// The window in which a job becomes an order of the branch ordering system: its locations, dates and customer are
// checked, and Proceed gathers, saves and posts the quote.
#pragma once

namespace korvel {

class ReportedJob;
class TModDB;

/// Modal, from the reports hub.
void ShowFabExport(const ReportedJob& job);

/// Its settings travel with the preferences file.
void ProvideFabExportSettings(const TModDB& db);

}  // namespace korvel

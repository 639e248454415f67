// The report options window, with its pages, priority lists and option files, and the shorter window of the
// two options that a user without a role may change.
#pragma once

namespace korvel {

class TModDB;
struct EditReportOptions;

/// Every way out of either window stores what it shows.
void ShowReportOptions(const TModDB& db, const EditReportOptions& request);

/// The report options' requests: the window, an options file applied without it, and the material printout.
void ProvideReportOptions(const TModDB& db);

}  // namespace korvel

// Bringing a job up to date for another feature that works on it without the listing window.
#pragma once

namespace korvel {

class TModDB;
struct BringJobUpToDate;

bool BringUpToDate(TModDB& db, const BringJobUpToDate& request);

/// Offers `BringJobUpToDate`.
void ProvideJobUpkeep(TModDB& db);

}  // namespace korvel

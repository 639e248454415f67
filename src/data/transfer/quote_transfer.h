// Sending a quote to Velmost, the quote tracking program.
#pragma once

#include "data/transfer/peers.h"

namespace korvel {

/// The caller has set Velmost's folder and the warehouse filters. The user is told the outcome, unless they cancel.
bool TransferToQuoteTracking(const TModDB& db, const JobToSend& job);

/// The Sunday that ends the date's week; Null for no date.
Value WeekEndingDate(const Value& date);

}  // namespace korvel

// The window that sends a job's quote times to quote tracking without opening its header.
#pragma once

#include "core/requests/branch_choices.h"

namespace korvel {

class TModDB;

void ShowQuoteWindow(const TModDB& db, const EditQuoteTracking& request);

}  // namespace korvel

// Making a customer the current one: its jobs fill the list, and its settings take the place of the user's own.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

struct JobDesk;

/// Applies the customer of `currentCustID`, or else the first, and returns its name. When there is no customer yet
/// it makes one, for the user to complete in `editCustomers`. `withMessages` tells of the options file that was read.
QString ApplyCurrentCustomer(JobDesk& desk, const std::function<void()>& editCustomers, bool withMessages);

}  // namespace korvel

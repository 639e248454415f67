// The window "Customer Options": the customers of the ordering system by their IDs, and which of them are
// national accounts.
#pragma once

namespace korvel {

class TModDB;

/// For `EditCustomerOptions`.
void ProvideCustomerOptions(const TModDB& db);

}  // namespace korvel

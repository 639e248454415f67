// The two options that a user without a role may change: lengths and sizes as fractions.
#pragma once

namespace korvel {

struct Context;

/// Modal; every way out stores both.
void ShowCustomerOptions(const Context& context);

}  // namespace korvel

// The windows that one feature may ask of another.
#pragma once

namespace korvel {

struct Context;

/// Puts every request of "core/requests/" on offer.
void ProvideWindows(const Context& context);

}  // namespace korvel

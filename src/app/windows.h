// The windows that one feature may ask of another.
#pragma once

namespace korvel {

class TModDB;

/// Puts every request of "core/requests/" on offer.
void ProvideWindows(TModDB& db);

}  // namespace korvel

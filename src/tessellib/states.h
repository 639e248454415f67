// The postal codes of the US states and the Canadian provinces.
#pragma once

#include "platform/db/value.h"

namespace korvel {

/// True for Canadian codes too. Codes are upper case.
bool IsUSStateCode(const Value& code);
/// "CAN" or "US". The code may be in either case.
QString CountryOfState(const Value& code);
/// "New Hampshire" gives "NH"; any other text comes back in upper case.
QString StateNameToCode(const Value& name);

}  // namespace korvel

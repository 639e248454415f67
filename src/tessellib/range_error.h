// The failure of a conversion whose result does not fit.
#pragma once

#include "platform/system/error.h"

namespace korvel {

struct RangeError : Error {
    RangeError() : Error("Range check error") {}
};

}  // namespace korvel

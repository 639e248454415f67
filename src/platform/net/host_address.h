// The one test for an address that someone typed, before it is used to reach a printer or server.
#pragma once

#include <QString>

#include "platform/system/error.h"

namespace korvel {

/// A host name or an IPv4 or IPv6 address, and nothing else.
bool IsHostAddress(const QString& text);

/// A printer or server could not be reached, or did not take what was sent.
struct TransferError : Error {
    using Error::Error;
};

}  // namespace korvel

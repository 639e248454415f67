// What a listing does, once its job is open, at the request of another window or of one of its own commands.
#pragma once

#include "listing/ui/window/listing.h"

namespace korvel {

using ListingHandler = void (*)(Listing&, const MessageArgs&);

/// Null for a message that asks for nothing here, such as reloading a list that is filled each time it opens.
ListingHandler HandlerOf(ListingMessage message);

}  // namespace korvel

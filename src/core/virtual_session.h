// What a remote-desktop installation does not allow.
#pragma once

namespace korvel {

struct Context;

/// Tells the user, and answers true, when this is a virtual session, in which shared data cannot be edited.
bool RefusedInVirtualSession(const Context& context);

}  // namespace korvel

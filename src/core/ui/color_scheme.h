// Gives the windows the user's colours and screen scale.
#pragma once

namespace korvel {

struct Context;

/// Call it once the settings are loaded, and whenever the colours or the scale change.
void ApplyColorScheme(const Context& context);

}  // namespace korvel

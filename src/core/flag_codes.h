// The Flag Code command: support staff give the user a word that creates a flag file.
#pragma once

#include <optional>

#include "core/flag_files.h"

namespace korvel {

struct Context;

/// Returns the flag file of a valid code, so that the main window can show what it switches on.
std::optional<FlagFile> EnterFlagCode(const Context& context);

}  // namespace korvel

// Showing a log or another text file.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// In Scrivlet when the program folder has it, and else in the user's text editor. It does not wait, and answers
/// whether either could be started.
bool OpenInScrivlet(const Context& context, const QString& path);

}  // namespace korvel

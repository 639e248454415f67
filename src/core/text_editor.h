// Showing a log, another text file, or a file that the program has just written for the user.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// In Scrivlet when the program folder has it, and else in the user's text editor. It does not wait, and answers
/// whether either could be started.
bool OpenInScrivlet(const Context& context, const QString& path);

/// Shows a file that was just written, in the desktop's program for it. Where none can show it, the user is told
/// which file was written, so that it can be found all the same.
void ShowWrittenFile(const Context& context, const QString& path);
/// The same for a text file, in Scrivlet or the user's text editor.
void ShowWrittenText(const Context& context, const QString& path);

}  // namespace korvel

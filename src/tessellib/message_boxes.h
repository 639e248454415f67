// The usual ways to tell the user something. All of these boxes stay on top of other windows.
#pragma once

#include "platform/system/prompts.h"

namespace korvel {

Answer ShowInfo(Prompts& prompts, const QString& text, const QString& caption);
Answer MessageBoxTop(Prompts& prompts, const QString& text, const QString& caption, Buttons buttons,
                     BoxIcon icon = BoxIcon::None, int defaultButton = 0);

/// These close themselves, after eight seconds unless told otherwise, and then answer `TimedOut`.
Answer TimedInfo(Prompts& prompts, const QString& text, const QString& caption);
Answer TimedMessageBox(Prompts& prompts, const QString& text, const QString& caption, Buttons buttons,
                       BoxIcon icon = BoxIcon::None, int defaultButton = 0);
Answer TimedMessageSeconds(Prompts& prompts, const QString& text, const QString& caption, int seconds);

}  // namespace korvel

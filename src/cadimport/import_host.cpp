/*
 * Carries a reader's questions, messages and side files to the program's prompts, windows and text
 * editor, and its status lines to the function given at construction.
 */
#include "cadimport/import_host.h"

#include "core/context.h"
#include "core/requests/small_picks.h"
#include "core/text_editor.h"
#include "core/window_directory.h"
#include "platform/system/messages.h"
#include "platform/system/prompts.h"

namespace korvel {

bool PromptingHost::Ask(const QString& text, const QString& caption) {
    return context_.prompts.Confirm(text, caption);
}

void PromptingHost::Tell(const QString& text, const QString& caption) {
    context_.prompts.Tell(text, caption);
}

std::optional<QString> PromptingHost::PickDatPipe(const ChooseDatPipe& request) {
    // Where no window offers this choice, the reader gets the same answer as when the user picks
    // no pipe.
    if (!context_.windows.Offers<ChooseDatPipe>())
        return std::nullopt;
    return context_.windows.Open(request);
}

void PromptingHost::Status(const QString& text) {
    // Without a status function the text is dropped.
    if (status_)
        status_(text);
}

void PromptingHost::Show(const QString& path) {
    ShowWrittenText(context_, path);
}

}  // namespace korvel

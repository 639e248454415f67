/*
 * Gives editing commands one check to make first: it returns false silently on an ordinary
 * installation, and otherwise hides the progress display before showing the message.
 */
#include "core/virtual_session.h"

#include "core/context.h"
#include "core/folders.h"
#include "platform/system/progress.h"
#include "tessellib/message_boxes.h"

namespace korvel {

bool RefusedInVirtualSession(const Context& context) {
    if (!context.folders.virtualInstall)
        return false;
    context.progress.Hide();
    ShowInfo(context.prompts, "Editing of shared data can not be performed in a Virtual session.",
             "Not available in Virtual session");
    return true;
}

}  // namespace korvel

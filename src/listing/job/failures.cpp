/*
 * Queues one message box for a failure and uses the lifetime of its text to tell whether that box
 * is still waiting.
 */
#include "listing/job/failures.h"

#include "core/context.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_session.h"
#include "platform/system/error.h"
#include "platform/system/messages.h"
#include "tessellib/message_boxes.h"

namespace korvel {

void TellFailure(JobSession& job, const QString& consequence, const std::exception& error) {
    if (!job.Entry().untoldFailure.expired())
        return;
    const auto text = std::make_shared<QString>(consequence + "\n\n" + MessageOf(error));
    // Only a weak pointer is kept here. The queued callback owns the text, so the pointer expires,
    // and the next failure can be told, once the callback is gone.
    job.Entry().untoldFailure = text;
    job.context.messages.Post(text, [text, &prompts = job.context.prompts] { ShowInfo(prompts, *text, "NOT SAVED"); });
}

}  // namespace korvel

/*
 * Fills in the requests for message boxes and hands them to Prompts, each marked top-most.
 * ShowInfo and TimedInfo pass through the fuller functions with just an OK button, and the timed
 * ones add a closing time.
 */
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

// Applies to TimedMessageBox and, through it, to TimedInfo; TimedMessageSeconds takes its time
// from the caller.
constexpr int kTimeOutMs = 8000;

}  // namespace

Answer ShowInfo(Prompts& prompts, const QString& text, const QString& caption) {
    return MessageBoxTop(prompts, text, caption, Buttons::Ok);
}

Answer MessageBoxTop(Prompts& prompts, const QString& text, const QString& caption, Buttons buttons, BoxIcon icon,
                     int defaultButton) {
    return prompts.Show({.text = text,
                         .caption = caption,
                         .buttons = buttons,
                         .icon = icon,
                         .defaultButton = defaultButton,
                         .topMost = true});
}

Answer TimedInfo(Prompts& prompts, const QString& text, const QString& caption) {
    return TimedMessageBox(prompts, text, caption, Buttons::Ok);
}

Answer TimedMessageBox(Prompts& prompts, const QString& text, const QString& caption, Buttons buttons, BoxIcon icon,
                       int defaultButton) {
    return prompts.Show({.text = text,
                         .caption = caption,
                         .buttons = buttons,
                         .icon = icon,
                         .defaultButton = defaultButton,
                         .topMost = true,
                         .closeAfterMs = kTimeOutMs});
}

// Buttons, icon and default button are left to the defaults of the request. The time is converted
// to milliseconds as an int: 5 gives 5000.
Answer TimedMessageSeconds(Prompts& prompts, const QString& text, const QString& caption, int seconds) {
    return prompts.Show({.text = text, .caption = caption, .topMost = true, .closeAfterMs = seconds * 1000});
}

}  // namespace korvel

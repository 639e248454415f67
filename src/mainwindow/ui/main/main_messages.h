// What the main window does with each message that it is sent.
#pragma once

#include "core/messages.h"

namespace korvel {

class TfrmMain;

void HandleMainMessage(TfrmMain& window, MainMessage message, const MessageArgs& args);

}  // namespace korvel

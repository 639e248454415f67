// The services as the user's own machine and screen provide them.
#pragma once

#include "core/folders.h"
#include "platform/system/clock.h"
#include "platform/system/messages.h"
#include "platform/system/processes.h"
#include "platform/system/secrets.h"
#include "platform/system/services.h"
#include "platform/system/settings.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/speaker.h"
#include "platform/ui/updating_notice.h"
#include "platform/ui/window_prompts.h"

namespace korvel {

/// Also maps the user's shares and drives, and saves changed settings whenever the program is idle and at its end.
struct RealServices {
    RealServices();
    ~RealServices();

    Settings settings{SettingsPath()};
    Secrets secrets{SecretKeyPath()};
    WindowPrompts prompts;
    UpdatingNotice progress;
    Speaker sounds;
    SystemClock clock;
    SystemLauncher launcher;
    MessageQueue messages;
    MessagePump pump{messages};
    Services services{settings, secrets, prompts, progress, sounds, clock, launcher, messages};
};

MachineFolders FoldersOfThisMachine();

}  // namespace korvel

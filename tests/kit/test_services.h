// A full set of services for a test: real settings and secrets in a scratch folder, the rest scripted or recorded.
#pragma once

#include "kit/recorders.h"
#include "kit/scratch_folder.h"
#include "kit/scripted_prompts.h"
#include "platform/system/messages.h"
#include "platform/system/secrets.h"
#include "platform/system/services.h"
#include "platform/system/settings.h"

namespace korvel {

/// A fixture may hold it or derive from it.
struct TestServices {
    /// Runs messages and idle work until neither is left; work that never ends fails the test.
    void Drain();

    ScratchFolder profile;  ///< Holds the settings and the key.
    Settings settings{profile.Path("Korvel.conf")};
    Secrets secrets{profile.Path("secrets.key")};
    ScriptedPrompts prompts;
    RecordingProgress progress;
    RecordingSounds sounds;
    FakeClock clock;
    RecordingLauncher launcher;
    MessageQueue messages;
    Services services{settings, secrets, prompts, progress, sounds, clock, launcher, messages};
};

/// Runs the event loop until `done`; answers false when that takes more than ten seconds.
bool WaitUntil(const std::function<bool()>& done);

}  // namespace korvel

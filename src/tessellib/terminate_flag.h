// "Terminate.xxx" in a shared program folder makes every user leave the program before an update.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

class Prompts;
struct Services;

/// A new flag is followed by a wait, so that the others can see it. False when it cannot be made or removed.
bool SetTerminateFlag(const Services& services, bool on, const QString& folder);

class TerminateCountdown {
public:
    static constexpr int kCheckSeconds = 10;

    /// One step, to be taken every `kCheckSeconds`. True means that the program must close now; `terminateDue` is
    /// set with it, so that nothing long starts while the windows close. `showLabel` shows or hides the window's
    /// warning label.
    bool CheckTerminateFlag(Prompts& prompts, const QString& exeFolder, bool& terminateDue,
                            const std::function<void(bool)>& showLabel = {});

private:
    int checksMade_ = 0;
    int checksGiven_ = 0;
};

}  // namespace korvel

// Starting other programs, and saying why one would not start.
#pragma once

#include "platform/system/processes.h"

namespace korvel {

/// Both answer whether the program started. While the first waits, the windows stay alive.
inline bool ShellExecuteWait(Launcher& launcher, const QString& program, const QStringList& arguments) {
    return launcher.Run({program, arguments}).status == LaunchStatus::Started;
}
inline bool ShellExecuteNoWait(Launcher& launcher, const QString& program, const QStringList& arguments) {
    return launcher.Start({program, arguments}) == LaunchStatus::Started;
}

QString ShellExecuteErrorText(LaunchStatus status);

}  // namespace korvel

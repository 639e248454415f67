// Asks for the bundling window on one job: every piece gets its bundle, bag or box tag.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

/// From the main window the window works on all pieces, beside the main window. An open bundling window is closed
/// first, with all its closing steps; when it refuses to close, no new one opens and the answer is false.
struct OpenBundling {
    using Result = bool;

    QString jobFolder;  ///< With its trailing separator.
    QString jobFileName;
    QString originalFolder = {};
    /// Started by the job scheduler: its section keyword ("LINES"), and the window runs modally.
    QString sectionKeyword = {};
    bool modal = false;
    QString schedulerPeer = {};  ///< The scheduler's socket.
    int schedulerKey = 0;        ///< Its digits follow every code sent.
    int sectionId = 0;
    std::optional<int> left = {};  ///< Where the scheduler wants the window, unless the user placed it.
};

/// The main window's warning that the program must end, passed on to an open bundling window.
struct ShowBundlingPleaseExit {
    using Result = bool;

    bool shown = false;
};

}  // namespace korvel

// Asks for the window that sets up the nightly ZIP backup of each location.
#pragma once

#include <QString>
#include <functional>

namespace korvel {

/// The window edits the locations, and `zipLocBackupTime`, `zipLocBackupEnabled` and `isTrayIcon` of the preferences.
struct EditAutoCopyLocations {
    using Result = void;  ///< The window is modal.

    /// Archives one location now, and writes the outcome into its row: requery afterwards.
    std::function<void(const QString& warehouse)> autoCopyFolders;
};

}  // namespace korvel

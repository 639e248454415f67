// Asks for the windows that mark branches, and that send a job to quote tracking. Both are modal.
#pragma once

#include <QString>

namespace korvel {

/// The answer is the column `Selected` of the catalogue's branches.
struct SelectLocations {
    using Result = void;
    bool fabricationOnly = false;
};

/// Works on a connection of its own.
struct EditQuoteTracking {
    using Result = void;

    QString jobPath;      ///< As listed.
    QString workingPath;  ///< The file to open.
    bool markListingCompleted = false;
    bool sendUnseen = false;  ///< Sends what the job holds, without showing the window.
};

}  // namespace korvel

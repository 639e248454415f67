// Asks for the windows that choose a postal code, mark branches, and send a job to quote tracking. All are modal.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

struct LookUpZipCode {
    struct Place {
        QString city;
        QString state;
        QString zip;
    };
    using Result = std::optional<Place>;

    QString zip;  ///< The code to start on.
};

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

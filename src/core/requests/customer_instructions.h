// Asks for the window "Customer Instructions" of the current customer.
#pragma once

#include <QString>

namespace korvel {

struct CustomerInstructionsRequest {
    using Result = void;  ///< The window is modal.

    QString customerName;
    bool showAddToHeader = false;  ///< The button "Add to Header", for a listing.
    QString workingPath = {};      ///< That listing's file, when it is not the current job's own: a local copy.
};

}  // namespace korvel

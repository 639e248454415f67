// Asks for the window of the label and tally settings that new jobs start with.
#pragma once

namespace korvel {

struct EditLabelDefaults {
    using Result = void;  ///< The window is modal.
};

}  // namespace korvel

// Asks for the editor of a translation file of the CAD import.
#pragma once

namespace korvel {

/// The HTJ editor, modeless, on its page of pipe types. It sets `RunFlags::htjPipeChanged` when one changes.
struct EditHtjPipes {
    using Result = bool;  ///< Whether it was shown.
};

}  // namespace korvel

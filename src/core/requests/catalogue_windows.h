// Asks for the windows that maintain the material catalogue.
#pragma once

namespace korvel {

/// The material window, modeless. There is one for the whole run: asking again shows it again.
struct EditMaterialCatalogue {
    using Result = void;
};

}  // namespace korvel

// Asks for the small windows that help with entering a job. Both are modal.
#pragma once

#include <optional>

namespace korvel {

struct PickQuantity {
    using Result = std::optional<int>;
};

struct EditTenKeyCodes {
    using Result = void;
};

}  // namespace korvel

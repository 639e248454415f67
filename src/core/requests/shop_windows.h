// Asks for the windows of the shop's defaults, its branches' burden rates and its customers' options.
#pragma once

namespace korvel {

/// The user's defaults for new listing entries: a fresh window each time, modeless.
struct EditListingDefaults {
    using Result = void;
};

/// The shared defaults of the material database, modal.
struct EditSystemDefaults {
    using Result = void;
};

/// The customers of the ordering system and their national-account marks, modal.
struct EditCustomerOptions {
    using Result = void;
};

/// Each branch's burden rates and labour multiplier: modeless, kept for the run.
struct EditBurdenRates {
    using Result = void;
};

}  // namespace korvel

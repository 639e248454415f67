// Asks for the price-book view. It is modeless, and there is one for the whole program.
#pragma once

#include <QString>
#include <optional>

namespace korvel {

/// "Add Quantities to job" posts `ListingMessage::PriceFromPriceBook` to the job that is chosen there.
struct OpenPriceView {
    using Result = void;
    int listingIndex = -1;
    std::optional<QString> search = {};  ///< Words of a description; without them the last search stays.
};

}  // namespace korvel

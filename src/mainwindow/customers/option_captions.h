// The captions by which the lines of an .OPT file are known.
#pragma once

#include <span>

namespace korvel {

struct OptionCaption {
    enum class Kind { ReportOption, NippleLength, Ordering, SizeBreak, ListingDefault, ListingOption };

    const char* caption;
    const char* target;  ///< The option's name in the settings, a column of the listing defaults, or an ordering list.
    Kind kind = Kind::ReportOption;
};

std::span<const OptionCaption> MainOptionCaptions();
std::span<const OptionCaption> BarcodeOptionCaptions();

}  // namespace korvel

// The listing options in the settings, in the preferences file and in a job.
#pragma once

#include "core/listing_options.h"
#include "core/options/option_table.h"

namespace korvel {

struct Context;

inline constexpr char kJobListingOptions[] = "ListingOptions";
/// Lines to a pipe group, in place of a number that makes no sense.
inline constexpr int kLinesWhenUnset = 15;

OptionTable ListingOptionTable(ListingOptions& options);

/// The options as stored, but for the ten-key sizes, which are the ones in force.
ListingOptions ReadListingOptions(const Context& context, const SectionStore& store);

/// Writes the options, and the legend colours that go with them.
void WriteListingOptions(const Context& context, ListingOptions options, SectionStore& store);

}  // namespace korvel

// "Global Changes": seven kinds of change in one dialog, which stays open so that several can be made in a row.
#pragma once

namespace korvel {

struct Listing;

void ShowFieldChange(Listing& listing);

}  // namespace korvel

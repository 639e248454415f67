// Opens a listing window for the main window.
#pragma once

#include "core/requests/open_listing.h"

namespace korvel {

class TModDB;

std::unique_ptr<ListingWindow> ShowListing(TModDB& db, const OpenListing& request);

}  // namespace korvel

// The listing's two menus, as tables.
#pragma once

#include "listing/ui/window/listing.h"
#include "platform/ui/menus.h"

namespace korvel {

MenuItems OptionsMenu(Listing& listing);
/// `level` is that of the row last clicked on; none after a click on a heading or beside the rows.
MenuItems GridMenu(Listing& listing, const std::optional<GridLevel>& level);

inline MenuItems Followed(MenuItems items, const MenuItems& more) {
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

/// The `run` of a menu item.
inline std::function<void()> Runs(Listing& listing, ListingCommand command) {
    return [&listing, command = std::move(command)] { listing.run([&] { command(listing); }); };
}

}  // namespace korvel

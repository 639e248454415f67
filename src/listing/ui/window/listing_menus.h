// The listing's two menus, as tables.
#pragma once

#include "listing/ui/window/listing.h"
#include "platform/ui/menus.h"

namespace korvel {

MenuItems OptionsMenu(Listing& listing);
/// `level` is that of the row last clicked on; none after a click on a heading or beside the rows. `besideRows` holds
/// while the menu that such a click opened is shown: the items that shortcuts reach for the focused line hide then.
MenuItems GridMenu(Listing& listing, const std::optional<GridLevel>& level, const bool& besideRows);

inline MenuItems Followed(MenuItems items, const MenuItems& more) {
    items.insert(items.end(), more.begin(), more.end());
    return items;
}

/// The `run` of a menu item.
inline std::function<void()> Runs(Listing& listing, ListingCommand command) {
    return [&listing, command = std::move(command)] { listing.run([&] { command(listing); }); };
}

/// An item whose mark shows `state`, and whose command changes that.
inline MenuItem Switch(Listing& listing, const char* name, const QString& caption, const bool& state,
                       ListingCommand command) {
    return {.name = name, .caption = caption, .run = Runs(listing, std::move(command)), .checked = [&state] {
                return state;
            }};
}

}  // namespace korvel

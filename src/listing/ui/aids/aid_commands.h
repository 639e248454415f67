// The listing's commands for notes, assemblies, labour, the price book, the legend and hand-offs, with their menu rows.
#pragma once

#include "core/colors.h"
#include "listing/ui/window/listing.h"
#include "platform/ui/menus.h"

namespace korvel {

/// For the "On/Off Options" and the rest of the Options menu.
MenuItems AidSwitches(Listing& listing);
MenuItems AidOptions(Listing& listing);

/// Once the job is open: notes on hover, the pipe group's hint and the caption's name of the AbbrAlt file.
void InstallAids(Listing& listing);
/// Shows the name of the file whose abbreviations are in force, if any are.
void ApplyAbbrAltOption(Listing& listing);

void MarkItem(Listing& listing);
void ShowPriceBookTable(Listing& listing);
void TakePriceBookQuantities(Listing& listing);
void ClickLegend(Listing& listing, CellColors LegendColors::*kind, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers);

}  // namespace korvel

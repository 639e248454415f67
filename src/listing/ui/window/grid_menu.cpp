#include "listing/ui/bulk/bulk_commands.h"
#include "listing/ui/structure/structure_commands.h"
#include "listing/ui/window/listing_menus.h"
#include "listing/ui/window/material_table_commands.h"
#include "schema/job.h"

namespace korvel {
namespace {

using Condition = std::function<bool()>;

/// What was clicked on, as the conditions of the menu's items.
struct Clicked {
    Clicked(Listing& listing, const std::optional<GridLevel>& level)
        : group([&level] { return level == GridLevel::PipeGroup; }),
          line([&level] { return level == GridLevel::Line; }),
          outlet([&level] { return level == GridLevel::Outlets; }),
          oneLine([&] { return level == GridLevel::Line && listing.grid.SelectedLineIds().size() <= 1; }) {}

    Condition group, line, outlet, oneLine;
};

Condition Either(Condition one, Condition other) {
    return [=] { return one() || other(); };
}

std::function<void()> Adds(Listing& listing, void (EntryGrid::*add)(Placement), Placement placement) {
    return Runs(listing, [=](Listing& own) { (own.grid.*add)(placement); });
}

std::function<void()> AddsLine(Listing& listing, Placement placement) {
    return Runs(listing, [=](Listing& own) { own.grid.AddLineRow(placement); });
}

bool IsOnPipe(const JobSession& job) {
    return job.lines[Line::Inches] > 0.01 && !job.lines.Current().Trimmed(Line::SizeP).isEmpty();
}

QString DeleteCaption(Listing& listing) {
    const std::size_t count = listing.grid.SelectedLineIds().size();
    return count > 1 ? QString("Delete %1 Items").arg(count) : "Delete Item";
}

}  // namespace

MenuItems GridMenu(Listing& listing, const std::optional<GridLevel>& level) {
    using enum Placement;
    const Clicked on(listing, level);
    const auto deletes = Runs(listing, [](Listing& own) { own.grid.DeleteFocusedRows(); });
    MenuItems items{
        {"mnuPopupBranchavailabilitytable", "Material table", Runs(listing, ShowMaterialTable),
         [on, &listing] { return on.line() && OffersMaterialTable(listing); }},
        {"mnuPopupPipeGroupInsertAfter", "Insert After Pipe Group", Adds(listing, &EntryGrid::AddGroupRow, InsertAfter),
         on.group},
        {"mnuPopupPipeGroupAdd", "Add Pipe Group", Adds(listing, &EntryGrid::AddGroupRow, Append), on.group},
        {"mnuPopupPipeGroupDelete", "Delete Pipe Group", deletes, on.group},
        {"mnuPopUpLineInsertAfter", "Insert After Item", AddsLine(listing, InsertAfter), on.oneLine},
        {"mnuPopUpLinesAdd", "Add Item", AddsLine(listing, Append), Either(on.line, on.group)},
        {.name = "mnuPopUpLineDelete",
         .run = deletes,
         .visible = on.line,
         .captionNow = [&listing] { return DeleteCaption(listing); }},
        {"mnuPopupPGMove", "Move/Copy to a different Pipe Group", Runs(listing, MoveToPipeGroup), on.line},
        {"mnuPopupCutPipe", "Cut Pipe", Runs(listing, CutSelectedPipe),
         [on, &listing] { return on.line() && listing.job.lines[Line::Inches] > 0; }},
        {"mnuPopupCombinedFitting", "Global Combined fitting addition", Runs(listing, AddFittingsToLines)},
        {"mnuPopupOutletInsertAfter", "Insert After Outlet", Adds(listing, &EntryGrid::AddOutletRow, InsertAfter),
         on.outlet},
        {"mnuPopupOutletAdd", "Add Outlet", Adds(listing, &EntryGrid::AddOutletRow, Append),
         [on, &listing] { return (on.outlet() || on.oneLine()) && IsOnPipe(listing.job); }},
        {"mnuPopupOutletDelete", "Delete Outlet", deletes, on.outlet},
    };
    std::ranges::move(BulkGridItems(listing), std::back_inserter(items));
    return items;
}

}  // namespace korvel

/*
 * Connects mouse events on all levels of the entry grid to its editing actions. A right click
 * commits the edit, then opens either a size list or the host's menu. A drop takes one of two
 * paths: an item from the material table puts its list number on the target row, while rows from
 * an entry grid are gathered into a `DroppedRows` and handed to the host. `Accepts` decides during
 * the drag what may land, and `Drop` relies on that decision.
 */
#include "listing/ui/grid/entry_mouse.h"

#include "core/requests/material_table.h"
#include "listing/entry/entry_terms.h"
#include "listing/entry/item_picks.h"
#include "listing/job/entry_state.h"
#include "listing/job/job_session.h"
#include "listing/ui/grid/entry_columns.h"
#include "listing/ui/grid/entry_grid.h"
#include "listing/ui/grid/entry_picks.h"
#include "schema/job.h"

namespace korvel {
namespace {

using Area = GridHit::Area;

// True means that a list took the place of the menu. The column is taken from the focus, not from
// the hit, so the click must lie on the focused row, with no multiple selection.
bool OpensSizePick(EntryGrid& grid, const GridHit& hit) {
    if (hit.area != Area::Cell || hit.row != grid.Focus().CurrentRow() || grid.Selection().IsSeveral())
        return false;
    const CellKind kind = FocusedKind(grid);
    if (const auto* line = std::get_if<LineColumn>(&kind))
        return SizeNumber(*line) > 0 && OpenSizePickIfSized(grid, SizeNumber(*line));
    const auto* outlet = std::get_if<OutletColumn>(&kind);
    return outlet && SizeNumber(*outlet) > 0 && OpenSizePick(grid, SizeNumber(*outlet));
}

void ShowMenu(EntryGrid& grid, const GridClick& click) {
    // The order matters: a refused edit stops everything, and the host's menu comes only if no
    // size list opened.
    if (!grid.CommitEdit() || OpensSizePick(grid, click.hit) || !grid.Host().showMenu)
        return;
    grid.Host().showMenu(click.hit.row ? std::optional(GridLevel(click.hit.level)) : std::nullopt, click.screenPoint);
}

/// The list number of an item that is dragged in from the branch's material table.
std::optional<QString> DraggedListNo(const GridDrag& drag) {
    const GridView& view = drag.source->Level(drag.level);
    const Row* item = drag.rows.empty() ? nullptr : view.Record(drag.rows.front());
    if (view.Name() != kMaterialTableView || !item)
        return {};
    return item->Trimmed(Line::ListNo);
}

bool Accepts(const EntryGrid& grid, const GridDrag& drag, const GridHit& hit) {
    // An item needs a line or outlet to land on; a pipe group's row and the space beside the rows
    // are refused.
    if (DraggedListNo(drag))
        return hit.row && GridLevel(hit.level) != GridLevel::PipeGroup;
    if (!dynamic_cast<EntryGrid*>(drag.source) || !grid.Host().dropRows)
        return false;
    // Rows land on their own level or a higher one: lines (1) on a line (1) or a group (0), but
    // not on an outlet (2). Beside the rows there is no parent to take them, so just whole groups
    // are accepted.
    return hit.row ? hit.level <= drag.level : GridLevel(drag.level) == GridLevel::PipeGroup;
}

/// A pipe group that is dropped beside all rows goes after this one.
int LastPipeId(const JobSession& job) {
    // Gives 0 for a job without groups.
    return job.groups.IsEmpty() ? 0 : job.groups.RowAt(job.groups.RecordCount() - 1)[PipeGroup::ID];
}

void Drop(EntryGrid& grid, const GridDrag& drag, const GridHit& hit) {
    if (!grid.CommitEdit())
        return;
    if (const auto listNo = DraggedListNo(drag)) {
        // `TakeListNo` is told the level but not the row, so the focus must be on the target
        // first. If it cannot move, nothing is taken.
        if (grid.Focus().MoveTo(hit.row))
            TakeListNo(grid.Job(), GridLevel(hit.level), *listNo);
        grid.setFocus();
        return grid.FinishEntry();
    }
    // The reference cast would throw for another kind of grid; `Accepts` has already turned those
    // away.
    const auto& source = dynamic_cast<EntryGrid&>(*drag.source);
    const auto idOf = [](const Grid& of, GridRow row) { return of.Record(row) ? (*of.Record(row))[Line::ID] : 0; };
    DroppedRows dropped{.source = source.Job(),
                        .level = GridLevel(drag.level),
                        .ids = {},
                        .targetPipeId = hit.row ? idOf(grid, grid.Tree().Ancestor(hit.row, 0)) : LastPipeId(grid.Job()),
                        .targetLineId = hit.row && hit.level > 0 ? idOf(grid, hit.row) : 0};
    for (const RowId row : drag.rows)
        dropped.ids.push_back(idOf(source, {drag.level, row}));
    grid.Host().dropRows(dropped);
}

}  // namespace

void InstallEntryMouse(EntryGrid& grid) {
    for (int level = 0; level < grid.LevelCount(); ++level) {
        GridEvents& events = grid.Level(level).events;
        // The user has said where the focus is to be.
        events.mouseDown = [&grid](const GridClick&) { grid.Job().Entry().jumpToDesc = false; };
        events.mouseUp = [&grid](const GridClick& click) {
            // Seen after the click has taken effect: a row just unfolded leads into its lines, one
            // just folded does not.
            if (click.hit.area == Area::ExpandButton && grid.Tree().IsExpanded(click.hit.row))
                grid.MoveToPipeGroupLines();
            grid.FinishEntry();
        };
        events.contextMenu = [&grid](const GridClick& click) { ShowMenu(grid, click); };
        events.headerClick = [&grid](const GridColumn&) {
            if (grid.Host().sortedByHeader)
                grid.Host().sortedByHeader();
        };
        events.dragOver = [&grid](const GridDrag& drag, const GridHit& hit) { return Accepts(grid, drag, hit); };
        events.drop = [&grid](const GridDrag& drag, const GridHit& hit) { Drop(grid, drag, hit); };
    }
}

}  // namespace korvel

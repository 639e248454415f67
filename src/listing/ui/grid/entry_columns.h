// The columns of the entry grid's three levels: what each holds, and when it is shown.
#pragma once

#include <span>
#include <variant>

#include "listing/entry/cell_edits.h"
#include "platform/ui/grid/grid_view.h"

namespace korvel {

class Grid;

using CellKind = std::variant<GroupColumn, LineColumn, OutletColumn>;

enum LineBand { kQtyBand, kPipeBand, kMaterialBand, kAdditionalTakeoutBand, kTakeoutsBand, kKeysBand };

enum class Shown { Always, Imperial, Metric, ShopCodes, CustomerCodes, LinePipe, Orien, Merrow, Brennic, Developer };

enum class EntryList {
    None,
    PipeFinishes,
    Pipes,
    CustomerPipes,
    EndOps,
    Colors,
    WeldOutlets,
    GroupOutletSizes,
    TenKeyKinds,
    TenKeyOutlets,
    PipeSizes,
    Abbrs,
    Orientations,
    Finishes,
    TakeoutTypes,
    TakeoutSizes,
    OutletSizes,
};

struct EntryColumn {
    const char* name;
    const char* field;  ///< The one for cut lengths, where it has a centre-to-centre twin.
    const char* caption;
    int width;
    CellKind kind;
    Shown shown = Shown::Always;
    EntryList list = EntryList::None;
    TextRules rules = {};
};

std::span<const EntryColumn> EntryColumns(int level);
/// The level with its bands and columns, and as yet without lists, colours or handlers.
GridViewSpec EntryLevel(int level);
/// Shows the columns and bands that the job's units and the options call for.
void ShowEntryColumns(Grid& grid, const JobSession& job);

/// The name of the first visible column of that kind.
QString ColumnOfKind(Grid& grid, CellKind kind);
CellKind FocusedKind(Grid& grid);

}  // namespace korvel

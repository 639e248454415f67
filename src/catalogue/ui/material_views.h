// The columns of the material window's seven grids, and the colours that mark broken and shared references.
#pragma once

#include "platform/ui/grid/grid_view.h"

namespace korvel {

class Grid;
class TfrmMatl;
class TModDB;
enum class MatlGrid;

/// A reference that its table lacks, or a code that another row has too.
inline const CellStyle kErrorCellStyle{QColor(255, 0, 0), QColor(0, 0, 0)};
/// The column headers of the grid that the user works in, and of the window's other grids.
inline const CellStyle kActiveHeaderStyle{QColor(255, 236, 170), QColor(0, 0, 0), true};
inline const CellStyle kInactiveHeaderStyle{QColor(214, 232, 250), QColor(0, 0, 0)};
/// Gives the grid's column headers the one style or the other.
void MarkHeader(Grid& grid, bool active);

GridViewSpec MaterialView(TfrmMatl& window, MatlGrid grid, bool editable);
/// The weld pictures that a family may name.
LookupListPtr WeldPicList(const TModDB& db);
/// The take-out types that a family may name, as the catalogue has them now.
LookupListPtr TakeoutTypeList(const TModDB& db);
/// The item's row is red when any of its six references is broken; the columns of those six keep their own colours.
StyleRule ItemRowStyle(TfrmMatl& window);
/// The family's row is red when its group, kind or type does not fit, unless it is the no-fitting family.
StyleRule AbbrRowStyle(TfrmMatl& window);

/// What an edit of a family's column records: nothing, a change, or a change that the listings' lookups carry.
enum class AbbrMark { None, Changed, Versioned };
AbbrMark MarkOfAbbrColumn(ColumnName field);

}  // namespace korvel

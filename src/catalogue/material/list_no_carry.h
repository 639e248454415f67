// Keeping list numbers right: recomposing items after a code changed, and carrying the changed numbers into
// the tables that file shop data by list number (bins, pieces per hour, labour costs, mappings, ERP names).
#pragma once

#include <QString>

#include "catalogue/material/material_marks.h"

namespace korvel {

class Row;
class TModDB;

/// The numbers as they stand now are the ones under which the side rows are filed, but for items that a close
/// still has to carry: `marks` then says so.
void MarkListNosAsFiled(const TModDB& db, MaterialMarks& marks);

/// Stores the item's composed number, and marks it when it differs from the filed one; its class and metric sizes
/// are set as a save sets them. `item` needs `ID`, `ListNoOrig`, `Size1`, `Size2` and the six codes; it gets the
/// new number.
void UpdateListNo(const TModDB& db, Row& item, MaterialMarks& marks);
/// Every item whose link column (`IDKind`, `IDSize` ...) holds `id`.
void UpdateListNoWhere(const TModDB& db, const QString& linkColumn, int id, MaterialMarks& marks);
/// Every family whose link column holds `id` gets its prefix composed again.
void UpdateAbbrListNoWhere(const TModDB& db, const QString& linkColumn, int id, MaterialMarks& marks);

/// Every item takes the code of its size row again, when the sizes window held the codes back.
void SyncSizePNs(const TModDB& db, MaterialMarks& marks);

struct SideRowsAdded {
    int binLoc = 0;
    int operPerHour = 0;
    int laborCosts = 0;
};

/// The close pass, with `onlyChanged`: the items whose numbers changed have their side rows renamed (found under
/// the filed number, else under the new one, else added), and their new numbers become the filed ones. Without
/// it: every item gets the side rows it lacks. Either way in one transaction; on failure nothing is written and
/// the marks stay, so the next pass tries again.
SideRowsAdded PropagateListNoChanges(const TModDB& db, bool onlyChanged, MaterialMarks& marks);

/// What the window runs as it closes: the held size codes first, so that their numbers are carried too.
void CarryOnClosing(const TModDB& db, MaterialMarks& marks);
/// "Check inclusion in tables": what closing would carry, then the rows that any item lacks.
SideRowsAdded CheckInclusionInTables(const TModDB& db, MaterialMarks& marks);

/// Told when the close pass fails, after the error itself.
inline constexpr char kSideTablesNotUpdated[] =
    "The bin location, operation per hour and labor cost tables were not updated. Closing the window again tries "
    "once more.";

}  // namespace korvel

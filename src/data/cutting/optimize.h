// Counting the sticks that a job needs, and charging what is left of them as scrap.
#pragma once

#include "data/cutting/work_rows.h"
#include "data/ordering/orderings.h"

namespace korvel {

struct TallyPass {
    RowFilter filter;  ///< Rows that are Labeled are left out in any case.
    QString order;
    bool byColor = false;
    int firstCutOrder = 0;
};

/// Packs one row for each piece by finish, pipe and size. A piece gets its cut order (SortOrder, OptSortOrder),
/// its group (LabelOptID, TempID) and the group's sticks (TallyPcs), and is left Labeled.
/// Returns the next cut order.
int OptimizeLabelsByPipe(const TModDB& db, Rows& work, const TallyPass& pass);
/// The same for some rows of the work data, such as one rack's, so that a pass need not look through every piece.
int OptimizeLabelsByPipe(const TModDB& db, const RowView& chosen, const TallyPass& pass);

struct ScrapPacking {
    bool racksAllowed = false;
    bool optimize = true;
};

/// Packs expanded material by list number, and adds each group's unused stock to the Inches of its first row.
void OptimizeLabels(const TModDB& db, Rows& work, OrderingType type, ScrapPacking how);
/// Afterwards: the packed rows carry their scrap already, and must not be given a percentage too.
void ResetLabeled(Rows& work, OrderingType type);

/// Empties the two lower lines of the "Updating" notice.
void ClearDetailStatus(const Context& context);

}  // namespace korvel

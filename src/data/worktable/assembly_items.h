// The parts of an assembly: for a hanger, its ring, the rod cut from stock lengths, couplings and cutting labour.
#pragma once

#include "data/catalogue/takeouts.h"
#include "platform/db/row.h"

namespace korvel {

class TModDB;
class WorkTable;

struct AssemblyRequest {
    QString abbr;  ///< As the current branch knows it.
    int secType = 0;
    QString size1Override = {};
    bool toWorkTable = true;      ///< False for the fabrication report's table, which has other columns.
    bool includeMaterial = true;  ///< False leaves only the labour and the couplings.
};

/// Appends a row of the columns `layout` for each part of the job's `line`, its rod cut as the job's `takeouts` say.
void AddAssemblyItems(const TModDB& db, const AssemblyRequest& request, RodTakeouts takeouts, const Row& line,
                      const LayoutPtr& layout, Rows& target);
/// All the parts of the line's own assembly.
void AddAssemblyItems(WorkTable& table, const Row& line);

}  // namespace korvel

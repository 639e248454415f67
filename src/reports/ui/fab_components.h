// The parts of an assembly, listed under the row of the piece that carries it.
#pragma once

#include <QString>

#include "data/catalogue/takeouts.h"

namespace korvel {

class Report;
class Row;
class TModDB;

struct ComponentOptions {
    bool withHeading = true;
    bool withQuantities = true;  ///< Times the row's quantity, with the couplings of the extra stock rods.
    bool newLineBefore = false;
};

/// The number of parts printed; none for an abbreviation that is no assembly. The caller's tabs and font stay.
/// A hanger's rod is cut as the job's `takeouts` say, as in the work table, so the couplings counted agree.
int PrintAssemblyComponents(const TModDB& db, Report& report, const Row& row, const QString& abbr, RodTakeouts takeouts,
                            ComponentOptions options);

}  // namespace korvel

// The parts of an assembly, listed under the row of the piece that carries it.
#pragma once

#include <QString>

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
int PrintAssemblyComponents(const TModDB& db, Report& report, const Row& row, const QString& abbr,
                            ComponentOptions options);

}  // namespace korvel

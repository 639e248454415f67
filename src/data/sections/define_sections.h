// Which section of the reports and labels a line of the current job belongs to.
#pragma once

#include "core/sec_type.h"

namespace korvel {

class DataSet;
class Row;
class TModDB;

/// With `noNipple`, no pipe becomes a nipple by being short.
SecType DefineSections(const TModDB& db, const Row& line, bool noNipple);
inline SecType DefineSectionsDefault(const TModDB& db, const Row& line) {
    return DefineSections(db, line, false);
}

/// Gives the code "LOOSE PICKS" to each pipe group that has lines, but no pipe in any of them.
void SetFeetInchText(const TModDB& db, DataSet& pipeGroups, const DataSet& lines);

}  // namespace korvel

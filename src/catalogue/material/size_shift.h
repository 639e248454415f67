// Opening a free size code by moving the codes after it up by one, as far as the next gap.
#pragma once

#include <vector>

#include "catalogue/material/material_marks.h"

namespace korvel {

class TModDB;

inline constexpr char kOnlyNumericCodes[] = "Only numeric PN codes can be shifted.";

enum class ShiftOutcome { Shifted, NotNumeric };

/// `shown` are the size rows as the window lists them, `start` one of them. The codes from it up to the row
/// before the next gap rise by one and reach the items; the start row's code is then free. A code with letters
/// in the way would be lost, so then nothing changes.
ShiftOutcome ShiftSizeCodes(const TModDB& db, const std::vector<int>& shown, int start, MaterialMarks& marks);

}  // namespace korvel

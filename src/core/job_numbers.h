// A hybrid job, part steel and part plastic, is known by its number with "HL" or "HS" in front.
#pragma once

#include <QString>

namespace korvel {

class DataSet;
class Row;

/// Takes the prefix off the header's JobNumber and posts the row; the job stores the bare number.
void JobNumberHybridPrefix(DataSet& jobHeader);

/// The number as it is shown and printed.
QString JobNumberWithHybrid(const Row& jobHeader, const Row& jobOther);

}  // namespace korvel

// Small shop conventions for what goes into a field.
#pragma once

#include "platform/db/value.h"

namespace korvel {

/// Counts like spreadsheet columns: "" gives "A", "Z" gives "AA", "AZZ" gives "BAA".
QString NextLetterCode(const QString& code);

/// The Sunday that ends the date's week. Null stays Null.
Value VarToRoundedDate(const Value& date);

QString VarFirst8(const Value& value);
QString VarDotToUnderscore(const Value& value);

}  // namespace korvel

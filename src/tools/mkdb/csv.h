// Reads the CSV files of databases/, in which an empty field is Null and "" is the empty text.
#pragma once

#include <vector>

#include "platform/db/value.h"

namespace korvel {

using CsvRecord = std::vector<Value>;

/// Blank lines are skipped. Throws `Error` on a quote that is never closed.
std::vector<CsvRecord> ParseCsv(const QString& text);

}  // namespace korvel

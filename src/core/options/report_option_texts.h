// What the user reads of each report option: its caption in the options window and its line in an options file.
#pragma once

#include <vector>

#include "core/options/option_table.h"

namespace korvel {

/// Gives the rows of the report options their texts.
void AddReportOptionTexts(std::vector<Option>& options);

}  // namespace korvel

// The table of the report options: their names in the settings and the preferences file, and their job columns.
#pragma once

#include "core/options/option_table.h"

namespace korvel {

struct ReportOptions;

inline constexpr char kJobReportOptions[] = "ReportOptions";
inline constexpr char kJobReportOptions2[] = "ReportOptions2";

OptionTable ReportOptionTable(ReportOptions& options);

}  // namespace korvel

// Which report options can be changed while others are set as they are: the window greys the rest, and an
// options file writes a greyed option as off.
#pragma once

#include <QString>

#include "core/report_options.h"

namespace korvel {

struct EnableRule {
    const char* name;  ///< The option whose control the rule enables.
    bool (*enabled)(const ReportOptions&);
};

/// True for an option that no rule greys.
bool IsEnabled(const ReportOptions& options, const QString& name);

/// The pair rules of the choices that exclude each other, applied after `changed` was set by the user.
void ApplyExclusions(ReportOptions& options, const QString& changed);

}  // namespace korvel

// The printed list of the branches' burden rates.
#pragma once

#include "platform/db/row.h"
#include "platform/report/report.h"

namespace korvel {

struct Context;

/// `order` is the report's order list: the report leaves a line between categories when it begins with "Group",
/// and after every five rows otherwise.
ReportDefinition BurdenReport(const Context& context, const Rows& branches, const QString& order);

}  // namespace korvel

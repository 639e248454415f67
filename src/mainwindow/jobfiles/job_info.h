// What a job file says of its own origin.
#pragma once

#include <QString>

namespace korvel {

struct Context;

void ShowJobInfo(const Context& context, const QString& path);

}  // namespace korvel

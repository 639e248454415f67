// The last resort for a database that does not open.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// Close every connection to the file first. On false the file is as it was.
bool RepairDatabase(const Context& context, const QString& path);

}  // namespace korvel

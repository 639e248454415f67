// Learning this computer's network name from the user pointing at one of its jobs.
#pragma once

#include <QString>

namespace korvel {

struct Context;

/// Asks where the job of `path` is. When the user finds it on a share, what replaces the drive of `path` becomes
/// `Preferences::networkName`: "J:\Jobs\A.job" found as "\\SRV\Data\Jobs\A.job" gives "\\SRV\Data\".
/// The dialog opens at `start` when one is given.
void LocateJobFile(const Context& context, const QString& path, const QString& start = {});

}  // namespace korvel

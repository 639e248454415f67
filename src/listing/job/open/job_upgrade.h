// Carrying a job of an older structure over into a copy of the current template.
#pragma once

#include <QString>

namespace korvel {

class TModDB;

/// Bundling keeps every row as it is, and does not know which version the job has.
enum class UpgradeFor { Listing, Bundling };

/// The job must not be open. On false it is as it was, and the user has been told.
/// The upgraded job is stamped as owing a resynchronisation.
bool UpdateJobStructure(const TModDB& db, const QString& path, UpgradeFor caller = UpgradeFor::Listing);

}  // namespace korvel

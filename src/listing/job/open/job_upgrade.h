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

/// What killed work left beside the job: pending files, an upgrade's draft, and the job's old copy once the job
/// needs no upgrade any more (while it does, that copy is kept for support). Files that anybody holds stay.
void ClearUpgradeLeftovers(const QString& path, bool upgradeDue);

}  // namespace korvel

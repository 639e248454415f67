/*
 * Upgrades a job on request, then opens it, resynchronises it and saves its options, with the
 * upgrade first because it refuses a job that is open.
 */
#include "listing/job/open/job_upkeep.h"

#include "core/context.h"
#include "core/requests/job_upkeep.h"
#include "core/window_directory.h"
#include "data/mod_db.h"
#include "listing/job/open/close_job.h"
#include "listing/job/open/define_job.h"
#include "listing/job/open/job_upgrade.h"
#include "listing/job/synch/resynch.h"

namespace korvel {

bool BringUpToDate(TModDB& db, const BringJobUpToDate& request) {
    if (request.upgrade && !UpdateJobStructure(db, request.path, UpgradeFor::Bundling))
        return false;
    const OpenedJob opened = DefineJob(db, {request.path});
    if (!opened)
        return false;
    // The options are saved whether or not the resynchronisation succeeded, but its result is the
    // answer.
    const bool inStep = ReSynch(*opened.job);
    SaveJobOptions(*opened.job);
    return inStep;
}

void ProvideJobUpkeep(TModDB& db) {
    db.context.windows.Provide<BringJobUpToDate>(std::bind_front(BringUpToDate, std::ref(db)));
}

}  // namespace korvel

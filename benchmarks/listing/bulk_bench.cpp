// The commands that rewrite every line.
#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "listing/bulk/cad_adjustments.h"
#include "listing/bulk/line_changes.h"
#include "listing/job/open/define_job.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

void ChangeEveryFinish(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop);
    const OpenedJob opened = DefineJob(shop.db, {CopyLargeJob(shop, trial)});
    FinishChange change{"Galvanized", "Black"};
    // The swap turns the change round between runs, so that each run finds the finish that the
    // last one set. Without it a second run would look for a finish that is already gone.
    trial.Measure([&] { ChangeFinish(*opened.job, Scope::All(), change); }, [&] { std::swap(change.from, change.to); });
}

void AdjustCadJob(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop);
    shop.prompts.Allow("");
    OpenedJob opened;
    const auto importAfresh = [&] {
        // The old job is let go before a new copy takes the place of its file.
        opened = {};
        const QString path = CopyLargeJob(shop, trial);
        // Makes the copy look like a new import: no groups, and lines that belong to none. The
        // connection is a temporary, closed at the end of this statement, before DefineJob opens
        // the file.
        Connection(path).ExecuteScript(
            "DELETE FROM PipeGroup; UPDATE Line SET PipeID = 0;"
            "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0");
        opened = DefineJob(shop.db, {path});
        if (!opened.newCadJob || opened.job->lines.IsEmpty())
            throw Error("The job is not fresh from the import.");
    };
    trial.Measure([&] { ApplyCADAdjustments(*opened.job); }, importAfresh);
}

const Benchmark kFinish{"bulk-finish", {.ratio = 15, .growth = 12}, ChangeEveryFinish, LargeJobFloor};
const Benchmark kCad{"cad-adjust", {.ratio = 30, .growth = 12}, AdjustCadJob, LargeJobFloor};

}  // namespace

}  // namespace korvel

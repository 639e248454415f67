// What every report waits for: the job's internal values, and its list of material and labour.
#include "core/current_job.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/internal_values.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_table.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

struct ShopWithLargeJob : Shop {
    void OpenFreshCopy(const Trial& trial) {
        // Closes the old job before the next copy is made. With `emplace` alone, CopyLargeJob
        // would run first, while the old connection was still open.
        job.reset();
        job.emplace(CopyLargeJob(*this, trial));
        ReadHeaderFlags(context, *job, true);
        // Set after the header is read, so these two values stand whatever that call leaves in the
        // context.
        context.job.currentWarehouse = "2567";
        context.job.currentBranchIndex = db.Branches().BranchSortOrder("2567");
    }

    void SetValues() {
        if (!SetInternalValues(db, *job).completed)
            throw Error("The internal values were not set.");
    }

    // Optional, so that each fresh copy can replace the last. As a member of the derived type it
    // is destroyed before the shop it belongs to.
    std::optional<Connection> job;
};

void InternalValues(Trial& trial) {
    ShopWithLargeJob shop;
    // Each repeat gets a fresh copy off the clock, so that none starts from a job whose values an
    // earlier repeat has already set.
    trial.Measure([&] { shop.SetValues(); }, [&] { shop.OpenFreshCopy(trial); });
}

void BuildWorkTable(Trial& trial) {
    ShopWithLargeJob shop;
    shop.OpenFreshCopy(trial);
    // The table is built from a job that has its internal values, and setting them is left out of
    // this benchmark's time.
    shop.SetValues();
    Connection& job = *shop.job;
    trial.Measure([&] {
        // Each repeat starts a new table, but all repeats share the one copy of the job.
        WorkTable table(shop.db, job);
        PopulateLaborITF(table, job, LaborOptions::Of(job));
        ExpandQuantities(shop.db, table.items);
        UnlabelByTheFootLines(job);
        AddByTheFootMaterial(table, job, {});
        AddOutletMaterial(table, job);
        PopulateHangerITF(table, job, OtherAssemblies::Add);
        // Checked before ConsolidateITF gets the items, so the bound applies to the unconsolidated
        // list: 20000 at full size, 2000 at the tenth.
        if (std::ssize(table.items) < trial.Size(20000))
            throw Error("The work table lacks most of the job.");
        ConsolidateITF(shop.db, table.items, {});
        table.Save();
        table.SaveRods();
    });
}

const Benchmark kInternalValues{"internal-values", {.ratio = 8, .growth = 12}, InternalValues, LargeJobFloor};
const Benchmark kWorkTable{"work-table", {.ratio = 30, .growth = 13, .peakMb = 500}, BuildWorkTable, LargeJobFloor};

}  // namespace
}  // namespace korvel

// The passes over a whole job.
#include "data/catalogue/branches.h"
#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "listing/job/open/define_job.h"
#include "listing/job/open/job_upgrade.h"
#include "listing/job/synch/job_branch.h"
#include "listing/job/synch/resynch.h"
#include "listing/structure/cut_pipe.h"
#include "listing/structure/move_copy.h"
#include "platform/system/error.h"
#include "schema/job.h"

namespace korvel {
namespace {

struct OpenLargeJob : Shop {
    explicit OpenLargeJob(const Trial& trial) {
        UseLargeCatalogue(*this);
        opened = DefineJob(db, {CopyLargeJob(*this, trial)});
    }

    // As a member it is destroyed before the Shop base, so the job closes while the shop's
    // databases are still there.
    OpenedJob opened;
};

void Resynchronise(Trial& trial) {
    OpenLargeJob shop(trial);
    trial.Measure([&] {
        if (!ReSynch(*shop.opened.job))
            throw Error("The job was not resynchronised.");
    });
}

void Upgrade(Trial& trial) {
    Shop shop;
    QString path;
    // The path is empty until the preparation fills it. Each run gets a new copy, since the last
    // one has been upgraded already.
    trial.Measure(
        [&] {
            if (!UpdateJobStructure(shop.db, path))
                throw Error("The job was not upgraded.");
        },
        [&] { path = CopyLargeJob(shop, trial); });
}

void ChangeBranch(Trial& trial) {
    OpenLargeJob shop(trial);
    JobSession& job = *shop.opened.job;
    trial.Measure(
        [&] {
            if (!CheckBranchMaterial(job, shop.db.Branches().BranchSortOrder(job.header[JobHeader::Warehouse]), 0))
                throw Error("The job was not verified.");
        },
        [&] {
            // The warehouse goes back and forth, so every run has a real change to verify. The job
            // starts at 2567, so the first change is to 2588; the measured part then reads the
            // posted value for its branch index.
            job.header.Set(JobHeader::Warehouse, job.header[JobHeader::Warehouse] == "2567" ? "2588" : "2567");
            job.header.Post();
        });
}

void CutAllPipe(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop);
    OpenedJob opened;
    trial.Measure([&] { CutPipe(*opened.job, Scope::All(), {.longest = 126, .labels = CutLabels::DotNumbers}); },
                  [&] {
                      // The assignment below evaluates its right side first, so without this line
                      // the old job would still be open while its file is replaced. A new copy is
                      // needed because pipe that was cut stays cut.
                      opened = {};
                      opened = DefineJob(shop.db, {CopyLargeJob(shop, trial)});
                  });
}

/// A quarter of the job goes to its last group, then to its first, and so on.
void MoveManyLines(Trial& trial) {
    OpenLargeJob shop(trial);
    JobSession& job = *shop.opened.job;
    std::vector<int> lineIds = LineIdsInScope(job, Scope::All());
    // At 2,000 lines this leaves the first 500 IDs. The list is taken once, so the same lines
    // travel each time, wherever they are by then.
    lineIds.resize(lineIds.size() / 4);
    bool toLast = false;
    trial.Measure([&] {
        // The target alternates so that the lines are never already in it: with 100 groups, row 99
        // first, then row 0.
        toLast = !toLast;
        const int pipeId = job.groups.RowAt(toLast ? job.groups.RecordCount() - 1 : 0)[PipeGroup::ID];
        MoveLines(job, lineIds, {pipeId}, MovedBy::Menu);
    });
}

const Benchmark kCutPipe{"cut-pipe", {.ratio = 15, .growth = 12}, CutAllPipe, LargeJobFloor};
const Benchmark kMoveLines{"move-lines", {.ratio = 10, .growth = 12}, MoveManyLines, LargeJobFloor};
const Benchmark kResynch{"resync", {.ratio = 15, .growth = 12}, Resynchronise, LargeJobFloor};
const Benchmark kResynch20k{
    "resync-20k", {.ratio = 15, .growth = 12}, Resynchronise, LargeJobFloor, kTwentyThousandLines};
const Benchmark kResynch100k{
    "resync-100k", {.ratio = 15, .growth = 12, .peakMb = 1000}, Resynchronise, LargeJobFloor, kHundredThousandLines};
const Benchmark kUpgrade{"job-upgrade", {.ratio = 10, .growth = 12}, Upgrade, LargeJobFloor};
const Benchmark kVerify{"branch-verify", {.ratio = 15, .growth = 12}, ChangeBranch, LargeJobFloor};

}  // namespace
}  // namespace korvel

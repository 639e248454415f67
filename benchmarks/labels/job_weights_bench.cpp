// The weight of every line of a very large job, and of the whole job, as bundling waits for it.
#include "core/current_job.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/worktable/internal_values.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "labels/tally/job_weights.h"
#include "platform/db/connection.h"
#include "platform/system/error.h"

namespace korvel {
namespace {

void WeighJob(Trial& trial) {
    LargeJobShop shop(trial);
    Connection& job = shop.job;
    JobWeights weights;
    trial.Measure([&] { weights = ComputeJobWeights(shop.db, job, {.jobFileName = "Large.job"}); });
    if (weights.jobWeight <= 0)
        throw Error("The job weighs nothing.");
}

const Benchmark kJobWeights{"job-weights", {.ratio = 3, .growth = 12}, WeighJob, LargeJobFloor};
const Benchmark kJobWeights20k{
    "job-weights-20k", {.ratio = 3, .growth = 12}, WeighJob, LargeJobFloor, kTwentyThousandLines};
const Benchmark kJobWeights100k{
    "job-weights-100k", {.ratio = 3, .growth = 12, .peakMb = 1000}, WeighJob, LargeJobFloor, kHundredThousandLines};

}  // namespace
}  // namespace korvel

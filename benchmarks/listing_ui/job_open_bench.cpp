// Opening a large job, from the request until its grid is painted.
#include <QApplication>
#include <algorithm>

#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "listing/ui/window/listing_window.h"

namespace korvel {
namespace {

void OpenJob(Trial& trial) {
    Shop shop;
    // A shop's catalogue does not grow with its jobs: the larger jobs are opened on the large catalogue.
    UseLargeCatalogue(shop, std::min(trial.Size(kLargeCatalogueItems), kLargeCatalogueItems));
    const QString path = CopyLargeJob(shop, trial);

    std::optional<TfrmListing> window;
    trial.Measure(
        [&] {
            window.emplace(shop.db, OpenListing{.jobPath = path, .workingPath = path}).Present();
            shop.Drain();
            QApplication::processEvents();
            window->repaint();
            if (!window->Opened() || window->Opened()->job.groups.RecordCount() != trial.Size(kLargeJobGroups))
                throw std::runtime_error("The job is not shown.");
        },
        [&] {
            if (window)
                window->CloseUnannounced();
            window.reset();
        });
}

const Benchmark kJobOpen{"job-open", {.ratio = 8, .peakMb = 300}, OpenJob, LargeJobFloor};
const Benchmark kJobOpen20k{"job-open-20k", {.ratio = 8, .growth = 12}, OpenJob, LargeJobFloor, kTwentyThousandLines};
const Benchmark kJobOpen100k{
    "job-open-100k", {.ratio = 8, .growth = 12, .peakMb = 1000}, OpenJob, LargeJobFloor, kHundredThousandLines};

}  // namespace
}  // namespace korvel

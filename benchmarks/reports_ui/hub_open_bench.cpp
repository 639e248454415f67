// Opening the reports hub on the large job: its lines' links checked and their internal values set, until its
// buttons can be pressed.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "core/current_job.h"
#include "kit/benchmark.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/error.h"
#include "reports/ui/report_window.h"

namespace korvel {
namespace {

/// Lets the hub's posted preparation run, and closes the hub as soon as it has enabled the buttons.
void CloseOncePrepared(Shop& shop, QTimer& poll) {
    shop.Drain();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != "frmReport" || !window->isVisible())
            continue;
        const auto* fab = window->findChild<QPushButton*>("btnFabReports");
        if (fab == nullptr || !fab->isEnabled())
            return;
        poll.stop();
        window->findChild<QPushButton*>("btnAbort")->click();
    }
}

void OpenHub(Trial& trial) {
    Shop shop;
    ActAsBranchUser(shop);
    const QString path = CopyLargeJob(shop, trial);
    Connection job(path);
    DataSet header(job, "SELECT * FROM JobHeader");
    DataSet other(job, "SELECT * FROM JobOther");
    trial.Measure([&] {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { CloseOncePrepared(shop, poll); });
        poll.start(1);
        const bool prepared = ShowReportWindow(shop.db, {.job = job,
                                                         .header = header,
                                                         .other = other,
                                                         .branchIndex = shop.context.job.currentBranchIndex,
                                                         .jobPath = path,
                                                         .workingPath = path,
                                                         .dataChanged = true});
        if (!prepared)
            throw Error("The hub did not set the job's internal values.");
    });
}

const Benchmark kHubOpen{"hub-open", {.ratio = 3}, OpenHub, LargeJobFloor};
const Benchmark kHubOpen20k{"hub-open-20k", {.ratio = 3, .growth = 12}, OpenHub, LargeJobFloor, kTwentyThousandLines};
const Benchmark kHubOpen100k{
    "hub-open-100k", {.ratio = 3, .growth = 12, .peakMb = 1000}, OpenHub, LargeJobFloor, kHundredThousandLines};

}  // namespace
}  // namespace korvel

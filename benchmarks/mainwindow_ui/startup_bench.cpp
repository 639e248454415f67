// An everyday start, up to the main window showing a customer with thousands of jobs.
#include <QApplication>

#include "data/open/databases.h"
#include "data/open/open_databases.h"
#include "kit/benchmark.h"
#include "kit/installation.h"
#include "kit/large_catalogue.h"
#include "kit/large_job.h"
#include "mainwindow/startup/startup_steps.h"
#include "mainwindow/ui/main/main_window.h"

namespace korvel {
namespace {

void ListJobs(Installation& shop, int count) {
    // These databases are open only within this function, so the measured start has to open them
    // itself.
    const TModDB db(shop.context);
    if (!OpenStartupDatabases(db))
        throw std::runtime_error("The databases do not open.");
    Connection& files = *db.Files().files;
    // One transaction for all the jobs saves a commit for each row.
    Transaction transaction(files);
    files.Execute("INSERT INTO Cust (Name, Warehouse) VALUES ('Acme Fire', '2567')");
    const Value custID = files.Scalar("SELECT CustID FROM Cust");
    for (int job = 0; job < count; ++job) {
        files.Execute("INSERT INTO File (CustID, Name, [Desc], Location, Modified) VALUES (?, ?, ?, ?, #1/2/2026#)",
                      {custID, QString("Store %1.job").arg(job * 7919 % count), "Second floor", shop.folder.Path()});
    }
    transaction.Commit();
}

void Start(Trial& trial) {
    Installation shop;
    GrowCatalogue(shop.folder.Path("Matl.mdb"), trial.Size(kLargeCatalogueItems));
    const int jobs = trial.Size(5000);
    ListJobs(shop, jobs);

    std::optional<TModDB> db;
    std::optional<TfrmMain> window;
    trial.Measure(
        [&] {
            // A start that yields no request throws here, at value().
            const StartRequest request = PrepareMainWindow(shop.context, {}).value();
            window.emplace(db.emplace(shop.context), request).Start();
            shop.Drain();
            QApplication::processEvents();
            window->repaint();
            // The list must show exactly the jobs entered above, so a window that is ready but
            // empty does not count as started.
            if (!window->IsReady() || window->Desk().list.Files().RecordCount() != jobs)
                throw std::runtime_error("The jobs are not listed.");
        },
        [&] {
            // The window was made on `db`, so it must go first. With both gone, the next run is a
            // whole start again.
            window.reset();
            db.reset();
        });
}

const Benchmark kStartup{"startup", {.ratio = 25, .peakMb = 250}, Start, LargeJobFloor};

}  // namespace
}  // namespace korvel

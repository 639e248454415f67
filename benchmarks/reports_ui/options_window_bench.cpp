// The report options window opened on the large catalogue and closed with one change, which is stored.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "core/report_options.h"
#include "core/requests/report_options.h"
#include "core/roles.h"
#include "kit/benchmark.h"
#include "kit/large_catalogue.h"
#include "kit/large_job.h"
#include "kit/shop.h"
#include "reports/ui/options_window.h"

namespace korvel {
namespace {

void ChangeOneOption(Trial& trial) {
    Shop shop;
    UseLargeCatalogue(shop, trial.Size(kLargeCatalogueItems));
    shop.context.roles.adminMode = true;
    // Acts as the user: finds the visible options window among the top-level ones, flips one check
    // box and presses the button that closes it.
    const auto changeAndClose = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != "frmReportOptions" || !window->isVisible())
                continue;
            window->findChild<QCheckBox*>("chkNotes")->click();
            window->findChild<QPushButton*>("btnAbort")->click();
        }
    };
    bool notes = shop.context.report.includeNotes;
    trial.Measure([&] {
        // Queued before the window opens, because the call below returns only after the window has
        // closed. The timer fires in the window's own event loop.
        QTimer::singleShot(0, changeAndClose);
        ShowReportOptions(shop.db, {});
        if (shop.context.report.includeNotes == notes)
            throw std::runtime_error("The change was not stored.");
        // Each click flips the option, so the next run has to compare with the value just stored.
        notes = shop.context.report.includeNotes;
    });
}

const Benchmark kOptionsWindow{"options-window", {.ratio = 0.5}, ChangeOneOption, LargeJobFloor};

}  // namespace
}  // namespace korvel

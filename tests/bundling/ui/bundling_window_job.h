// A bundling window opened on the test job, and closed again after each test.
#pragma once

#include <QApplication>
#include <QWidget>
#include <stdexcept>

#include "bundling/bundling_job.h"
#include "bundling/ui/bundling_window.h"
#include "core/requests/open_bundling.h"
#include "core/window_directory.h"
#include "kit/ui/driver.h"

namespace korvel {

/// The shown bundling window on the job `jobFileName` in `jobFolder`, once its start-up has run unless `settle` is
/// false.
inline QWidget& OpenBundlingWindow(Context& context, const QString& jobFolder, bool settle = true,
                                   const QString& jobFileName = "Mill.job") {
    EXPECT_TRUE(context.windows.Open(OpenBundling{.jobFolder = jobFolder, .jobFileName = jobFileName}));
    if (settle)
        Settle();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "frmBundling" && widget->isVisible())
            return *widget;
    throw std::runtime_error("No bundling window");
}

/// Closes every bundling window still shown and deletes every closed one, so that the next test starts without one.
inline void CloseBundlingWindows() {
    // A closing bundling window takes the windows that show its tables with it, so the list is taken anew each time.
    for (bool closed = true; closed;) {
        closed = false;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "frmBundling" && widget->isVisible()) {
                widget->close();
                closed = true;
                break;
            }
        }
    }
    Settle();
    // A closed window is deleted by the event loop, which a test does not run: left to the next nested loop (a
    // dialog of a later test), it would be deleted after the job and the context that it points at are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class BundlingWindowJobTest : public BundlingJobTest {
protected:
    BundlingWindowJobTest() { ProvideBundling(db); }
    ~BundlingWindowJobTest() override { CloseBundlingWindows(); }

    QWidget& Open(bool settle = true) { return OpenBundlingWindow(context, folder.Path(), settle); }

    /// What the job scheduler asks of its Bundling start: the section `sectionId` of Mill.job by its keyword, in a
    /// modal window that answers the scheduler at `peer`, with `schedulerKey` after every code.
    OpenBundling ForScheduler(const QString& peer, const QString& keyword, int sectionId, int schedulerKey = 0) const {
        return {.jobFolder = folder.Path(),
                .jobFileName = "Mill.job",
                .sectionKeyword = keyword,
                .modal = true,
                .schedulerPeer = peer,
                .schedulerKey = schedulerKey,
                .sectionId = sectionId};
    }
};

}  // namespace korvel

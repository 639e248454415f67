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

class BundlingWindowJobTest : public BundlingJobTest {
protected:
    BundlingWindowJobTest() { ProvideBundling(db); }
    ~BundlingWindowJobTest() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmBundling" && widget->isVisible())
                widget->close();
        Settle();
    }

    /// The shown window, once its start-up has run unless `settle` is false.
    QWidget& Open(bool settle = true) {
        EXPECT_TRUE(context.windows.Open(OpenBundling{.jobFolder = folder.Path(), .jobFileName = "Mill.job"}));
        if (settle)
            Settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmBundling" && widget->isVisible())
                return *widget;
        throw std::runtime_error("No bundling window");
    }
};

}  // namespace korvel

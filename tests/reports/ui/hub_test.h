// The fixture of the tests that come to a window through the report hub: a shop with the sample job open, and the
// hub shown on it as the user comes to it.
#pragma once

#include <functional>

#include "core/requests/job_reports.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/data_set.h"
#include "reports/ui/report_window.h"

namespace korvel {

class HubTest : public ShopTest {
protected:
    HubTest() { prompts.Allow("Possible Windows Default setting problem"); }

    /// What the listing asks of the hub for the job, whose lines have changed.
    OpenJobReports HubRequest() {
        return {.job = job,
                .header = header,
                .other = other,
                .branchIndex = 1,
                .jobPath = folder.Path("Mill.job"),
                .workingPath = folder.Path("Mill.job"),
                .dataChanged = true};
    }

    /// Shows the hub and runs `work` in it once it is settled; `work` closes it.
    void ShowHub(const std::function<void(QWidget&)>& work, const OpenJobReports& request) {
        const WhenModal hub("frmReport", [&](QWidget& window) {
            Drain();
            work(window);
        });
        ShowReportWindow(db, request);
    }
    void ShowHub(const std::function<void(QWidget&)>& work) { ShowHub(work, HubRequest()); }

    Connection job{CopySampleJob(folder)};
    DataSet header{job, "SELECT * FROM JobHeader"};
    DataSet other{job, "SELECT * FROM JobOther"};
};

}  // namespace korvel

// The labels window over a copy of the sample job, and a run of its Proceed.
#pragma once

#include "core/context.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "data/worktable/internal_values.h"
#include "kit/sample_job.h"
#include "kit/scratch_folder.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "labels/ui/label_window.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/system/text_file.h"
#include "reports/ui/report_window.h"

namespace korvel {

// Open makes the window, Press sets its choices and Proceed runs it and hands back the label file.
// Settings, report options and job rows are changed before Open in the tests, so that the new
// window starts from them.
class LabelWindowTest : public ShopTest {
protected:
    /// `makeJob` puts the job in the folder and gives its path, in stored form.
    explicit LabelWindowTest(QString (*makeJob)(Shop&) = [](Shop& shop) { return CopySampleJob(shop.folder); })
        : job(makeJob(*this)) {
        context.roles.adminMode = true;
        ReadHeaderFlags(context, job, true);
        EXPECT_TRUE(SetInternalValues(db, job).completed);
        // The editor, the printer and the tallies start switched off; a test that wants one of
        // them switches it on.
        settings.WriteBool("Settings", "LabelLBLNotepad", false);
        settings.WriteBool("Settings", "LabelPrinterOutput", false);
        settings.WriteBool("Settings", "TallyReport", false);
        // These ports replace the real printers and network: two made-up printers, a ping that
        // succeeds, and a sender that only keeps what it is given in `sentJobs`.
        ports.list = [] { return InstalledPrinters{{"Office", "Shop"}, 0}; };
        ports.echo = [](const QString&, int) { return EchoReply{PingStatus::Success}; };
        ports.sendLpd = [this](const LpdJob& sent) { sentJobs.push_back(sent); };
    }

    TfrmLabel& Open() {
        // Closing comes before the next window is built, so whatever closing stores in the job is
        // there to be read. The old object itself goes only at the assignment below.
        if (window)
            window->close();
        const int branch = db.Branches().BranchSortOrder(job.Scalar("SELECT Warehouse FROM JobHeader").ToText());
        window = std::make_unique<TfrmLabel>(db, OpenJobLabels{job, branch, folder.Path(), folder.Path(), "Mill.job"},
                                             ports);
        ShowActive(*window);
        return *window;
    }
    // Clicks in the order given. A click on a check box toggles it, so a caller that wants a
    // certain state looks at Checked first.
    void Press(std::initializer_list<const char*> names) {
        for (const char* name : names)
            Click(*window, name);
    }
    bool Checked(const char* name) { return Find<QAbstractButton>(*window, name).isChecked(); }
    QString Proceed() {
        // For runs that succeed: the box is expected before the click that raises it, and the
        // window must be gone afterwards. Tests of a run that is stopped press btnPrint
        // themselves.
        prompts.Expect("FILE CREATED");
        Press({"btnPrint"});
        EXPECT_FALSE(window->isVisible());
        return ReadTextFile(folder.Path("Mill.LBL"));
    }
    /// The report hub on the job, as the listing shows it when the job's lines have changed; `work` runs in it once
    /// it is settled, and the hub is closed after it.
    void ShowHub(const std::function<void(QWidget&)>& work) {
        DataSet header(job, "SELECT * FROM JobHeader");
        DataSet other(job, "SELECT * FROM JobOther");
        // Must stand before ShowReportWindow, which returns only once the hub is closed; this is
        // what closes it.
        const WhenModal hub("frmReport", [&](QWidget& reports) {
            Drain();
            work(reports);
            Click(reports, "btnAbort");
        });
        ShowReportWindow(db, {.job = job,
                              .header = header,
                              .other = other,
                              .branchIndex = 1,
                              .jobPath = folder.Path("Mill.job"),
                              .workingPath = folder.Path("Mill.job"),
                              .dataChanged = true});
    }
    /// A Job.sch of the test's own for the job's branch.
    void UseScheduler() {
        // The starter database is copied first, and then the branches' folder is pointed at it.
        // Call this before Open in a test that needs the scheduler's box.
        CopyDatabase(ShippedFolder() + "starters\\" + kScheduler.fileName, peers.Path(kScheduler.fileName));
        db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {peers.Path()});
        CheckJobSchFile(db, "2567", false);
    }
    void ExpectScheduleSent() {
        // Call before btnPrint. It ticks the box if need be and prepares for the boxes of a
        // sending; the two that are allowed need not appear.
        if (!Checked("chkSendToZazAdizi"))
            Press({"chkSendToZazAdizi"});
        prompts.Allow("Network Destination not found")
            .Expect("Job Scheduling database successfully updated")
            .Allow("did not have a weight");
    }
    void PrintByLpr() {
        settings.WriteBool("Settings", "LabelPrinterOutput", true);
        settings.WriteBool("Settings", "PrintLPR", true);
        settings.WriteString("Labels", "ZebraIP", "127.0.0.1");
    }

    Connection job;
    ScratchFolder peers;
    PrinterPorts ports;
    std::vector<LpdJob> sentJobs;
    // Declared last and so destroyed first, while the connection and the ports it was made with
    // still exist.
    std::unique_ptr<TfrmLabel> window;
};

}  // namespace korvel

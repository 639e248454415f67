/*
 * Opens the report hub on a copy of the sample job and checks what its preparation, its buttons
 * and its closing do to the job and to the context. Show runs the modal hub, hands it to the
 * test's own steps and then aborts it. The preparation is held back until those steps call Drain,
 * so a test chooses whether it sees the hub before or after it. Results are read back from the job
 * by query once the hub has closed.
 */
#include "reports/ui/report_window.h"

#include "core/context.h"
#include "core/output_state.h"
#include "core/requests/job_labels.h"
#include "core/requests/report_options.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/net/raw_printer.h"
#include "platform/system/error.h"
#include "platform/system/write_faults.h"
#include "reports/reported_job.h"

namespace korvel {
namespace {

// The warning about the default printer is allowed for every test here, as it depends on the
// printers of the machine.
class ReportWindowTest : public ShopTest {
protected:
    ReportWindowTest() { prompts.Allow("Possible Windows Default setting problem"); }

    /// The hub's preparation waits until `work` drains the messages.
    bool Show(const std::function<void(QWidget&)>& work) {
        // The handler must be registered before ShowReportWindow, which does not return until the
        // hub is closed. Pressing Abort after the work is what ends the call.
        const WhenModal hub("frmReport", [&](QWidget& window) {
            work(window);
            Click(window, "btnAbort");
        });
        return ShowReportWindow(db, {.job = job,
                                     .header = header,
                                     .other = other,
                                     .branchIndex = 1,
                                     .jobPath = "\\\\server\\jobs\\Mill.job",
                                     .workingPath = folder.Path("Mill.job"),
                                     .dataChanged = true});
    }
    bool BadItemsFound() { return job.Scalar("SELECT BadItemsFound FROM System").ToBool(); }

    // The connection is declared before the two data sets because members are built in this order
    // and both read from it. They are destroyed in reverse, so the data sets go before their
    // connection.
    Connection job{CopySampleJob(folder)};
    DataSet header{job, "SELECT * FROM JobHeader"};
    DataSet other{job, "SELECT * FROM JobOther"};
};

TEST_F(ReportWindowTest, HandsThePreparedJobToTheLabelsAndTellsOfTheirFailure) {
    context.roles.branchUserMode = true;
    // Blanks the internal sizes, so that any value found when the labels open must have been
    // written by the preparation.
    job.Execute("UPDATE Line SET SizePInternal=''");
    // Runs in place of the label window. It checks that the job is named by its server path while
    // the work folder is the local one, then throws to play a failure.
    context.windows.Provide<OpenJobLabels>([this](const OpenJobLabels& request) {
        EXPECT_EQ(request.jobFolder + request.jobFileName, "\\\\server\\jobs\\Mill.job");
        EXPECT_EQ(request.workFolder, folder.Path());
        EXPECT_TRUE(context.output.outputSpanish);
        EXPECT_GT(job.Scalar("SELECT COUNT(*) FROM Line WHERE LEN(SizePInternal)>0").ToInt(), 0);
        throw Error("The disk is full");
    });
    EXPECT_TRUE(Show([this](QWidget& hub) {
        EXPECT_FALSE(CanUse(hub, "btnLabelsTallys"));
        Drain();
        EXPECT_TRUE(IsWholeAndReadable(hub));
        Screenshot(hub, "reports");
        Click(hub, "rdoLangSpanish");
        // The error thrown by the labels must arrive as a message, and the hub must survive it.
        prompts.Expect("The disk is full");
        Click(hub, "btnLabelsTallys");
        EXPECT_TRUE(hub.isVisible());
    }));
    EXPECT_TRUE(context.flags.reportDataChanged);
    // Spanish was on while the labels were open, and the choice must not outlast the hub.
    EXPECT_FALSE(context.output.outputSpanish);
}

TEST_F(ReportWindowTest, OnAFullDiskThePreparationNamesTheJobAndTheCauseAndOffersNoDownload) {
    context.windows.Provide<OpenJobLabels>([](const OpenJobLabels&) {});
    prompts.Expect("PROBLEM SETTING INTERNAL VALUES");
    Show([this](QWidget&) {
        // Writes fail from the first one onward, but only in this scope: the fault begins once the
        // hub is open and ends before Abort is pressed.
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        Drain();
    });
    // The last message shown is the one about the failure. It must give the path of the working
    // copy, not the server path, and leave nothing to choose but OK.
    const MessageBox& told = prompts.shown.back();
    EXPECT_THAT(told.text, HasText(folder.Path("Mill.job") + "\r\n\r\nThe disk is full"));
    EXPECT_FALSE(told.text.contains("web site"));
    EXPECT_EQ(told.buttons, Buttons::Ok);
}

TEST_F(ReportWindowTest, KeepsTheJobsProblemFlagsUntilItsLinesHaveBeenChecked) {
    context.windows.Provide<OpenJobLabels>([](const OpenJobLabels&) {});
    job.Execute("UPDATE System SET BadItemsFound=True");
    // Without Drain the hub closes unprepared: the button is not there yet, the call returns false
    // and the flag stays. The second Show drains, returns true and clears it.
    EXPECT_FALSE(Show([](QWidget& hub) { EXPECT_EQ(hub.findChild<QWidget*>("btnLabelsTallys"), nullptr); }));
    EXPECT_TRUE(BadItemsFound());
    EXPECT_TRUE(Show([this](QWidget&) { Drain(); }));
    EXPECT_FALSE(BadItemsFound());
}

TEST_F(ReportWindowTest, AUserWithoutARoleIsOfferedTheItemReportsButNeitherOptionsNorExport) {
    context.windows.Provide<EditReportOptions>([](const EditReportOptions&) {});
    for (const bool role : {false, true}) {
        context.roles.branchUserMode = role;
        Show([role](QWidget& hub) {
            // An absent control counts as not shown, just like a hidden one. isVisibleTo asks
            // whether the control would appear with the hub, so the hub's own state does not
            // matter.
            const auto shown = [&hub](const char* name) {
                const QWidget* control = hub.findChild<QWidget*>(name);
                return control != nullptr && control->isVisibleTo(&hub);
            };
            for (const char* name : {"btnFabReports", "btnWeight", "btnPackingSlip"})
                EXPECT_TRUE(shown(name)) << name;
            EXPECT_EQ(shown("btnOptions"), role);
            EXPECT_EQ(shown("btnExport"), role);
        });
    }
}

TEST_F(ReportWindowTest, OpeningMendsTheLinksAndClosingLeavesTheUsersOptionsInTheJob) {
    context.windows.Provide<OpenJobLabels>([](const OpenJobLabels&) {});
    settings.WriteBool("Settings", "LabelRack", true);
    settings.WriteBool("Settings", "IncludeBinLocations", false);
    // Each user in turn takes away another group of the job.
    for (const auto& [role, user, binsShown, group] :
         {std::tuple{false, "Customer", true, 1}, {true, "BranchUser", false, 3}}) {
        SCOPED_TRACE(user);
        context.roles.branchUserMode = role;
        // Counted again for each user, because the first round has already removed the lines of
        // group 1 from the same job.
        const int orphans = job.Scalar("SELECT COUNT(*) FROM Line WHERE PipeID = ?", {group}).ToInt();
        ASSERT_GT(orphans, 0);
        const int lines = job.Scalar("SELECT COUNT(*) FROM Line").ToInt();
        // Leaves out the group about to be deleted, so the count covers only lines that survive
        // and must get their weld flag back.
        const QString unwelded =
            "SELECT COUNT(*) FROM Line WHERE NOT Welds AND AddFitToID = 0 AND AddFitFromID = 0"
            " AND ID IN (SELECT LineID FROM Outlets) AND PipeID <> " +
            QString::number(group);
        job.Execute("UPDATE Line SET Welds = 0 WHERE ID IN (SELECT LineID FROM Outlets)");
        ASSERT_GT(job.Scalar(unwelded).ToInt(), 0);
        job.Execute("DELETE FROM PipeGroup WHERE ID = ?", {group});
        // The colour goes on group 2, which neither round deletes, so PURPLE can vanish only by
        // being corrected. The two option rows must end up as one.
        job.ExecuteScript(
            "UPDATE JobHeader SET WeldSize = ''; UPDATE Line SET ColorCode = 'PURPLE' WHERE PipeID = 2;"
            "INSERT INTO ReportOptions (Nipples) VALUES (1); INSERT INTO ReportOptions (Nipples) VALUES (2)");
        EXPECT_TRUE(Show([this](QWidget&) { Drain(); }));

        EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line").ToInt(), lines - orphans);
        EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE ColorCode = 'PURPLE'").ToInt(), 0);
        EXPECT_EQ(job.Scalar(unwelded).ToInt(), 0);
        EXPECT_EQ(job.Scalar("SELECT WeldSize FROM JobHeader").ToText(), "2.5");
        EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM ReportOptions").ToInt(), 1);
        EXPECT_TRUE(job.Scalar("SELECT RackLines FROM ReportOptions").ToBool());
        EXPECT_EQ(job.Scalar("SELECT BinLocations FROM ReportOptions").ToBool(), binsShown);
        EXPECT_EQ(job.Scalar("SELECT [User] FROM System").ToText(), user);
    }
}

TEST_F(ReportWindowTest, WarnsOnlyOfALabelPrinterThatIsFirstAndDefault) {
    WarnOfLabelPrinterAsDefault(context, {});
    // The number is the position of the default printer, counted from 0. Here the label printer is
    // the default but second in the list, so nothing is said; below it is both first and default.
    WarnOfLabelPrinterAsDefault(context, {{"Office", "ZEBRA"}, 1});
    EXPECT_TRUE(prompts.shown.empty());
    WarnOfLabelPrinterAsDefault(context, {{"ZEBRA", "Office"}, 0});
    EXPECT_EQ(prompts.shown.size(), 1u);
}

}  // namespace
}  // namespace korvel

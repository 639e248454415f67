// The same choices on the same job give the same pages, whatever other reports ran in between.
#include "bundling/line_build.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/options/report_settings.h"
#include "core/report_options.h"
#include "core/requests/fab_cut_lists.h"
#include "core/requests/select_file.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/ui/driver.h"
#include "labels/tally/job_weights.h"
#include "labels/ui/label_windows.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "reports/ui/fab_report.h"
#include "reports/ui/hub_test.h"
#include "reports/ui/item_reports.h"

namespace korvel {
namespace {

// Prints the tally and the cut list of one job repeatedly, runs another report before each repeat,
// and compares what comes out with the first print. Optimize puts a set of choices in force,
// Proceed prints through the hub and returns the window's words and the text of both PDFs, and
// Others supplies the runs that go in between. They share the job, the settings and the context,
// which the test does not reset between runs, so a report that leaves one of them altered can show
// up as a difference in the next print.
class RepeatedRunTest : public HubTest {
protected:
    RepeatedRunTest() {
        context.roles.branchUserMode = true;
        ProvideLabelWindows(db);
        ProvideWeightPages(db);
        context.windows.Provide<PrintFabCutLists>(std::bind_front(PrintCutLists, std::cref(db)));
        // A request to pick a file is answered No with no file named, so nothing waits for a user.
        context.windows.Provide<SelectFile>([](const SelectFile&) { return SelectFile::Result{Answer::No}; });
        WriteTextFile(context.folders.userDataFolder + "BrennicReport.txt", {});
        for (const auto& [name, on] : {std::pair{"LabelLBLNotepad", false},
                                       {"LabelPrinterOutput", false},
                                       {"TallyReport", true},
                                       {"PreviewPDF", true}})
            settings.WriteBool("Settings", name, on);
        settings.WriteInteger("Settings", "TallyOutput", 2);
        prompts.Allow("Printer error")
            .Allow("FILE CREATED")
            .Allow("did not have a weight")
            .Allow("Database not found")
            .Allow("location not found");
    }

    /// The user's choices of optimising, put in force as the options window does.
    void Optimize(bool labels, bool welds, bool reports, bool forced) {
        // The options pass through the stored settings, so the load at the end must follow the
        // writes. The reports choice sets two settings, one for the reports in general and one for
        // the welds of the fabrication report.
        settings.WriteBool("Settings", "OptimizeOverride", forced);
        settings.WriteBool("Settings", "LabelOptimize", labels);
        settings.WriteBool("Settings", "FabOptimizeWelds", welds);
        settings.WriteBool("Settings", "ReportOptimize", reports);
        settings.WriteBool("Settings", "FabReportOptimizeWelds", reports);
        LoadListingOptions(context);
    }

    void InHub(const std::function<void(QWidget&)>& work) {
        ShowHub([&](QWidget& hub) {
            work(hub);
            // Some work may already have closed the hub, so Abort is pressed only while it is
            // still visible.
            if (hub.isVisible())
                Click(hub, "btnAbort");
        });
    }

    // The final "-" sends the text to standard output, where it can be captured, and -layout keeps
    // the columns of the page.
    QString Text(const char* pdf) { return RunProcess({"pdftotext", {"-layout", folder.Local(pdf), "-"}}).output; }

    /// Proceed with the choices that the window keeps, and what the window said of the optimising.
    QStringList Proceed() {
        QStringList said;
        InHub([&](QWidget& hub) {
            // The handler has to be in place before the click, because a modal window holds up the
            // click until it closes. The two texts are read before Print is pressed, while the
            // window is still there.
            const WhenModal labels("frmLabel", [&](QWidget& window) {
                said = {TextOf(window, "lblLabelsOptimized"), TextOf(window, "lblTalliesOptimized")};
                Click(window, "btnPrint");
            });
            Click(hub, "btnLabelsTallys");
        });
        // The result has four entries: labels text, tallies text, tally pages, cut list pages. Had
        // the window not opened, only the last two would be present.
        return said << Text("Mill_Tally.pdf") << Text("Mill_CutList.pdf");
    }

    /// Every other output that works from the job's pieces, each as the user comes to it.
    std::vector<std::pair<const char*, std::function<void()>>> Others() {
        // These closures run after Others has returned, so they hold copies of the work and of the
        // helper; a reference to a local would dangle by then.
        const auto inHub = [this](std::function<void(QWidget&)> work) { return [this, work] { InHub(work); }; };
        const auto hubReport = [inHub, this](const char* button, const char* question) {
            return inHub([this, button, question](QWidget& hub) {
                // The answer is lined up before the click that raises the question.
                prompts.Expect(question, Answer::Yes);
                Click(hub, button);
            });
        };
        return {
            {"fabrication report", inHub([](QWidget& hub) {
                 const WhenModal fab("frmFabReport", [](QWidget& window) { Click(window, "btnPreview"); });
                 Click(hub, "btnFabReports");
             })},
            {"weights", hubReport("btnWeight", "Generate the Weight report?")},
            {"packing slip", hubReport("btnPackingSlip", "Generate the Packing Slip report?")},
            {"branch codes", hubReport("btnBrennic", "Generate the Brennic report?")},
            {"prices", inHub([](QWidget& hub) { Click(hub, "btnPrice"); })},
            {"job schedule", inHub([](QWidget& hub) {
                 const WhenModal schedule("frmZazAdizi", [](QWidget& window) { Click(window, "btnPreview"); });
                 Click(hub, "btnZazAdizi");
             })},
            {"bundling",
             [this] {
                 // Bundling and the job weights are computed directly on the job, without opening
                 // the hub.
                 EXPECT_TRUE(BuildBundlingLines(db, job, {}).built);
                 ComputeJobWeights(db, job, {.singlePieces = true});
             }},
        };
    }
};

// The window says what the tallies print: the user's choice, unless the shop forces its tallies to optimise.
TEST_F(RepeatedRunTest, TheSameChoicesGiveTheSameTallyAndCutListsAfterEveryOtherReport) {
    struct Case {
        bool labels, welds, reports, forced;
        const char* tallies;
    };
    // The cases cover lines alone, welds together with reports, and no choice at all but with the
    // shop's override on, which yields the words for both.
    for (const Case& c :
         {Case{true, false, false, false, "Optimized Lines"}, Case{false, true, true, false, "Optimized Welds/Mains"},
          Case{false, false, false, true, "Optimized Lines & Welds/Mains"}}) {
        Optimize(c.labels, c.welds, c.reports, c.forced);
        const QStringList first = Proceed();
        // Stops here if the label window never opened, since the checks below index into the list.
        ASSERT_EQ(first.size(), 4);
        EXPECT_EQ(first[1], c.tallies);
        // With labels only, the first case, !(true && false) && !false is true, so the tally must
        // say "Non-Optimized". In the forced case !forced is false, so it must not.
        EXPECT_EQ(first[2].contains("Non-Optimized"), !(c.labels && c.welds) && !c.forced) << c.tallies;
        for (const auto& [name, run] : Others()) {
            run();
            // The effects add up: the print after the weights also follows the fabrication report.
            // A mismatch does not stop the loop, and the message names the report that ran last.
            EXPECT_EQ(Proceed(), first) << name << ", " << c.tallies;
        }
    }
}

}  // namespace
}  // namespace korvel

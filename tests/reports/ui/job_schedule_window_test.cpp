/*
 * Drives the job schedule window the way a user does, opening it from the reports hub and clicking
 * its controls, then checks what the run left behind. Results are read from outside the window:
 * the job's own tables, the scheduler database, the order list workbook, the printed PDF and the
 * stored settings. The fixture gives its tests a job, a role and two scratch folders, and a test
 * adds a scheduler or an order list before the hub opens. Prompts are also announced before the
 * click that raises them, because the windows run while the test waits.
 */
#include "reports/ui/job_schedule_window.h"

#include "core/options/preferences_file.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/report_options.h"
#include "core/requests/job_schedule.h"
#include "core/requests/spreadsheet_transfer.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "kit/outside_workbooks.h"
#include "kit/postgres_server.h"
#include "kit/sample_job.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "labels/ui/label_windows.h"
#include "platform/db/data_set.h"
#include "platform/db/database_file.h"
#include "platform/db/peer_database.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/system/settings.h"
#include "reports/ui/fab_export_window.h"
#include "reports/ui/hub_test.h"
#include "reports/ui/options_window.h"
#include "reports/ui/report_window.h"
#include "schema/job.h"
#include "tessellib/dates.h"

namespace korvel {
namespace {

// The order list of the branch, as LibreOffice made it: a title over the columns, and one earlier job.
const char* const kOrderList = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:body><office:spreadsheet>
  <table:table table:name="2011">
   <table:table-row><table:table-cell office:value-type="string"><text:p>Order list</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell office:value-type="string"><text:p>Earlier Job Co</text:p></table:table-cell></table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
)";

// Builds on the hub's fixture, which supplies the job, database, prompts and context. A test first
// calls BecomeOrderListBranch or UseScheduler if it needs them, then WithWindow, and inspects the
// results once that has returned and the windows are gone.
class JobScheduleWindowTest : public HubTest {
protected:
    // The role must be set before a hub opens, since a hub opened without it has no job schedule
    // button. The number 4711 matches the one that WithWindow puts into its request, and the
    // company name is what the workbook and PDF checks look for.
    JobScheduleWindowTest() {
        context.roles.branchUserMode = true;
        ProvideLabelWindows(db);
        job.Execute("UPDATE JobHeader SET JobNumber='4711', CompanyName='Acme Sprinkler'");
    }

    /// The branch keeps its order list, and its jobs are scheduled from `peers`.
    void BecomeOrderListBranch() {
        // The warehouse number is held in three places: the catalogue, the locations database and
        // the job's header. All three change from 2567 to 2501 together, so that the job still
        // finds its branch.
        EditCatalogue("UPDATE Branches SET Warehouse='2501' WHERE Warehouse='2567'");
        db.Files().locations->Execute("UPDATE Branches SET Warehouse='2501' WHERE Warehouse='2567'");
        job.Execute("UPDATE JobHeader SET Warehouse='2501'");
        UseScheduler();
        // LibreOffice turns the flat XML text into a binary xls of the same base name in the same
        // folder, which is the "orderlist 2011.xls" that the tests read back and compare.
        ConvertWithLibreOffice(lists.Write("orderlist 2011.fods", kOrderList), "xls", lists.Local());
        context.settings.WriteString("XLSSettings", "XLSLdir", lists.Path());
        // The sheet has its title in row 1 and the earlier job in row 2, so 3 is the first free
        // row. Rows are counted from 1 here, but from 0 by OutsideCell.
        context.settings.WriteString("XLSSettings", "XLSPProw", "3");
        context.settings.WriteBool("Settings", "ZazAdizichkXLSPPTransfer", true);
    }

    void UseScheduler() {
        // The shipped starter is copied into the scratch folder, so that a run writes its jobs to
        // the copy and the next test starts from an empty scheduler again.
        CopyDatabase(ShippedFolder() + "starters\\" + kScheduler.fileName, peers.Path(kScheduler.fileName));
        // There is no WHERE, so each branch gets the folder. The call therefore works both for
        // warehouse 2567 and after BecomeOrderListBranch has renamed it to 2501.
        db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {peers.Path()});
    }

    /// Opens the hub, and the job schedule window from it.
    void WithWindow(const std::function<void(QWidget&)>& work) {
        OpenJobReports request = HubRequest();
        request.jobNumber = "4711";
        ShowHub(
            [&](QWidget& window) {
                // The handler has to be in place before the click, because the click opens a modal
                // window and does not come back until that window has closed. `work` runs in
                // between.
                const WhenModal schedule("frmZazAdizi", work);
                Click(window, "btnZazAdizi");
                // A run may have closed the hub along with its own window. Only a hub that is
                // still open is dismissed, so that ShowHub can return.
                if (window.isVisible())
                    Click(window, "btnAbort");
            },
            request);
    }

    // Reads one figure of the job as a whole number. The column name is pasted into the statement,
    // since SQL cannot bind a name as a parameter, so callers pass plain literals.
    int JobCount(const char* column) { return job.Scalar(QString("SELECT %1 FROM JobOther").arg(column)).ToInt(); }
    // Holds the scheduler copy, or stays empty for the test of a folder without one.
    ScratchFolder peers;
    // Holds the order list, or serves as the workbook folder of a branch that has its own.
    ScratchFolder lists;
};

TEST_F(JobScheduleWindowTest, SendsTheCountsAndWritesThemIntoTheNextRowOfTheOrderList) {
    BecomeOrderListBranch();
    // Both counts start from zero, so any figure above zero afterwards must come from this run and
    // not from the sample job.
    job.Execute("UPDATE JobOther SET Nip=0, Thrd=0");
    // Allow covers a message that may or may not turn up in a run, while Expect names one that the
    // run has to show.
    prompts.Allow("Network Destination not found")
        .Allow("did not have a weight")
        .Expect("Job Scheduling database successfully updated")
        .Expect("Transfer to Spreadsheet completed");
    WithWindow([this](QWidget& window) {
        EXPECT_TRUE(CanSee(window, "edtXLSRow"));
        EXPECT_TRUE(CanSee(window, "edtXLSworksheet"));
        EXPECT_FALSE(CanSee(window, "chkDisplayTransfer"));
        EXPECT_EQ(TextOf(window, "lblXLS"), lists.Local("orderlist 2011.xls"));
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "job_schedule");
        // The tally box starts ticked, so this click clears it. With no report left to show, the
        // preview button becomes "Process" and printing is off.
        Click(window, "chkTallySchedule");
        EXPECT_EQ(TextOf(window, "btnPreview"), "Process");
        EXPECT_FALSE(CanUse(window, "btnPrint"));
        Click(window, "btnPreview");
        EXPECT_FALSE(window.isVisible());
    });

    // The row holds the figures that this run counted, not those of the job as the window found it.
    const std::unique_ptr<PeerDatabase> scheduler = ConnectPeer(context, kScheduler);
    EXPECT_EQ(scheduler->Query("SELECT COUNT(*) FROM JobHeader").at(0).At(0).ToInt(), 1);
    // Without this guard the two cell comparisons below could agree on zeros and prove nothing.
    ASSERT_GT(JobCount("Nip") + JobCount("Thrd"), 0);
    const QJsonObject book = ReadOutside(LocalPath(lists.Path("orderlist 2011.xls")));
    // The arguments are sheet, row and column, counted from 0, so row index 2 is the sheet's row
    // 3, the one that XLSPProw named.
    EXPECT_EQ(OutsideCell(book, 0, 2, 0)["value"], "Acme Sprinkler");
    const QJsonValue nip = OutsideCell(book, 0, 2, 6)["value"];
    // A nipple count of zero is written as an empty cell, not as 0, so the expected value depends
    // on what the run counted.
    EXPECT_EQ(nip, JobCount("Nip") == 0 ? QJsonValue("") : QJsonValue(JobCount("Nip")));
    EXPECT_EQ(OutsideCell(book, 0, 2, 10)["value"], JobCount("Thrd"));
    EXPECT_EQ(OutsideCell(book, 0, 1, 0)["value"], "Earlier Job Co");
    // The run used row 3 and stores 4, which is where the next job will go.
    EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSPProw"), "4");
    EXPECT_FALSE(job.Scalar("SELECT ExcludeSendToZazAdizi FROM JobOther").ToBool());
}

TEST_F(JobScheduleWindowTest, PreviewMakesTheScheduleTallyAsAPdfBesideTheJobAndSendsItsFigures) {
    UseScheduler();
    // Long enough to be cut at the foot of the page: "Acme" and a space make 5, "Sprinkler" and a
    // space bring it to 15, and "Compa" ends at 20. The "n" that follows must not be printed.
    job.Execute("UPDATE JobHeader SET CompanyName='Acme Sprinkler Company of the North'");
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    prompts.Allow("Network Destination not found")
        .Allow("did not have a weight")
        .Expect("Job Scheduling database successfully updated");
    WithWindow([](QWidget& window) {
        EXPECT_FALSE(CanSee(window, "chkTransferToSpreadsheet"));
        EXPECT_TRUE(CanUse(window, "chkSendToZazAdizi"));
        EXPECT_FALSE(CanUse(window, "btnPrint"));
        EXPECT_EQ(TextOf(window, "btnPreview"), "Preview");
        Click(window, "btnPreview");
    });
    const QString pdf = folder.Local("Mill_ZazAdizi.pdf");
    // With the variable set, the PDF is kept among the screenshots for a person to look at. The
    // old copy is removed first because QFile::copy does not overwrite an existing file.
    if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
        QFile::remove(pictures + "/Mill_ZazAdizi.pdf"), QFile::copy(pdf, pictures + "/Mill_ZazAdizi.pdf");
    // The -layout option keeps the columns of a printed line on one line of text, which the
    // patterns in these tests rely on, and "-" sends the text to standard output.
    const QString text = RunProcess({"pdftotext", {"-layout", pdf, "-"}}).output;
    EXPECT_THAT(text, HasText("Job Schedule Tally Report"));
    EXPECT_THAT(text, HasText("Fab for BranchLines"));
    // The foot of the page names the company by its first 20 characters.
    EXPECT_THAT(text, HasText("Acme Sprinkler Compa"));
    EXPECT_THAT(text, testing::Not(HasText("Acme Sprinkler Compan")));
    // The job's total stands a line apart from the last section's.
    const QString boxes = RunProcess({"pdftotext", {"-bbox", pdf, "-"}}).output;
    std::vector<double> totals;
    // Picks out the word "requires:", which stands in each total line, and captures its yMin, the
    // top edge in points.
    static const QRegularExpression totalLine(R"re(yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">requires:<)re");
    for (const QRegularExpressionMatch& found : totalLine.globalMatch(boxes))
        totals.push_back(found.captured(1).toDouble());
    ASSERT_GE(totals.size(), 2u) << boxes.toStdString();
    // Two totals on neighbouring lines would lie about 12 points apart and fail. With a blank line
    // between them the distance is about 24, which passes the limit of 20.
    EXPECT_GT(totals.back() - totals[totals.size() - 2], 20) << "a line is 12 points";
    const int groups = job.Scalar("SELECT COUNT(*) FROM LaborTally").ToInt();
    EXPECT_GT(groups, 0);
    const std::unique_ptr<PeerDatabase> scheduler = ConnectPeer(context, kScheduler);
    // The scheduler starts without labour rows, so an equal count means that the rows stored in
    // the job were all sent, and sent once.
    EXPECT_EQ(scheduler->Query("SELECT COUNT(*) FROM LaborTally").at(0).At(0).ToInt(), groups);
    EXPECT_EQ(context.settings.ReadInteger("Settings", "TallyOutput"), 2);
}

// However the pages fall, each section's rows stand under its own heading, the page's foot giving it no room.
TEST_F(JobScheduleWindowTest, EverySectionOfTheScheduleIsHeadedWhereverThePageBreaks) {
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    prompts.Allow("did not have a weight").Allow("Database not found").Allow("location not found");
    // Four bottom margins move the page breaks to different rows, so that a heading is tested near
    // the foot of a page as well as in the middle.
    for (const double bottom : {20.0, 30.0, 45.0, 50.0}) {
        context.output.reportBottomMargin = bottom;
        WithWindow([](QWidget& window) { Click(window, "btnPreview"); });
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_ZazAdizi.pdf"), "-"}}).output;
        for (const char* heading : {"Fab for BranchLines", "Fab for Nipples", "Fab for Welded Mains",
                                    "Fab for Non Welded Mains", "Weld Labor", "Fab for Hangers & Assemblies"})
            EXPECT_THAT(text, HasText(heading)) << bottom;
        // A page that goes on with a section's rows is headed with it.
        for (const QString& page : text.split('\f', Qt::SkipEmptyParts).mid(1)) {
            if (page.contains(" M=") && !page.contains("Fab for") && !page.contains("Weld Labor"))
                ADD_FAILURE() << bottom << page.toStdString();
        }
        // Nor does a section's first row stand at the foot of a page under the last section's total, its heading
        // above it only on the next.
        for (const QString& page : text.split('\f', Qt::SkipEmptyParts)) {
            // Walks a page line by line. A heading opens a section, a "requires:" total closes it,
            // and a row outside an open section fails. With heading, row, total, row, the second
            // row is reported, although the check above would accept that page because it has a
            // heading somewhere.
            bool headed = false;
            for (const QString& line : page.split('\n')) {
                if (line.contains("Fab for") || line.contains("Weld Labor"))
                    headed = true;
                else if (line.contains("requires:"))
                    headed = false;
                else if (line.contains(" M=") && !headed)
                    ADD_FAILURE() << bottom << ": " << line.toStdString() << "\n" << page.toStdString();
            }
        }
    }
}

// A job whose mains are only drilled: the holes are the welds section, headed, totalled and over its own men, and
// the job's total on the page is the hours that the job stores and sends.
TEST_F(JobScheduleWindowTest, HolesAloneMakeTheWeldsSectionAndTheJobTotalIsTheHoursStored) {
    UseScheduler();
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    // The order of these two updates matters. The first makes every outlet a hole, and the second
    // then turns the lowest ID of each line back into an 'MT' outlet. The other way round, nothing
    // but holes would be left.
    job.Execute("UPDATE Outlets SET Outlet='H'");
    job.Execute("UPDATE Outlets SET Outlet='MT' WHERE ID IN (SELECT MIN(ID) FROM Outlets GROUP BY LineID)");
    prompts.Allow("Network Destination not found")
        .Allow("did not have a weight")
        .Expect("Job Scheduling database successfully updated");
    WithWindow([](QWidget& window) { Click(window, "btnPreview"); });
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_ZazAdizi.pdf"), "-"}}).output;
    // The search for the total starts at this heading, so that the totals of sections printed
    // earlier cannot be taken for the welds.
    const qsizetype heading = text.indexOf("Weld Labor");
    ASSERT_GE(heading, 0) << text.toStdString();
    // Captures the number of men, the hours to complete with those men, and the section's labour
    // hours. The first must be 2, and the third must equal the stored FabOutlets.
    static const QRegularExpression welds(R"((\d+) men to complete (\d+:\d\d) hours requires:\s+Welds\s+(\d+:\d\d))");
    const QRegularExpressionMatch total = welds.match(text, heading);
    ASSERT_TRUE(total.hasMatch()) << text.toStdString();
    EXPECT_EQ(total.captured(1), "2");
    const Row stored = *job.QueryFirst("SELECT * FROM JobHeader");
    EXPECT_EQ(total.captured(3), HoursToHHMM(static_cast<float>(stored.Get("FabOutlets").ToDouble())));
    EXPECT_GT(job.Scalar("SELECT COUNT(*) FROM LaborTally WHERE SectionID=5").ToInt(), 0);
    // Holes carried over a page are headed on it.
    for (const QString& page : text.split('\f', Qt::SkipEmptyParts)) {
        // Only the text before the page's first hole is searched, so a heading that comes after it
        // does not count.
        const qsizetype hole = page.indexOf(" Hole ");
        if (hole >= 0) {
            EXPECT_THAT(page.left(hole), HasText("Weld Labor")) << page.toStdString();
        }
    }
    // The six section figures are added as decimal hours and turned into hours and minutes once at
    // the end, so that rounding six separate texts cannot make the sum differ from the printed job
    // total.
    double hours = 0;
    for (const char* figure : {"FabLine", "FabNipple", "FabWelded", "FabNonWelded", "FabOutlets", "FabHanger"})
        hours += stored.Get(figure).ToDouble();
    static const QRegularExpression jobTotal(R"(Total hours to complete requires:\s+Job\s+(\d+:\d\d))");
    EXPECT_EQ(jobTotal.match(text).captured(1), HoursToHHMM(static_cast<float>(hours))) << text.toStdString();
}

// A schedule PDF that another program holds stops the run before the job's labour, scrap or figures change.
TEST_F(JobScheduleWindowTest, ASchedulePdfThatCannotBeReplacedStopsTheRunBeforeAnythingIsWritten) {
    UseScheduler();
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    // Leaves exactly one labour row and one scrap row, and notes FabLine. A run that cleared the
    // tables would leave 0 rows and one that added to them more than 1, so the counts of 1 at the
    // end show that neither happened.
    job.Execute("DELETE FROM LaborTally");
    job.Execute("INSERT INTO LaborTally (Listno, Qty) VALUES ('01-001-1-01-1-0012', 3)");
    job.Execute("INSERT INTO Scrap (Abbr, Pieces) VALUES ('PIPE', 3)");
    const Value fabLine = job.Scalar("SELECT FabLine FROM JobHeader");
    // A folder in the PDF's place stands for a file that another program holds open.
    ASSERT_TRUE(QDir().mkpath(folder.Local("Mill_ZazAdizi.pdf/held")));
    prompts.Expect("Please close application using: " + folder.Local("Mill_ZazAdizi.pdf"));
    WithWindow([](QWidget& window) {
        Click(window, "btnPreview");
        // A stopped run leaves the window open with its status text, unlike a finished one, so the
        // test has to close it itself.
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(TextOf(window, "lblProcessing"), "  Terminated");
        Click(window, "btnAbort");
    });
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM LaborTally").ToInt(), 1);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Scrap").ToInt(), 1);
    EXPECT_EQ(job.Scalar("SELECT FabLine FROM JobHeader"), fabLine);
    const std::unique_ptr<PeerDatabase> scheduler = ConnectPeer(context, kScheduler);
    // Nothing reached the scheduler either: the copied starter still has no job in it.
    EXPECT_EQ(scheduler->Query("SELECT COUNT(*) FROM JobHeader").at(0).At(0).ToInt(), 0);
}

// With the labels window's boxes as it first ticks them, a schedule sent from its window, or written to its single
// record file alone where there is no scheduler, still carries the scrap of the optimised pipe.
TEST_F(JobScheduleWindowTest, SendingTheScheduleCarriesTheScrapOfTheOptimisedPipe) {
    ProvideReportOptions(db);
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    // Does the work of WithWindow, but first visits the options window from the same hub, because
    // the scrap depends on options that have to be in force before the schedule opens.
    const auto run = [&](const std::function<void(QWidget&)>& work) {
        OpenJobReports request = HubRequest();
        request.jobNumber = "4711";
        ShowHub(
            [&](QWidget& hub) {
                const WhenModal options("frmReportOptions", [&](QWidget& window) {
                    auto& pages = Find<QTabWidget>(window, "PageControl1");
                    // Widgets on a tab that is not current are hidden and cannot be clicked, so
                    // the page is brought forward and pending events are handled before its boxes
                    // are touched.
                    const auto show = [&](const char* page) {
                        pages.setCurrentIndex(pages.indexOf(&Find(window, page)));
                        Settle();
                    };
                    show("TabSheetGeneral");
                    // A click toggles, and the options stay stored between the two runs. Clicking
                    // without looking would tick the box in the first run and clear it in the
                    // second.
                    if (!Find<QCheckBox>(window, "chkIncludeOptimizedScrap").isChecked())
                        Click(window, "chkIncludeOptimizedScrap");
                    show("TabSheetBranchlines");
                    if (!Find<QCheckBox>(window, "chkOptimizeLineLabel").isChecked())
                        Click(window, "chkOptimizeLineLabel");
                    // Leaving through this button keeps the ticks: the check after Drain finds
                    // both options in force.
                    Click(window, "btnAbort");
                });
                Click(hub, "btnOptions");
                // The hub prepares the job again for the options just stored.
                Drain();
                ASSERT_TRUE(context.report.includeOptimizedScrap && context.report.labelOptimize);
                const WhenModal schedule("frmZazAdizi", work);
                Click(hub, "btnZazAdizi");
                if (hub.isVisible())
                    Click(hub, "btnAbort");
            },
            request);
    };

    prompts.Allow("did not have a weight").Allow("Database not found").Allow("location not found");
    run([](QWidget& window) {
        // No scheduler folder is set yet, so sending is unavailable and the single record file is
        // the only output asked for.
        ASSERT_FALSE(CanUse(window, "chkSendToZazAdizi"));
        Click(window, "chkCreateJS1");
        Click(window, "btnPreview");
    });
    EXPECT_GT(job.Scalar("SELECT COUNT(*) FROM Scrap WHERE Line").ToInt(), 0) << "the single record file alone";

    // The first run's scrap is removed, so that the count after the second run can only come from
    // that run.
    job.Execute("DELETE FROM Scrap");
    UseScheduler();
    prompts.Allow("Network Destination not found").Expect("Job Scheduling database successfully updated");
    run([](QWidget& window) {
        // The job was marked as not to be sent while there was no scheduler.
        Click(window, "chkSendToZazAdizi");
        Click(window, "btnPreview");
    });
    const int scrap = job.Scalar("SELECT COUNT(*) FROM Scrap WHERE Line").ToInt();
    EXPECT_GT(scrap, 0);
    // The scheduler's whole scrap table is counted against the job's rows that have Line set, so a
    // lost row and a doubled one would both show.
    EXPECT_EQ(ConnectPeer(context, kScheduler)->Query("SELECT COUNT(*) FROM Scrap").at(0).At(0).ToInt(), scrap);
}

// The schedule printed among the tallies of the labels window and the one of its own window, on a job whose mains
// are welded and drilled, store the same labour rows and figures and print the same totals.
TEST_F(JobScheduleWindowTest, TheLabelsWindowsScheduleIsTheScheduleWindowsOwn) {
    UseScheduler();
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    context.settings.WriteBool("Settings", "TallyReport", true);
    context.settings.WriteInteger("Settings", "TallyOutput", 2);
    // Only the highest ID of each line becomes a hole. The other outlets stay as they were, which
    // gives the mains both welds and holes.
    job.Execute("UPDATE Outlets SET Outlet='H' WHERE ID IN (SELECT MAX(ID) FROM Outlets GROUP BY LineID)");
    prompts.Allow("did not have a weight")
        .Allow("Network Destination not found")
        .Allow("Check that you have at least one printer installed")
        .Allow("successfully updated")
        .Allow("update the current entry", Answer::Yes);
    // What one run left, as plain text, so that two runs can be compared list by list and a
    // failure prints readable rows.
    struct Outcome {
        QStringList labour;
        QStringList figures;
        QStringList totals;
    };
    // Opens the window called `window` through the hub's `button`, lets `work` operate it, then
    // collects the job's rows and figures and the totals printed in `pdf`.
    const auto run = [&](const char* button, const char* window, const char* pdf,
                         const std::function<void(QWidget&)>& work) {
        OpenJobReports request = HubRequest();
        request.jobNumber = "4711";
        ShowHub(
            [&](QWidget& hub) {
                const WhenModal opened(window, work);
                Click(hub, button);
                if (hub.isVisible())
                    Click(hub, "btnAbort");
            },
            request);
        Outcome outcome;
        // Ordered by ID, so the sequence of the rows is compared too. The ID itself is left out,
        // because it may differ when the rows are written again.
        for (const Row& row : job.Query("SELECT * FROM LaborTally ORDER BY ID"))
            outcome.labour << QStringList{row.Get("SectionID").ToText(), row.Trimmed("Listno"), row.Trimmed("Abbr"),
                                          row.Get("Qty").ToText(), row.Get("Hrs").ToText()}
                                  .join('|');
        const Row header = *job.QueryFirst("SELECT * FROM JobHeader");
        for (const char* figure : {"FabLine", "FabNipple", "FabWelded", "FabNonWelded", "FabOutlets", "FabHanger",
                                   "FabCntOutlets", "FabCost", "WeldCost", "HgrCost"})
            outcome.figures << header.Get(figure).ToText();
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local(pdf), "-"}}).output;
        // Matches a total at the end of a printed line, which is why $ needs the multiline option.
        // "requires:   Welds   0:50" gives "Welds" and "0:50", stored as "Welds 0:50".
        static const QRegularExpression total(R"(requires:\s+(\S.*\S)\s+(\d+:\d\d)\s*$)",
                                              QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& found : total.globalMatch(text))
            outcome.totals << found.captured(1) + " " + found.captured(2);
        return outcome;
    };
    const Outcome own =
        run("btnZazAdizi", "frmZazAdizi", "Mill_ZazAdizi.pdf", [](QWidget& window) { Click(window, "btnPreview"); });
    // Clears the labour rows and the weld figures of the first run. Otherwise a labels run that
    // stored nothing would still compare as equal.
    job.Execute("DELETE FROM LaborTally");
    job.Execute("UPDATE JobHeader SET FabOutlets=0, FabCntOutlets=0, WeldCost=0");
    // The labels are switched off and the tally on, each only if it is not so already, and the
    // output goes to a PDF that can be read back.
    const Outcome labels = run("btnLabelsTallys", "frmLabel", "Mill_Tally.pdf", [](QWidget& window) {
        if (Find<QCheckBox>(window, "chkLabels").isChecked())
            Click(window, "chkLabels");
        if (!Find<QCheckBox>(window, "chkTally").isChecked())
            Click(window, "chkTally");
        Click(window, "rdoTallyPDF");
        Click(window, "btnPrint");
    });
    // The holes are labour of the welds, which two men share.
    EXPECT_TRUE(own.labour.join('\n').contains("5|20-001-2-01-1-3020|H|4|")) << own.labour.join('\n');
    EXPECT_TRUE(own.totals.contains("Welds 0:50")) << own.totals.join('\n');
    EXPECT_EQ(labels.labour, own.labour);
    EXPECT_EQ(labels.figures, own.figures);
    EXPECT_EQ(labels.totals, own.totals);
}

// A section carried into the next still closes its own operation totals under its heading.
TEST_F(JobScheduleWindowTest, EachSectionTotalsItsOwnOperationsAlsoWhenItsHoursAreCarriedOn) {
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    prompts.Allow("did not have a weight").Allow("Database not found").Allow("location not found");
    context.settings.WriteBool("Settings", "SchedCombineLinesNipples", true);
    context.settings.WriteBool("Settings", "SchedCombineWeldMains", true);
    WithWindow([](QWidget& window) { Click(window, "btnPreview"); });
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_ZazAdizi.pdf"), "-"}}).output;
    static const QRegularExpression row(R"(^\s*(\d+) M=\S+\s+Groove Both Ends )");
    static const QRegularExpression total(R"(^\s*(\d+)\s+Total of Groove Both Ends fabrication)");
    int pieces = 0;
    int totals = 0;
    // Adds up the pieces of the "Groove Both Ends" rows until their total line comes, which must
    // show the same sum, and then starts again from 0. Rows of 3 and 2 pieces need a total of 5. A
    // heading reached while pieces are still pending means that a section ended without its own
    // total.
    for (const QString& line : text.split('\n')) {
        if (line.contains("Fab for") || line.contains("Weld Labor")) {
            EXPECT_EQ(pieces, 0) << "left over into " << line.trimmed().toStdString();
        }
        if (const QRegularExpressionMatch found = row.match(line); found.hasMatch())
            pieces += found.captured(1).toInt();
        if (const QRegularExpressionMatch found = total.match(line); found.hasMatch()) {
            EXPECT_EQ(found.captured(1).toInt(), pieces) << text;
            pieces = 0;
            ++totals;
        }
    }
    // Also guards against an empty pass: if the patterns matched no line at all, the loop would
    // have complained of nothing.
    EXPECT_EQ(totals, 2) << "the welded and the other mains";
}

// The schedule totals the sections together as the scheduler's settings say, for that run: the options in force stay
// as the user left them, so that nothing else that reads them changes because a schedule was printed.
TEST_F(JobScheduleWindowTest, TheSchedulersCombinedTotalsHoldForTheRunAndLeaveTheOptionsInForceAlone) {
    context.settings.WriteBool("Settings", "PreviewPDF", true);
    prompts.Allow("did not have a weight").Allow("Database not found").Allow("location not found");
    context.settings.WriteBool("Settings", "SchedCombineLinesNipples", true);
    context.settings.WriteBool("Settings", "SchedCombineWeldMains", true);
    // The options in force start out different from the settings just written. Otherwise the
    // checks after each run could not tell whether the run had changed them.
    ASSERT_FALSE(context.report.schedCombineLinesNipples);
    QStringList runs;
    // The second run shows that putting the options back does not lose the combined totals: both
    // printouts must be the same.
    for (int run = 0; run < 2; ++run) {
        WithWindow([](QWidget& window) { Click(window, "btnPreview"); });
        runs << RunProcess({"pdftotext", {"-layout", folder.Local("Mill_ZazAdizi.pdf"), "-"}}).output;
        EXPECT_FALSE(context.report.schedCombineLinesNipples);
        EXPECT_FALSE(context.report.schedCombineWeldMains);
    }
    EXPECT_THAT(runs[0], HasText("Line & Nipple"));
    EXPECT_THAT(runs[0], HasText("All Mains"));
    // The printing time differs between the runs and is cut out before they are compared. Seconds
    // and AM or PM are optional, so either style of clock is matched.
    static const QRegularExpression printedAt(R"(\d+/\d+/\d+ \d+:\d+(:\d+)?( [AP]M)?)");
    EXPECT_EQ(QString(runs[0]).remove(printedAt), QString(runs[1]).remove(printedAt));
}

TEST_F(JobScheduleWindowTest, AnotherBranchFillsItsOwnWorkbookThroughTheTransferAndKeepsTheOrderListsPlace) {
    UseScheduler();
    db.Files().locations->Execute("UPDATE Branches SET XLS=?, XLSworksheet='Jobs'", {lists.Path()});
    context.settings.WriteBool("Settings", "ZazAdizichkXLSTransfer", true);
    context.settings.WriteString("XLSSettings", "XLSLdir", "\\\\office\\lists\\");
    // Collects one entry for each request, so the comparison at the end shows both the kind of
    // start and that there was exactly one.
    std::vector<TransferToSpreadsheet::Start> starts;
    context.windows.Provide<TransferToSpreadsheet>([&](const TransferToSpreadsheet& request) {
        starts.push_back(request.start);
        EXPECT_EQ(request.warehouse, "2567");
        // The transfer writes what this run counted.
        EXPECT_EQ(request.other->Current()[JobOther::Nip], job.Scalar("SELECT Nip FROM JobOther").ToInt());
        EXPECT_GT(request.header->Current()[JobHeader::LinePieces], 0);
        // A transfer that did not succeed is shown for review, and what the user does there ends the run.
        request.beforeReview();
        EXPECT_EQ(TextOf(WindowInFront(), "lblProcessing"), "  Spreadsheet Reviewing");
        return TransferToSpreadsheet::Result{.problem = true};
    });
    prompts.Allow("Network Destination not found")
        .Allow("did not have a weight")
        .Expect("Job Scheduling database successfully updated");
    WithWindow([](QWidget& window) {
        EXPECT_TRUE(CanUse(window, "chkTransferToSpreadsheet"));
        EXPECT_TRUE(CanUse(window, "chkDisplayTransfer"));
        EXPECT_FALSE(CanSee(window, "edtXLSRow"));
        Click(window, "chkTallySchedule");
        Click(window, "btnPreview");
        // The reported problem does not keep the window open: the run counts as ended.
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(starts, std::vector{TransferToSpreadsheet::Start::Transfer});
    // The branch's own workbook is no order list: the order list's place is kept.
    EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSLdir"), "\\\\office\\lists\\");
    EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSfile"), "orderlist 2011.xls");
    EXPECT_TRUE(context.settings.ReadBool("Settings", "ZazAdizichkXLSTransfer"));
}

// The row is checked before the workbook is touched, so a bad entry leaves it the same byte for
// byte. The entry itself is still stored as typed, and it is not advanced.
TEST_F(JobScheduleWindowTest, ARowThatIsNoNumberIsRefusedAndTheOrderListIsLeftAsItWas) {
    BecomeOrderListBranch();
    const QString list = lists.Path("orderlist 2011.xls");
    const QByteArray bytes = ReadFileBytes(list);
    // Keys that leave the row empty, and a row that is no number: the window keeps what was typed, unadvanced.
    for (const auto& [keys, typed] : {std::pair{"{Delete}", ""}, std::pair{"x3", "x3"}}) {
        // Set up again for each pass, since each pass has to show the refusal. The second pass may
        // find the job that the first one sent, and the question about that match is answered with
        // yes.
        prompts.Allow("Network Destination not found")
            .Allow("did not have a weight")
            .Allow("already matches this job", Answer::Yes)
            .Allow("Job Scheduling database successfully updated")
            .Expect("Row to enter selected data must be a whole number from 1 to 65536.");
        WithWindow([&](QWidget& window) {
            Click(window, "chkTallySchedule");
            TypeInto(window, "edtXLSRow", keys);
            Click(window, "btnPreview");
        });
        EXPECT_EQ(ReadFileBytes(list), bytes) << keys;
        EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSPProw"), typed) << keys;
    }
}

// Leading zeros are allowed and do not shorten the number: "0012345" is row 12345, index 12344
// when counted from 0, and the next row is stored as "12346" without them. "99999999" is above
// 65536, the last row of an xls sheet, and is neither cut to fit nor changed.
TEST_F(JobScheduleWindowTest, TheStoredRowIsTakenWholeAndTooLongAOneIsRefusedUnchanged) {
    BecomeOrderListBranch();
    const QString list = lists.Path("orderlist 2011.xls");
    prompts.Allow("Network Destination not found")
        .Allow("did not have a weight")
        .Allow("already matches this job", Answer::Yes)
        .Allow("Job Scheduling database successfully updated");
    context.settings.WriteString("XLSSettings", "XLSPProw", "0012345");
    prompts.Expect("Transfer to Spreadsheet completed");
    WithWindow([](QWidget& window) {
        EXPECT_EQ(TextOf(window, "edtXLSRow"), "0012345");
        Click(window, "chkTallySchedule");
        Click(window, "btnPreview");
    });
    EXPECT_EQ(OutsideCell(ReadOutside(LocalPath(list)), 0, 12344, 0)["value"], "Acme Sprinkler");
    EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSPProw"), "12346");

    // Read after the first run has written its row, so the comparison below covers the refused run
    // alone.
    const QByteArray bytes = ReadFileBytes(list);
    context.settings.WriteString("XLSSettings", "XLSPProw", "99999999");
    prompts.Expect("Row to enter selected data must be a whole number from 1 to 65536.");
    WithWindow([](QWidget& window) {
        Click(window, "chkTallySchedule");
        Click(window, "btnPreview");
    });
    EXPECT_EQ(ReadFileBytes(list), bytes);
    EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSPProw"), "99999999");
}

// The handler for the schedule run is replaced by one that reports a job it could not open. The
// window must show the reason given, stay usable and leave both the order list and its next row
// alone.
TEST_F(JobScheduleWindowTest, AJobThatTheTalliesCannotReadIsToldAndNoRowIsWritten) {
    BecomeOrderListBranch();
    context.windows.Provide<RunJobSchedule>([](const RunJobSchedule&) {
        return RunJobSchedule::Result{.opened = false, .failure = "no such table: JobOther"};
    });
    const QByteArray bytes = ReadFileBytes(lists.Path("orderlist 2011.xls"));
    prompts.Expect("nothing was sent:\r\nno such table: JobOther");
    WithWindow([](QWidget& window) {
        Click(window, "btnPreview");
        EXPECT_TRUE(window.isVisible());
        // The buttons have to be usable again after the failure, or the user could neither retry
        // nor leave.
        EXPECT_TRUE(CanUse(window, "btnPreview"));
        EXPECT_TRUE(CanUse(window, "btnAbort"));
        EXPECT_EQ(TextOf(window, "edtXLSRow"), "3");
        Click(window, "btnAbort");
    });
    EXPECT_EQ(ReadFileBytes(lists.Path("orderlist 2011.xls")), bytes);
    EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSPProw"), "3");
}

// The first opening has no scheduler folder set at all, and the second has a folder without a
// Job.sch in it. Both must say so in the window and name the place.
TEST_F(JobScheduleWindowTest, WithoutASchedulerSendingIsOffAndTheChoiceNotToSendIsKeptForTheJob) {
    WithWindow([](QWidget& window) {
        EXPECT_FALSE(CanSee(window, "edtXLSRow"));
        EXPECT_FALSE(CanSee(window, "lblXLS"));
        EXPECT_THAT(TextOf(window, "lblProcessing"),
                    HasText("Folder for ZazAdizi database not found for Location 2567: no Job Schedule Database "
                            "folder is set for it."));
        EXPECT_FALSE(CanUse(window, "chkSendToZazAdizi"));
        EXPECT_FALSE(CanSee(window, "lblPlcNumber"));
        Click(window, "btnAbort");
    });
    // Sending could not be chosen, so the job is marked as not to be sent, and opens so next time.
    EXPECT_TRUE(job.Scalar("SELECT ExcludeSendToZazAdizi FROM JobOther").ToBool());
    // The sheet name is stored even though the order list's fields are hidden for this branch.
    EXPECT_EQ(context.settings.ReadString("XLSSettings", "XLSsheet"), "2011");

    // A folder that holds no scheduler is named as the desktop shows it.
    db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {peers.Path()});
    WithWindow([&](QWidget& window) {
        EXPECT_THAT(TextOf(window, "lblProcessing"), HasText(": " + peers.Local() + " holds no Job.sch."));
        EXPECT_THAT(TextOf(window, "lblJobSchFolder"), HasText(peers.Local()));
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "job_schedule_no_scheduler");
        Click(window, "btnAbort");
    });
}

// A job without a number takes the scheduler's next as the hub opens; the window gives it the one after on request.
TEST_F(JobScheduleWindowTest, ThePlcNumberIsTakenFromTheSchedulersServerAndTheNextOneWhenTheUserAsks) {
    PostgresServer server;
    // The server gets the tables of the scheduler starter and of MenPerArea.mdb. Both files are
    // opened read only, as they belong to the shipped folder.
    for (const QString& path :
         {ShippedFolder() + "starters\\" + kScheduler.fileName, ShippedFolder() + "MenPerArea.mdb"}) {
        Connection model(path, OpenMode::ReadOnly);
        for (const QString& table : model.Tables())
            if (table != "System")
                server.CopyTable(model, table);
    }
    // PlcNumber is the next number to hand out. The hub takes 41 and leaves 42, and the user's yes
    // takes 42 and leaves 43.
    server.Execute("INSERT INTO JobSystem (ChangeCnt, PlcNumber) VALUES (0, 41)");
    const ServerLogin& login = server.login;
    // The password goes through secrets.Protect before it is stored, so the table does not receive
    // it as plain text.
    db.Files().locations->Execute(
        "UPDATE Branches SET JSSqlSvr=True, JSSQLServer=?, JSSQLDatabase=?, JSSQLUser=?, JSSQLPassword=?",
        {login.server, login.database, login.user, secrets.Protect(login.password)});
    const QString question = "Do you want to change the PLC Number for this job to the next in the System";
    WithWindow([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblPlcNumber"), "PLC number: 41");
        // Answering no must neither change the label nor use up a number. If it did, the later yes
        // would give 43 and not 42.
        prompts.Expect(question, Answer::No);
        Click(window, "lblPlcNumber");
        EXPECT_EQ(TextOf(window, "lblPlcNumber"), "PLC number: 41");
        prompts.Expect(question, Answer::Yes);
        Click(window, "lblPlcNumber");
        EXPECT_EQ(TextOf(window, "lblPlcNumber"), "PLC number: 42");
        Click(window, "btnAbort");
    });
    // The number stays with the job although the window was left through btnAbort, which fits the
    // server having already moved on to 43.
    EXPECT_EQ(JobCount("PlcNumber"), 42);
    EXPECT_EQ(PeerDatabase::OpenServer(login)->Query("SELECT PlcNumber FROM JobSystem").at(0).At(0).ToInt(), 43);
}

// F12 must leave the window open and F11 must close it without a run, so the scheduler still holds
// no job.
TEST_F(JobScheduleWindowTest, F12ShowsWhereTheWindowStandsAndF11CancelsIt) {
    UseScheduler();
    WithWindow([](QWidget& window) {
        Type("{F12}");
        EXPECT_TRUE(window.isVisible());
        Type("{F11}");
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(ConnectPeer(context, kScheduler)->Query("SELECT COUNT(*) FROM JobHeader").at(0).At(0).ToInt(), 0);
}

// A user who never changed a choice still hands over the defaults, and a colleague who loads the file takes them.
TEST_F(JobScheduleWindowTest, APreferencesFileCarriesEveryScheduleAndExportChoiceAsTheWindowsReadThem) {
    // Registers the defaults of both windows' settings. Neither window is opened here, so the
    // lines expected in the file come from these defaults.
    ProvideJobScheduleSettings(db);
    ProvideFabExportSettings(db);
    prompts.Expect("Export Creation", Answer::Yes).Expect("Export Completed");
    ExportPreferences(context);
    const QString path = profile.Path("Documents\\Preferences_Export.ini");
    const QString text = QString::fromLatin1(ReadFileBytes(path));
    for (const char* line :
         {"ZazAdizichkTallySchedule=1", "PreviewPDF=0", "ExportRezUre=0", "ExportVelmost=0", "LaborCodeCFL=0",
          "ExportFabScrap=0", "[XLSSettings]", "XLSfile=orderlist 2011.xls", "XLSPProw=3", "XLSsheet=2011"})
        EXPECT_THAT(text, HasText(line));

    // Values that differ from the exported ones are stored, so that finding the exported values
    // after the import proves that they were taken from the file.
    Settings& mine = context.settings;
    mine.WriteBool("Settings", "ZazAdizichkTallySchedule", false);
    mine.WriteBool("Settings", "ExportVelmost", true);
    mine.WriteBool("Settings", "LaborCodeCFL", true);
    mine.WriteString("XLSSettings", "XLSPProw", "12");
    mine.WriteString("XLSSettings", "XLSsheet", "2024");
    mine.WriteInteger("Settings", "TallyOutput", 1);
    prompts.Expect("Import Creation", Answer::Yes).ExpectFile("", path).Expect("Import Completed");
    ImportPreferences(context);
    EXPECT_TRUE(mine.ReadBool("Settings", "ZazAdizichkTallySchedule"));
    // The fallback is true, so reading false shows that the import really wrote the key, and did
    // not just leave it missing.
    EXPECT_FALSE(mine.ReadBool("Settings", "ExportVelmost", true));
    EXPECT_FALSE(mine.ReadBool("Settings", "LaborCodeCFL", true));
    EXPECT_EQ(mine.ReadString("XLSSettings", "XLSPProw"), "3");
    EXPECT_EQ(mine.ReadString("XLSSettings", "XLSsheet"), "2011");
    // The tallies' own output stays as the user set it, as the file never named one.
    EXPECT_EQ(mine.ReadInteger("Settings", "TallyOutput"), 1);
}

TEST_F(JobScheduleWindowTest, OnlyUsersWithARoleAreOfferedTheJobSchedule) {
    // Takes back the role that the constructor gave, before the hub is opened.
    context.roles.branchUserMode = false;
    OpenJobReports request = HubRequest();
    request.dataChanged = false;
    ShowHub(
        [](QWidget& window) {
            // The button is not created at all, which is stricter than being hidden or disabled.
            EXPECT_EQ(window.findChild<QWidget*>("btnZazAdizi"), nullptr);
            Click(window, "btnAbort");
        },
        request);
}

// A satellite shop has no columns of its own in the catalogue and keeps no job schedule: its users with a role are not
// offered one.
TEST_F(JobScheduleWindowTest, AShopWithoutCatalogueColumnsOfItsOwnIsOfferedNoJobSchedule) {
    // The same user with the same role sees both cases, so the branch's Satellite flag alone
    // decides. The export button is checked in both, to show that the rest of the hub is still
    // offered.
    for (const bool ownColumns : {true, false}) {
        SCOPED_TRACE(ownColumns);
        EditCatalogue(QString("UPDATE Branches SET Satellite=%1 WHERE SortOrder=1").arg(ownColumns ? "False" : "True"));
        OpenJobReports request = HubRequest();
        request.dataChanged = false;
        ShowHub(
            [ownColumns](QWidget& window) {
                EXPECT_EQ(window.findChild<QWidget*>("btnZazAdizi") != nullptr, ownColumns);
                EXPECT_NE(window.findChild<QWidget*>("btnExport"), nullptr);
                Click(window, "btnAbort");
            },
            request);
    }
}

}  // namespace
}  // namespace korvel

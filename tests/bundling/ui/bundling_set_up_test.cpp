/*
 * Runs the bundling window against a small test job and checks what it leaves behind after
 * closing: stored settings, the tag list of each job line, flags, the PDF and files on a share. A
 * test first adds lines and writes settings or options, since the window takes them up as it
 * opens, then drives the controls by object name. Grid edits are checked on screen first, and the
 * lists are read after the exit. The later tests open a job through a mapped server path, so the
 * window works in a local copy that is returned to the share when it closes.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScreen>

#include "bundling/ui/bundling_window_job.h"
#include "core/folders.h"
#include "core/options/report_settings.h"
#include "core/report_options.h"
#include "core/requests/header_pages.h"
#include "core/requests/job_upkeep.h"
#include "core/run_flags.h"
#include "data/open/databases.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/system_info.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class BundlingSetUpTest : public BundlingWindowJobTest {
protected:
    static Grid& GridOf(QWidget& window) { return Find<Grid>(window, "grdLineLabel"); }
    static bool Checked(QWidget& window, const QString& name) { return Find<QCheckBox>(window, name).isChecked(); }
    void Exit(QWidget& window) {
        Click(window, "btnExit");
        Settle();
    }
    // Visibility is checked as well as the name, because a closed window stays among the top-level
    // widgets until its deferred deletion runs.
    bool AnyBundlingShown() const {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmBundling" && widget->isVisible())
                return true;
        return false;
    }
};

TEST_F(BundlingSetUpTest, TheUsersChoicesAndTheGridsLayoutComeBackAtTheNextOpening) {
    for (const char* label : {"1", "2", "3"})
        AddLine(SecType::LinePipe, label, 1);
    // A stored blank differs from a missing setting: it is read back and has to be turned into a
    // usable count when the window opens.
    settings.WriteString("Bundling", "AssignQty", " ");
    QWidget& window = Open();
    EXPECT_EQ(TextOf(window, "edtAssignQty"), "1") << "a blank Pieces box becomes 1";
    EXPECT_TRUE(Checked(window, "chkOutputTagOrder"));
    EXPECT_TRUE(Checked(window, "chkSortByType"));
    EXPECT_FALSE(Checked(window, "chkCoverSheet"));
    EXPECT_EQ(TextOf(window, "lblSort"), "Sorted: Label output");
    // Never placed by the user, the window stands at the top of its monitor and nearly as high.
    const QRect monitor = window.screen()->availableGeometry();
    EXPECT_EQ(window.y(), monitor.top());
    EXPECT_EQ(window.height(), monitor.height() - 8);
    // Typed in lower case on purpose: the box gives upper case, so "AB" is what the next opening
    // must show.
    TypeInto(window, "edtInit", "ab");
    TypeInto(window, "edtAssignQty", "4");
    Click(window, "chkCoverSheet");
    Click(window, "chkShowAbbr");
    Click(window, "btnSort");
    Screenshot(window, "bundling-sort");
    EXPECT_FALSE(CanSee(window, "chkUseOptimize")) << "without optimised label orders there is nothing to choose";
    // Picking an order also closes the sort panel, which is why grpSort is expected to be gone
    // without a further click.
    Click(window, "btnSortEntry");
    EXPECT_EQ(TextOf(window, "lblSort"), "Sorted: Entry Order");
    EXPECT_FALSE(CanSee(window, "grpSort"));
    Exit(window);
    EXPECT_EQ(settings.ReadInteger("Bundling", "SortOrder"), 1);
    EXPECT_TRUE(settings.Find("Bundling_", "Layouts").has_value());
    EXPECT_FALSE(settings.Find("Bundling", "width").has_value()) << "only a window of the scheduler keeps its width";

    QWidget& again = Open();
    EXPECT_EQ(TextOf(again, "edtInit"), "AB");
    EXPECT_EQ(TextOf(again, "edtAssignQty"), "4");
    EXPECT_TRUE(Checked(again, "chkCoverSheet"));
    // The column was switched on by chkShowAbbr before the exit, so its visibility here can only
    // come from the stored layout.
    EXPECT_TRUE(GridOf(again).Level().Column("colAbbr").visible);
    Exit(again);
}

TEST_F(BundlingSetUpTest, WithOptimisedLabelsTheOptimisedOrderCanBeLeft) {
    for (const char* label : {"1", "2"})
        AddLine(SecType::LinePipe, label, 1);
    // The piece table is built before the window opens, so that the row count below can tell
    // whether the window built it a second time.
    Build();
    ReportOptions options = context.report;
    options.labelOptimize = true;
    CommitReportOptions(context, options);
    QWidget& window = Open();
    EXPECT_EQ(TextOf(window, "lblSort"), "Optimized Label");
    Click(window, "btnSort");
    EXPECT_TRUE(CanSee(window, "chkUseOptimize"));
    EXPECT_TRUE(Checked(window, "chkUseOptimize"));
    Click(window, "chkUseOptimize");
    Click(window, "btnSortLabel");
    EXPECT_EQ(TextOf(window, "lblSort"), "Sorted: Label output");
    // Two lines of one piece each make two rows; pieces added again on top of them would make
    // four.
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingLine").ToInt(), 2) << "a table in step is not built again";
    Exit(window);
    // The default is true, so false proves that the choice was really stored; a missing setting
    // would fail here.
    EXPECT_FALSE(settings.ReadBool("Bundling", "UseOptimize", true));
}

TEST_F(BundlingSetUpTest, PleaseExitShowsAndAClickOnItCloses) {
    AddLine(SecType::LinePipe, "1", 1);
    QWidget& window = Open();
    EXPECT_FALSE(CanSee(window, "lblPleaseExit"));
    context.windows.Open(ShowBundlingPleaseExit{true});
    EXPECT_TRUE(CanSee(window, "lblPleaseExit"));
    Click(window, "lblPleaseExit");
    Settle();
    EXPECT_FALSE(AnyBundlingShown());
    EXPECT_FALSE(context.flags.bundlingWindowOpen);
    EXPECT_FALSE(context.flags.exitRequested) << "the program goes on";
}

TEST_F(BundlingSetUpTest, AWindowForThePdfStaysHiddenMakesItAndLeavesItsPathForTheScheduler) {
    // A tag list holds runs of count:tag`initials|, so this is two pieces in BDL1 with the
    // initials JS.
    AddLine(SecType::LinePipe, "1", 2, "2:BDL1`JS|");
    Build();
    Insert("BundlingLabel", {{"pid", "P-77"}, {"BundlingTag", "BDL1"}});
    // The existing options are removed first, so that the row inserted next is the only one the
    // window can read.
    job.Execute("DELETE FROM ReportOptions");
    Insert("ReportOptions", {{"ShowQuarter", true}, {"Nipples", 11}});
    context.flags.bundlingMode = context.flags.developerMode = true;
    // An older path is already stored, so the check below shows that it is replaced even though
    // sending the PDF fails.
    settings.WriteString("BitRip", "pdf", "old.pdf");
    prompts.Expect("The PDF could not be sent to BitRip");
    context.windows.Open(OpenBundling{
        .jobFolder = folder.Path(), .jobFileName = "Mill.job", .sectionKeyword = "ALLANDHANGER_PDF", .modal = true});
    Settle();
    EXPECT_FALSE(AnyBundlingShown());
    EXPECT_TRUE(FileExists(folder.Path("Mill_Bundling.pdf")));
    EXPECT_EQ(settings.ReadString("BitRip", "pdf"), folder.Path("Mill_Bundling.pdf"));
    EXPECT_FALSE(settings.Find("Bundling", "SortOrder").has_value()) << "a window for the PDF keeps no settings";
    EXPECT_TRUE(context.flags.bundlingMode) << "a job with labels of the service stays in the scheduler's mode";
    EXPECT_EQ(context.report.maxNippleLengthText, "7") << "the job's own options are in force";
    EXPECT_FALSE(context.flags.bundlingPdfOnly) << "an error report after it tells no PDF run";
}

// The scheduler may ask for the PDF while the user has the window open: that window closes for the run, and is gone
// by the time the PDF is made, but an error report made then still tells a PDF run.
TEST_F(BundlingSetUpTest, APdfRunThatClosesTheUsersWindowIsStillToldAsOne) {
    AddLine(SecType::LinePipe, "1", 2, "2:BDL1`JS|");
    Open();
    // Starts empty rather than false: the comparison with true then also fails if the header pages
    // are never asked for.
    std::optional<bool> toldDuringRun;
    // The flag is cleared again once the run is over, so it has to be sampled from inside it; the
    // request for header pages gives that moment.
    context.windows.Provide<PrintHeaderPages>(
        [&](const PrintHeaderPages&) { toldDuringRun = context.flags.bundlingPdfOnly; });
    context.windows.Open(OpenBundling{
        .jobFolder = folder.Path(), .jobFileName = "Mill.job", .sectionKeyword = "ALLANDHANGER_PDF", .modal = true});
    Settle();
    EXPECT_TRUE(FileExists(folder.Path("Mill_Bundling.pdf")));
    EXPECT_EQ(toldDuringRun, true);
    EXPECT_FALSE(context.flags.bundlingPdfOnly);
}

TEST_F(BundlingSetUpTest, ATypedTagMovesOnToTheNextPiecesBundleCell) {
    for (const char* label : {"1", "2", "3"})
        AddLine(SecType::LinePipe, label, 1);
    QWidget& window = Open();
    // By default only untagged pieces are shown, and a piece just tagged would drop out when the
    // grid is next read.
    Click(window, "chkUnTagged");
    Grid& grid = GridOf(window);
    ClickCell(grid, 1, "colBundlingTag");
    Type("bdl3{Enter}");
    Settle();
    EXPECT_THAT(ColumnTexts(grid, "colBundlingTag"), ElementsAre("BDL3", "", ""));
    // The focused cell is given as row and column name, with rows counted from 1: Enter in row 1
    // leads to row 2.
    EXPECT_EQ(FocusedCell(grid), "2 colBundlingTag");
    Exit(window);
    EXPECT_EQ(ListOf(1), "1:BDL3`|");
}

// A typed tag takes the Initials box when the piece has no initials of its own, and a piece without a tag keeps none.
TEST_F(BundlingSetUpTest, TypedTagsAndInitialsFollowTheInitialsRule) {
    AddLine(SecType::LinePipe, "1", 1, "1:BDL1`AB|");
    AddLine(SecType::LinePipe, "2", 1);
    AddLine(SecType::LinePipe, "3", 1, "1:BDL3`CD|");
    AddLine(SecType::LinePipe, "4", 1);
    QWidget& window = Open();
    Click(window, "chkUnTagged");
    Grid& grid = GridOf(window);
    TypeInto(window, "edtInit", "js");
    ClickCell(grid, 2, "colBundlingTag");
    Type("bag1{Enter}");
    Settle();
    ClickCell(grid, 1, "colBundlingTag");
    // This cell already holds BDL1, so its text is opened and selected first, and the typing
    // replaces it. The piece keeps its own AB although the Initials box says JS.
    Type("{F2}{Ctrl+A}bag2{Enter}");
    Settle();
    ClickCell(grid, 3, "colBundlingTag");
    Type("{F2}{Ctrl+A}{Del}{Enter}");
    Settle();
    // Piece 3 has just lost its tag and with it CD; initials typed now must not stay either.
    ClickCell(grid, 3, "colBinLoc");
    Type("xy{Enter}");
    Settle();
    EXPECT_THAT(ColumnTexts(grid, "colBundlingTag"), ElementsAre("BAG2", "BAG1", "", ""));
    EXPECT_THAT(ColumnTexts(grid, "colBinLoc"), ElementsAre("AB", "JS", "", ""));
    Exit(window);
    EXPECT_EQ(ListOf(1), "1:BAG2`AB|");
    EXPECT_EQ(ListOf(2), "1:BAG1`JS|");
    EXPECT_EQ(ListOf(3), "1:`|");
}

// Fixture for jobs on a share. The server path is mapped to the test folder, so the window sees a
// network job while the checks reach the same file through the folder.
class BundlingLocalCopyTest : public BundlingSetUpTest {
protected:
    // Tags a piece BDL5 and leaves the window, which gives its work back to the share.
    void TagAndLeave(QWidget& window) {
        TypeInto(window, "edtTag", "BDL5");
        Click(window, "btnAssign");
        Settle();
        Exit(window);
    }
    // The setting has to be in place before a window opens. The upkeep handler does no work: it
    // records which file it was asked to treat and reports success.
    BundlingLocalCopyTest() {
        settings.WriteBool("Bundling", "LocalCopy", true);
        context.windows.Provide<BringJobUpToDate>([this](const BringJobUpToDate& request) {
            broughtUpToDate << request.path;
            return true;
        });
    }
    /// A job of its own, so that nothing else holds it when the copy comes back.
    QWidget& OpenOnShare() {
        // The copy is taken at this moment, so lines must be added and built before the call;
        // later changes to the test job do not reach Net.job.
        CopyDatabase(job, folder.Path("Net.job"));
        EXPECT_TRUE(context.windows.Open(OpenBundling{.jobFolder = share, .jobFileName = "Net.job"}));
        Settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "frmBundling" && widget->isVisible())
                return *widget;
        // Also the sign of a declined opening: a test that answers No expects this exception.
        throw std::runtime_error("No bundling window");
    }

    const MappedPaths network{{"\\\\server\\jobs", folder.Local()}};
    const QString share = "\\\\server\\jobs\\";
    const QString local = context.folders.localWorkFolder + "Net.job";
    QStringList broughtUpToDate;
};

TEST_F(BundlingLocalCopyTest, ANetworkJobIsBundledInALocalCopyThatGoesBackAtTheClose) {
    const int line = AddLine(SecType::LinePipe, "1", 2);
    Build();
    db.Files().jobTemplateReSynchVersion = 99999;
    QWidget& window = OpenOnShare();
    EXPECT_TRUE(dynamic_cast<ToolWindow&>(window).Caption().endsWith(" (Local copy)"));
    EXPECT_TRUE(FileExists(folder.Path("Net.Loc")));
    EXPECT_THAT(broughtUpToDate, ElementsAre(LocalPath(local))) << "the upkeep acts on the file the window works on";
    TagAndLeave(window);
    Connection back(folder.Path("Net.job"));
    // One of the two pieces was tagged, so the list splits into two runs, 1 untagged and 1 in
    // BDL5, whose counts still add up to 2.
    EXPECT_EQ(back.Scalar("SELECT BundlingInfo FROM Line WHERE ID=?", {line}).ToText(), "1:`|1:BDL5`|");
    EXPECT_FALSE(FileExists(local));
    EXPECT_FALSE(FileExists(folder.Path("Net.Loc")));
}

// A close that failed earlier left this user's marker and copy behind: the copy is kept aside, no question is
// asked, and the window takes the next marker name and gives back only what it made.
TEST_F(BundlingLocalCopyTest, OnesOwnLeftOversAreKeptAndTheWorkStillGoesBack) {
    const int line = AddLine(SecType::LinePipe, "1", 1);
    Build();
    // The marker must name the current user and computer to count as one's own; with another name
    // the window asks before going on.
    const QString marker = "The JOB file of this name is currently being utilized in a Local folder by\r\n" +
                           WindowsUserName() + " on " + ComputerName() + "\r\n";
    folder.Write("Net.Loc", marker.toUtf8());
    MakeFolder(context.folders.localWorkFolder);
    CopyDatabase(job, local);
    prompts.Expect("An earlier local copy of this job was found");
    QWidget& window = OpenOnShare();
    EXPECT_TRUE(FileExists(folder.Path("Net.Loc2")));
    TagAndLeave(window);
    Connection back(folder.Path("Net.job"));
    EXPECT_EQ(back.Scalar("SELECT BundlingInfo FROM Line WHERE ID=?", {line}).ToText(), "1:BDL5`|");
    // The working copy registers its user while open, and that entry must not travel back to the
    // share.
    EXPECT_EQ(back.Scalar("SELECT COUNT(*) FROM BundlingUsers").ToInt(), 0);
    EXPECT_FALSE(FileExists(local));
    EXPECT_TRUE(FileExists(context.folders.localWorkFolder + "Net_Saved1.job"));
    EXPECT_TRUE(FileExists(folder.Path("Net.Loc")));
    EXPECT_FALSE(FileExists(folder.Path("Net.Loc2")));
}

TEST_F(BundlingLocalCopyTest, AnotherUsersMarkerIsNamedAndNoLeavesTheJobAlone) {
    AddLine(SecType::LinePipe, "1", 1);
    Build();
    // Only the numbered marker exists here, without a plain Net.Loc, so the search for markers has
    // to look past the first name.
    folder.Write("Net.Loc2",
                 "The JOB file of this name is currently being utilized in a Local folder by\r\n"
                 "sam on SHOP-9\r\n");
    prompts.Expect("sam on SHOP-9", Answer::No);
    EXPECT_THROW(OpenOnShare(), std::runtime_error);
    EXPECT_FALSE(FileExists(local));
    EXPECT_FALSE(FileExists(folder.Path("Net.Loc")));
    EXPECT_FALSE(context.flags.bundlingWindowOpen);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM BundlingUsers").ToInt(), 0);
}

}  // namespace
}  // namespace korvel

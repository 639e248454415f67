/*
 * Drives listing windows over job files on disk and checks what the user sees, what the file holds
 * and which messages reach the main window. Tests register handlers for the windows a listing asks
 * for, and the prompts they expect, before the step that needs them; then they act, let posted
 * messages run and compare. Many write to the file over a connection of their own, so loaded data
 * and stored data are checked apart. The second fixture builds on the first and puts the sample
 * job in place before a listing opens, which lets its tests damage or age the file first.
 */
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/colors.h"
#include "core/listing_options.h"
#include "core/program_info.h"
#include "core/requests/customer_instructions.h"
#include "core/requests/edit_header.h"
#include "core/requests/entry_aids.h"
#include "core/requests/job_reports.h"
#include "core/requests/printer_check.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/time_logs.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/part_names.h"
#include "kit/old_job.h"
#include "listing/job/job_marks.h"
#include "listing/ui/listing_test.h"
#include "platform/system/file_hold.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "platform/ui/flat_style.h"
#include "platform/ui/lookup_list.h"
#include "platform/ui/small_dialog.h"
#include "platform/ui/theme.h"
#include "platform/ui/tool_window.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Ne;

// The handlers that the helpers register read and write the members of this fixture when they are
// called, not when they are registered. A test can therefore change `warehouse` or `headerResult`
// between two clicks and get a different answer from the same handler.
class ListingWindowTest : public ListingTest {
protected:
    /// Picks the entry that begins so.
    void Pick(const QString& combo, const QString& start) {
        // Setting the index from code does not emit activated(), which Qt sends for a choice by
        // the user, so it is emitted by hand. A missing entry ends only this helper: the failure
        // is recorded and the calling test goes on.
        auto& box = Find<QComboBox>(*window, combo);
        const int index = box.findText(start, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << start.toStdString();
        box.setCurrentIndex(index);
        box.activated(index);
    }

    // The filters narrow one another, so the widest group comes first and the size last, when the
    // material is known. The blank in "EC " keeps longer abbreviations that begin with EC from
    // matching. A metric job lists the same size as 50.
    void SelectElbow(const QString& finish = "Black") {
        Pick("cboGroup", "All");
        Pick("cboFinish", finish);
        Pick("cboMatl", "EC ");
        Pick("cboSizes", Job().Marks().metric ? "50" : "2");
    }

    QStringList Entries(const QString& combo) {
        const auto& box = Find<QComboBox>(*window, combo);
        QStringList entries;
        for (int i = 0; i < box.count(); ++i)
            entries << box.itemText(i);
        return entries;
    }

    // Reads the row from the file, not from the tables the listing has loaded, so a change that
    // was shown but never saved is noticed. The row must exist.
    Row Stored(const QString& table, int id) const {
        return Job().file.QueryFirst("SELECT * FROM " + table + " WHERE ID = ?", {id}).value();
    }

    /// A header window in which the user chooses `warehouse`.
    void ProvideHeader() {
        // The warehouse is written to the working file first and the messages posted after it, so
        // the listing finds the new value when it handles them. The state of the notice and of the
        // printer check is noted on entry, which lets a test prove what happened before the header
        // opened.
        context.windows.Provide<EditHeader>([this](const EditHeader& request) {
            ++headersShown;
            printerCheckArmed = context.flags.printerCheckPending;
            noticeUnderHeader = progress.IsShown() ? progress.captions.back() : QString();
            Connection(request.workingPath).Execute("UPDATE JobHeader SET Warehouse = ?", {warehouse});
            request.owner.Post(ListingMessage::JobDataChanged, {1});
            request.owner.Post(ListingMessage::HeaderClosed);
            request.owner.Post(ListingMessage::CheckBranchMaterial, {db.Branches().BranchSortOrder(warehouse)});
            return headerResult;
        });
    }

    // The menu is closed again at once. Its items keep the state they were given for this click,
    // so tests read them afterwards, and the window is made active again for the next input.
    void RightClick(int id, const QString& column) {
        ClickCell(JobGrid(), id, column, {}, Qt::RightButton);
        Find<QMenu>(*window, "PopupMenuGrid").close();
        ShowActive(*window);
    }

    /// A customer may order the elbow under its own part name, "ACME-EC": each opening of the reports records the
    /// name that the job orders it under.
    void RecordElbowPartNames() {
        // The alternative name is entered for special customers only, so which name the reports
        // get depends on the customer flag in force when they open. The name is looked up inside
        // the handler for that reason, once per opening.
        const QString elbow = db.Tables().Find("Matl", "Abbr", "EC")->Trimmed("ListNo");
        EditCatalogue("INSERT INTO AltBrennic (ListNo, Warehouse, Brennic, CustomerSpecialOnly) VALUES ('" + elbow +
                      "', '2567', 'ACME-EC', True)");
        context.windows.Provide<OpenJobReports>([this, elbow](const OpenJobReports& request) {
            elbowPartNames << db.Parts().GetBrennicPartName(elbow, request.branchIndex);
            return true;
        });
    }

    QString warehouse = "2567";
    QStringList elbowPartNames;
    // What the header window answers. It is empty unless a test fills it, for example with a new
    // file name.
    EditHeader::Result headerResult;
    int headersShown = 0;
    bool printerCheckArmed = false;  ///< As the header window was asked for.
    QString noticeUnderHeader;       ///< What the notice said as the header window opened.
};

TEST_F(ListingWindowTest, ANewJobOpensOnItsHeaderAndIsThenReadyForEntry) {
    ProvideHeader();
    // The flag is raised only when the listing asks for it. As the header handler copies the flag
    // on entry, a true copy proves that the request came before the header.
    context.windows.Provide<ArmPrinterCheck>(
        [this](const ArmPrinterCheck&) { context.flags.printerCheckPending = true; });
    Open({.newJob = true});

    EXPECT_EQ(headersShown, 1);
    EXPECT_TRUE(printerCheckArmed);
    EXPECT_EQ(TextOf(*window, "lblJob"), "Mill & Co.job");
    // A new job already has one empty line and the grid has the focus, so the user can type
    // straight away.
    EXPECT_EQ(Job().lines.RecordCount(), 1);
    EXPECT_TRUE(JobGrid().HoldsFocus());
    EXPECT_FALSE(CanSee(*window, "btnReports"));
    EXPECT_FALSE(progress.IsShown());
    EXPECT_TRUE(IsWholeAndReadable(*window));
}

TEST_F(ListingWindowTest, AJobJustImportedWhoseHeaderOpensShowsTheCustomersInstructionsFirst) {
    db.Files().files->Execute("UPDATE Cust SET Instructions = 'Tag every rack' WHERE CustID = ?",
                              {context.customer.currentCustID});
    // The creation program and the cleared PreviouslyOpened mark make the file look as a design
    // program leaves it, never opened here. Warehouse 9999 is unknown to the catalogue, which is
    // what brings up the header.
    Connection(jobPath).ExecuteScript(
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO JobHeader (CompanyName, Warehouse) VALUES ('Acme Fire', '9999');"
        "INSERT INTO Line (ID, Label, PipeCode, SizeP, Inches, ListNo, AddFitToID) VALUES (1, 'A1', 'PD4021', '2', 96, "
        "'', 0)");
    QStringList shown;
    context.windows.Provide<CustomerInstructionsRequest>([&](const CustomerInstructionsRequest& request) {
        shown << QString("instructions of %1, %2").arg(request.customerName).arg(request.showAddToHeader);
    });
    // This test registers its own header handler because it must note the order of the two windows
    // in `shown`. It stores a known warehouse, so opening can go on.
    context.windows.Provide<EditHeader>([&](const EditHeader& request) {
        shown << "header";
        Connection(request.workingPath).Execute("UPDATE JobHeader SET Warehouse = ?", {warehouse});
        request.owner.Post(ListingMessage::JobDataChanged, {1});
        return headerResult;
    });
    // The design program named a warehouse that the shop does not know, so the header opens after the import.
    prompts.Expect("Could not find Warehouse 9999");
    Open({.newJob = true, .imported = true});
    EXPECT_THAT(shown, ElementsAre("instructions of Acme Fire, 1", "header"));
    EXPECT_GT(Job().lines.RecordCount(), 0);
}

TEST_F(ListingWindowTest, ADesignProgramsJobWhoseGroupsAreMissingKeepsEveryLineInItsOwnGroup) {
    // The groups are numbered with a gap, and none was written.
    Connection(jobPath).ExecuteScript(
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0;"
        "INSERT INTO Line (ID, Label, PipeID, SortOrder, PipeCode, PipeFinish, ColorCode, SizeP, Size1, Abbr, Feet, "
        "sInch, Qty, EndOp) VALUES (1, 'A1', 1, 1, 'PD4021', 'Black', 'RED', '2', '2', 'EC', 10, '6', 1, 'TT'),"
        "(2, 'B1', 3, 2, 'PD1021', 'Black', 'BLUE', '4', '4', 'EC', 10, '0', 1, 'TT')");
    // The two lines point to groups 1 and 3, and no row exists for either. Opening must create
    // both without asking the user anything.
    Open();
    EXPECT_THAT(prompts.shown, IsEmpty());
    QStringList lines;
    // The join leaves out a line whose group is missing, so a lost group shows up as a shorter
    // list. Lines merged into one group would show the wrong pipe code.
    for (const Row& line : Connection(jobPath).Query(
             "SELECT Line.Label, PipeGroup.PipeCode FROM Line JOIN PipeGroup ON PipeGroup.ID = Line.PipeID "
             "ORDER BY PipeGroup.SortOrder"))
        lines << line.Trimmed("Label") + " " + line.Trimmed("PipeCode");
    EXPECT_THAT(lines, ElementsAre("A1 PD4021", "B1 PD1021"));
}

TEST_F(ListingWindowTest, TheTimeLogFollowsTheHeaderAndTheWayBackToTheUsersPlace) {
    ProvideHeader();
    Open();
    // The log is switched on after the job is open, so it holds only the steps of the header and
    // of the requery.
    context.timeLogs.jobTimeLogOn = true;
    context.timeLogs.jobTimeLogPath = folder.Path("Mill.log");
    Click(*window, "btnHeader");
    Find<QAction>(*window, "mnuOptionsRequerydata").trigger();
    Settle();

    const QStringList lines = QString::fromLatin1(folder.Read("Mill.log")).split("\r\n");
    // Gives the position of the first line that holds the step, or the number of lines if none
    // does. On the left side of a "less than" check a missing step therefore fails.
    const auto at = [&](const QString& step) {
        return std::ranges::find_if(lines, [&](const QString& line) { return line.contains(step); }) - lines.begin();
    };
    EXPECT_LT(at("btnHeaderClick Application.ProcessMessages"), at("btnHeaderClick grdLine.SetFocus"));
    EXPECT_LT(at("btnHeaderClick grdLine.SetFocus"), at("frmListing frmHeader.ShowModal"));
    EXPECT_LT(at("frmListing frmHeader.ShowModal"), at("frmListing.btnHeaderClick completed"));
    // The notice was up when the header opened and must be gone by the end.
    EXPECT_EQ(noticeUnderHeader, "Loading Header");
    EXPECT_FALSE(progress.IsShown());
    EXPECT_LT(at("RestoreViewState:   PGID: "), lines.size());
    EXPECT_LT(at(" Level: lvLine fcurLevel: lvLine"), lines.size());
}

TEST_F(ListingWindowTest, ANonStockNoteWrittenElsewhereLightsItsButtonAtTheNextActivation) {
    Open();
    // The button has a colour of its own only while there is something to notice. Without one the
    // property yields an invalid colour, which is the state expected before the note is written.
    const auto colour = [&] { return Find<QPushButton>(*window, "btnNonStock").property(FlatStyle::kOwnColor); };
    EXPECT_FALSE(colour().value<QColor>().isValid());
    Connection(jobPath).Execute("UPDATE JobHeader SET NonStock = ?", {"12 TEE GAL"});
    // Another main window takes the activation and is hidden again, so the listing is activated
    // anew. That is the moment at which it looks for the note written to the file behind its back.
    ToolWindow other("frmHeader", "Header", WindowKind::Main);
    ShowActive(other);
    other.hide();
    ShowActive(*window);
    Settle();
    EXPECT_EQ(colour().value<QColor>(), ColorFromStored(context.colors.buttonNotify));
}

TEST_F(ListingWindowTest, ClosingLetsGoOfTheFileAndTellsTheMainWindow) {
    Open();
    SelectElbow();
    Click(*window, "btnISaddSizes");
    // The result is dropped on purpose: the call clears the messages gathered so far, so the next
    // one returns only those sent by closing.
    MainMessages();

    Type("{F12}{F11}");
    // The order matters to the main window: it hears first that the window is closing and, once
    // the file is free, that the listing was released. The handle still tells afterwards that the
    // job was changed.
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::WindowClosing, MainMessage::ListingReleased));
    EXPECT_FALSE(IsFileHeld(jobPath));
    EXPECT_TRUE(handle->JobChanged());

    Open();
    EXPECT_FALSE(progress.IsShown());
    EXPECT_EQ(Job().lines.RecordCount(), 2);
    MainMessages();
    // Closed through its handle the job is let go in the same way, but nothing is reported, since
    // the caller knows that it asked for it.
    handle->Close();
    EXPECT_FALSE(IsFileHeld(jobPath));
    EXPECT_THAT(MainMessages(), IsEmpty());
}

TEST_F(ListingWindowTest, AJobThatDoesNotOpenClosesItsWindow) {
    prompts.Expect("FILE NOT FOUND");
    // The path leads to no file, so the job is shown directly and not through Open(). The release
    // must be reported here too.
    handle = Show(folder.Path("Gone.job"));
    EXPECT_THAT(MainMessages(), Contains(MainMessage::ListingReleased));
}

TEST_F(ListingWindowTest, MayBeFreedWhileOneOfItsDialogsIsOpen) {
    context.windows.Provide<EditHeader>([](const EditHeader&) {
        SmallDialog("frmHeader", "Header").ShowModal();
        return EditHeader::Result{};
    });
    Open();
    // The listing is freed while its own button click is still being handled, with the header
    // dialog running inside that click. From here on `window` must not be used, since it may be
    // gone.
    const WhenModal header("frmHeader", [this](QWidget&) { handle.reset(); });
    Click(*window, "btnHeader");
    EXPECT_TRUE(WaitUntil([this] { return !IsFileHeld(jobPath); }));
    // Objects released with deleteLater() are destroyed here, within the test, so that an error in
    // their destruction shows up in this test and not in a later one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ListingWindowTest, ChangingTheBranchMarksWhatItDoesNotStockAndChangingBackClearsIt) {
    // The elbow is taken out of the stock of one branch before the job opens. Warehouse 2588 then
    // lacks it and 2567 still has it, so a switch there and back should set the marks and clear
    // them.
    EditCatalogue("UPDATE Matl SET Branch2 = False WHERE Abbr = 'EC'");
    ProvideHeader();
    context.windows.Provide<OpenJobReports>([](const OpenJobReports&) { return true; });
    Open();
    SelectElbow();
    Click(*window, "btnISaddSizes");
    const int line = Job().lines[Line::ID];
    const int group = Job().groups[PipeGroup::ID];
    const QColor branchProblem = ColorFromStored(context.colors.legend.badBranch.background);

    for (const auto& [branch, stocked] : {std::pair{"2588", false}, {"2567", true}}) {
        // The assignment inside the trace both sets the warehouse that the next header will choose
        // and names it in failure messages.
        SCOPED_TRACE(warehouse = branch);
        Click(*window, "btnHeader");
        Rest();
        // The stored line, its stored group, the colour of the cell and the list of materials must
        // all agree on the stock. Comparing two truth values tests the presence of a mark in one
        // round and its absence in the other.
        EXPECT_EQ(Stored("Line", line)[Line::BadBranch], !stocked);
        EXPECT_EQ(Stored("PipeGroup", group)[PipeGroup::BadBranch], !stocked);
        EXPECT_EQ(StyleOf(JobGrid(), line, "colLAbbr").background == branchProblem, !stocked);
        EXPECT_EQ(Find<QComboBox>(*window, "cboMatl").findText("EC ", Qt::MatchStartsWith) >= 0, stocked);
        EXPECT_TRUE(TextOf(*window, "mnuOptionsLimitmaterial").endsWith("Location " + warehouse));
        Screenshot(*window, "listing-" + warehouse);
    }
}

TEST_F(ListingWindowTest, ACounterWithoutStockOfItsOwnLimitsNothingAndOffersOnlySpecialPipes) {
    ProvideHeader();
    Open();
    // Opens the list in the pipe code column as a user would, copies its entries and leaves it
    // again with Esc, so the next round finds the grid out of editing.
    const auto pipesOffered = [&] {
        JobGrid().FocusCurrent(GridLevel::PipeGroup);
        JobGrid().Focus().MoveToColumn("colPPipeCode");
        Type("{F4}");
        const LookupList& list = *JobGrid().Level(0).Column("colPPipeCode").list;
        QStringList pipes;
        for (int entry = 0; entry < list.Count(); ++entry)
            pipes << list.TextAt(entry);
        Type("{Esc}{Esc}");
        return pipes;
    };
    const QStringList specials{"LOOSE PICKS", "LOOSE ONLY", "EXTRA ITEMS"};

    for (const auto& [branch, fabricates] : {std::pair{"2640", false}, {"2588", true}}) {
        SCOPED_TRACE(warehouse = branch);
        Click(*window, "btnHeader");
        Rest();
        EXPECT_EQ(CanUse(*window, "mnuOptionsLimitmaterial"), fabricates);
        EXPECT_EQ(CanUse(*window, "chkStockedOnly"), fabricates);
        const QStringList pipes = pipesOffered();
        // Warehouse 2640 must offer no more than three pipes, and the check below wants all three
        // specials among them, so together they allow the specials and nothing else. Warehouse
        // 2588 must offer more than these.
        EXPECT_EQ(pipes.size() > specials.size(), fabricates) << pipes.join(", ").toStdString();
        EXPECT_TRUE(std::ranges::all_of(specials, [&](const QString& pipe) { return pipes.contains(pipe); }));
    }
}

TEST_F(ListingWindowTest, AnotherBranchClearsAnOutletProblemThatNoOutletHasAnyMore) {
    ProvideHeader();
    Open();
    // The line and its outlets are entered by keys, so the job is in order until the flags are set
    // by hand.
    Type("+3{Enter}a1{Enter}2{Enter}10{Enter}6{Enter}10{Enter}*2{Enter}0{Enter}1{Enter}");
    const int line = Job().lines[Line::ID];
    const int group = Job().groups[PipeGroup::ID];
    // The listing is freed before its file is changed, so the flags are read when the job opens
    // next and cannot be overwritten by loaded data.
    handle.reset();
    // As a program that flagged the outlets for another reason left it.
    Connection(jobPath).Execute("UPDATE Line SET BadOutlets = True WHERE ID = ?", {line});
    Connection(jobPath).Execute("UPDATE PipeGroup SET BadOutlet = True WHERE ID = ?", {group});
    Open();
    // Opening alone must leave the flag standing. If it were cleared already, the checks after the
    // change of branch would prove nothing.
    ASSERT_TRUE(Stored("Line", line)[Line::BadOutlets]);

    warehouse = "2588";
    Click(*window, "btnHeader");
    Rest();
    // With the outlets checked again for the new branch and none found wanting, the flag must go
    // from the line and also from its group.
    EXPECT_FALSE(Stored("Line", line)[Line::BadOutlets]);
    EXPECT_FALSE(Stored("PipeGroup", group)[PipeGroup::BadOutlet]);
}

/// The sample job, as an older program with other habits might have left it.
class OldJobWindowTest : public ListingWindowTest {
protected:
    // The sample replaces the file before any listing is open. Tests change it with Change() and
    // only then call Open(), so the window meets the old state on opening.
    OldJobWindowTest() { CopyDatabase(ShippedFolder() + "examples\\Sample.job", jobPath); }
    void Change(const QString& sql) const { Connection(jobPath).ExecuteNative(sql); }
    // The label must be present in the loaded job, since the result is used without a check.
    const Row& Piece(const QString& label) const { return *Job().lines.Find({Line::Label}, {label}); }
    // Shows that a job is not merely open but ready for work: one key on a line must add exactly
    // one line.
    void AddLineByKey() {
        JobGrid().FocusCurrent(GridLevel::Line);
        const int lines = Job().lines.RecordCount();
        Type("+");
        Rest();
        EXPECT_EQ(Job().lines.RecordCount(), lines + 1);
    }
};

TEST_F(OldJobWindowTest, AnOldJobOpensUpgradedAndInStepWithItsLinksIntact) {
    Change(kAgedJob);
    Open();

    EXPECT_GT(Job().system[System::UpdateVersion], 16000);
    // Nothing may be left to do once opening is over: no synchronisation pending or running and no
    // notice on the screen.
    EXPECT_FALSE(Job().Marks().syncPending || Job().Marks().resynchRunning || progress.IsShown());
    // The link between pipe and plug is checked from both ends, as each side stores the ID of the
    // other and the upgrade must keep the two in step.
    EXPECT_EQ(Piece("Plug")[Line::AddFitToID], Piece("A6")[Line::ID]);
    EXPECT_EQ(Piece("A6")[Line::AddFitFromID], Piece("Plug")[Line::ID]);
    EXPECT_EQ(Job().OutletsOf(Piece("M1")[Line::ID]).size(), 3);
    EXPECT_FALSE(Job().outlets.Find({Outlets::Outlet}, {"Orphan"}));
    EXPECT_EQ(Job().system[System::AdminVersion], context.program.matlAdminVersion);
    AddLineByKey();
}

TEST_F(OldJobWindowTest, AnAdministratorsUpgradeKeepsEveryReportOptionThatTheJobSaved) {
    // The options are moved away from what the sample holds, one of them by inverting it. An
    // upgrade that wrote its own values over them would then be seen.
    Change(QString(kAgedJob) +
           "UPDATE ReportOptions SET LooseOption = -1; UPDATE SizeNewPages SET Checked = -1 WHERE SizeBreak = '2';"
           "UPDATE OrderingOptions SET Checked = NOT Checked WHERE ID = 3");
    // The tables are read by the sqlite3 program from the file itself, so the comparison does not
    // depend on the code under test. The sorting keeps a different row order from counting as a
    // difference.
    const auto saved = [&] {
        return QString::fromUtf8(RunProcess({"sqlite3",
                                             {"-readonly", LocalPath(jobPath),
                                              "SELECT * FROM ReportOptions;"
                                              "SELECT SizeBreak, Checked FROM SizeNewPages ORDER BY 1;"
                                              "SELECT RegistryName, Checked, Top FROM OrderingOptions "
                                              "ORDER BY 1"}})
                                     .output);
    };
    const QString before = saved();
    context.roles.adminMode = true;
    Open();
    // Makes sure that the upgrade took place. Without it equal options would be no evidence.
    ASSERT_GT(Job().system[System::UpdateVersion], 16000);
    EXPECT_EQ(saved(), before);
}

TEST_F(OldJobWindowTest, TheSamplesGroupsCarryTheCustomerCodesOfTheirOwnPipes) {
    Open();
    QStringList groups;
    for (const Row& group : Connection(jobPath).Query("SELECT * FROM PipeGroup ORDER BY SortOrder"))
        groups << group.Trimmed(PipeGroup::PipeCode) + ": " + group.Trimmed(PipeGroup::PipeCode_Cust);
    // The customer code follows the pipe of each group, 40 for PD4021 and 10 for PD1021. A special
    // group that is no real pipe repeats its own code.
    EXPECT_THAT(groups, ElementsAre("PD4021: 40", "PD4021: 40", "PD4021: 40", "PD1021: 10", "PD1021: 10", "PD4021: 40",
                                    "LOOSE PICKS: LOOSE PICKS"));
}

TEST_F(OldJobWindowTest, AJobWithCirclesNullsAndAbsurdNumbersOpensForEntry) {
    // The second round also sets the structure version back to 300, so the same damage has to
    // survive an upgrade as well as a plain opening.
    for (const char* structure : {"", "UPDATE System SET UpdateVersion = 300;"}) {
        SCOPED_TRACE(structure);
        handle.reset();
        CopyDatabase(ShippedFolder() + "examples\\Sample.job", jobPath);
        Change(QString(structure) +
               "UPDATE Line SET AddFitFromID = 5 - ID, AddFitToID = 5 - ID WHERE ID IN (2, 3);"
               "UPDATE Line SET AddFitFromID = ID, AddFitToID = 999 WHERE ID = 5;"
               "UPDATE Line SET Qty = NULL, Abbr = NULL, SizeP = NULL, Inches = NULL, SortOrder = NULL, "
               "PipeID = NULL WHERE ID = 8;"
               "UPDATE Line SET Qty = -2000000000, Feet = 90000, sInch = 'x/0', InchesCC = 1e300 WHERE ID = 9;"
               "UPDATE Line SET Qty = 'lots', Feet = 'ten', Welds = 'maybe', SortOrder = 9223372036854775807, "
               "OldID = 'q', Label = printf('%.3000c', 'A') WHERE ID = 4;"
               "UPDATE Outlets SET SortOrder = NULL, Inch = -1e300, Running = '99999-99', Orien = NULL;"
               "UPDATE Outlets SET LineID = 'x' WHERE ID = 2;"
               "UPDATE PipeGroup SET SortOrder = 50 - SortOrder, ChildCount = -7, TKtype = NULL;"
               "UPDATE JobHeader SET DateReqd = -1e9, WeldSize = NULL, Metric = NULL;"
               "INSERT INTO JobHeader (JobID) VALUES (NULL);"
               "UPDATE JobOther SET CalcRunningCnt = -3");
        Open();
        EXPECT_FALSE(Job().Marks().syncPending || progress.IsShown());
        for (int position = 0; position < Job().lines.RecordCount(); ++position) {
            const Row& line = Job().lines.RowAt(position);
            // After opening, no line may name itself as its fitting and each must have a group
            // that exists, including the line whose PipeID was NULL.
            EXPECT_NE(line[Line::AddFitFromID], line[Line::ID]);
            EXPECT_NE(Job().FindGroup(line[Line::PipeID]), nullptr);
        }
        AddLineByKey();
    }
}

TEST_F(ListingWindowTest, AJobThatTheJobLogRenamedClosesAndAsksForTheNewName) {
    ProvideHeader();
    // A new file name in the header's answer means that the job was renamed. The listing cannot
    // rename a file it holds, so it closes and leaves the renaming to the main window.
    headerResult.newFileName = "4711.job";
    Open();
    MainMessages();
    Click(*window, "btnHeader");
    // The request for the new name is sent between the two messages of closing, so the main window
    // knows of it by the time the file is released.
    EXPECT_THAT(MainMessages(),
                ElementsAre(MainMessage::WindowClosing, MainMessage::ApplyRezUreRename, MainMessage::ListingReleased));
}

TEST_F(ListingWindowTest, WhatAReportChangedInTheJobIsShownAfterwards) {
    context.windows.Provide<OpenJobReports>([this](const OpenJobReports& request) {
        EXPECT_TRUE(context.flags.menuOrReportsOpen);
        // The report writes through the job it was handed, and reportDataChanged is the sign for
        // the listing to read its lines again. The flag for open reports must be up during the
        // call and down after it.
        request.job.Execute("UPDATE Line SET Label = 'R1'");
        context.flags.reportDataChanged = true;
        return true;
    });
    Open();
    Click(*window, "btnReports");
    EXPECT_EQ(Job().lines[Line::Label], "R1");
    EXPECT_FALSE(context.flags.menuOrReportsOpen);
}

// A customer may order under part names of its own; the job of another customer opened beside it does not.
TEST_F(ListingWindowTest, EachListingsReportsUseItsOwnCustomersPartNames) {
    Connection& files = *db.Files().files;
    // The flag belongs to the customer that is current when the first job opens, so it is set
    // before Open().
    files.Execute("UPDATE Cust SET UseSpecialAltBrennic = True WHERE CustID = ?", {context.customer.currentCustID});
    RecordElbowPartNames();
    Open();
    Click(*window, "btnReports");
    files.Execute("INSERT INTO Cust (Name, Warehouse) VALUES ('Plain Co', '2567')");
    // The second job opens for another customer, who does not have the flag. From now on the
    // customer kept in the shared context is no longer that of the first listing.
    context.customer.currentCustID = files.Scalar("SELECT MAX(CustID) FROM Cust").ToInt();
    const auto other = Show(NewJobFile("Plain.job"), 1);
    auto& second = dynamic_cast<TfrmListing&>(WindowInFront());

    ShowActive(*window);
    Rest();
    Click(*window, "btnReports");
    ShowActive(second);
    Rest();
    Click(second, "btnReports");
    // The middle entry is the one that matters: the first listing opened its reports after the
    // second job had changed the current customer, and must still use its own part names.
    EXPECT_THAT(elbowPartNames, ElementsAre("ACME-EC", "ACME-EC", Ne("ACME-EC")));

    ShowActive(*window);
    Rest();
    handle->Close();
    // Closing stores the customer's setting in the job, where it is read from the file with a
    // connection that cannot write.
    EXPECT_TRUE(
        Connection(jobPath, OpenMode::ReadOnly).Scalar("SELECT LastUseSpecialAltBrennic FROM JobOther").ToBool());
}

TEST_F(ListingWindowTest, AJobWhoseInternalValuesCouldNotBeSetStillNeedsThem) {
    // The handler's answer tells whether the values were set. It reads this variable by reference,
    // so the loop decides the answer of each click.
    bool valuesSet = true;
    std::vector<bool> asked;
    context.windows.Provide<OpenJobReports>([&](const OpenJobReports& request) {
        asked.push_back(request.dataChanged);
        return valuesSet;
    });
    Open();
    // The failure in the middle is what is tested. It leaves the mark standing, so the third
    // opening must be told that data changed, although nothing was edited in between, and its
    // success clears the mark.
    for (const bool set : {true, false, true}) {
        valuesSet = set;
        Click(*window, "btnReports");
        EXPECT_EQ(Job().Marks().internalSetNeeded, !set);
    }
    EXPECT_EQ(asked.back(), true);
}

TEST_F(ListingWindowTest, TheActiveListingFollowsANewCatalogueAtOnce) {
    Open();
    // The catalogue's version is raised by one and kept for the comparison. The listing in front
    // has to bring its job up to it without being closed or activated again.
    const int version = ++context.program.matlAdminVersion;
    handle->SetMaterialChanged();
    Rest();
    EXPECT_EQ(Job().system[System::AdminVersion], version);
}

TEST_F(ListingWindowTest, FiltersNarrowEachOtherAndTheResults) {
    Open();
    const QStringList atFirst = Entries("cboMatl");
    EXPECT_EQ(TextOf(*window, "cboFinish"), "Black");

    Pick("cboGroup", "All");
    const qsizetype allTypes = Entries("cboType").size();
    // A copy that may be changed, as removeDuplicates() works in place. It returns how many
    // entries it dropped, so 0 means that no material was listed twice.
    QStringList all = Entries("cboMatl");
    EXPECT_GT(all.size(), atFirst.size());
    EXPECT_EQ(all.removeDuplicates(), 0);
    Pick("cboKind", Entries("cboKind").at(1));
    EXPECT_LT(Entries("cboType").size(), allTypes);
    EXPECT_LT(Entries("cboMatl").size(), all.size());

    // The default button has to undo both choices, the wide group and the kind, and bring back
    // exactly the first list.
    Click(*window, "btnItemDefault");
    EXPECT_EQ(Entries("cboMatl"), atFirst);
}

TEST_F(ListingWindowTest, EachButtonAboveTheGridAnswersAnAltKeyOfItsOwnAndTheGridKeepsItsKeys) {
    int reportsShown = 0;
    // The comma counts the call and still returns true, the answer that the reports succeeded.
    context.windows.Provide<OpenJobReports>([&](const OpenJobReports&) { return ++reportsShown, true; });
    context.windows.Provide<EditHeader>([](const EditHeader&) { return EditHeader::Result{}; });
    Open();
    QMap<QKeySequence, QString> owners;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (button->isVisible() && !key.isEmpty()) {
            // value() gives the button's own name when nobody has the key yet, so the check fails
            // only if a button met earlier holds the same key.
            EXPECT_EQ(owners.value(key, button->objectName()), button->objectName()) << key.toString().toStdString();
        }
        owners.insert(key, button->objectName());
    }
    for (const char* name :
         {"btnHeader", "btnNonStock", "btnAddPipeGroup", "btnReports", "btnOptions", "btnItemDefault", "btnISadd",
          "btnISinsert", "btnISreplace", "btnISaddSizes", "btnISinsertSizes", "btnISreplaceSizes"})
        EXPECT_TRUE(owners.values().contains(name)) << name;

    SelectElbow();
    // The focus is put in the grid first, because the Alt keys must reach the buttons from there
    // and the focus must be back in the grid afterwards.
    JobGrid().setFocus();
    const auto press = [](const QString& key) {
        Type(key);
        QTest::qWait(250);  // a button pressed by its key is seen to go down and up
    };
    press("{Alt+D}");
    EXPECT_EQ(Job().lines.RecordCount(), 2);
    EXPECT_EQ(Job().lines[Line::Size1], "2");
    press("{Alt+G}");
    EXPECT_EQ(Job().groups.RecordCount(), 2);
    press("{Alt+R}");
    EXPECT_EQ(reportsShown, 1);
    EXPECT_TRUE(JobGrid().HoldsFocus());

    // The grid's own key still opens a lookup's list.
    JobGrid().FocusCurrent(GridLevel::Line);
    Type("{Alt+Down}");
    EXPECT_TRUE(JobGrid().Editor().IsOpen());
}

TEST_F(ListingWindowTest, ReplaceStoresTheAbbreviationAloneAndNeverTheFinishAll) {
    Open();
    Choose(*window, "mnuOptionsMetric");
    JobGrid().FocusCurrent(GridLevel::Line);
    // The choice "All" is a filter and no finish, so the line has to keep Black. The list entry
    // shows more than the abbreviation, but only "EC" may be stored.
    SelectElbow("All");
    Click(*window, "btnISreplaceSizes");

    const Row line = Stored("Line", Job().lines[Line::ID]);
    EXPECT_EQ(line[Line::Abbr], "EC");
    EXPECT_EQ(line[Line::Abbr0], "EC");
    EXPECT_EQ(line[Line::Finish], "Black");
    // In a metric job the size picked is 50, yet both systems are stored, so the job can be
    // switched back without losing its sizes.
    EXPECT_EQ(line[Line::Size1], "2");
    EXPECT_EQ(line[Line::MetSize1], "50");
}

TEST_F(ListingWindowTest, AddTakesTheDefaultQuantityOrAsksForOneOnARightClick) {
    // Empty stands for a user who cancels the quantity window. The handler refers to this
    // variable, so a later value changes the next answer.
    std::optional<int> picked;
    context.windows.Provide<PickQuantity>([&](const PickQuantity&) { return picked; });
    Open();
    SelectElbow();
    TypeInto(*window, "edtQtyDefault", "4{Enter}");
    EXPECT_TRUE(JobGrid().HoldsFocus());
    Click(*window, "btnISaddSizes");
    EXPECT_EQ(Job().lines[Line::Qty], 4);

    QWidget& add = Find(*window, "btnISaddSizes");
    // The left click has made two lines, and this right click is cancelled, so the count must stay
    // at 2. The next one gets 12 and adds its line with that quantity, not with the default of 4.
    ClickAt(add, add.rect().center(), {}, Qt::RightButton);
    EXPECT_EQ(Job().lines.RecordCount(), 2);
    picked = 12;
    ClickAt(add, add.rect().center(), {}, Qt::RightButton);
    EXPECT_EQ(Job().lines[Line::Qty], 12);

    TypeInto(*window, "edtQtyDefault", "x{Enter}");
    // A text that is no number falls back to 1, so the next line added still gets a usable
    // quantity.
    EXPECT_EQ(TextOf(*window, "edtQtyDefault"), "1");
}

TEST_F(ListingWindowTest, TheGridsMenuFitsWhatWasClicked) {
    Open();
    const int first = Job().lines[Line::ID];
    // A second line is added so that the menu can be tried on one line and then on two.
    Click(*window, "btnISadd");
    const int second = Job().lines[Line::ID];

    // On a group the menu has the commands for groups and hides those for lines.
    RightClick(Job().groups[PipeGroup::ID], "colPFinish");
    EXPECT_TRUE(CanUse(*window, "mnuPopupPipeGroupDelete"));
    EXPECT_FALSE(CanSee(*window, "mnuPopUpLineDelete"));

    RightClick(first, "colLQty");
    EXPECT_TRUE(CanUse(*window, "mnuPopUpLineInsertAfter"));
    EXPECT_FALSE(CanSee(*window, "mnuPopupOutletAdd"));
    EXPECT_FALSE(CanSee(*window, "mnuPopupTechSpec"));
    // The command is a switch: once the line is marked, its caption must offer to take the mark
    // away.
    Choose(*window, "mnuPopupMarked");
    EXPECT_TRUE(TextOf(*window, "mnuPopupMarked").startsWith("UnMark highlighted item"));

    // The Ctrl click adds the second line to the first, and the right click on a selected line
    // keeps both. Commands that make sense for a single line must then disappear, and the caption
    // of Delete counts the lines.
    ClickCell(JobGrid(), second, "colLQty", Qt::ControlModifier);
    RightClick(second, "colLQty");
    for (const char* forOneLine : {"mnuPopUpLineInsertAfter", "mnuPopupNote", "mnuPopupSelectAssembly"})
        EXPECT_FALSE(CanSee(*window, forOneLine)) << forOneLine;
    EXPECT_EQ(TextOf(*window, "mnuPopUpLineDelete"), "Delete 2 Items");
    prompts.Expect("Delete", Answer::Yes);
    Choose(*window, "mnuPopUpLineDelete");
    EXPECT_EQ(Job().FindLine(first), nullptr);
    EXPECT_EQ(Job().FindLine(second), nullptr);
}

TEST_F(ListingWindowTest, ARightClickOnAHeaderOffersNoCommandOfARow) {
    Open();
    RightClick(Job().lines[Line::ID], "colLQty");
    // The menu offers the command for the focused line first. Without this, its absence after the
    // click on the header would say nothing.
    ASSERT_TRUE(CanSee(*window, "mnuPopUpHandTight"));
    // The focus stays on the line, but the click was on none.
    ClickHeader(JobGrid(), "colLQty", {}, Qt::RightButton);
    for (const char* item : {"mnuPopUpLinesAdd", "mnuPopUpLineDelete", "mnuPopupMarked", "mnuPopUpHandTight",
                             "mnuPopupAbbrAsPhantom", "mnuPopupPipeGroupAdd"})
        EXPECT_FALSE(CanSee(*window, item)) << item;
    Find<QMenu>(*window, "PopupMenuGrid").close();
    // Its shortcut serves the focused line again.
    EXPECT_TRUE(CanUse(*window, "mnuPopUpHandTight"));
}

TEST_F(ListingWindowTest, TheMostLinesOfAPipeGroupAreAWholeNumberAndFifteenForAnythingElse) {
    Open();
    // The loop relies on the option being on. Choosing the item turns it off, and choosing it
    // again turns it on and asks for the number, so every round ends as it began.
    ASSERT_TRUE(context.listing.optionsCreatePipeGroup);
    // 7.9 is cut down to 7 and 22 is taken as it is. Text, zero and negative numbers all become
    // 15, so no group can end up with a limit below one line.
    for (const auto& [answer, lines] : {std::pair{"7.9", 7}, {"abc", 15}, {"0", 15}, {"-3", 15}, {"22", 22}}) {
        Choose(*window, "mnuOptionsCreatenewPipeGroup");
        prompts.ExpectInput("Enter the maximum number of lines per Pipe group", answer);
        Choose(*window, "mnuOptionsCreatenewPipeGroup");
        EXPECT_EQ(settings.ReadInteger("Listing", "MaxLinesInPipeGroup"), lines) << answer;
        EXPECT_EQ(TextOf(*window, "mnuOptionsCreatenewPipeGroup"),
                  QString("Create new Pipe Group after %1 material lines").arg(lines))
            << answer;
    }
    // Cancel keeps the number as it was.
    Choose(*window, "mnuOptionsCreatenewPipeGroup");
    // A cancelled question keeps the 22 of the last round, and the option is on again even so.
    prompts.ExpectInput("Enter the maximum number of lines per Pipe group", std::nullopt);
    Choose(*window, "mnuOptionsCreatenewPipeGroup");
    EXPECT_EQ(settings.ReadInteger("Listing", "MaxLinesInPipeGroup"), 22);
    EXPECT_TRUE(context.listing.optionsCreatePipeGroup);
}

TEST_F(ListingWindowTest, ListingsShareTheirOptionsButNotTheKindOfLength) {
    Open();
    // The second listing is opened as if from the first, with a job of its own. The box for
    // copying is shared by both, while the kind of length belongs to each job.
    const auto other = Show(NewJobFile("Other.job"), 1, {.fromListing = true});
    QWidget& second = WindowInFront();
    Click(second, "chkCopy");
    Choose(second, "mnuOptionsLengthCC");
    EXPECT_THAT(MainMessages(), Contains(MainMessage::ListingOptionsChanged));

    ShowActive(*window);
    EXPECT_TRUE(Find<QAbstractButton>(*window, "chkCopy").isChecked());
    EXPECT_FALSE(Job().Marks().lengthsCC);

    // Nor when the news reaches a window that is not in front, relayed to both as the main window does.
    ShowActive(second);
    Click(second, "chkCopy");
    // The news goes to both windows, the sender included. Reloading the shared options must
    // neither give the first window centre-to-centre lengths nor take them from the second.
    for (QWidget* listing : {static_cast<QWidget*>(window), &second})
        dynamic_cast<TfrmListing&>(*listing).Messages().Post(ListingMessage::ReloadOptions);
    Rest();
    EXPECT_FALSE(Find<QAbstractButton>(*window, "chkCopy").isChecked());
    EXPECT_FALSE(Job().Marks().lengthsCC);
    EXPECT_TRUE(dynamic_cast<TfrmListing&>(second).Opened()->job.Marks().lengthsCC);
}

TEST_F(ListingWindowTest, TheOptionsSwapTheColumnsShownAndFirstSaveWhatIsBeingTyped) {
    // Line A has sort order 2 and line B has 1, so the entry order is the reverse of the order by
    // label. The sorting at the end can tell the two apart.
    Connection(jobPath).ExecuteScript(
        "INSERT INTO PipeGroup (ID, PipeCode, SortOrder, ChildCount) VALUES (1, 'PD4021', 1, 2);"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, PipeCode, SizeP, Feet, sInch, Inches, Label) VALUES"
        "(1, 1, 2, 1, 'PD4021', '2', 10, '0', 120, 'A'), (2, 1, 1, 1, 'PD4021', '2', 5, '6', 66, 'B')");
    Open({.reSynch = true});
    JobGrid().ExpandAllGroups();
    // Names the stored field behind each column, or "-" for a hidden one. A column that stays in
    // place but edits another field is noticed this way.
    const auto shown = [&](std::initializer_list<std::pair<int, const char*>> columns) {
        QStringList texts;
        for (const auto& [level, name] : columns) {
            const GridColumn& column = JobGrid().Level(level).Column(name);
            texts << (column.visible ? column.field.Name() : "-");
        }
        return texts.join(' ');
    };
    ClickCell(JobGrid(), 1, "colLQty");
    // No Enter follows, so the 7 is still in the open editor when the command is chosen. The
    // command has to save it before it changes the columns, or the input is lost.
    Type("7");
    Choose(*window, "mnuOptionsMetric");
    EXPECT_EQ(Stored("Line", 1)[Line::Qty], 7);
    // Every measure has one column for inches and one for millimetres, and of each pair exactly
    // one may show. The levels are 0 for groups, 1 for lines and 2 for outlets.
    EXPECT_EQ(shown({{1, "colLFeet"},
                     {1, "colLMetLen"},
                     {1, "colLTakeoutSize"},
                     {1, "colLMetTakeoutSize"},
                     {0, "colPOutletSize"},
                     {0, "colPMetOutletSize"},
                     {2, "colORunning"},
                     {2, "colOMetRunning"}}),
              "- MetLen - MetTakeoutSize - MetOutletSize - MetRunning");
    Choose(*window, "mnuOptionsMetric");
    EXPECT_EQ(shown({{1, "colLFeet"}, {1, "colLMetLen"}, {1, "colLTakeoutSize"}, {1, "colLMetTakeoutSize"}}),
              "Feet - TakeoutSize -");

    const auto parts = {std::pair{1, "colLOrien"},
                        {1, "colLMerrow"},
                        {2, "colOMerrow"},
                        {1, "colLBrennicPartName"},
                        {2, "colOBrennicPartName"}};
    // These columns start hidden, on lines and outlets alike, and three menu items bring up all
    // five. The choice is also kept in the settings.
    EXPECT_EQ(shown(parts), "- - - - -");
    for (const char* item :
         {"mnuOptionsShowOrienColumn", "mnuOptionsShowMerrowNumbercolumn", "mnuOptionsShowBrennicNumber"})
        Choose(*window, item);
    EXPECT_EQ(shown(parts), "Orien Merrow Merrow BrennicPartName BrennicPartName");
    EXPECT_TRUE(settings.ReadBool("Listing", "OptionsShowBrennicNumberColumn"));

    // Centre to centre the same columns edit the other lengths, under the same captions.
    const auto lengths = {
        std::pair{1, "colLFeet"}, {1, "colLsInch"}, {2, "colOFeet"}, {2, "colORunning"}, {2, "colOComment"}};
    GridView& lines = JobGrid().Level(1);
    Choose(*window, "mnuOptionsLengthCC");
    EXPECT_EQ(shown(lengths), "FeetCC sInchCC FeetCC RunningCC CommentCC");
    EXPECT_EQ(shown({{1, "colLAbbrTakeoutLength"}, {1, "colLAddnlTakeoutLength"}}),
              "AbbrTakeoutLength AddnlTakoutLength");
    // The caption and bold heading are the sign of which lengths are being edited, since the
    // columns themselves keep their captions. Both have to return to their former state when the
    // mode is left.
    EXPECT_EQ(lines.Band(1).caption, "Pipe: C-C lengths");
    EXPECT_TRUE(lines.Band(1).headerStyle.bold && lines.Band(3).visible && lines.Band(4).visible);
    EXPECT_TRUE(CanSee(*window, "lblCutLength"));
    EXPECT_EQ(JobGrid().Level(2).Column("colORunning").caption, "Running");
    Choose(*window, "mnuOptionsLengthCC");
    EXPECT_EQ(shown(lengths), "Feet sInch Feet Running Comment");
    EXPECT_EQ(lines.Band(1).caption, "Pipe: Cut lengths");
    EXPECT_FALSE(lines.Band(1).headerStyle.bold || lines.Band(3).visible || lines.Band(4).visible);
    EXPECT_FALSE(CanSee(*window, "lblCutLength"));

    // A header click sorts by its column, until the lines are sorted by their entry order again.
    EXPECT_THAT(ColumnTexts(JobGrid(), "colLLabel"), ElementsAre("B", "A"));
    ClickHeader(JobGrid(), "colLLabel");
    EXPECT_THAT(ColumnTexts(JobGrid(), "colLLabel"), ElementsAre("A", "B"));
    Choose(*window, "mnuOptionsSortColumnsNormally");
    EXPECT_THAT(ColumnTexts(JobGrid(), "colLLabel"), ElementsAre("B", "A"));
}

// Centre to centre on a screen about 1120 pixels wide, the heading over the additional take-out reads whole.
TEST_F(ListingWindowTest, TheAdditionalTakeOutHeadingReadsWholeOnANarrowerScreen) {
    Connection(jobPath).ExecuteScript(
        "INSERT INTO PipeGroup (ID, PipeCode, SortOrder, ChildCount) VALUES (1, 'PD4021', 1, 1);"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, PipeCode, SizeP, Feet, sInch, Inches, Label) VALUES"
        "(1, 1, 1, 1, 'PD4021', '2', 10, '0', 120, 'A')");
    Open({.reSynch = true});
    window->resize(1120, window->height());
    // The optional columns are switched on too, which leaves the least room for the two columns
    // under the heading.
    for (const char* item : {"mnuOptionsLengthCC", "mnuOptionsShowOrienColumn", "mnuOptionsShowMerrowNumbercolumn",
                             "mnuOptionsShowBrennicNumber"})
        Choose(*window, item);
    JobGrid().ExpandAllGroups();
    // The widths are measured on the focused row, so a line has to have the focus before columns
    // of the line level can be asked for.
    ClickCell(JobGrid(), 1, "colLQty");
    int band = 0;
    // The heading spans these two columns, so their widths together must hold its text and the
    // padding on both sides.
    for (const char* column : {"colLTakeoutType", "colLTakeoutSize"})
        band += JobGrid().Layout().ScreenRectOfFocus(column).width();
    EXPECT_GE(band, JobGrid().fontMetrics().horizontalAdvance("Additional Take Out") + 2 * GridLayout::kPadding);
    Screenshot(*window, "listing_centre_to_centre_1120");
}

TEST_F(ListingWindowTest, AJobOfFinerFractionsOffersThemOrRoundsItsLengthsToTheUsers) {
    // Each case says what the job was saved with, what the user works with and what remains of
    // both. Yes to the first question raises the user's setting and leaves the job alone. No leads
    // to the second, where Yes rounds 6 1/16 to 6 and No keeps it. A job coarser than the user's
    // setting brings no question.
    const struct {
        int jobMode;
        FractionMode user;
        std::vector<Answer> answers;  ///< To the two questions; none when none is asked.
        FractionMode userAfter;
        const char* inches;
    } cases[] = {
        {3, FractionMode::Quarter, {Answer::Yes}, FractionMode::Sixteenth, "6 1/16"},
        {3, FractionMode::Quarter, {Answer::No, Answer::Yes}, FractionMode::Quarter, "6"},
        {3, FractionMode::Quarter, {Answer::No, Answer::No}, FractionMode::Quarter, "6 1/16"},
        {1, FractionMode::Sixteenth, {}, FractionMode::Sixteenth, "6 1/16"},
    };
    int number = 0;
    for (const auto& [jobMode, user, answers, userAfter, inches] : cases) {
        const QString path = NewJobFile(QString("Fractions %1.job").arg(++number));
        // 10 feet and 6 1/16 inches are 126.0625 inches, so the text and the number agree and only
        // the fraction setting gives cause to change the length.
        Connection(path).ExecuteScript(
            QString("INSERT INTO JobHeader (FractionalLengths) VALUES (%1);"
                    "INSERT INTO PipeGroup (ID, PipeCode, SortOrder, ChildCount) VALUES (1, 'PD4021', 1, 1);"
                    "INSERT INTO Line (ID, PipeID, SortOrder, Qty, PipeCode, SizeP, Feet, sInch, Inches, Label) "
                    "VALUES (1, 1, 1, 1, 'PD4021', '2', 10, '6 1/16', 126.0625, 'A')")
                .arg(jobMode));
        // The setting of the user is put in place before the job is shown, because the two are
        // compared while it opens.
        context.fractionMode = user;
        if (!answers.empty())
            prompts.Expect(
                "Job was saved with fractional lengths of Sixteenth inches,\r\nbut your current settings are for "
                "Quarter inches.\r\n\r\nDo you wish to set your computer's fractionial inch default to Sixteenth "
                "inches?",
                answers[0]);
        if (answers.size() > 1)
            prompts.Expect("Do you want to change the jobs inch lengths?", answers[1]);
        const auto shown = Show(path);
        EXPECT_EQ(context.fractionMode, userAfter) << number;
        EXPECT_EQ(Connection(path, OpenMode::ReadOnly).Scalar("SELECT sInch FROM Line").ToText(), inches) << number;
    }
    EXPECT_EQ(prompts.shown.back().caption, "Fractions of higher degree than your setting");
}

// The customer window gives the job's customer part names of its own: the open job orders under them at once, and
// keeps them.
TEST_F(ListingWindowTest, AnOpenJobTakesThePartNamesThatTheCustomerWindowJustGaveItsCustomer) {
    RecordElbowPartNames();
    Open();
    // This first opening fixes the state before the change: the customer has no special names yet,
    // so the ordinary name is recorded.
    Click(*window, "btnReports");
    // The flag changes in the customer file while the job is open, and the job must follow without
    // being closed.
    db.Files().files->Execute("UPDATE Cust SET UseSpecialAltBrennic = True WHERE CustID = ?",
                              {context.customer.currentCustID});
    // As the main window relays the customer window's change to the listings of that customer.
    window->Messages().Post(ListingMessage::ReSynchOnActivation, {1});
    Rest();
    Click(*window, "btnReports");
    EXPECT_THAT(elbowPartNames, ElementsAre(Ne("ACME-EC"), "ACME-EC"));
    handle->Close();
    // The new setting has to be in the job file as well, so that it still holds after the job is
    // closed.
    EXPECT_TRUE(
        Connection(jobPath, OpenMode::ReadOnly).Scalar("SELECT LastUseSpecialAltBrennic FROM JobOther").ToBool());
}

TEST_F(ListingWindowTest, TwoWindowsOfOneJobEachShowWhatTheOtherWrote) {
    Open();
    SelectElbow();
    Click(*window, "btnISadd");
    const int line = Job().lines[Line::ID];
    TfrmListing& first = *window;
    const auto secondHandle = Show(jobPath, 1, {.fromListing = true});
    auto& second = dynamic_cast<TfrmListing&>(WindowInFront());
    // What the main window does with the news.
    const std::array<TfrmListing*, 2> windows{&first, &second};
    std::vector<int> writers;
    // Plays the main window: it notes who wrote and tells the other listing to read the job again.
    // The writer is 0 or 1, so 1 minus it is the other window.
    Mailbox<MainMessage> main(messages, [&](MainMessage message, const MessageArgs& args) {
        if (message == MainMessage::JobWritten)
            writers.push_back(static_cast<int>(args.first));
        if (message == MainMessage::JobWritten)
            windows.at(1 - args.first)->Messages().Post(ListingMessage::ReReadJob);
    });
    context.mainWindow = main;
    // Looks in the data that the given listing has loaded, not in the file. Only a listing that
    // really read the job again shows the new value.
    const auto shown = [](TfrmListing& listing, int id, const QString& column) {
        return listing.Opened()->job.FindLine(id)->Trimmed(column);
    };

    ShowActive(first);
    ClickCell(first.Opened()->grid, line, "colLQty");
    Type("7{Enter}");
    ShowActive(second);
    Rest();
    EXPECT_EQ(shown(second, line, "Qty"), "7");
    ClickExpandButton(second.Opened()->grid, 0, Job().lines[Line::PipeID]);
    Screenshot(second, "listing_second_window");
    ClickCell(second.Opened()->grid, line, "colLQty");
    Type("9{Enter}");
    ShowActive(first);
    Rest();
    EXPECT_EQ(shown(first, line, "Qty"), "9");
    // Exactly one message from each window. Reading the job again must not count as writing, or
    // the two windows would keep sending each other to the file.
    EXPECT_THAT(writers, ElementsAre(0, 1));
    EXPECT_EQ(Stored("Line", line)[Line::Qty], 9);
    // The mailbox is a local variable, so the shared context must stop pointing to it before it is
    // destroyed.
    context.mainWindow = Address<MainMessage>();
}

TEST_F(ListingWindowTest, AJobGivesBackTheOptionsItWasClosedWith) {
    Open();
    Choose(*window, "mnuOptionsCreatenewPipeGroup");
    // The answer is no number, so the limit becomes 15. That value, the quantity of 6 and the
    // metric display are what the job is closed with.
    prompts.ExpectInput("Max Material lines", "none");
    Choose(*window, "mnuOptionsCreatenewPipeGroup");
    EXPECT_EQ(TextOf(*window, "mnuOptionsCreatenewPipeGroup"), "Create new Pipe Group after 15 material lines");
    TypeInto(*window, "edtQtyDefault", "6{Enter}");
    Choose(*window, "mnuOptionsMetric");
    handle->Close();

    // The user's setting is changed while the job is closed, so it differs from what the job
    // remembers. Opening has to follow the setting with 40, though the metric display comes back
    // from the job.
    settings.WriteInteger("Listing", "MaxLinesInPipeGroup", 40);
    Open();
    EXPECT_TRUE(Job().Marks().metric);
    EXPECT_EQ(context.listing.maxLinesInPipeGroup, 40);
    // Only this command brings back the job's own options, replacing the 40 with its 15 and the
    // quantity with its 6.
    Choose(*window, "mnuOptionsRetreive");
    EXPECT_EQ(context.listing.maxLinesInPipeGroup, 15);
    EXPECT_EQ(TextOf(*window, "edtQtyDefault"), "6");
}

}  // namespace
}  // namespace korvel

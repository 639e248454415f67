/*
 * Works the labels window and the dialogs around it through their widgets, and judges a run by
 * what it leaves behind: the label file, PDFs read back as text, message boxes, columns of the job
 * and bytes sent to a printer or a scheduler. A test first arranges settings, report options and
 * job rows, then opens the window, presses its choices and runs it. Answers to message boxes and
 * handlers for modal dialogs are put in place before the click that raises them, because that
 * click returns only when they are closed. Tests that print for real need a CUPS server and are
 * skipped without one.
 */
#include <QScopeGuard>

#include "core/colors.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/listing_options.h"
#include "core/output_state.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/requests/fab_cut_lists.h"
#include "core/requests/printer_check.h"
#include "core/requests/report_options.h"
#include "core/requests/transfer_preferences.h"
#include "core/requests/weight_pages.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/sec_type.h"
#include "core/ui/color_scheme.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/cutting/header_flags.h"
#include "data/open/databases.h"
#include "data/transfer/outside_locations.h"
#include "data/transfer/peers.h"
#include "data/worktable/internal_values.h"
#include "kit/cups_server.h"
#include "kit/failing_writes.h"
#include "kit/sample_job.h"
#include "kit/scratch_folder.h"
#include "kit/shop.h"
#include "kit/ui/grid_driver.h"
#include "kit/ui/label_picture.h"
#include "labels/line_selection.h"
#include "labels/ui/defaults_window.h"
#include "labels/ui/label_window_fixture.h"
#include "labels/ui/label_windows.h"
#include "platform/db/database_file.h"
#include "platform/db/peer_database.h"
#include "platform/net/host_address.h"
#include "platform/system/files.h"
#include "platform/system/ini_file.h"
#include "platform/system/processes.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/text_file.h"
#include "platform/ui/theme.h"
#include "reports/hub/weight_report.h"
#include "reports/ui/fab_report.h"
#include "reports/ui/item_reports.h"
#include "reports/ui/options_window.h"
#include "schema/job.h"

namespace korvel {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

TEST_F(LabelWindowTest, TheLabelFileIsNamedAlsoWhenTheEditorCannotShowIt) {
    Open();
    Press({"chkLblNotepad"});
    ASSERT_TRUE(Checked("chkLblNotepad"));
    // Stands for a desktop that has no program for the label file.
    launcher.status = LaunchStatus::NoAssociation;
    // The box names the file as the desktop knows it (Local), while the launcher is given the
    // stored form (Path). The two must not be swapped in these checks.
    prompts.Expect("File: \r\n" + folder.Local("Mill.LBL") + "\r\nhas been created");
    Press({"btnPrint"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(launcher.opened, testing::Contains(folder.Path("Mill.LBL")));
}

// Where the desktop has no program for them, the files of a run are named in one notice, which opens their folder.
TEST_F(LabelWindowTest, TheFilesThatNoProgramShowsAreNamedInOneNoticeThatOpensTheirFolder) {
    // Set before Open, so that the box for the simple file comes up ticked; the assertion below
    // makes sure of it, or only one file would be named.
    settings.WriteBool("Settings", "LabelLBLSimple", true);
    launcher.status = LaunchStatus::NoAssociation;
    Open();
    ASSERT_TRUE(Checked("chkLblSimple"));
    // Both files stand in a single text, the labels first. It is the Yes that opens the folder,
    // which the launcher then shows as its bare path.
    prompts.Expect(folder.Local("Mill.LBL") + "\r\n" + folder.Local("SIM_Mill.TXT") + "\r\nhave been created",
                   Answer::Yes);
    Press({"btnPrint"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_THAT(launcher.opened, testing::Contains(folder.Path()));
}

TEST_F(LabelWindowTest, ProceedWritesTheChosenKindsAndTheChoicesComeBack) {
    EXPECT_TRUE(IsWholeAndReadable(Open()));
    Screenshot(*window, "labels");
    // chkHanger starts off and is switched on here. Proceed stores these choices in the job as a
    // row of LabelTally.
    Press({"chkHanger", "rdoLabelLenImpMet", "chkWeldArrow"});
    const QString labels = Proceed();
    EXPECT_TRUE(labels.contains("BEGIN HANGER LABELS"));
    EXPECT_TRUE(labels.contains("End of labels"));

    Open();
    // Undoes two of the choices, unticks the welds and leaves without a run.
    Press({"chkHanger", "rdoLabelLenImp", "chkWeld", "btnAbort"});
    Open();
    // Choices left by btnAbort come back at the next opening, yet btnRetrieve still brings those
    // of the last run. The one row in LabelTally shows that leaving without a run added none.
    EXPECT_FALSE(Checked("chkWeld"));
    Press({"btnRetrieve"});
    for (const char* name : {"chkHanger", "rdoLabelLenImpMet", "chkWeld", "chkWeldArrow"})
        EXPECT_TRUE(Checked(name)) << name;
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM LabelTally").ToInt(), 1);
}

TEST_F(LabelWindowTest, HandsTheCutListsToTheFabReportBeforeTheLabels) {
    std::vector<PrintFabCutLists> asked;
    context.windows.Provide<PrintFabCutLists>([&](const PrintFabCutLists& request) {
        // The check sits inside the handler because the order matters: when the cut lists are
        // asked for, no label file may exist yet.
        EXPECT_FALSE(FileExists(folder.Path("Mill.LBL")));
        asked.push_back(request);
        return true;
    });
    // Without branch lines there is nothing for the line cut list, so its box cannot be used and
    // the request below comes with `lines` false.
    job.Execute("DELETE FROM Line WHERE SecType=1");
    Open();
    Screenshot(*window, "labels_cut_lists");
    EXPECT_FALSE(CanUse(*window, "chkLineCutList"));
    EXPECT_TRUE(CanUse(*window, "rdoTallyPDF")) << "the cut lists go out as the tallies do";
    // The box starts ticked, so this unticks it for this run only; the next opening below finds it
    // ticked again.
    Press({"chkCutlistCombineWeldMain"});
    Proceed();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_FALSE(asked[0].lines);
    EXPECT_TRUE(asked[0].weldsAndMains);
    EXPECT_FALSE(asked[0].combineWeldMain || asked[0].barcodes);
    // Not over the fabrication report's PDF of the job.
    EXPECT_EQ(asked[0].pdfPath, folder.Path("Mill_CutList.pdf"));

    // Combining follows the program's setting again at every opening.
    Open();
    EXPECT_TRUE(Checked("chkCutlistCombineWeldMain"));
    // With the main list off as well, no cut list is left. The choices that go with one cannot be
    // used, and the run makes no further request: the count stays at 1.
    Press({"chkMainCutList"});
    EXPECT_FALSE(CanUse(*window, "chkCutlistBarcodes") || CanUse(*window, "rdoTallyPDF"));
    Proceed();
    EXPECT_EQ(asked.size(), 1U);
}

// The cut lists' PDF is opened as every report's is, before the tallies name a PDF of their own; a second box on
// top of that would name it twice.
TEST_F(LabelWindowTest, TheCutListsPdfIsOpenedOnceAndBeforeTheTallies) {
    settings.WriteBool("Settings", "TallyReport", true);
    // 2 sends the tallies to a PDF; other tests here use 0 for the printer.
    settings.WriteInteger("Settings", "TallyOutput", 2);
    const auto alive = std::make_shared<int>();
    QString openedAfterCutLists;
    context.windows.Provide<PrintFabCutLists>([&](const PrintFabCutLists& request) {
        const bool done = PrintCutLists(db, request);
        // Reads the name through a posted message and not at once, so as to see which PDF is named
        // when messages are handled after the cut lists. The tallies of the same run make a PDF of
        // their own later.
        context.messages.Post(alive, [&] { openedAfterCutLists = context.output.reportPdfFile; });
        return done;
    });
    Open();
    Press({"chkLabels", "btnPrint"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(FileExists(folder.Path("Mill_CutList.pdf")) && FileExists(folder.Path("Mill_Tally.pdf")));
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::OpenReportPdf));
    EXPECT_EQ(openedAfterCutLists, folder.Path("Mill_CutList.pdf"));
}

TEST_F(LabelWindowTest, RetrievingLeavesTheMainsTheAssembliesAndTheDirectionAlone) {
    job.Execute("DELETE FROM LabelTally");
    // A stored run that differs from the window in several places: mains and assemblies off, arrow
    // not to the right, outlet detail and reversed dimensions on, lengths not in plain imperial.
    job.Execute(
        "INSERT INTO LabelTally (ProceedDone, Labels, LabelWeld, LabelWeldArrow, LabelNonWeldMain, LabelAssembly, "
        "LabelArrowPointRight, LabelWeldOutletDetail, LabelReverse, LabelLenImp, LabelSizImp) "
        "VALUES (True, True, True, True, False, False, False, True, True, False, True)");
    context.report.labelLBLNapQR = true;
    Open();
    Press({"chkWeldArrow", "rdoArrowPointLeft", "btnRetrieve"});
    // The mains stay ticked although the row has them off, while the lengths do follow the row:
    // LabelLenImp is False, so the radio for imperial with metric is chosen.
    EXPECT_TRUE(Checked("chkNonWeldMain") && Checked("rdoArrowPointLeft") && Checked("rdoLabelLenImpMet"));
    EXPECT_FALSE(Checked("chkWeldOutletDetail") || Checked("chkReverse")) << "the QR code carries the outlets";
    // Once retrieved, the choices cannot be retrieved a second time in the same window.
    EXPECT_FALSE(CanUse(*window, "btnRetrieve"));

    context.report.labelLBLNapQR = false;
    // Branch and stored row now both say left. Without the QR code the reversed dimensions come
    // back from the row, and they take the arrow to the right against both.
    EditCatalogue("UPDATE Branches SET WeldLeftRight=False");
    Open();
    EXPECT_TRUE(Checked("rdoArrowPointLeft"));
    Press({"btnRetrieve"});
    EXPECT_TRUE(Checked("chkReverse") && Checked("rdoArrowPointRight")) << "reversed dimensions run left to right";
}

TEST_F(LabelWindowTest, RightToLeftStandsOutMostAgainstALeftToRightBranch) {
    // Asks the palette by the widget's own background role, so the helper serves whatever role the
    // button paints its ground with.
    const auto colorOf = [&](const char* name) {
        const QWidget& button = Find<QWidget>(*window, name);
        return button.palette().color(button.backgroundRole());
    };
    // Choosing right to left gives red where the branch works left to right, and a paler pink
    // where the branch itself works right to left.
    for (const auto& [branchLeftToRight, chosen] : {std::pair{true, QColor(Qt::red)}, {false, QColor(253, 168, 183)}}) {
        EditCatalogue(QString("UPDATE Branches SET WeldLeftRight=%1").arg(branchLeftToRight ? "True" : "False"));
        Open();
        // The direction can be chosen only while the weld arrow is ticked. The box may still be
        // ticked from the pass before, and another press would untick it.
        if (!Checked("chkWeldArrow"))
            Press({"chkWeldArrow"});
        Press({"rdoArrowPointLeft"});
        EXPECT_EQ(colorOf("rdoArrowPointLeft"), chosen) << branchLeftToRight;
        Press({"rdoArrowPointRight"});
        // Once the other direction is chosen, the button has the same green for both kinds of
        // branch.
        EXPECT_EQ(colorOf("rdoArrowPointLeft"), QColor(177, 213, 151)) << branchLeftToRight;
    }
}

TEST_F(LabelWindowTest, ABoxThatCannotBeUsedShowsNoTickAndGetsItBackWhenItCan) {
    settings.WriteBool("Settings", "TallyReport", true);
    // The weights and the cut lists are printed by other windows, reached through the directory.
    // Both are provided before Open, so that their boxes can be used at the start of the test.
    ProvideWeightPages(db);
    context.windows.Provide<PrintFabCutLists>([](const PrintFabCutLists&) { return true; });
    Open();
    // The five boxes hang on three switches, chkLabels, chkTally and chkMainCutList, which the
    // test turns off together and on again together.
    const char* const boxes[] = {"chkBranchline", "chkWeld", "chkTallyHanger", "chkWeight",
                                 "chkCutlistCombineWeldMain"};
    const auto weightColor = [&] {
        const QWidget& box = Find<QWidget>(*window, "chkWeight");
        return box.palette().color(box.backgroundRole());
    };
    for (const char* name : boxes)
        ASSERT_TRUE(CanUse(*window, name) && Checked(name)) << name;
    Press({"chkLabels", "chkTally", "chkMainCutList"});
    Screenshot(*window, "labels_unusable_boxes");
    for (const char* name : boxes)
        EXPECT_FALSE(CanUse(*window, name) || Checked(name)) << name;
    // The box's colour follows the tick it shows, not the choice it remembers: white while it
    // cannot be used, cyan again once the tick returns.
    EXPECT_EQ(weightColor(), QColor(Qt::white));
    Press({"chkLabels", "chkTally", "chkMainCutList"});
    for (const char* name : boxes)
        EXPECT_TRUE(CanUse(*window, name) && Checked(name)) << name << " keeps its choice";
    EXPECT_EQ(weightColor(), QColor(Qt::cyan));
}

TEST_F(LabelWindowTest, TheJobSaysWhetherMainsWithoutWeldsShowTheStarOrTheText) {
    // The column is the reverse of the box: True means unticked and prints the text, False means
    // ticked and prints the star.
    job.Execute("UPDATE JobOther SET LabelNoWeldsSymbolUnCk=True");
    Open();
    const QAbstractButton& box = Find<QAbstractButton>(*window, "chkNoWeldSymbol");
    // isVisibleTo tells whether the box itself is hidden within the window. Though hidden, it
    // still carries the job's choice into the run.
    EXPECT_FALSE(box.isVisibleTo(window.get()));
    EXPECT_FALSE(box.isChecked());
    EXPECT_TRUE(box.isEnabled());
    // The pair of presses around the check leaves the mains ticked, as the run below needs them.
    Press({"chkNonWeldMain"});
    EXPECT_FALSE(box.isEnabled()) << "it belongs to the main labels";
    Press({"chkNonWeldMain"});
    const QString labels = Proceed();
    EXPECT_TRUE(labels.contains("^FDNO WELD^FS"));
    EXPECT_FALSE(labels.contains("^FD*^FS"));
    // A run must leave the job's own setting as it found it.
    EXPECT_TRUE(job.Scalar("SELECT LabelNoWeldsSymbolUnCk FROM JobOther").ToBool());

    job.Execute("UPDATE JobOther SET LabelNoWeldsSymbolUnCk=False");
    Open();
    EXPECT_TRUE(Find<QAbstractButton>(*window, "chkNoWeldSymbol").isChecked());
    EXPECT_TRUE(Proceed().contains("^FD*^FS"));
}

TEST_F(LabelWindowTest, FittingsAndBinsAreOfferedOnlyWhereTheJobAndTheShopHaveThem) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteBool("Settings", "TallyBinLocOrdering", true);
    context.report.includeBinLocations = false;
    // The order of the two statements matters: first only the branch line pipes are left, and then
    // these are turned into drops. The other way round, the drops would be deleted.
    job.Execute("DELETE FROM Line WHERE SecType<>?", {SecType::LinePipe});
    job.Execute("UPDATE Line SET SecType=?", {SecType::VorletDrop});
    Open();
    EXPECT_TRUE(CanUse(*window, "chkTallyBranchlinePipe"));
    EXPECT_FALSE(CanUse(*window, "chkTallyBranchlineFitting")) << "drops carry no made-on fittings";
    // The ordering setting is on, yet the box stays hidden until the shop includes bin locations;
    // the second opening shows the setting is then enough.
    EXPECT_FALSE(Find<QWidget>(*window, "chkBinLocOrdering").isVisibleTo(window.get()));
    context.report.includeBinLocations = true;
    Open();
    EXPECT_TRUE(Find<QWidget>(*window, "chkBinLocOrdering").isVisibleTo(window.get()));
}

TEST_F(LabelWindowTest, CouponsAreForJobsWithOutlets) {
    settings.WriteString("Settings", "LabelCoupon", "3");
    Open();
    EXPECT_TRUE(CanUse(*window, "edtCoupon"));
    // One label for each coupon: the setting of 3 gives three.
    EXPECT_EQ(Proceed().count("WELD COUPONS"), 3);

    job.Execute("DELETE FROM Outlets");
    Open();
    // Without outlets the number stays in its field, but the field cannot be used and the run
    // prints no coupons.
    EXPECT_EQ(TextOf(*window, "edtCoupon"), "3");
    EXPECT_FALSE(CanUse(*window, "edtCoupon") || CanUse(*window, "lblTotOutlets"));
    EXPECT_EQ(Proceed().count("WELD COUPONS"), 0);
}

TEST_F(LabelWindowTest, AJobFromBeforeTheDefaultsIsOnlyMarkedAsSeen) {
    LabelChoices defaults;
    // Ticked is what the window shows by itself, so a branch line box that came up unticked would
    // betray that the defaults were taken.
    defaults.branchline = false;
    SaveLabelDefaults(context, defaults);
    context.preferences.useLabelDefaults = true;
    // The first version keeps the job from taking the defaults and the first opening marks it as
    // seen. In the second pass the version is one whose new jobs do take them, but the mark keeps
    // them away.
    for (const char* version : {"1.55.99", "1.56.0"}) {
        job.Execute("UPDATE System SET CreateVersion=?", {version});
        Open();
        EXPECT_TRUE(Checked("chkBranchline")) << version;
        Press({"btnAbort"});
        EXPECT_TRUE(job.Scalar("SELECT LabelScreenOpened FROM JobOther").ToBool());
    }
}

TEST_F(LabelWindowTest, OffersOnlyWhatTheJobAndTheOtherChoicesAllow) {
    // Only lines of type 3 are left, so the kinds that have no lines cannot be chosen. The arrow
    // to the left is out for another reason: the weld arrow is not ticked yet.
    job.Execute("DELETE FROM Line WHERE SecType<>3");
    Open();
    for (const char* name : {"chkBranchline", "chkNipple", "chkNonWeldMain", "chkHanger", "rdoArrowPointLeft"})
        EXPECT_FALSE(CanUse(*window, name)) << name;
    // Ticking the reversed dimensions last moves the direction from left to right and locks it
    // there.
    Press({"chkWeldArrow", "rdoArrowPointLeft", "chkReverse"});
    EXPECT_TRUE(Checked("rdoArrowPointRight"));
    EXPECT_FALSE(CanUse(*window, "rdoArrowPointLeft"));
    // The number is corrected when the field is left by Tab: 25 is cut to the highest, 10; 3.7
    // loses its fraction; text that is no number becomes 0.
    for (const auto& [typed, kept] : {std::pair{"25", "10"}, {"3.7", "3"}, {"abc", "0"}}) {
        TypeInto(*window, "edtCoupon", typed + QString("{Tab}"));
        EXPECT_EQ(TextOf(*window, "edtCoupon"), kept);
    }
    // The tallies start off in this fixture, so this turns them on and the labels off. btnPrint
    // needs one of the two, and goes dead once the tallies are off as well.
    Press({"chkTally", "chkLabels"});
    EXPECT_TRUE(CanUse(*window, "btnPrint")) << "the tallies are still wanted";
    EXPECT_TRUE(CanUse(*window, "chkTallyWeldPipe"));
    EXPECT_FALSE(CanUse(*window, "chkTallyBranchlinePipe") || CanUse(*window, "chkTallyNipple"));
    Press({"chkTally"});
    EXPECT_FALSE(CanUse(*window, "btnPrint") || CanUse(*window, "chkTallyWeldPipe"));

    // The labels are switched on again before the next opening, which looks only at what the QR
    // code does to the reversed dimensions.
    Press({"chkLabels"});
    context.report.labelLBLNapQR = true;
    Open();
    EXPECT_FALSE(Checked("chkReverse") || CanUse(*window, "chkReverse"));
}

TEST_F(LabelWindowTest, ReprintsTwoLinesTwiceEach) {
    // Five pieces a line leave room for two labels each; a quantity above the pieces of a line
    // would be cut down to them.
    job.Execute("UPDATE Line SET Qty=5 WHERE SecType=1");
    const Rows lines = job.Query("SELECT * FROM Line WHERE SecType=1 ORDER BY SortOrder");
    Open();
    {
        // These two listing options bring the columns that are looked for in the dialog below.
        context.listing.optionsLengthCC = context.listing.optionsShowBrennicNumberColumn = true;
        // Set up before the press on chkLabelSelect, since the dialog is modal and the press
        // returns only when it is closed. The first and third lines are chosen, so that one left
        // out lies between them.
        const WhenModal dialog("frmLineSelect", [&](QWidget& select) {
            Grid& grid = Find<Grid>(select, "grdLine");
            for (const int id : {lines[0][Line::ID], lines[2][Line::ID]}) {
                ClickCell(grid, id, "colLLabelSelect");
                // The click ticks the line, and the keys move to the quantity beside it, type 2
                // and store it. Two lines of two labels make the four that the dialog counts.
                Type("{Right}2{Enter}");
            }
            EXPECT_EQ(TextOf(select, "lblSelected"), "2 selected, 4 total labels");
            for (const char* column : {"colLTakeoutType", "colLBrennicPartName"})
                EXPECT_TRUE(grid.Level(1).FindColumn(column)) << column;
            EXPECT_TRUE(IsWholeAndReadable(select));
            Screenshot(select, "line_select");
            Click(select, "btnExit");
        });
        Press({"chkLabelSelect"});
    }
    EXPECT_EQ(TextOf(*window, "chkLabelSelect"), "Use only 2 selected pipes (4 total labels) ");
    // The pipe groups keep count of their ticked lines, not of the labels: 2, although four are
    // printed.
    EXPECT_EQ(job.Scalar("SELECT SUM(LabelSelectChildren) FROM PipeGroup").ToInt(), 2);

    const QString labels = Proceed();
    // The first and third lines print twice and the second and fourth not at all, which also shows
    // that unticked lines stay off the roll.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(labels.count("(" + lines[i].Trimmed(Line::Label) + ")"), i % 2 == 0 ? 2 : 0) << i;
}

// What is typed is what is stored, corrected to between one label and the job's pieces, also when the dialog is left
// with the value still in its editor.
TEST_F(LabelWindowTest, APrintQtyTypedIsKeptWithinTheJobAndStoredEvenWhenLeftInTheEditor) {
    job.Execute("UPDATE Line SET Qty=5 WHERE SecType=1");
    const Rows lines = job.Query("SELECT * FROM Line WHERE SecType=1 ORDER BY SortOrder");
    // Reads the job itself, so a value that was only shown corrected but not stored would be
    // noticed.
    const auto stored = [&](int i) {
        return job.Scalar("SELECT LabelSelectQty FROM Line WHERE ID=?", {lines[i][Line::ID]}).ToInt();
    };
    Open();
    {
        const WhenModal dialog("frmLineSelect", [&](QWidget& select) {
            Grid& grid = Find<Grid>(select, "grdLine");
            ClickCell(grid, lines[0][Line::ID], "colLLabelSelect");
            // Zero is raised to 1 as soon as it is entered.
            Type("{Right}0{Enter}");
            EXPECT_EQ(TextOf(select, "lblSelected"), "1 selected, 1 total labels");
            ClickCell(grid, lines[1][Line::ID], "colLLabelSelect");
            // No Enter here: the value is still in its editor when the dialog is left. It must be
            // stored all the same, and cut from 12 to the line's 5 pieces.
            Type("{Right}12");
            Click(select, "btnExit");
        });
        Press({"chkLabelSelect"});
    }
    EXPECT_EQ(QString("%1 %2").arg(stored(0)).arg(stored(1)), "1 5");
    // 1 + 5 labels.
    EXPECT_EQ(TextOf(*window, "chkLabelSelect"), "Use only 2 selected pipes (6 total labels) ");
    const QString labels = Proceed();
    EXPECT_EQ(labels.count("(" + lines[0].Trimmed(Line::Label) + ")"), 1);
    EXPECT_EQ(labels.count("(" + lines[1].Trimmed(Line::Label) + ")"), 5);
}

// The window counts a ticked assembly among the labels of the reprint, so the roll must carry it.
TEST_F(LabelWindowTest, AReprintOfAnAssemblyGetsItsLabel) {
    const int assembly = job.Scalar("SELECT ID FROM Line WHERE SecType=5 ORDER BY SortOrder").ToInt();
    // Turns an ordinary line into an assembly of three pieces: no hanger, no pipe size and not
    // loose.
    job.Execute("UPDATE Line SET Assembly=True, Hanger=False, SizeP='', IsLoose=False, Label='ASM1', Qty=3 WHERE ID=?",
                {assembly});
    // The fixture worked out the internal values before this line was changed, so they are set
    // anew.
    ASSERT_TRUE(SetInternalValues(db, job).completed);
    Open();
    Press({"chkAssembly"});
    {
        const WhenModal dialog("frmLineSelect", [&](QWidget& select) {
            ClickCell(Find<Grid>(select, "grdLine"), assembly, "colLLabelSelect");
            Type("{Right}2{Enter}");
            Click(select, "btnExit");
        });
        Press({"chkLabelSelect"});
    }
    EXPECT_EQ(TextOf(*window, "chkLabelSelect"), "Use only 1 selected pipes (2 total labels) ");
    const std::vector<PrintedLabel> labels = ReadLabels(Proceed());
    // An assembly gets one label that carries its number, not one label a piece. Two were asked
    // for, so the window counts 2 while the roll holds a single label that reads 2.
    ASSERT_EQ(labels.size(), 1U);
    EXPECT_TRUE(labels[0].Texts().contains("|ASM1|2|")) << labels[0].Texts().toStdString();
    EXPECT_FALSE(labels[0].Texts().contains("BEGIN ASSEMBLY LABELS")) << "a reprint has no dividers";
}

TEST_F(LabelWindowTest, TheFocusedLineTakesTheFocusedRowColourOfTheCustomLegend) {
    const QColor set(40, 200, 90);
    // The colour is stored in the settings first; loading and applying it then takes the way that
    // a shop's own legend takes.
    context.settings.WriteInteger("Colors_Default", "FocusedRow", StoredColor(set));
    context.settings.WriteBool("Colors", "AllowLegendColors", true);
    context.colors = LoadColors(context.settings);
    ApplyColorScheme(context);
    // Puts the standard colours back however the test is left, so that the custom one does not
    // colour what comes after.
    const Finally restored([this] {
        context.colors = Colors();
        ApplyColorScheme(context);
    });
    job.Execute("UPDATE Line SET Qty=5 WHERE SecType=1");
    const int line = job.Scalar("SELECT ID FROM Line WHERE SecType=1 ORDER BY SortOrder").ToInt();
    Open();
    const WhenModal dialog("frmLineSelect", [&](QWidget& select) {
        Grid& grid = Find<Grid>(select, "grdLine");
        ClickCell(grid, line, "colLLabelSelect");
        // Looks at another cell than the one clicked: it is the colour of the row that counts, not
        // that of the focused cell.
        EXPECT_EQ(StyleOf(grid, line, "colLQty").background, set);
        Click(select, "btnExit");
    });
    Press({"chkLabelSelect"});
}

TEST_F(LabelWindowTest, AReprintIsTickedFromTheKeyboardAndNeverExceedsTheJob) {
    // The stored quantity of 12 is more than the 3 pieces a line has. Two ticked lines must
    // therefore count 2 * 3 = 6 labels, not 24.
    job.Execute("UPDATE Line SET Qty=3, LabelSelectQty=12 WHERE SecType=1");
    Open();
    {
        const WhenModal dialog("frmLineSelect", [](QWidget& select) {
            // Space ticks the focused line and Down moves to the next. Nothing is clicked first,
            // so the grid must have the focus when the dialog opens.
            Type(" {Down} ");
            Click(select, "btnExit");
        });
        Press({"chkLabelSelect"});
    }
    // A change of the units leaves the reprint in place, while a change of the kinds of labels
    // drops it.
    Press({"rdoLabelLenImpMet"});
    EXPECT_EQ(TextOf(*window, "chkLabelSelect"), "Use only 2 selected pipes (6 total labels) ");
    Press({"chkHanger"});
    EXPECT_FALSE(Checked("chkLabelSelect"));
}

// Two users with the labels window open on one job: the choices of whoever leaves last are the job's, and the
// other's stored choices stop nobody's run.
TEST_F(LabelWindowTest, TwoUsersOfOneJobEachRunWithTheirOwnChoices) {
    // A connection of its own to the same job file, as a second computer would have.
    Connection secondUser(folder.Path("Mill.job"));
    Open();
    const int branch = db.Branches().BranchSortOrder(job.Scalar("SELECT Warehouse FROM JobHeader").ToText());
    TfrmLabel other(db, {secondUser, branch, folder.Path(), folder.Path(), "Mill.job"}, ports);
    ShowActive(other);
    TypeInto(other, "edtLabelCompany", "{Ctrl+A}SECOND");
    // Leaving by btnAbort stores the company too, so the job now holds a value that the first
    // window has not seen.
    Click(other, "btnAbort");
    ASSERT_EQ(job.Scalar("SELECT LabelCompany FROM JobOther").ToText(), "SECOND");

    ShowActive(*window);
    // Ctrl+A selects the old text so that the typing replaces it. The run must print this window's
    // text and store it over the other user's.
    TypeInto(*window, "edtLabelCompany", "{Ctrl+A}FIRST");
    EXPECT_TRUE(Proceed().contains("^FDFIRST^FS"));
    EXPECT_EQ(job.Scalar("SELECT LabelCompany FROM JobOther").ToText(), "FIRST");
}

TEST_F(LabelWindowTest, StaysOpenWhenTheRunIsCalledOffOrTheLinesCannotBeMarked) {
    // Tracking makes the run ask first, which gives the test a place to call it off.
    settings.WriteBool("Settings", "TrackPages", true);
    job.Execute("UPDATE Line SET OldID=0");
    Open();
    prompts.Expect("FAB REPORT TRACKING", Answer::No);
    Press({"btnPrint"});
    prompts.Expect("FAB REPORT TRACKING", Answer::Yes).Expect("Computer problem");
    {
        // The sixth write of the run marks the lines as labelled.
        const WriteFaults diskFull(6);
        // The writes fail only while the object above lives, so the checks after the block work on
        // a disk that is well again.
        Press({"btnPrint"});
    }
    // After either failure the window must allow another try, and no label file may have been
    // begun.
    EXPECT_TRUE(window->isVisible() && CanUse(*window, "btnPrint"));
    EXPECT_FALSE(FileExists(folder.Path("Mill.LBL")));
}

TEST_F(LabelWindowTest, APipeCodeThatTheCatalogueDoesNotKnowIsNamedBeforeAnyLabel) {
    job.Execute("UPDATE Line SET PipeCode='?ZZPIPE' WHERE SecType=1");
    Open();
    // No calls the run off with the window still open; Yes, further down, prints the labels in
    // spite of the unknown code.
    prompts.Expect("These pipe codes are not in the material catalogue:\r\n?ZZPIPE\r\n", Answer::No);
    Press({"btnPrint"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(FileExists(folder.Path("Mill.LBL")));
    prompts.Expect("?ZZPIPE", Answer::Yes);
    EXPECT_TRUE(Proceed().contains("End of labels"));

    // Only the pieces that get labels count.
    Open();
    // Unticking the branch lines leaves out the only pieces with the unknown code. No question is
    // prepared here, because none should come.
    Press({"chkBranchline"});
    EXPECT_TRUE(Proceed().contains("End of labels"));
}

// Whichever write the disk fills up at, the run tells it in its own words: before the roll is written the window
// stays for another try and leaves no file; after it, the roll is there and only the choices that could not be kept
// are told of.
TEST_F(LabelWindowTest, ADiskThatFillsUpDuringTheRunIsToldInTheRunsOwnWords) {
    // Collects captions only, since these tell which way the run ended; `shown` is emptied before
    // each run.
    const auto told = [this] {
        QStringList captions;
        for (const MessageBox& box : prompts.shown)
            captions << box.caption;
        return captions;
    };
    prompts.Allow("Computer problem").Allow("File Write problem").Allow("FILE CREATED");
    // The case of a failure before the roll is written: exactly one box, with one of two captions,
    // and neither a label file nor a temporary one left in the folder.
    const auto refused = [&] {
        EXPECT_TRUE(CanUse(*window, "btnPrint"));
        EXPECT_THAT(told(), ElementsAre(AnyOf("Computer problem", "File Write problem")));
        // The file is named as the desktop knows it.
        for (const MessageBox& box : prompts.shown)
            EXPECT_FALSE(box.text.contains("C:\\")) << box.text.toStdString();
        const QStringList left = folder.Files().filter(QRegularExpression("\\.(LBL|tmp)$"));
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    };
    const int writes = FailEachWrite({.prepare =
                                          [&] {
                                              // Removes the roll of the run before, so that one
                                              // found afterwards was written by this run.
                                              DeleteFile(folder.Path("Mill.LBL"));
                                              Open();
                                              prompts.shown.clear();
                                          },
                                      .run = [&] { Press({"btnPrint"}); },
                                      .check =
                                          [&] {
                                              // Whether the window is still open tells the two
                                              // cases apart. Once it has closed, the roll must
                                              // exist and the boxes must come in this order: first
                                              // the file, then the choices that could not be kept.
                                              if (window->isVisible())
                                                  return refused();
                                              EXPECT_THAT(told(), ElementsAre("FILE CREATED", "Computer problem"));
                                              EXPECT_TRUE(folder.Has("Mill.LBL"));
                                          },
                                      .kind = WriteFaults::Kind::FromThenOn});
    // The sixth write marks the lines, before the roll exists. More than six shows that the
    // failures also reached the writes that come later.
    EXPECT_GT(writes, 6);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(ReadTextFile(folder.Path("Mill.LBL")).contains("End of labels"));
}

TEST_F(LabelWindowTest, SelectionListsOnlyTheTickedKinds) {
    // Works on the selection without its dialog, so the data rules are tried apart from the grid.
    LineSelection selection(db, job);
    selection.LoadJobData({});
    // No kind ticked lists nothing, rather than the whole job.
    EXPECT_TRUE(selection.lines.IsEmpty() && selection.groups.IsEmpty());
    selection.LoadJobData({.hanger = true});
    EXPECT_EQ(selection.lines.RecordCount(), job.Scalar("SELECT COUNT(*) FROM Line WHERE Hanger").ToInt());

    selection.lines.Set(Line::LabelSelect, true);
    // The change reaches the job with Post; the counts below are taken after it.
    selection.lines.Post();
    EXPECT_EQ(selection.SelectedPipeCount(), 1);
    // Makes the quantity differ from the pieces of the line, so that clearing has something to put
    // back: afterwards no line's LabelSelectQty may differ from its Qty.
    selection.lines.Set(Line::LabelSelectQty, 1);
    selection.lines.Post();
    selection.ClearSelected();
    EXPECT_EQ(selection.CountText(), "0 selected");
    EXPECT_EQ(job.Scalar("SELECT SUM(LabelSelectChildren) FROM PipeGroup").ToInt(), 0);
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Line WHERE LabelSelectQty<>Qty").ToInt(), 0);
    selection.LoadJobData(
        {.branchline = true, .nipple = true, .weld = true, .nonWeldMain = true, .hanger = true, .assembly = true});
    // With the six kinds together no line of the job is missed.
    EXPECT_EQ(selection.lines.RecordCount(), job.Scalar("SELECT COUNT(*) FROM Line").ToInt());
    // Both ends of the range for a line of 5 pieces: 0 is raised to 1 and 9 is cut to 5.
    EXPECT_EQ(ValidPrintQty("0", 5), 1);
    EXPECT_EQ(ValidPrintQty("9", 5), 5);
}

TEST_F(LabelWindowTest, SendsTheReversedFileUnchanged) {
    PrintByLpr();
    // With this option the run also writes a reversed file, and it is that one which goes to the
    // printer, byte for byte.
    context.report.autoRoll = true;
    Open();
    prompts.Expect("FILE CREATED");
    Press({"btnPrint"});
    ASSERT_EQ(sentJobs.size(), 1u);
    EXPECT_EQ(sentJobs[0].host, "127.0.0.1");
    EXPECT_EQ(sentJobs[0].queue, "queue");
    EXPECT_EQ(sentJobs[0].data, ReadFileBytes(folder.Path("Mill_Reverse.LBL")));
}

TEST_F(LabelWindowTest, TellsOfAFailedPrintAndKeepsTheFile) {
    PrintByLpr();
    // Replaces the fixture's friendly ports before the window is opened: the ping gets no answer
    // and the sending fails.
    ports.echo = [](const QString&, int) { return EchoReply{PingStatus::TimedOut}; };
    ports.sendLpd = [](const LpdJob&) { throw TransferError("Connection refused"); };
    Open();
    // The three boxes follow the run: the ping fails and the user tries anyway, the sending is
    // refused, and the file is reported all the same.
    prompts.Expect("Try anyway?", Answer::Yes).Expect("Connection refused").Expect("FILE CREATED");
    Press({"btnPrint"});
    EXPECT_TRUE(FileExists(folder.Path("Mill.LBL")));

    settings.WriteBool("Settings", "PrintLPR", false);
    // The fixture lists two printers, so index 7 points at none of them. The window tells so at
    // opening and again when a file is to be printed.
    settings.WriteInteger("Settings", "LabelPrinterIndex", 7);
    prompts.Expect("Printer error");
    Open();
    prompts.ExpectFile("Print LBL", folder.Path("Mill.LBL")).Expect("Label printer not available");
    Press({"btnPrintLBL"});
}

TEST_F(LabelWindowTest, LprNeedsAnAddress) {
    Open();
    // An address that does not read as one is refused, and the tick must not stay behind without
    // an address.
    prompts.ExpectInput("Zebra Label Printer", "printer & del *").Expect("not an IP address").Expect("not assigned");
    Press({"chkPrintLPR"});
    EXPECT_FALSE(Checked("chkPrintLPR"));
    EXPECT_EQ(TextOf(*window, "lblPrinter"), "  Label Printer (none chosen)");

    // Succeeds because the fixture's ping does; no machine is really asked.
    prompts.ExpectInput("Zebra Label Printer", "127.0.0.1").Expect("IP connection successful");
    Press({"chkPrintLPR"});
    prompts.ExpectInput("Zebra Label Printer 2", "127.0.0.2");
    Press({"chkLPR2"});
    Open();
    // Any file will do, as only the address matters here. After the reopening it must be the
    // second printer's, which was chosen last.
    prompts.ExpectFile("Print LBL", folder.Path("Korvel.ini"));
    Press({"btnPrintLBL"});
    ASSERT_EQ(sentJobs.size(), 1u);
    EXPECT_EQ(sentJobs[0].host, "127.0.0.2");
}

TEST_F(LabelWindowTest, ClearingTheAlternateAddressByRightClickSendsTheLabelsToTheFirstPrinter) {
    PrintByLpr();
    // Starts with the alternate printer already chosen, so that the run would go there if clearing
    // its address did not also drop the choice.
    settings.WriteString("Settings", "ZebraIP2", "127.0.0.2");
    settings.WriteBool("Settings", "ZebraIP2Selected", true);
    Open();
    EXPECT_EQ(TextOf(*window, "chkLPR2"), "Printer 2 (127.0.0.2)");
    prompts.ExpectInput("Zebra Label Alternate Printer", "").Expect("IP connection successful");
    // The right button asks for the address, whereas a left click would toggle the box. The empty
    // answer clears the address.
    ClickAt(Find<QCheckBox>(*window, "chkLPR2"), {5, 5}, {}, Qt::RightButton);
    Settle();
    EXPECT_FALSE(Checked("chkLPR2"));
    EXPECT_EQ(TextOf(*window, "chkLPR2"), "Printer 2 (Right Click)");
    EXPECT_EQ(TextOf(*window, "lblPrinter"), "  Label Printer (127.0.0.1)");
    prompts.Expect("FILE CREATED");
    Press({"btnPrint"});
    ASSERT_EQ(sentJobs.size(), 1u);
    EXPECT_EQ(sentJobs[0].host, "127.0.0.1");
    // Address and choice are both cleared in the settings, so the next opening does not find the
    // second printer again.
    EXPECT_EQ(settings.ReadString("Settings", "ZebraIP2"), "");
    EXPECT_FALSE(settings.ReadBool("Settings", "ZebraIP2Selected"));
}

TEST_F(LabelWindowTest, ANewJobTakesTheSavedDefaultsOnceWithItsBranchsIdentifier) {
    context.windows.Provide<PrintFabCutLists>([](const PrintFabCutLists&) { return true; });
    EditCatalogue("UPDATE Branches SET LabelCompany='MILL'");
    // A version from which new jobs take the defaults; an older one would only be marked as seen.
    job.Execute("UPDATE System SET CreateVersion='1.56.0'");
    // Starts switched off, so that it is the Yes to "Use on New Jobs?" below that makes the job
    // take the defaults.
    context.preferences.useLabelDefaults = false;
    TfrmLabelDefaults defaults(context);
    ShowActive(defaults);
    EXPECT_TRUE(IsWholeAndReadable(defaults));
    Screenshot(defaults, "label_defaults");
    // The label, tally and cut list choices of new jobs, and those that only the defaults show.
    EXPECT_TRUE(CanSee(defaults, "chkCreateJS1") && CanSee(defaults, "chkWindowsPrinterOutput"));
    EXPECT_EQ(TextOf(defaults, "chkMainCutList"), "Main/Weld Cut List Report");
    // Unticks one box of each part, labels, tallies and cut lists, to follow them into the file
    // and on into the new job.
    for (const char* name : {"chkBranchline", "chkTallyNipple", "chkLineCutList"})
        Click(defaults, name);
    prompts.Expect("save the changes", Answer::Yes).Expect("File Created").Expect("Use on New Jobs?", Answer::Yes);
    Click(defaults, "btnExit");

    const QString ini = ReadTextFile(LabelDefaultsPath(context));
    // Fixes the names and the order of the keys at the top of the file, with the unticked branch
    // lines as 0.
    EXPECT_TRUE(ini.startsWith("[Label]\r\nLabels=1\r\nBranchlinePipeLabels=0\r\nNAPsawCSV=0\r\n"));
    EXPECT_TRUE(ini.contains("ReverseWeldDimensions=0\r\nCouponLabels=10\r\nNon-WeldMainPipeLabels=1\r\n"));
    EXPECT_TRUE(ini.contains("IdentifierInLowerLeftCorner=KZQ\r\nOutputToWindowsPrinter=1\r\n"));
    // Counts the keys by their equal signs, so a key added or lost is noticed even where its text
    // is not checked above.
    EXPECT_EQ(ini.count('='), 27 + 42 + 5);

    Open();
    EXPECT_FALSE(Checked("chkBranchline") || Checked("chkTallyNipple") || Checked("chkLineCutList"));
    EXPECT_TRUE(Checked("chkTallyWeldPipe") && Checked("chkMainCutList"));
    // The branch's own identifier wins over the one in the defaults file, which is KZQ.
    EXPECT_EQ(TextOf(*window, "edtLabelCompany"), "MILL");
    // The user's change must outlive the next opening, which shows that the defaults are taken
    // only once. The button below fetches them again on demand, still with the branch's
    // identifier.
    Press({"chkBranchline"});
    Open();
    EXPECT_TRUE(Checked("chkBranchline"));
    prompts.Expect("Retrieved");
    Press({"btnRetrieveLabelDefaults"});
    EXPECT_FALSE(Checked("chkBranchline"));
    EXPECT_EQ(TextOf(*window, "edtLabelCompany"), "MILL");
}

// A file that another user supplies serves as well, so the question comes whatever became of the save.
TEST_F(LabelWindowTest, AFailedSaveOfTheDefaultsStillAsksWhetherNewJobsUseThem) {
    context.preferences.useLabelDefaults = false;
    TfrmLabelDefaults defaults(context);
    ShowActive(defaults);
    // A change to save, which also makes the window ask about saving when it is left.
    Click(defaults, "chkTallyNipple");
    prompts.Expect("was not able to be successfully created").Expect("Use on New Jobs?", Answer::Yes);
    {
        // Fails from the first write on, so nothing of the file can be written. The block ends
        // before the window is closed, when writing works again.
        const WriteFaults diskFull(1, WriteFaults::Kind::FromThenOn);
        Click(defaults, "btnSave");
    }
    // The choice takes effect although the file is missing, and the window says so on leaving. It
    // also asks to save, since the change is still unsaved.
    EXPECT_TRUE(context.preferences.useLabelDefaults);
    EXPECT_TRUE(Find<QAbstractButton>(defaults, "chkUselabelDefaults").isChecked());
    prompts.Expect("NO DEFAULTS FILE").Expect("save the changes", Answer::No);
    Click(defaults, "btnExit");
}

TEST_F(LabelWindowTest, AFailedSaveKeepsTheOldDefaults) {
    const auto save = [this](const char* identifier) {
        LabelChoices choices;
        choices.identifier = identifier;
        SaveLabelDefaults(context, choices);
    };
    // Writes OLD anew before each try and lets the saving of NEW fail at one write after another.
    // What is loaded then must be the old set whole. The count above zero makes sure that a write
    // was in fact made to fail.
    EXPECT_GT(FailEachWrite({.prepare = [&] { save("OLD"); },
                             .run = [&] { save("NEW"); },
                             .check = [&] { EXPECT_EQ(LoadLabelDefaults(context).identifier, "OLD"); }}),
              0);
}

TEST_F(LabelWindowTest, DefaultsTravelInThePreferencesFile) {
    ProvideLabelWindows(db);
    IniFile preferences(folder.Path("Preferences_Export.ini"));
    // Export and import go through the window directory, as a caller outside the labels code would
    // reach them.
    context.windows.Open(ExportPreferenceGroup<PreferenceGroup::LabelDefaults>{preferences});
    EXPECT_EQ(preferences.ReadString("Label", "CouponLabels"), "10");

    // Leaves the imported file without its label section, so what comes back shows the values that
    // missing keys stand for.
    preferences.EraseSection("Label");
    preferences.WriteBool("Tally", "WeightMewPage", false);
    context.windows.Open(ImportPreferenceGroup<PreferenceGroup::LabelDefaults>{preferences});
    const LabelChoices imported = LoadLabelDefaults(context);
    // A missing key does not mean the value exported before: the coupons went out as 10 and come
    // back as 0. The key written by hand above must arrive as well.
    EXPECT_TRUE(imported.coupons == "0" && imported.reverse && !imported.vorlet && !imported.weight.newPage);
}

TEST_F(LabelWindowTest, TalliesOfTheSampleJobComeOutAsOnePdfInTheirOrder) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    Open();
    Screenshot(*window, "tallies");
    Press({"chkLabels"});
    EXPECT_TRUE(CanUse(*window, "chkTallyBranchlinePipe"));
    Press({"btnPrint"});
    EXPECT_FALSE(window->isVisible());
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    // Keeps a copy for looking at, but only where the variable names a folder.
    if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
        QFile::copy(folder.Local("Mill_Tally.pdf"), pictures + "/Mill_Tally.pdf");
    EXPECT_THAT(RunProcess({"pdfinfo", {folder.Local("Mill_Tally.pdf")}}).output.toStdString(),
                testing::ContainsRegex("Title: +Korvel Tally Report\n"));
    QStringList order;
    // Notes where each title first stands in the text; indexOf gives -1 for a title that is
    // missing.
    for (const char* title :
         {"Branchline Tally Report", "Branchline Made On Fitting Tally Report", "Nipple Bagging Tally Report",
          "Weld and Main Pipe Tally Report", "Weld Outlet Tally Report", "Hanger Tally Report",
          "Hanger Cut Rod Tally Report", "Hanger Materials Tally Report"})
        order << QString::number(text.indexOf(title));
    // Rising positions prove the order. A missing title fails too, as nothing before it can be
    // less than -1, except when it is the first one; that is what the check after the loop is for.
    for (int i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1].toInt(), order[i].toInt()) << text;
    EXPECT_GE(order[0].toInt(), 0) << text;
    // Every page has the job's block and its footer.
    const int pages = static_cast<int>(text.count('\f'));
    // pdftotext ends a page with a form feed, so their number is the number of pages, and each
    // text must occur as often.
    EXPECT_EQ(text.count("Job: "), pages);
    EXPECT_EQ(text.count("Page "), pages);
}

TEST_F(LabelWindowTest, ForcedOptimisingOptimisesTheTalliesButNotTheLabelsReport) {
    context.report.optimizeOverride = true;
    // Both ordinary options are off, so an optimised tally can only come from the override.
    context.report.labelOptimize = context.report.fabOptimizeWelds = false;
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    Open();
    if (!Checked("chkLblPDF"))
        Press({"chkLblPDF"});
    Proceed();
    const auto text = [&](const char* pdf) {
        const QString all = RunProcess({"pdftotext", {"-layout", folder.Local(pdf), "-"}}).output;
        // Keeps the first page only, up to the form feed.
        return all.left(all.indexOf('\f'));
    };
    // "Non-Optimized" contains "Optimized", so finding the word is not enough; the longer one must
    // be absent.
    EXPECT_THAT(text("Mill_Tally.pdf"), testing::AllOf(HasText("Optimized"), testing::Not(HasText("Non-Optimized"))));
    EXPECT_THAT(text("Mill_LabelReport.pdf"), HasText("Non-Optimized"));
}

TEST_F(LabelWindowTest, ATallyPdfThatCannotBeReplacedStopsTheRunBeforeItTouchesTheScrap) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    // A row to watch: a run that went on to the optimising would change the scrap, so finding just
    // this one row shows that it stopped in time.
    job.Execute("INSERT INTO Scrap (Abbr, Pieces) VALUES ('PIPE', 3)");
    // A folder in the PDF's place stands for a file that another program holds open.
    ASSERT_TRUE(QDir().mkpath(folder.Local("Mill_Tally.pdf/held")));
    Open();
    Press({"chkLabels"});
    prompts.Expect("Please close application using: " + folder.Local("Mill_Tally.pdf"));
    Press({"btnPrint"});
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM Scrap").ToInt(), 1);
    EXPECT_THAT(launcher.opened, testing::IsEmpty());
}

TEST_F(LabelWindowTest, TalliesPrintOnTheDefaultPrinterAsTheyComeOutInThePdfAndNotWhileItIsStopped) {
    CupsServer cups;
    if (!cups.Started())
        GTEST_SKIP() << "The print server needs root, CUPS and its PDF printer.";
    settings.WriteBool("Settings", "TallyReport", true);
    // Opens the window anew for each way of output, so that it starts from the changed setting,
    // and leaves only the tallies ticked.
    const auto tally = [&](int output) {
        settings.WriteInteger("Settings", "TallyOutput", output);
        Open();
        if (Checked("chkLabels"))
            Press({"chkLabels"});
        Press({"btnPrint"});
    };
    // The words of each page; a printer may place the texts of one line a hair apart, and so read them in
    // another order.
    const auto words = [&](const QString& pdf) {
        QStringList pages;
        for (const QString page : RunProcess({"pdftotext", {folder.Local(pdf), "-"}}).output.split('\f')) {
            QStringList texts = page.simplified().split(' ');
            // Sorting the words within a page takes away the differences in order, while a word on
            // the wrong page is still noticed.
            texts.sort();
            pages << texts.join(' ');
        }
        return pages;
    };
    tally(2);
    const QStringList made = words("Mill_Tally.pdf");
    // The split leaves an empty entry after the last form feed, so more than two entries means at
    // least two pages.
    ASSERT_GT(made.size(), 2);
    tally(0);
    WriteFileBytes(folder.Path("Printed.pdf"), cups.Printed());
    EXPECT_EQ(words("Printed.pdf"), made);

    // The output of the print before is removed after the queue is stopped, so that anything found
    // later would come from the run that must not print.
    ASSERT_TRUE(cups.StopQueue());
    QFile::remove(cups.OutputPath());
    // With the schedule chosen, the job is left saying that its labour has yet to be counted.
    UseScheduler();
    // Set to False beforehand, so that True afterwards is the work of this run.
    job.Execute("UPDATE System SET LaborTallyNeeded=False");
    prompts.Expect("Printer is not available to generate report..");
    tally(0);
    EXPECT_TRUE(cups.Printed().isEmpty());
    EXPECT_TRUE(job.Scalar("SELECT LaborTallyNeeded FROM System").ToBool());
    EXPECT_EQ(job.Scalar("SELECT COUNT(*) FROM LaborTally").ToInt(), 0);
}

TEST_F(LabelWindowTest, LabelsSentToAnInstalledPrinterArriveAsTheFileHoldsThemOrTheUserIsTold) {
    CupsServer cups;
    if (!cups.Started() || !cups.AddLabelPrinter())
        GTEST_SKIP() << "The print server needs root, CUPS and its pass-through filter (cups-core-drivers).";
    // The real list of printers instead of the fixture's two names, so that the server's label
    // printer can be chosen.
    ports.list = ListPrinters;
    settings.WriteBool("Settings", "LabelPrinterOutput", true);
    // Spanish labels carry letters beyond plain ASCII, which the printer takes in the file's own code page.
    context.output.outputSpanish = true;
    Open();
    {
        // Clicking the printer's name opens the choice of printers; choosing one there is what
        // lets the labels go out.
        const WhenModal dialog("frmLabelPrinter", [](QWidget& printers) {
            ClickItem(printers, "lstPrinters", CupsServer::kLabelPrinter);
            Click(printers, "btnOK");
        });
        Click(*window, "lblPrinter");
    }
    EXPECT_EQ(TextOf(*window, "lblPrinter"), QString("  Label Printer (") + CupsServer::kLabelPrinter + ")");

    const QString labels = Proceed();
    // The printer is given each line of the file as it stands, without the line breaks.
    const QByteArray printed = cups.LabelsPrinted();
    // The expected bytes are those of the file less its line breaks. They are compared as bytes,
    // so a change of code page on the way would be noticed.
    QByteArray expected = ReadFileBytes(folder.Path("Mill.LBL"));
    EXPECT_EQ(printed, expected.replace("\r\n", ""));
    // The literal is in two pieces because a hex escape takes in every hex digit that follows: the
    // "d" of the next piece would become part of it.
    EXPECT_THAT(printed, HasText(QByteArray("C\xE9"
                                            "dula")));
    // The printed bytes are turned into text by the same code page, and read back label by label
    // to compare with the file's.
    const std::vector<PrintedLabel> received = ReadLabels(QString::fromLatin1(printed));
    const std::vector<PrintedLabel> written = ReadLabels(labels);
    ASSERT_EQ(received.size(), written.size());
    for (std::size_t i = 0; i < received.size(); ++i)
        EXPECT_EQ(received[i].Texts(), written[i].Texts());
    SaveLabelSheet(received, kLargeStockHeight, "raw_printed_labels");

    // A printer that turns the labels away, and a print system that is gone, are told; the file stays.
    const auto proceedUnprinted = [&] {
        prompts.Expect("Label printer not available").Expect("FILE CREATED");
        Press({"btnPrint"});
        EXPECT_TRUE(FileExists(folder.Path("Mill.LBL")));
    };
    ASSERT_TRUE(cups.RefuseLabels());
    Open();
    proceedUnprinted();
    // Still the one job of the first run: the refused labels were not taken.
    EXPECT_EQ(cups.LabelJobsTaken(), 1);
    Open();
    // The server stops after the window has opened, so the failure meets the printing itself and
    // not the listing of printers.
    cups.Stop();
    proceedUnprinted();
}

// A default printer that is away can hold a printing window back without a word: each window of the hub has the
// main window watch for it, and calls it off once it is up.
TEST_F(LabelWindowTest, TheHubsPrintingWindowsArmThePrinterCheckAndCallItOffOnceUp) {
    int armed = 0;
    // Stands in for the main window: it counts the calls and raises the flag, and it is left to
    // the window being opened to clear it.
    context.windows.Provide<ArmPrinterCheck>([&](const ArmPrinterCheck&) {
        ++armed;
        context.flags.printerCheckPending = true;
    });
    ProvideLabelWindows(db);
    // This computer has no printer.
    prompts.Allow("Possible Windows Default setting problem").Allow("Printer error");
    for (const auto& [button, form] : {std::pair{"btnLabelsTallys", "frmLabel"}, {"btnFabReports", "frmFabReport"}}) {
        armed = 0;
        // Stays empty if the window never comes up, and an empty optional is not equal to false,
        // so the check below fails then too.
        std::optional<bool> pendingOnceUp;
        ShowHub([&](QWidget& hub) {
            // Nested in the hub's own handler: this one waits for the window that the button
            // opens, reads the flag while that window is up, and closes it again.
            const WhenModal shown(form, [&](QWidget& window) {
                pendingOnceUp = context.flags.printerCheckPending;
                Click(window, "btnAbort");
            });
            Click(hub, button);
        });
        EXPECT_EQ(armed, 1) << button;
        EXPECT_EQ(pendingOnceUp, false) << button;
    }
}

// The default printer is the office's: the labels never go there unasked, for it would print their codes as pages.
TEST_F(LabelWindowTest, LabelsGoToNoPrinterThatTheUserHasNotChosen) {
    CupsServer cups;
    if (!cups.Started() || !cups.AddLabelPrinter())
        GTEST_SKIP() << "The print server needs root, CUPS and its pass-through filter (cups-core-drivers).";
    ports.list = ListPrinters;
    settings.WriteBool("Settings", "LabelPrinterOutput", true);
    Open();
    // Printers are installed, a default one among them, and still none is taken on the user's
    // behalf.
    EXPECT_EQ(TextOf(*window, "lblPrinter"), "  Label Printer (none chosen)");
    // Asked as the labels are printed, the user may still decline.
    {
        // Declining ends only the printing: Proceed still expects the label file and the window
        // gone.
        const WhenModal dialog("frmLabelPrinter", [](QWidget& printers) { Click(printers, "btnCancel"); });
        Proceed();
    }
    // Looks at both queues, the default printer's and the label printer's.
    EXPECT_EQ(cups.JobsTaken() + cups.LabelJobsTaken(), 0);
    Open();
    {
        const WhenModal dialog("frmLabelPrinter", [](QWidget& printers) {
            ClickItem(printers, "lstPrinters", CupsServer::kLabelPrinter);
            Click(printers, "btnOK");
        });
        Proceed();
    }
    EXPECT_EQ(cups.LabelJobsTaken(), 1);
    // The labels went to the chosen printer alone, and the default one still has no job.
    EXPECT_EQ(cups.JobsTaken(), 0);
    EXPECT_TRUE(cups.LabelsPrinted() == ReadFileBytes(folder.Path("Mill.LBL")).replace("\r\n", ""));
    Open();
    // The choice made during the run is remembered at the next opening.
    EXPECT_EQ(TextOf(*window, "lblPrinter"), QString("  Label Printer (") + CupsServer::kLabelPrinter + ")");

    // Without any printer, the user is told how to make the labels all the same.
    ports.list = [] { return InstalledPrinters{}; };
    prompts.Expect("or untick \"Output to Printer\"");
    Open();
    EXPECT_EQ(TextOf(*window, "lblPrinter"), "  Label Printer (no printer installed)");
}

/// Passes the labels on, and has the print system go away after the first lines.
class FailingMidway final : public RawPrinter {
public:
    FailingMidway(std::unique_ptr<RawPrinter> printer, CupsServer& cups) : printer_(std::move(printer)), cups_(cups) {}
    void StartDocument(const QString& title) override { printer_->StartDocument(title); }
    void Write(const QByteArray& bytes) override {
        // The first three writes go through, and the server is gone before the fourth is passed
        // on. The count keeps rising with the repeated tries, so the server is stopped only once.
        if (++lines_ == 4)
            cups_.Stop();
        printer_->Write(bytes);
    }
    void EndDocument() override { printer_->EndDocument(); }

private:
    std::unique_ptr<RawPrinter> printer_;
    CupsServer& cups_;
    int lines_ = 0;
};

TEST_F(LabelWindowTest, APrintSystemThatGoesAwayDuringTheLabelsIsTriedLineByLineAndThenGivenUp) {
    CupsServer cups;
    if (!cups.Started() || !cups.AddLabelPrinter())
        GTEST_SKIP() << "The print server needs root, CUPS and its pass-through filter (cups-core-drivers).";
    ports.list = ListPrinters;
    // Wraps the real printer each time one is opened. The wrapper refers to `cups`, which must
    // outlive the window's run.
    ports.openRaw = [&](const QString& name) { return std::make_unique<FailingMidway>(OpenRawPrinter(name), cups); };
    const InstalledPrinters installed = ListPrinters();
    settings.WriteBool("Settings", "LabelPrinterOutput", true);
    // Chooses the label printer by its place in the list beforehand, so that no dialog asks for it
    // during the run.
    settings.WriteInteger("Settings", "LabelPrinterIndex", installed.names.indexOf(CupsServer::kLabelPrinter));
    Open();
    // The boxes in the order of the run: after the first failure the printing goes on, and after
    // the tenth it is given up. The label file is reported as created even so.
    prompts.Expect("1 failed attempt to print data.\r\n\r\nPrintout will continue without the line data at this point.")
        .Allow("Problem printing file: " + folder.Local("Mill.LBL"))
        .Expect("10 failed attempts to print data.\r\n\r\nPRINTING TERMINATED")
        .Expect("Please check the output and possibly try again.")
        .Expect("FILE CREATED");
    Press({"btnPrint"});
    // Holds the number and length of the waits between tries, 50000 in all. Changing either in the
    // printing code changes this sum.
    EXPECT_EQ(clock.slept, 10 * 10 * 500);
}

TEST_F(LabelWindowTest, TheLabelsComeOutAsAReportWhosePiecesAreTheJobs) {
    Open();
    if (!Checked("chkLblPDF"))
        Press({"chkLblPDF"});
    EXPECT_TRUE(CanUse(*window, "chkLblPDForder"));
    Proceed();
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_LabelReport.pdf"), "-"}}).output;
    EXPECT_THAT(text, HasText("Label Output Report"));
    EXPECT_THAT(RunProcess({"pdfinfo", {folder.Local("Mill_LabelReport.pdf")}}).output.toStdString(),
                testing::ContainsRegex("Title: +Korvel Label Report\n"));
    // The two numbers are the pieces and the stock lengths; only the pieces are compared with the
    // job.
    static const QRegularExpression total(R"(Lines Totals\s+(\d+)\s+(\d+))");
    const QRegularExpressionMatch match = total.match(text);
    ASSERT_TRUE(match.hasMatch()) << text;
    // The report leaves out lines without a length, so they are left out of the job's sum as well.
    EXPECT_EQ(match.captured(1).toInt(),
              job.Scalar("SELECT SUM(Qty) FROM Line WHERE SecType=1 AND Inches>0.01").ToInt());
    if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
        QFile::copy(folder.Local("Mill_LabelReport.pdf"), pictures + "/Mill_LabelReport.pdf");

    // An old report held open elsewhere: no label is written until it is closed.
    QFile::remove(folder.Local("Mill.LBL"));
    // The old PDF has to go first, as no folder can be made under the name of an existing file.
    QFile::remove(folder.Local("Mill_LabelReport.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder.Local("Mill_LabelReport.pdf/held")));
    Open();
    prompts.Expect("Please close application using: " + folder.Local("Mill_LabelReport.pdf"));
    Press({"btnPrint"});
    EXPECT_TRUE(window->isVisible());
    // The report is checked before the labels are written, so the removed label file must not have
    // come back.
    EXPECT_FALSE(FileExists(folder.Path("Mill.LBL")));
}

TEST_F(LabelWindowTest, AFittingAddedOntoAPipeIsNoPieceOfTheLabelsReport) {
    // Group 1 of the job is black Sch 40; every case is one 2 inch pipe of 8-0 and what goes with it.
    const auto add = [&](const QString& abbr, const QString& size, int feet, int to = 0) {
        // Adds one line and gives back its ID, so that a fitting can be hung on it. `to` is the
        // line that it is added onto, 0 for none.
        Row line = job.NewRow("Line");
        const std::pair<const char*, Value> fields[] = {
            {"PipeID", 1},        {"PipeSortOrder", 1}, {"SortOrder", 1},        {"Label", "A2"},
            {"Qty", 1},           {"Abbr", abbr},       {"Abbr0", abbr},         {"Size1", size},
            {"SizeP", size},      {"Finish", "Black"},  {"PipeFinish", "Black"}, {"PipeCode", "PD4021"},
            {"ColorCode", "RED"}, {"AddFitToID", to}};
        for (const auto& [column, value] : fields)
            line.Set(column, value);
        // A length is set for pipes only: 8 feet become Feet 8 and Inches 96. A fitting comes with
        // 0 and keeps its length columns unset.
        if (feet > 0)
            line.Set("Feet", feet), line.Set("sInch", "0"), line.Set("Inches", feet * 12.0);
        job.Insert("Line", line);
        const int id = line[Line::ID];
        // The link is kept at both ends: the new line names its pipe in AddFitToID, and the pipe
        // is told of the new line here.
        if (to != 0)
            job.Execute("UPDATE Line SET AddFitFromID=? WHERE ID=?", {id, to});
        return id;
    };
    struct Case {
        const char* name;
        std::function<void()> lines;
    };
    for (const Case& c : {
             // Nested calls run from the inside out, so the pipe is made first and the fitting
             // gets its ID. In "both ends" the second fitting hangs on the first one, which makes
             // a chain of three lines.
             Case{"plain", [&] { add("TC", "2", 8); }},
             Case{"one end", [&] { add("EC", "", 0, add("EC", "2", 8)); }},
             Case{"both ends", [&] { add("EC", "", 0, add("EC", "", 0, add("TC", "2", 8))); }},
             Case{"loose line", [&] { add("TC", "2", 8), add("CC", "2", 0); }},
         }) {
        // Each case starts from an empty job, so the totals of the report are those of its own
        // pipe.
        job.Execute("DELETE FROM Line");
        job.Execute("DELETE FROM Outlets");
        c.lines();
        ASSERT_TRUE(SetInternalValues(db, job).completed) << c.name;
        Open();
        if (!Checked("chkLblPDF"))
            Press({"chkLblPDF"});
        Proceed();
        // Lets go of the window before the next case deletes the lines under it.
        window.reset();
        EXPECT_EQ(ReadTextFile(folder.Path("Mill.LBL")).count("^FD(A2)^FS"), 1) << c.name;
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_LabelReport.pdf"), "-"}}).output;
        // Size, pieces, length and stock lengths of the one row, and the section's pieces and lengths.
        static const QRegularExpression counts(R"(Sch 40 Pipe\s+(2\s+\d+\s+\d+-\d+\s+\d+).*Lines Totals\s+(\d+\s+\d+))",
                                               QRegularExpression::DotMatchesEverythingOption);
        // The totals stand some lines below the row of the pipe, so the pattern needs the option
        // that lets a dot match line breaks.
        const QRegularExpressionMatch match = counts.match(text);
        ASSERT_TRUE(match.hasMatch()) << c.name << "\n" << text.toStdString();
        // Size 2, one piece, 8-0 long, cut from one stock length; and in the totals one piece and
        // one length. A fitting counted as a piece would make the last pair 2.
        EXPECT_EQ(match.captured(1).simplified() + " | " + match.captured(2).simplified(), "2 1 8-0 1 | 1 1") << c.name;
    }
}

TEST_F(LabelWindowTest, TheScheduleTallyPrintsItsSectionsAndSendsThemToTheScheduler) {
    UseScheduler();
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    Open();
    ASSERT_TRUE(CanUse(*window, "chkTallySchedule"));
    // Must come before the press that starts the run, as it prepares the answers to the boxes of
    // the sending.
    ExpectScheduleSent();
    Press({"chkLabels", "btnPrint"});
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    for (const char* words :
         {"Job Schedule Tally Report", "Fab for BranchLines", "Weld Labor", "Total hours to complete requires"})
        EXPECT_THAT(text, HasText(words));
    // Opens the scheduler's database on its own, so that what was sent is read where it arrived
    // and then compared with the job.
    const auto scheduler = ConnectPeer(context, kScheduler);
    const Row sent = scheduler->Query("SELECT * FROM JobHeader").at(0);
    EXPECT_EQ(sent.Get("FabCntLine").ToInt(), job.Scalar("SELECT FabCntLine FROM JobHeader").ToInt());
    EXPECT_GT(sent.Get("FabCntLine").ToInt(), 0);
    const int labour = job.Scalar("SELECT COUNT(*) FROM LaborTally").ToInt();
    EXPECT_GT(labour, 0);
    // The labour has been counted by this run, so the job no longer asks for it, and as many rows
    // must have reached the scheduler.
    EXPECT_FALSE(job.Scalar("SELECT LaborTallyNeeded FROM System").ToBool());
    EXPECT_EQ(scheduler->Query("SELECT COUNT(*) FROM LaborTally").at(0).At(0).ToInt(), labour);
    if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
        QFile::copy(folder.Local("Mill_Tally.pdf"), pictures + "/Mill_Schedule.pdf");
}

// Each section of the schedule closes with the men it needs and the hours they take, whole in either language.
TEST_F(LabelWindowTest, TheScheduleTallysMenLinesAreWholeInEitherLanguage) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    // The numbers differ with the job, so the patterns fix only the words and the form of the
    // hours. Both allow for one man as well as several.
    const struct {
        bool spanish;
        const char* line;
    } cases[] = {
        {false, R"(\d+ m[ae]n to complete \d+:\d\d hours requires:\s+Branchline\s+\d+:\d\d)"},
        {true, R"(\d+ personas? para terminar \d+:\d\d horas requiere:\s+Ramal\s+\d+:\d\d)"},
    };
    UseScheduler();
    // The second pass sends the same job again, and the run may then ask whether to go on.
    prompts.Allow("already matches this job", Answer::Yes);
    for (const auto& c : cases) {
        context.output.outputSpanish = c.spanish;
        Open();
        if (Checked("chkLabels"))
            Press({"chkLabels"});
        ExpectScheduleSent();
        Press({"btnPrint"});
        const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
        EXPECT_TRUE(text.contains(QRegularExpression(c.line))) << c.spanish << "\n" << text.toStdString();
    }
}

TEST_F(LabelWindowTest, AScheduleSentAloneCarriesTheScrapOfTheOptimisedPipe) {
    UseScheduler();
    context.report.labelOptimize = context.report.includeOptimizedScrap = true;
    settings.WriteBool("Settings", "LabelOptimize", true);
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    // Switches the other tallies off by their settings, so that the schedule is the only one to
    // run; the optimising must still take place for it.
    for (const char* name :
         {"LineTallyReport", "LineTallyFittingReport", "NippleTallyReport", "NippleTallyFittingReport",
          "NippleTallyBaggingReport", "NippleGxGTallyReport", "NippleGxGTallyBaggingReport", "WeldTallyPipeReport",
          "WeldTallyOutletReport", "WeldTallyFittingReport", "MainTallyPipeReport", "MainTallyFittingReport",
          "HangerTallyReport", "AssemblyTallyReport", "PlasticTallyReport"})
        settings.WriteBool("Settings", name, false);
    Open();
    ExpectScheduleSent();
    Press({"chkLabels", "btnPrint"});
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    EXPECT_THAT(text, testing::Not(HasText("Branchline Tally Report")));
    // Only rows of branch line pipe are counted in the job, and the scheduler's whole table must
    // hold the same number. More than zero makes sure that the comparison is not between two empty
    // tables.
    const int scrap = job.Scalar("SELECT COUNT(*) FROM Scrap WHERE Line").ToInt();
    EXPECT_GT(scrap, 0);
    EXPECT_EQ(ConnectPeer(context, kScheduler)->Query("SELECT COUNT(*) FROM Scrap").at(0).At(0).ToInt(), scrap);
}

// Where the scheduler cannot be reached, the window says so in place of the box that would send the job to it.
TEST_F(LabelWindowTest, AnUnreachableSchedulerHidesTheSendBoxAndSaysWhy) {
    // The cases run in this order on the same branches, each changing what the one before left;
    // the last switches them from the folder to a server.
    const struct {
        const char* where;
        std::function<void()> arrange;
        const char* notice;
    } cases[] = {
        {"no Job.sch in the branch's folder",
         [&] { db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {peers.Path()}); },
         "Job.sch folder not accessible"},
        {"a Job.sch that is no database",
         [&] {
             db.Files().locations->Execute("UPDATE Branches SET JobSchFolder=?", {peers.Path()});
             peers.Write("job.sch", "not a database");
         },
         "Job.sch folder not accessible"},
        {"a server that refuses",
         [&] {
             db.Files().locations->Execute(
                 "UPDATE Branches SET JSSqlSvr=True, JSSQLServer='127.0.0.1,1', "
                 "JSSQLDatabase='ZazAdizi', JSSQLUser='shop', JSSQLPassword='x'");
         },
         "SQL Server not accessible"},
    };
    for (const auto& c : cases) {
        // Puts the case's name into the messages of the checks below, which would otherwise look
        // alike for the three.
        SCOPED_TRACE(c.where);
        c.arrange();
        Open();
        // Box and notice take each other's place: one is hidden when the other is seen.
        EXPECT_FALSE(CanSee(*window, "chkSendToZazAdizi"));
        EXPECT_TRUE(CanSee(*window, "lblZazAdizi"));
        EXPECT_EQ(TextOf(*window, "lblZazAdizi"), c.notice);
    }
    Screenshot(*window, "labels_scheduler_out_of_reach");
}

// A branch without a scheduler folder has no scheduler, whatever lies in the folder the program was started from:
// a job.sch there is neither offered, nor sent to, nor made.
TEST_F(LabelWindowTest, ABranchWithoutASchedulerFolderLeavesTheStartingFolderAlone) {
    ScratchFolder started;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started.Local()));
    // Restores the current folder also when an assertion leaves the test early. Declared after
    // `started`, it acts before that folder is taken away.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    Open();
    EXPECT_FALSE(CanUse(*window, "chkTallySchedule"));
    Press({"chkLabels", "btnPrint"});
    EXPECT_TRUE(FileExists(folder.Path("Mill_Tally.pdf")));
    // The run with tallies must not have made a scheduler file, or any other, in the starting
    // folder.
    EXPECT_EQ(QDir(started.Local()).entryList(QDir::Files), QStringList());

    // A real scheduler database now lies there, and still neither the box nor the notice may
    // appear.
    CopyDatabase(ShippedFolder() + "starters\\" + kScheduler.fileName, started.Path(kScheduler.fileName));
    Open();
    EXPECT_FALSE(CanUse(*window, "chkTallySchedule"));
    EXPECT_FALSE(CanSee(*window, "chkSendToZazAdizi"));
    EXPECT_FALSE(CanSee(*window, "lblZazAdizi"));
}

// A scheduler that asks for every job checks the box, whatever the job last chose.
TEST_F(LabelWindowTest, AJobSchThatAsksForItsJobsChecksTheSendBox) {
    UseScheduler();
    settings.WriteBool("Settings", "TallyReport", true);
    // The job's own choice is against sending, which leaves the box unticked until the scheduler
    // asks for it.
    job.Execute("UPDATE JobOther SET ExcludeSendToZazAdizi=True");
    Open();
    ASSERT_TRUE(CanUse(*window, "chkSendToZazAdizi"));
    EXPECT_FALSE(CanSee(*window, "lblZazAdizi"));
    EXPECT_FALSE(Checked("chkSendToZazAdizi"));
    {
        // In a block of its own, so that this connection is closed before the window opens the
        // same file.
        Connection scheduler(peers.Path(kScheduler.fileName));
        // The column is added first because the starter database comes without it.
        scheduler.AddColumn("System", {.name = "SendToZazAdizi", .type = ValueType::Boolean});
        scheduler.Execute("UPDATE System SET SendToZazAdizi=True");
    }
    Open();
    EXPECT_TRUE(Checked("chkSendToZazAdizi"));
}

// A single record file is made from the job's own figures, so the schedule tally counts and weighs the job for
// it even when nothing goes to the scheduler.
TEST_F(LabelWindowTest, ASingleRecordFileKeepsTheCountsInTheJobWithoutSendingThem) {
    UseScheduler();
    // Zeroed beforehand, so that any figure found afterwards was counted by this run.
    job.Execute("UPDATE JobHeader SET LinePieces=0, FabCntLine=0, Weight=0");
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    settings.WriteBool("Settings", "ZazAdiziCreateJS1", true);
    Open();
    ASSERT_TRUE(CanUse(*window, "chkTallySchedule"));
    // Nothing is to be sent, so this does the opposite of ExpectScheduleSent.
    if (Checked("chkSendToZazAdizi"))
        Press({"chkSendToZazAdizi"});
    prompts.Allow("did not have a weight");
    Press({"chkLabels", "btnPrint"});
    const Row header = job.Query("SELECT LinePieces, FabCntLine, Weight FROM JobHeader").at(0);
    EXPECT_GT(header.At(0).ToInt(), 0);
    EXPECT_GT(header.At(1).ToInt(), 0);
    EXPECT_GT(header.At(2).ToDouble(), 0);
    // The other half of the test: the job has its counts and the scheduler has no job.
    EXPECT_EQ(ConnectPeer(context, kScheduler)->Query("SELECT COUNT(*) FROM JobHeader").at(0).At(0).ToInt(), 0);
}

TEST_F(LabelWindowTest, TheWeightsFollowTheScheduleTotalInTheTallyPdf) {
    UseScheduler();
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    Open();
    // Without a provider of weight pages the window does not offer them; after the next line it
    // does.
    EXPECT_FALSE(Find<QWidget>(*window, "chkWeight").isVisibleTo(window.get()));
    ProvideWeightPages(db);
    Open();
    Screenshot(*window, "tallies_weights");
    ASSERT_TRUE(CanUse(*window, "chkWeight"));
    ASSERT_TRUE(Checked("chkWeight") && Checked("chkTallySchedule"));
    const auto weightColor = [&] {
        const QWidget& box = Find<QWidget>(*window, "chkWeight");
        return box.palette().color(box.backgroundRole());
    };
    EXPECT_EQ(weightColor(), QColor(Qt::cyan));
    Press({"chkWeight"});
    EXPECT_EQ(weightColor(), QColor(Qt::white));
    EXPECT_FALSE(CanUse(*window, "chkWeightNewPage"));
    Press({"chkWeight"});
    // The box starts ticked, so this press asks for the weights to go on below the schedule.
    Press({"chkWeightNewPage"});
    ExpectScheduleSent();
    Press({"chkLabels", "btnPrint"});
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    if (const QString pictures = qEnvironmentVariable("KORVEL_SCREENSHOTS"); !pictures.isEmpty())
        QFile::copy(folder.Local("Mill_Tally.pdf"), pictures + "/Mill_TallyWeights.pdf");
    // Places in the text serve as the order of the pages: the weights must come after the
    // schedule's total.
    const qsizetype total = text.indexOf("Total hours to complete requires");
    const qsizetype weights = text.indexOf("Weight Report");
    ASSERT_GE(total, 0) << text;
    EXPECT_GT(weights, total) << text;
    EXPECT_GT(text.indexOf("Fabbed material", weights), weights);
    // The job was sent to the scheduler also with the weights after its schedule.
    EXPECT_GT(ConnectPeer(context, kScheduler)->Query("SELECT COUNT(*) FROM LaborTally").at(0).At(0).ToInt(), 0);
    // Without a new page the weights go on below the schedule, on the page that holds its total.
    const QString weightPage = text.mid(text.lastIndexOf('\f', total) + 1);
    // The text begins where the page with the total begins. The heading must come before the next
    // form feed, that is, on the same page. Were the total on the first page, lastIndexOf would
    // give -1 and the text would start at 0.
    EXPECT_LT(weightPage.indexOf("Weight Report"), weightPage.indexOf('\f'));
    // Weighs the job a second time without the window, and looks for that total with two decimals
    // in the PDF.
    const WeightReportData weighed = GatherWeightReport(db, job, false);
    ASSERT_GT(weighed.fab.total, 0);
    EXPECT_THAT(text, HasText(QString::number(weighed.fab.total, 'f', 2)));
    const int pages = static_cast<int>(text.count('\f'));
    EXPECT_EQ(text.count("Page "), pages);
}

// The scheduler is sent what the printed weights come to, the sample's 143 feet of hanger rod at its weight for a
// foot among them; the two differ only by the unit weights that the report rounds.
TEST_F(LabelWindowTest, TheJobWeightSentIsWhatThePrintedWeightsComeTo) {
    UseScheduler();
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    ProvideWeightPages(db);
    Open();
    ASSERT_TRUE(Checked("chkWeight") && Checked("chkTallySchedule"));
    ExpectScheduleSent();
    Press({"chkLabels", "btnPrint"});
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    const QString weights = text.mid(text.indexOf("Weight Report"));
    // 143 feet at 0.29 come to 41.47.
    EXPECT_TRUE(QRegularExpression(R"(143-0\s+ATRF-04X0B\s.*\s0\.29\s+41\.47\n)").match(weights).hasMatch()) << weights;
    const QRegularExpressionMatch total = QRegularExpression(R"(\n\s+Total\s+([\d.]+)\n)").match(weights);
    ASSERT_TRUE(total.hasMatch()) << weights;
    // The weight is read from the scheduler and must equal the job's own exactly; only the
    // comparison with the printed total leaves room for rounding.
    const double sent = ConnectPeer(context, kScheduler)->Query("SELECT Weight FROM JobHeader").at(0).At(0).ToDouble();
    EXPECT_EQ(sent, job.Scalar("SELECT Weight FROM JobHeader").ToDouble());
    EXPECT_NEAR(sent, total.captured(1).toDouble(), 5);
}

TEST_F(LabelWindowTest, TheDefaultTalliesEndWithTheWeightsOfTheJob) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    // There is no scheduler in this test, so the weights have to follow the last of the ordinary
    // tallies instead of the schedule.
    ProvideWeightPages(db);
    Open();
    ASSERT_TRUE(Checked("chkWeight") && Checked("chkTallyHanger"));
    Press({"chkLabels", "btnPrint"});
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    const qsizetype weights = text.indexOf("Weight Report");
    ASSERT_GE(weights, 0) << text;
    EXPECT_GT(weights, text.indexOf("Hanger Materials Tally Report"));
    EXPECT_GT(text.indexOf("Fabbed material", weights), weights);
}

TEST_F(LabelWindowTest, WeightsAloneMakeTheirOwnPdfAndAFailedWeighingLeavesTheTallyWhole) {
    settings.WriteBool("Settings", "TallyReport", true);
    settings.WriteInteger("Settings", "TallyOutput", 2);
    ProvideWeightPages(db);
    // Brings a box to the wanted state, and passes over those that the job does not offer.
    const auto choose = [&](const char* name, bool on) {
        if (CanUse(*window, name) && Checked(name) != on)
            Press({name});
    };
    const char* const tallies[] = {"chkTallyBranchlinePipe", "chkTallyBranchlineFitting",
                                   "chkTallyVorlet",         "chkTallyNipple",
                                   "chkTallyNippleFitting",  "chkTallyNippleBagging",
                                   "chkTallyNippleGxG",      "chkTallyNippleGxGBagging",
                                   "chkTallyWeldPipe",       "chkTallyWeldOutlets",
                                   "chkTallyWeldFittings",   "chkTallyMainPipe",
                                   "chkTallyMainFittings",   "chkTallyHanger",
                                   "chkTallyAssembly",       "chkTallyPlastic",
                                   "chkTallySchedule"};
    Open();
    choose("chkLabels", false);
    for (const char* name : tallies)
        choose(name, false);
    Press({"btnPrint"});
    // With no tally chosen the weights go into a PDF of their own name, and no tally PDF is made.
    EXPECT_FALSE(FileExists(folder.Path("Mill_Tally.pdf")));
    const QString text = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Weights.pdf"), "-"}}).output;
    EXPECT_THAT(text, HasText("Weight Report"));
    EXPECT_THAT(text, HasText("Job: "));

    // Replaces the provider with one that fails and gives a reason.
    context.windows.Provide<WeighJobPages>(
        [](const WeighJobPages&) { return WeightPages{.failure = "The weighing was stopped."}; });
    Open();
    choose("chkLabels", false);
    choose("chkTallyHanger", true);
    // The failed section is named with its reason, and the tally is still made with the sections
    // that worked.
    prompts.Expect("These sections are missing from the tally:\r\nWeights: The weighing was stopped.");
    Press({"btnPrint"});
    const QString tally = RunProcess({"pdftotext", {"-layout", folder.Local("Mill_Tally.pdf"), "-"}}).output;
    EXPECT_THAT(tally, HasText("Hanger Tally Report"));
    EXPECT_THAT(tally, testing::Not(HasText("Weight Report")));
}

// One default for the fractions of lengths, whichever window reads it first; the options window only shows it.
TEST_F(LabelWindowTest, TheLabelLengthsKeepTheirFractionsWhenTheOptionsWindowHasBeenOpenedAndClosed) {
    // The test is about the default, so the setting must not exist yet; a stored value would hide
    // a difference.
    ASSERT_FALSE(settings.Find("Settings", "ShowQuarter"));
    ProvideReportOptions(db);
    // Returns the roll as lines, less the one line that changes from run to run.
    const auto labels = [&] {
        Open();
        QStringList lines = Proceed().split("\r\n");
        lines.removeAt(2);  // The time of the run.
        return lines;
    };
    const QStringList before = labels();
    // Makes sure that the roll does hold fractions of inches, as otherwise the comparison at the
    // end would prove nothing.
    EXPECT_TRUE(before.filter(QRegularExpression(R"(\d+'-\d+ \d/\d")")).size() > 0) << before.join('\n');
    // Closes the options window again without storing anything by hand. Whatever it leaves behind
    // by being opened would show in the second roll.
    const WhenModal options("frmReportOptions", [&](QWidget& shown) { Click(shown, "btnAbort"); });
    context.windows.Open(EditReportOptions{});
    EXPECT_EQ(labels(), before);
}

}  // namespace
}  // namespace korvel

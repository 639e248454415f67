/*
 * Runs the bulk-change commands of a listing window through their real menus, keys and dialogs,
 * and checks what ends up in the job database, the settings and the grid. The fixture seeds a
 * small job by SQL and opens it. A test then queues the prompts it expects, picks a menu item,
 * acts inside the modal dialog through a callback and compares columns read back as one joined
 * string. The order matters: a prompt has to be queued before the command that raises it. Tests
 * that need other lines close the job, rewrite it over a connection of their own and open it
 * again.
 */
#include <QCheckBox>
#include <QRadioButton>

#include "core/roles.h"
#include "core/run_flags.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "listing/bulk/line_changes.h"
#include "listing/job/open/define_job.h"
#include "listing/job/place.h"
#include "listing/ui/listing_test.h"
#include "platform/system/settings.h"
#include "schema/job.h"

namespace korvel {
namespace {

class BulkDialogsTest : public ListingTest {
protected:
    BulkDialogsTest() {
        context.roles.adminMode = true;
        // The rows are written before Open, so the grid is first loaded with them. IDs and
        // SortOrder both run from 1 to 5, which lets the tests use a grid row number and a line ID
        // interchangeably.
        Connection(jobPath).ExecuteScript(
            "INSERT INTO PipeGroup (ID, PipeCode, SortOrder, ChildCount) VALUES (1, 'LOOSE ONLY', 1, 5);"
            "INSERT INTO Line (ID, PipeID, SortOrder, Qty, PipeCode, Abbr, Size1, Finish) VALUES"
            "(1, 1, 1, 1, 'LOOSE ONLY', 'EC', '1', 'Black'), (2, 1, 2, 1, 'LOOSE ONLY', 'EC', '2', 'Black'),"
            "(3, 1, 3, 1, 'LOOSE ONLY', 'CC', '1', 'Black'), (4, 1, 4, 1, 'LOOSE ONLY', 'CC', '2', 'Black'),"
            "(5, 1, 5, 1, 'LOOSE ONLY', 'NOSUCH', '2', 'Black')");
        Open({.reSynch = true});
        JobGrid().MoveToPipeGroupLines();
        Rest();
    }

    // Gives one column of all lines in ID order, each value trimmed and then cut to three
    // characters: Black reads as "Bla", True as "Tru". The cut comes after the trim, so "A1 B"
    // gives "A1 " with its blank, while "A1" gives no blank. Values that differ only after the
    // third character look the same here.
    QString Lines(const QString& column) {
        QStringList texts;
        for (const Row& line : Job().file.Query("SELECT * FROM Line ORDER BY ID"))
            texts << line.Trimmed(column).left(3);
        return texts.join('|');
    }
    /// Lines 1 to `last` selected by a click and a Shift+click, then marked by `item`, its `question` answered Yes.
    void MarkFirstLines(int last, const char* question, const char* item) {
        ClickCell(JobGrid(), 1, "colLQty");
        ClickCell(JobGrid(), last, "colLQty", Qt::ShiftModifier);
        // Queued before the menu item is chosen, because the question comes up while Choose is
        // still running.
        prompts.Expect(question, Answer::Yes);
        Choose(*window, item);
        Rest();
    }
    // Opens the dialog `name` through the menu `item` and runs `work` on it. The handler has to
    // exist before Choose, since a modal dialog keeps Choose from returning until it is closed.
    // For the same reason `work` must end with a click that closes the dialog. Each dialog is also
    // checked for its layout and captured before `work` changes it.
    void Work(const char* item, const char* name, const std::function<void(QWidget&)>& work) {
        const WhenModal modal(name, [&](QWidget& dialog) {
            EXPECT_TRUE(IsWholeAndReadable(dialog)) << name;
            Screenshot(dialog, name);
            work(dialog);
        });
        Choose(*window, item);
        Rest();
    }
};

TEST_F(BulkDialogsTest, ChangesTheFinishOfThreeLinesAndThenTheKindOfAll) {
    ClickCell(JobGrid(), 1, "colLQty");
    ClickCell(JobGrid(), 3, "colLQty", Qt::ShiftModifier);
    Work("mnuPopupChangefinish", "frmFinishChange", [](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "rdoSelected"), "3 selected");
        Click(dialog, "rdoSelected");
        Click(dialog, "btnProcess");
    });
    EXPECT_EQ(Lines("Finish"), "Gal|Gal|Gal|Bla|Bla");

    prompts.Expect("Please highlight")
        .Expect("Changed 4 items.")
        .Expect("Change Qty for All items in entire job?", Answer::Yes);
    Work("mnuPopupChangeField", "frmFieldChange", [](QWidget& dialog) {
        Click(dialog, "btnProcess");
        Click(dialog, "rdoAllPG");
        Click(dialog, "rdoToDI");
        // The button's text follows the kind of change that is chosen.
        EXPECT_EQ(TextOf(dialog, "btnProcess"), "Perform Fitting Kind Change");
        Click(dialog, "btnProcess");
        Click(dialog, "rdoQty");
        TypeInto(dialog, "edtInteger", "6");
        // The same dialog takes several changes in a row: it stays open after btnProcess, so
        // btnAbort is needed at the end to leave it.
        Click(dialog, "btnProcess");
        EXPECT_EQ(TextOf(dialog, "lblOutcome"), "Completed");
        Click(dialog, "rdoAbbr");
        TypeInto(dialog, "cboAbbr", "TRC{Enter}");
        Settle();
        // Entering TRC brings up a third size box but no fourth. The layout is checked again, as
        // Work saw the dialog before these boxes were shown.
        EXPECT_TRUE(CanSee(dialog, "cboSize3") && !CanSee(dialog, "cboSize4"));
        EXPECT_TRUE(IsWholeAndReadable(dialog));
        Screenshot(dialog, "frmFieldChangeAbbr");
        Click(dialog, "btnAbort");
    });
    // The two strings are joined without a separator, so "NOS6" is the end of the abbreviations
    // followed by the first quantity. ED and CD also show that btnAbort neither undid the earlier
    // changes nor applied the TRC that was only typed in.
    EXPECT_EQ(Lines("Abbr") + Lines("Qty"), "ED|ED|CD|CD|NOS6|6|6|6|6");
    EXPECT_EQ(FocusedCell(JobGrid()), "3 colLQty");
}

TEST_F(BulkDialogsTest, AMarkOnSeveralLinesLeavesNoneSelectedForTheNextCommand) {
    Job().file.Execute("UPDATE PipeGroup SET PipeCode = 'PD4021'");
    Choose(*window, "mnuOptionsSynchData");
    Rest();
    MarkFirstLines(3, "Set as Phantom Abbr on 3 items", "mnuPopupAbbrAsPhantom");
    EXPECT_EQ(Lines("PhantomAbbr"), "Tru|Tru|Tru|Fal|Fal");

    // The focus stays on a line, but no line is selected any more: Del asks for that line alone, and a change offers
    // no "Selected" scope.
    prompts.Expect("Delete line", Answer::No);
    Type("{Del}");
    Rest();
    // Stops the test here if no prompt came, since back() on an empty list is undefined.
    ASSERT_FALSE(prompts.shown.empty());
    // The question for several lines speaks of "items", as in the phantom mark above, so the
    // missing word tells that one line was meant.
    EXPECT_THAT(prompts.shown.back().text.toStdString(), testing::Not(testing::HasSubstr("items")));
    Work("mnuPopupChangefinish", "frmFinishChange", [](QWidget& dialog) {
        EXPECT_FALSE(CanSee(dialog, "rdoSelected"));
        Click(dialog, "btnAbort");
    });
    EXPECT_EQ(Lines("Finish"), "Bla|Bla|Bla|Bla|Bla");
}

// Picks the widest scope in six dialogs and leaves each by btnAbort. The choice must reach the
// settings all the same, while the lines stay as they were.
TEST_F(BulkDialogsTest, RemembersTheChoicesOfAnAbortedDialogAndChangesNothing) {
    const std::pair<const char*, const char*> dialogs[] = {
        {"mnuPopupChangefittingkind", "frmKindChange"},      {"mnuPopupChangeOutlet", "frmOutletChange"},
        {"mnuPopupChangeOutletSize", "frmOutletSizeChange"}, {"mnuOptionsChangeLabel", "frmLabelChange"},
        {"mnuPopupSetItemizedPipeCodes", "frmPipeCodeSet"},  {"mnuPopUpLineDeleteRed", "frmDeleteRed"}};
    for (const auto& [item, name] : dialogs) {
        Work(item, name, [](QWidget& dialog) {
            Click(dialog, "rdoAllPG");
            Click(dialog, "btnAbort");
        });
    }
    EXPECT_EQ(Lines("Abbr"), "EC|EC|CC|CC|NOS");
    EXPECT_EQ(context.settings.ReadString("Settings", "LabelChgScope"), "All");
    EXPECT_EQ(context.settings.ReadString("Settings", "OutletChgSizes"), "All");

    // The size filter that a change will apply is the one shown.
    context.settings.WriteString("Settings", "OutletChgSizes", "1<");
    Work("mnuPopupChangeOutlet", "frmOutletChange", [](QWidget& dialog) {
        // The stored text "1<" has to come back as the matching radio button, not just as a hidden
        // setting.
        EXPECT_TRUE(Find<QRadioButton>(dialog, "rdoSizes1andLess").isChecked());
        Click(dialog, "btnAbort");
    });
}

TEST_F(BulkDialogsTest, ALabelChangeCutsAtTheLastBlankInTheScopeShownAndOnlyWithLooseItemsIncluded) {
    // One label for each case of the cut: several words, a single word, an empty text, a long
    // label, and one with blanks at both ends.
    Job().file.Execute(
        "UPDATE Line SET Label = CASE ID WHEN 1 THEN 'A1 B2 C3' WHEN 2 THEN 'NOBLANK' WHEN 3 THEN '' "
        "WHEN 4 THEN 'LEVEL 12 ROOM 1204 NORTH WING BRANCH 17' ELSE ' A1 B2 ' END");
    Open({.reSynch = true});
    // With the focus on the group and not on its lines, no line is selected, which the check of
    // rdoSelected below relies on.
    JobGrid().FocusCurrent(GridLevel::PipeGroup);
    Rest();
    // Reads the labels in full, since Lines would cut them to three characters and hide where the
    // label was cut.
    const auto labels = [&] {
        QStringList texts;
        for (const Row& line : Job().file.Query("SELECT Label FROM Line ORDER BY ID"))
            texts << line.Get(Line::Label).ToText();
        return texts.join('|');
    };
    const QString before = labels();
    // A "Selected" scope kept from an earlier change is not offered without selected lines; an unknown one is the
    // entire job.
    const std::pair<const char*, const char*> scopes[] = {{"Selected", "rdoCurrentPG"}, {"Somewhere", "rdoAllPG"}};
    // Both settings are written anew in each pass, because the pass before saved its own scope and
    // an unticked box.
    for (const auto& [stored, shown] : scopes) {
        context.settings.WriteString("Settings", "LabelChgScope", stored);
        context.settings.WriteString("Settings", "LabelLooseInclude", "1");
        Work("mnuOptionsChangeLabel", "frmLabelChange", [&](QWidget& dialog) {
            EXPECT_FALSE(CanSee(dialog, "rdoSelected"));
            EXPECT_TRUE(Find<QRadioButton>(dialog, shown).isChecked()) << stored;
            EXPECT_TRUE(Find<QCheckBox>(dialog, "chkLooseInclude").isChecked());
            // The box starts ticked from the setting, so this click turns it off and the change
            // leaves out loose items.
            Click(dialog, "chkLooseInclude");
            Click(dialog, "btnProcess");
        });
    }
    // The last pass showed and ran the entire job, so "All" has replaced the unknown "Somewhere".
    EXPECT_EQ(context.settings.ReadString("Settings", "LabelChgScope"), "All");
    // The default given is true, so a false result can only come from a stored value.
    EXPECT_FALSE(context.settings.ReadBool("Settings", "LabelLooseInclude", true));
    // Every line of this group is loose.
    EXPECT_EQ(labels(), before);

    Work("mnuOptionsChangeLabel", "frmLabelChange", [](QWidget& dialog) {
        // The box now starts unticked, as the last run left it, and one click includes the loose
        // items.
        Click(dialog, "chkLooseInclude");
        Click(dialog, "btnProcess");
    });
    // The last word goes: "A1 B2 C3" becomes "A1 B2". A label without a blank stays whole and an
    // empty one stays empty. " A1 B2 " gives "A1", so the outer blanks are dropped before the last
    // blank is looked for; otherwise the trailing blank would be the place of the cut.
    EXPECT_EQ(labels(), "A1 B2|NOBLANK||LEVEL 12 ROOM 1204 NORTH WING BRANCH|A1");
}

// Another user wrote to one of the lines meanwhile: the change is refused whole, and the listing shows what they wrote.
TEST_F(BulkDialogsTest, ALabelChangeThatMeetsAnotherUsersEditChangesNothingUntilItIsRunAgain) {
    Job().file.Execute("UPDATE Line SET Label = 'A' || ID || ' B'");
    Open({.reSynch = true});
    JobGrid().MoveToPipeGroupLines();
    Rest();
    Connection(jobPath).Execute("UPDATE Line SET Label = 'C3 D E' WHERE ID = 3");
    context.settings.WriteString("Settings", "LabelChgScope", "All");
    const auto change = [&] {
        Work("mnuOptionsChangeLabel", "frmLabelChange", [](QWidget& dialog) { Click(dialog, "btnProcess"); });
    };
    prompts.Expect("Nothing was changed.");
    change();
    EXPECT_EQ(Lines("Label"), "A1 |A2 |C3 |A4 |A5 ");
    EXPECT_THAT(ColumnTexts(JobGrid(), "colLLabel"), testing::ElementsAre("A1 B", "A2 B", "C3 D E", "A4 B", "A5 B"));
    change();
    EXPECT_EQ(Lines("Label"), "A1|A2|C3 |A4|A5");

    // Nor does a command that counts its changes count those it did not make.
    Connection(jobPath).Execute("UPDATE Line SET Abbr = 'CC' WHERE ID = 2");
    // The refusal comes first and the count after it, and the count must be 0 although four lines
    // could have changed kind.
    prompts.Expect("Nothing was changed.").Expect("Changed 0 items.");
    Work("mnuPopupChangeField", "frmFieldChange", [](QWidget& dialog) {
        Click(dialog, "rdoAllPG");
        Click(dialog, "rdoToDI");
        Click(dialog, "btnProcess");
        Click(dialog, "btnAbort");
    });
    EXPECT_EQ(Lines("Abbr"), "EC|CC|CC|CC|NOS");
}

TEST_F(BulkDialogsTest, ABrennicNameMakesTheLineThatItem) {
    prompts.Expect("Change Brennic for Selected items?", Answer::Yes);
    // A plain click on one line is enough for the dialog to offer the "Selected" scope.
    ClickCell(JobGrid(), 3, "colLQty");
    Work("mnuPopupChangeField", "frmFieldChange", [](QWidget& dialog) {
        Click(dialog, "rdoSelected");
        Click(dialog, "rdoPartNo");
        TypeInto(dialog, "cboPartNo", "TC-10AAG{Enter}");
        Click(dialog, "btnProcess");
        Click(dialog, "btnAbort");
    });
    EXPECT_EQ(Lines("Abbr") + Lines("Finish"), "EC|EC|TC|CC|NOSBla|Bla|Gal|Bla|Bla");
}

TEST_F(BulkDialogsTest, ADesignProgramsJobStaysFreshUntilItsAdjustmentsSucceed) {
    // The job is closed before its tables are rewritten from outside, and the connection below
    // stays open to read the file independently of the listing.
    handle->Close();
    Connection file(jobPath);
    // Two lines that are equal in every column given, in a job marked as not yet opened.
    file.ExecuteScript(
        "UPDATE System SET CreationApp = 'External Application', PreviouslyOpened = 0; DELETE FROM Line;"
        "INSERT INTO Line (PipeID, Qty, Label, PipeCode, SizeP, Inches) VALUES (1, 1, 'B', 'PD4021', '2', 126),"
        "(1, 1, 'B', 'PD4021', '2', 126)");
    const auto isFresh = [&] { return !file.Scalar("SELECT PreviouslyOpened FROM System").ToBool(); };
    // Defining the job recognises it as new but must not clear the mark; that happens only in the
    // full Open below. Clearing it here would make the job look as if its adjustments had been
    // done.
    EXPECT_TRUE(DefineJob(db, {.path = jobPath, .custID = context.customer.currentCustID}).newCadJob);
    EXPECT_TRUE(isFresh());
    Open();
    EXPECT_FALSE(isFresh());
    // A single value means a single line: the two equal lines of quantity 1 were combined into one
    // of quantity 2.
    EXPECT_EQ(Lines("Qty"), "2");
}

TEST_F(BulkDialogsTest, FindsTheRedItemByKeyAndDeletesIt) {
    Type("{F3}");
    Rest();
    // The focused cell reads as row, blank, column, so the first section is the row number.
    EXPECT_EQ(FocusedCell(JobGrid()).section(' ', 0, 0), "5");
    prompts.Expect("Deleted 1 entry");
    Work("mnuPopUpLineDeleteRed", "frmDeleteRed", [](QWidget& dialog) { Click(dialog, "btnProcess"); });
    // Row 5 is gone, so the focus moves to the line that is now last.
    EXPECT_EQ(FocusedCell(JobGrid()).section(' ', 0, 0), "4");
}

TEST_F(BulkDialogsTest, EachKindOfProblemIsFoundByItsOwnKey) {
    // Only the critical search looks at the take-out size, and the weld search at outlets too close.
    Job().file.ExecuteScript(
        "UPDATE Line SET BadTakeoutSize = -1 WHERE ID = 2; UPDATE Line SET BadNCOutlets = -1"
        " WHERE ID = 3");
    // The flags were set by SQL behind the loaded lines, which have to be read again before a
    // search can see them.
    Job().lines.Requery();
    const std::tuple<int, const char*, int> searches[] = {{1, "{F3}", 3},
                                                          {1, "{Shift+Ctrl+F3}", 2},
                                                          {1, "{Ctrl+F3}", 3},
                                                          {3, "{Shift+Ctrl+F3}", 5},
                                                          {1, "{Shift+F3}", 1}};
    for (const auto& [from, key, found] : searches) {
        SCOPED_TRACE(key);
        ClickCell(JobGrid(), from, "colLQty");
        // Allowed and not expected, because a search that finds a line does not have to ask. The
        // No keeps a search that reaches the end from starting over and finding a line above its
        // start.
        prompts.Allow("Search from the top?", Answer::No);
        Type(key);
        Rest();
        EXPECT_EQ(FocusedCell(JobGrid()).section(' ', 0, 0).toInt(), found);
    }
}

TEST_F(BulkDialogsTest, APipeOfTheCustomersCodeIsGivenToTheLinesOfTheChosenSizeInAMetricJob) {
    handle->Close();
    Connection(jobPath).ExecuteScript(
        "UPDATE JobHeader SET Metric = -1; UPDATE PipeGroup SET PipeCode = 'PD4021', ChildCount = 3; DELETE FROM Line;"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, PipeCode, SizeP, MetSizeP, EndOp, Feet, sInch, MetLen,"
        " Abbr, Size1, MetSize1, Finish) VALUES"
        "(1, 1, 1, 1, 'A1', 'PD4021', '2', '50', 'GG', 10, '0', 3048, 'EC', '2', '50', 'Black'),"
        "(2, 1, 2, 1, 'A2', 'PD4021', '1', '25', 'GG', 10, '0', 3048, 'EC', '1', '25', 'Black'),"
        "(3, 1, 3, 1, 'A3', 'PD4021', '2', '50', 'GG', 10, '0', 3048, 'EC', '2', '50', 'Black')");
    Open({.reSynch = true});
    // Three pipes carry the code 10 in the catalogue; the first of them is stocked in each size.
    Job().file.Execute("UPDATE Line SET PipeCode_Cust = IIF(ID = 3, 'NOSUCH', '10')");
    Job().lines.Requery();
    for (const auto& [size, pipes] : {std::pair("2", "PD1021|PD4021|"), {"All", "PD1021|PD1021|"}}) {
        Work("mnuPopupSetItemizedPipeCodes", "frmPipeCodeSet", [&](QWidget& dialog) {
            // The size of the run before is offered again.
            if (QString(size) == "All") {
                EXPECT_EQ(TextOf(dialog, "cboPipeSizeCurrent"), "2");
            }
            Find<QComboBox>(dialog, "cboPipeSizeCurrent").setCurrentText(size);
            Click(dialog, "rdoAllPG");
            Click(dialog, "btnProcess");
        });
        QStringList given;
        // Read over a separate connection, so the check sees what was stored in the file.
        for (const Row& line : Connection(jobPath).Query("SELECT PipeCode FROM Line ORDER BY ID"))
            given << line.Trimmed(Line::PipeCode);
        EXPECT_EQ(given.join('|'), pipes);
    }
    // The new pipe code leaves the sizes alone, in inches and in metric: "2|1|2" followed by
    // "50|25|50".
    EXPECT_EQ(Lines("SizeP") + Lines("MetSizeP"), "2|1|250|25|50");
}

TEST_F(BulkDialogsTest, RemovesShortNipplesWithWhatIsMadeOnThemAndKeepsMainSizePipe) {
    handle->Close();
    Connection(jobPath).ExecuteScript(
        "DELETE FROM Line;"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, PipeCode, Label, SizeP, EndOp, Inches, NippleInches, AddFitToID,"
        " AddFitFromID, Abbr, Size1, Size2, SecType) VALUES"
        "(1, 1, 1, 3, 'PD1021', 'N1', '1', 'TT', 4, 4, 0, 2, '', '', '', 0),"
        "(2, 1, 2, 3, 'PD1021', 'N1', '1', '', 0, 0, 1, 3, 'TC', '1', '', 0),"
        "(3, 1, 3, 3, 'PD1021', 'N1', '1', '', 0, 0, 2, 0, 'CC', '1', '', 0),"
        "(4, 1, 4, 2, 'PD1021', 'M3', '3', 'TT', 4, 4, 0, 0, '', '', '', 0),"
        "(5, 1, 5, 1, 'PD1021', 'L1', '1', 'TT', 48, 0, 0, 0, '', '', '', 0),"
        "(6, 1, 6, 1, 'PD1021', 'G1', '1', 'GG', 4, 4, 0, 0, '', '', '', 0),"
        "(7, 1, 7, 5, 'LOOSE ONLY', 'N4', '', '', 0, 0, 0, 0, 'NIP', '1', '4', 2),"
        "(8, 1, 8, 1, 'LOOSE ONLY', 'N8', '', '', 0, 0, 0, 9, 'NIP', '1', '8', 2),"
        "(9, 1, 9, 1, 'LOOSE ONLY', 'N8', '', '', 0, 0, 8, 0, 'CC', '1', '', 0)");
    Open();
    prompts.Expect("This will physically remove all entries for pipe 6\" or less", Answer::Yes)
        .Expect("4 Items for a total of 8 Nipples were deleted");
    Choose(*window, "mnuOptionsDelete6Nipples");
    Rest();
    prompts.Verify();
    EXPECT_EQ(Lines("ID"), "4|5|6|8|9");

    // A second run finds nothing more to remove, but still asks first and reports zero.
    prompts.Expect("physically remove", Answer::Yes).Expect("0 Items for a total of 0 Nipples were deleted");
    Choose(*window, "mnuOptionsDelete6Nipples");
    Rest();
    EXPECT_EQ(Lines("ID"), "4|5|6|8|9");
}

TEST_F(BulkDialogsTest, OnlyScrewedOnItemsBecomeHandTightAndLooseOnesKeepTheirFinish) {
    handle->Close();
    Connection(jobPath).ExecuteScript(
        "UPDATE PipeGroup SET PipeCode = 'PD1021'; DELETE FROM Line;"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, PipeCode, Label, SizeP, EndOp, Inches, Feet, sInch, AddFitToID,"
        " AddFitFromID, Abbr, Size1, Finish) VALUES"
        "(1, 1, 1, 1, 'PD1021', 'A', '1', 'TG', 48, 4, '0', 0, 3, '', '', 'Black'),"
        "(2, 1, 2, 1, 'PD1021', 'B', '1', 'GG', 48, 4, '0', 0, 0, '', '', 'Black'),"
        "(3, 1, 3, 1, 'PD1021', 'A', '1', '', 0, 0, '', 1, 0, 'TC', '1', 'Black'),"
        "(4, 1, 4, 1, 'PD1021', 'C', '1', '', 0, 0, '', 1, 0, 'NF', '1', 'Black'),"
        "(5, 1, 5, 1, 'PD1021', 'D', '1', '', 0, 0, '', 0, 0, 'CC', '1', 'Black')");
    Open();
    JobGrid().MoveToPipeGroupLines();
    Rest();
    MarkFirstLines(4, "Set as Hand Tight Abbr on 4 items", "mnuPopUpHandTight");
    // The question names all 4 selected lines, but just the pipe with the T end and the TC take
    // the mark. The GG pipe and the NF are passed over without a message.
    EXPECT_EQ(Lines("HandTight"), "Tru|Fal|Tru|Fal|Fal");

    // One line by its key: toggled at once, without a question.
    ClickCell(JobGrid(), 1, "colLQty");
    Type("{Ctrl+H}");
    Rest();
    EXPECT_EQ(Lines("HandTight"), "Fal|Fal|Tru|Fal|Fal");

    // A fitting made on a pipe is no loose item; the cap on its own is.
    context.settings.WriteBool("Settings", "FinishLooseInclude", false);
    Work("mnuPopupChangefinish", "frmFinishChange", [](QWidget& dialog) {
        Click(dialog, "rdoAllPG");
        Click(dialog, "btnProcess");
    });
    EXPECT_EQ(Lines("Finish"), "Gal|Gal|Gal|Gal|Bla");
}

TEST_F(BulkDialogsTest, AQuantityChangedForManyLinesIsCheckedAlongItsCombinedFittingsAsATypedOneIs) {
    handle->Close();
    Connection(jobPath).ExecuteScript(
        "UPDATE PipeGroup SET PipeCode = 'PD1021', ChildCount = 4; DELETE FROM Line;"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, PipeCode, Label, SizeP, EndOp, Inches, Feet, sInch, AddFitToID,"
        " AddFitFromID, Abbr, Size1, Finish) VALUES"
        "(1, 1, 1, 2, 'PD1021', 'L1', '2', 'TT', 126, 10, '6', 0, 2, '', '', 'Black'),"
        "(2, 1, 2, 2, 'PD1021', 'L1', '', '', 0, 0, '', 1, 3, 'CC', '2', 'Black'),"
        "(3, 1, 3, 2, 'PD1021', 'L1', '', '', 0, 0, '', 2, 0, 'CAPC', '2', 'Black'),"
        "(4, 1, 4, 2, 'PD1021', 'L2', '2', 'TT', 126, 10, '6', 0, 0, '', '', 'Black')");
    Open();
    JobGrid().MoveToPipeGroupLines();
    Rest();
    // Joins the flags of the lines with the flag of their group, because a change has to keep both
    // in step. The group's value is not cut, hence "True" beside "Tru".
    const auto badQty = [&] {
        return Lines("BadQty") + " " + Job().file.Scalar("SELECT BadQty FROM PipeGroup").ToText();
    };
    ClickCell(JobGrid(), 2, "colLQty");
    Type("3{Enter}");
    Rest();
    const QString typed = badQty();
    EXPECT_EQ(typed, "Fal|Tru|Tru|Fal True");

    // The same change over the selected fitting, after it was put right by hand.
    ClickCell(JobGrid(), 2, "colLQty");
    Type("2{Enter}");
    Rest();
    // The comparison below means something only if the flags are off again, so the test stops here
    // if they are not.
    ASSERT_EQ(badQty(), "Fal|Fal|Fal|Fal False");
    ClickCell(JobGrid(), 2, "colLQty");
    const auto change = [&](const char* scope, const char* qty) {
        prompts.Expect("Change Qty for", Answer::Yes);
        Work("mnuPopupChangeField", "frmFieldChange", [&](QWidget& dialog) {
            Click(dialog, scope);
            Click(dialog, "rdoQty");
            // Ctrl+A first, so that the number replaces whatever the box already holds.
            TypeInto(dialog, "edtInteger", QString("{Ctrl+A}") + qty);
            Click(dialog, "btnProcess");
            Click(dialog, "btnAbort");
        });
    };
    change("rdoSelected", "3");
    EXPECT_EQ(badQty(), typed);
    // One quantity for the whole piece puts it right again.
    change("rdoAllPG", "4");
    EXPECT_EQ(Lines("Qty") + " " + badQty(), "4|4|4|4 Fal|Fal|Fal|Fal False");
}

TEST_F(BulkDialogsTest, TheGlobalChangesTellADeveloperTheScreensScalingAndNobodyElse) {
    // The pass without developer mode queues no prompt, so a message there would be an unexpected
    // one.
    for (const bool developer : {false, true}) {
        context.flags.developerMode = developer;
        if (developer)
            prompts.Expect("ScreenDPI: " + QString::number(window->logicalDpiX()));
        Work("mnuPopupChangeField", "frmFieldChange", [](QWidget& dialog) { Click(dialog, "btnAbort"); });
        prompts.Verify();
    }
    // The list holds the prompts of both passes, so a single entry shows that the first pass
    // raised none.
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.back().caption, "Tessel Scaling Msg");
}

}  // namespace

}  // namespace korvel

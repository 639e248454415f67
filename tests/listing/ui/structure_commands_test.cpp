// Cutting, moving, combining and importing, worked from the listing window.
#include "listing/ui/structure/structure_commands.h"

#include <QCheckBox>

#include "core/requests/select_file.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "listing/job/job_marks.h"
#include "listing/job/place.h"
#include "listing/structure/combined_fittings.h"
#include "listing/structure/cut_pipe.h"
#include "listing/structure/move_copy.h"
#include "listing/structure/restructure.h"
#include "listing/ui/listing_test.h"
#include "schema/job.h"
#include "tessellib/inches.h"

namespace korvel {
namespace {

// Each test starts from a job whose one line is a 50 foot pipe labelled A1, that is 600 inches, so
// the expected piece counts and sums below all derive from that length.
class StructureCommandsTest : public ListingTest {
protected:
    // The values go straight into the job file, so mnuOptionsSynchData has to run before anything
    // is read back from the open listing. Only then is the line's ID taken and the line brought
    // into view, as the commands work on what the listing shows.
    StructureCommandsTest() {
        Open();
        Job().file.Execute("UPDATE Line SET Label = 'A1', SizeP = '2', Feet = 50, Qty = 1");
        Choose(*window, "mnuOptionsSynchData");
        first = Job().lines[Line::ID];
        ShowLine(Job(), Job().lines[Line::PipeID], first);
    }

    // The handler for the dialog is registered before the menu item is chosen, because the modal
    // dialog opens within that choice. `work` runs first, then the check and the screenshot see
    // the dialog as `work` left it, and `button` comes last because it closes the dialog.
    void InDialog(const char* item, const char* name, const std::function<void(QWidget&)>& work, const char* button) {
        const WhenModal modal(name, [&](QWidget& dialog) {
            work(dialog);
            Settle();
            EXPECT_TRUE(IsWholeAndReadable(dialog));
            Screenshot(dialog, name);
            Click(dialog, button);
        });
        Choose(*window, item);
        Rest();
    }

    // ID of the line that the tests start with. It stays usable after a cut, since the first piece
    // keeps the ID of the pipe it was cut from.
    int first = 0;
};

// The three commands build on one another: the cut makes three lines, the move takes pieces to a
// new group, and the fittings are then added to all three lines. Reordering them changes every
// count that follows.
TEST_F(StructureCommandsTest, CutsMovesAndAddsFittingsThroughTheirDialogs) {
    InDialog(
        "mnuOptionsCutPipe", "frmCutPipe",
        [](QWidget& dialog) {
            // The dialog proposes 21 feet, which cuts 50 feet into 21, 21 and 8, hence the three
            // labels expected afterwards.
            EXPECT_EQ(TextOf(dialog, "edtLength"), "21");
            Click(dialog, "chkLabelSuffix");
            Settle();
            Click(dialog, "chkDotLabel");
        },
        "btnOK");
    EXPECT_EQ(ColumnTexts(JobGrid(), "colLLabel"), QStringList({"A1.1", "A1.2", "A1.3"}));
    // The listing still stands on the first piece after the cut, under the ID that the whole pipe
    // had.
    EXPECT_EQ(Job().lines[Line::ID], first);

    InDialog(
        "mnuOptionsPGMove", "frmPGmove",
        [](QWidget& dialog) {
            // No target group is chosen yet, so the move is refused. Ticking chkNewPG supplies
            // one, without which the final click on btnMove would do nothing.
            EXPECT_FALSE(CanUse(dialog, "btnMove"));
            Screenshot(dialog, "frmPGmoveExisting");
            Click(dialog, "chkNewPG");
        },
        "btnMove");
    EXPECT_EQ(Job().groups[PipeGroup::SortOrder], 2);
    EXPECT_EQ(Job().groups[PipeGroup::LabelFirst], "A1.1");

    // The message appears while btnProcess works, inside the dialog, so it has to be expected
    // before the dialog is opened. One fitting for each of the three pieces gives 3 added and 6
    // lines in total.
    prompts.Expect("Added 3 items.");
    InDialog(
        "mnuPopupCombinedFitting", "frmCombined",
        [](QWidget& dialog) {
            // Leaving the box with Tab makes the dialog take up the typed abbreviation. A TC has a
            // third size, so the box for it must then appear.
            TypeInto(dialog, "cboAbbr", "TC{Tab}");
            EXPECT_TRUE(CanSee(dialog, "cboThirdSize"));
            Click(dialog, "rdoAllPG");
            // Processing leaves the dialog open, which is why this one is ended with btnAbort. The
            // lines added stay in the job all the same.
            Click(dialog, "btnProcess");
        },
        "btnAbort");
    EXPECT_EQ(Job().lines.RecordCount(), 6);
}

TEST_F(StructureCommandsTest, AFittingGoesBetweenEachLineAndWhatItCarriedAndTakesItsMillimetresInAMetricJob) {
    // The constructor has already opened the job, so its listing must let go of the file before
    // another job is copied over it.
    handle.reset();
    CopyDatabase(NewJobFile("Metric.job"), jobPath);
    Connection(jobPath).ExecuteScript(
        "INSERT INTO JobHeader (CompanyName, Warehouse, Metric) VALUES ('Acme Fire', '2567', -1);"
        "INSERT INTO PipeGroup (ID, SortOrder, PipeCode, Finish, EndOp, ChildCount) VALUES (1, 1, 'PD1021', 'Black',"
        " 'GG', 3);"
        "INSERT INTO Line (ID, PipeID, SortOrder, Qty, Label, PipeCode, SizeP, MetSizeP, EndOp, Feet, sInch, MetLen,"
        " Abbr, Size1, Size2, Size3, MetSize1, MetSize2, MetSize3, Finish, AddFitToID, AddFitFromID) VALUES"
        "(1, 1, 1, 2, 'A1', 'PD1021', '2', '50', 'GG', 10, '0', 3048, 'TC', '2', '2', '1', '50', '50', '25', 'Black', "
        "0,"
        " 0),"
        "(2, 1, 2, 1, 'A2', 'PD1021', '2', '50', 'GG', 10, '0', 3048, 'EC', '2', '', '', '50', '', '', 'Black', 0, 3),"
        "(3, 1, 3, 1, '', 'PD1021', '', '', '', 0, '', 0, 'PLUGC', '2', '', '', '50', '', '', 'Black', 2, 0)");
    Open({.reSynch = true});
    ShowLine(Job(), 1, 1);

    // "Size of Size2" and "One size smaller", the first choices, on every line: the elbow has no second size.
    prompts.Expect("Added 3 items.");
    InDialog(
        "mnuPopupCombinedFitting", "frmCombined",
        [](QWidget& dialog) {
            TypeInto(dialog, "cboAbbr", "BUSHC{Tab}");
            Click(dialog, "rdoAllPG");
            Click(dialog, "btnProcess");
        },
        "btnAbort");
    // Two passes are needed, because a fitting may refer to a line that comes later in the order.
    // The first maps IDs to abbreviations, the second writes each line as carrier, abbreviation,
    // quantity and sizes.
    QMap<int, QString> abbrs;
    QStringList lines;
    const Rows stored = Connection(jobPath).Query("SELECT * FROM Line ORDER BY SortOrder");
    for (const Row& line : stored)
        abbrs[line[Line::ID]] = line.Trimmed(Line::Abbr);
    for (const Row& line : stored) {
        QStringList texts{abbrs[line[Line::AddFitToID]], line.Trimmed(Line::Abbr), line.Trimmed(Line::Qty)};
        for (const ColumnName size : {Line::Size1, Line::Size2, Line::MetSize1, Line::MetSize2})
            texts << line.Trimmed(size);
        // A line without a carrier looks up ID 0 and gets an empty text, and missing sizes are
        // empty too. simplified() drops the blanks these leave, so the elbow reads "EC 1 2 50".
        lines << texts.join(' ').simplified();
    }
    // One size smaller than 2 is 1.5, and in millimetres 50 becomes 40. The bushing takes the
    // quantity of its carrier, 2 on the tee and 1 on the elbow. The plug that hung on the elbow
    // now hangs on the elbow's bushing, and carries a bushing itself.
    EXPECT_EQ(lines, QStringList({"TC 2 2 2 50 50", "TC BUSHC 2 2 1.5 50 40", "EC 1 2 50", "EC BUSHC 1 2 1.5 50 40",
                                  "BUSHC PLUGC 1 2 50", "PLUGC BUSHC 1 2 1.5 50 40"}));
    // The group counted 3 lines before, and the 3 bushings must be added to the stored count as
    // well as to the lines.
    EXPECT_EQ(Job().groups[PipeGroup::ChildCount], 6);
}

// On a screen 800 pixels wide the pipe groups still show their finish, pipe and colour whole.
TEST_F(StructureCommandsTest, APipeGroupsFinishPipeAndColourShowWholeOnASmallScreen) {
    Job().file.Execute(
        "INSERT INTO PipeGroup (PipeCode, SortOrder, Finish, Color) VALUES ('PD4021', 5, 'Galvanized', 'ORANGE')");
    InDialog(
        "mnuOptionsPGMove", "frmPGmove",
        [](QWidget& dialog) {
            // The size is set before measuring and the layout given time to follow, since the
            // column widths depend on it. InDialog afterwards checks that the dialog is still
            // readable at this size.
            dialog.resize(800, 460);
            Settle();
            Grid& groups = *dialog.findChild<Grid*>("grdPG");
            for (const auto& [column, text] :
                 {std::pair{"Finish", "Galvanized"}, {"PipeCode", "PD4021"}, {"Color", "ORANGE"}})
                EXPECT_GT(groups.Layout().ScreenRectOfFocus(column).width(),
                          groups.fontMetrics().horizontalAdvance(text) + 2 * GridLayout::kPadding)
                    << column;
        },
        "btnAbort");
}

TEST_F(StructureCommandsTest, LinesGoToAPipeGroupThatAnotherUserAddedMeanwhile) {
    // A connection of its own plays the other user: the open listing does not learn of the new
    // group from this insert, so the dialog has to find it in the file.
    Connection other(jobPath);
    other.Execute("INSERT INTO PipeGroup (PipeCode, SortOrder, Finish, Color) VALUES ('PD4021', 5, 'Black', 'GREEN')");
    const int added = other.Scalar("SELECT MAX(ID) FROM PipeGroup").ToInt();
    InDialog(
        "mnuOptionsPGMove", "frmPGmove",
        [&](QWidget& dialog) { ClickCell(*dialog.findChild<Grid*>("grdPG"), added, "PipeDesc"); }, "btnMove");
    // The results are read through the other user's connection, which shows that the move was
    // written to the file and not only to the listing. The line also takes the colour of its new
    // group, and the group's count goes from nothing to 1.
    EXPECT_EQ(other.Scalar("SELECT PipeID FROM Line WHERE ID = ?", {first}).ToInt(), added);
    EXPECT_EQ(other.Scalar("SELECT ColorCode FROM Line WHERE ID = ?", {first}).ToText(), "GREEN");
    EXPECT_EQ(other.Scalar("SELECT ChildCount FROM PipeGroup WHERE ID = ?", {added}).ToInt(), 1);
}

TEST_F(StructureCommandsTest, ALineThatAnotherUserAddedToAGroupThatGoesIsKept) {
    const QString branch = db.Branches().BranchColumnOf(Job().Marks().branchIndex);
    // With PD4021 in size 2 not stocked at this branch and PD1021 named as its secondary pipe, the
    // break-up command has something to take out of the group. The column names end in the branch
    // of the open job.
    EditCatalogue("UPDATE Pipe SET Secondary" + branch + " = 'PD1021' WHERE Abbr = 'PD4021'");
    EditCatalogue("UPDATE Matl SET Branch" + branch + " = False WHERE Abbr = 'PD4021' AND Size1 = '2'");
    const int group = Job().groups[PipeGroup::ID];
    // The other user's line stays behind when the rest goes: a fitting, or in the group that is combined away.
    const std::tuple<const char*, const char*, bool, QString> commands[] = {
        {"mnuOptionsCombinePipeGroups", "similar pipe Groups", true, "SELECT MIN(ID) FROM PipeGroup"},
        {"mnuOptionsBreakupPipeGroup", "unavailable", false, "SELECT ID FROM PipeGroup WHERE PipeCode = 'PD4021'"}};
    // Both commands run on the same starting state, rebuilt at the top of each round: one group,
    // one line in it, and a copy of the group. What the first command left would otherwise decide
    // the result of the second.
    for (const auto& [command, question, combining, keeper] : commands) {
        SCOPED_TRACE(command);
        Job().file.Execute("DELETE FROM PipeGroup WHERE ID <> ?", {group});
        Job().file.Execute("DELETE FROM Line WHERE ID <> ?", {first});
        Job().file.Execute("UPDATE Line SET PipeID = ?", {group});
        // Only one group is left at this point, so the SELECT yields exactly one copy, alike in
        // pipe, finish, colour and end. Likeness is what makes the two candidates for combining.
        Job().file.Execute(
            "INSERT INTO PipeGroup (PipeCode, SortOrder, Finish, Color, EndOp) "
            "SELECT PipeCode, 2, Finish, Color, EndOp FROM PipeGroup");
        const int second = Job().file.Scalar("SELECT MAX(ID) FROM PipeGroup").ToInt();
        Choose(*window, "mnuOptionsRequerydata");
        Rest();
        // Their line goes where the command removes something: into the second group, which is
        // combined into the first, or into the original group, whose own line is moved out.
        const int theirs = combining ? second : group;
        Connection other(jobPath);
        // This insert comes after the listing has read its data again, so the command runs without
        // having loaded the line. Inserted any earlier, the line would be moved like the others
        // and the case would not be tested.
        other.Execute(
            "INSERT INTO Line (PipeID, SortOrder, Label, Qty, Abbr, Size1) VALUES (?, 9, 'THEIRS', 1, 'CAP', '2')",
            {theirs});
        prompts.Expect(question, Answer::Yes);
        if (combining)
            prompts.Expect("sort by Label", Answer::No);
        Choose(*window, command);
        Rest();
        // The group that must hold the line is looked up after the command has run. The count
        // below then makes sure that no line points to a group that is gone.
        EXPECT_EQ(other.Scalar("SELECT PipeID FROM Line WHERE Label = 'THEIRS'").ToInt(), other.Scalar(keeper).ToInt());
        EXPECT_EQ(other.Scalar("SELECT COUNT(*) FROM Line WHERE PipeID NOT IN (SELECT ID FROM PipeGroup)").ToInt(), 0);
    }
}

// The expected labels have no dot although two cases choose a dotted style. 14 letters and one
// character make 15, as do 13 letters and "13", and a dot would bring either to 16.
TEST_F(StructureCommandsTest, EveryPieceCutFromALongLabelHasALabelOfItsOwn) {
    QStringList numbers;
    // 260 feet in lengths of 21 give twelve full pieces, 252 feet, and a rest of 8, so 13 numbers
    // are needed. The cases of 50 feet use the first three.
    for (int piece = 1; piece <= 13; ++piece)
        numbers << QString::number(piece);
    const std::tuple<const char*, int, const char*, QStringList> cases[] = {
        {"ABCDEFGHIJKLMN", 50, "chkDotLabel", numbers.mid(0, 3)},
        {"ABCDEFGHIJKLM", 260, "chkDotLabel", numbers},
        {"ABCDEFGHIJKLMN", 50, "chkDotABCLabel", {"A", "B", "C"}},
        {"ABCDEFGHIJKLMN", 50, "chkABCLabel", {"A", "B", "C"}}};
    for (const auto& [label, feet, style, suffixes] : cases) {
        SCOPED_TRACE(style);
        // The pieces of the case before are removed and the remaining one is given its full length
        // and label again, which works because the first piece kept the ID in `first`.
        Job().file.Execute("DELETE FROM Line WHERE ID <> ?", {first});
        Job().file.Execute("UPDATE Line SET Label = ?, Feet = ?", {label, feet});
        Choose(*window, "mnuOptionsSynchData");
        ShowLine(Job(), Job().lines[Line::PipeID], first);
        InDialog(
            "mnuOptionsCutPipe", "frmCutPipe",
            [&](QWidget& dialog) {
                // The dialog keeps the choices of the cut before.
                if (!Find<QCheckBox>(dialog, "chkLabelSuffix").isChecked())
                    Click(dialog, "chkLabelSuffix");
                Settle();
                Click(dialog, style);
            },
            "btnOK");
        QStringList labels;
        for (const Row& line : Connection(jobPath).Query("SELECT Label FROM Line ORDER BY SortOrder"))
            labels << line.Trimmed(Line::Label);
        QStringList expected;
        for (const QString& suffix : suffixes)
            expected << label + suffix;
        EXPECT_EQ(labels, expected);
    }
}

TEST_F(StructureCommandsTest, AWeldedMainIsCutWithCouplingsAndTheSketchShowsEachPiece) {
    // Outlets 5, 20 and 21 feet along the main: the cut at 21 feet moves back to clear the last of them.
    for (const auto& [place, feet] : {std::pair(1, 5), {2, 15}, {3, 1}})
        Job().file.Execute(
            "INSERT INTO Outlets (LineID, SortOrder, Feet, Outlet, [Size], Orien) VALUES (?, ?, ?, 'P', '1', '1')",
            {first, place, feet});
    // The outlets and the weld mark are written to the file, so the listing has to be synchronised
    // again before the cut can take them into account.
    Job().file.Execute("UPDATE Line SET Welds = True");
    Choose(*window, "mnuOptionsSynchData");
    ShowLine(Job(), Job().lines[Line::PipeID], first);
    QString coupling;
    InDialog(
        "mnuOptionsCutPipe", "frmCutPipe",
        [&](QWidget& dialog) {
            EXPECT_EQ(TextOf(dialog, "edtLength"), "21");
            auto& fittings = Find<QComboBox>(dialog, "cboAbbr");
            // The entry is found by its description, and the part before the colon is the
            // abbreviation that the cut pieces should carry. If no entry matches, the index is -1
            // and the text empty, which the assertion after the dialog catches.
            fittings.setCurrentIndex(fittings.findText("Coupling", Qt::MatchContains));
            coupling = fittings.currentText().section(':', 0, 0).trimmed();
        },
        "btnOK");
    ASSERT_FALSE(coupling.isEmpty());

    const QString pieces = "SELECT ID, Label, Abbr, Inches FROM Line ORDER BY SortOrder";
    std::vector<std::pair<int, double>> placesOfOutlets;
    double start = 0;
    QStringList abbrs;
    for (const Row& piece : Job().file.Query(pieces)) {
        abbrs << piece.Trimmed(Line::Abbr);
        // Running counts from the start of the piece that holds the outlet. Adding the lengths of
        // the pieces before it gives the place along the whole main, which the cut must not
        // change. `start` therefore grows only after the outlets of a piece are read.
        for (const RowId id : Job().OutletsOf(piece[Line::ID]))
            placesOfOutlets.emplace_back(
                piece[Line::ID], start + FeetInchesTextToInches(Job().outlets.RowById(id)->Trimmed(Outlets::Running)));
        start += piece[Line::Inches];

        GoToId(Job().lines, piece[Line::ID]);
        JobGrid().FocusCurrent(GridLevel::Line);
        Rest();
        QWidget& sketch = Find(*window, "frmWeldSketch");
        // The sketch follows the focused line and is shown just for pieces that have outlets, so
        // it comes and goes as the loop steps through them.
        EXPECT_EQ(sketch.isVisible(), !Job().OutletsOf(piece[Line::ID]).empty());
        if (sketch.isVisible()) {
            EXPECT_EQ(TextOf(sketch, "lblLabel"), piece.Trimmed(Line::Label));
            EXPECT_EQ(FeetInchesTextToInches(TextOf(sketch, "lblLength")), piece[Line::Inches]);
            Screenshot(sketch, "frmWeldSketchOfAPiece");
        }
    }
    // The pieces still add up to 50 feet, and the second and third each carry a coupling.
    EXPECT_EQ(start, 600);
    EXPECT_EQ(abbrs.mid(1), QStringList({coupling, coupling}));
    ASSERT_EQ(placesOfOutlets.size(), 3U);
    EXPECT_EQ(placesOfOutlets[0], std::pair(first, 60.0));
    EXPECT_EQ(placesOfOutlets[1], std::pair(first, 240.0));
    // Outlets at 60 and 240 inches stay on the first piece. The last one, at 252, lies exactly
    // where a 21 foot cut would fall, so the cut comes before it and the outlet goes to another
    // piece.
    EXPECT_NE(placesOfOutlets[2].first, first);
    EXPECT_EQ(placesOfOutlets[2].second, 252);
}

TEST_F(StructureCommandsTest, ALineIsDraggedBelowAnother) {
    // The pipe is cut without the dialog. 252 inches are 21 feet, which gives three pieces,
    // labelled A1, A2 and A3.
    CutPipe(Job(), Scope::All(), {.longest = 252, .labels = CutLabels::Next});
    const WhenModal modal("frmMoveCopy", [](QWidget& dialog) { Click(dialog, "btnOK"); });
    const int last = LineIdsInScope(Job(), Scope::All()).back();
    DragBetween(JobGrid(), PointOfCell(JobGrid(), first, "colLLabel"), JobGrid(),
                PointOfCell(JobGrid(), last, "colLLabel"));
    Rest();
    EXPECT_EQ(ColumnTexts(JobGrid(), "colLLabel"), QStringList({"A2", "A3", "A1"}));
    // The listing stays on the dragged line at its new place.
    EXPECT_EQ(Job().lines[Line::ID], first);
}

TEST_F(StructureCommandsTest, APipeGroupDroppedBelowAllRowsGoesLast) {
    const int moved = Job().groups[PipeGroup::ID];
    CopyPipeGroup(Job(), ClipPipeGroup(Job(), moved), moved);
    // With the groups collapsed only two rows are left at the top, so the centre of the grid lies
    // below them and the drop hits no row.
    JobGrid().CollapseAll();
    Rest();
    const WhenModal modal("frmMoveCopy", [](QWidget& dialog) { Click(dialog, "btnOK"); });
    DragBetween(JobGrid(), PointOfCell(JobGrid(), moved, "colPPipeDesc"), JobGrid(),
                JobGrid().viewport()->rect().center());
    Rest();
    EXPECT_EQ(Job().groups.RowAt(1)[PipeGroup::ID], moved);
}

TEST_F(StructureCommandsTest, APipeTakesItsFittingAndOutletsToAnotherJob) {
    Job().file.Execute(
        "INSERT INTO Outlets (LineID, SortOrder, Feet, Outlet, [Size], Orien) VALUES (?, 1, 4, 'P', '1', '1')",
        {first});
    Job().file.Execute("UPDATE Line SET Welds = True");
    Choose(*window, "mnuOptionsSynchData");
    AddCombinedFittings(Job(), Scope::All(), {.abbr = "PLG", .size1 = "1"});
    ShowLine(Job(), Job().lines[Line::PipeID], first);
    const int plug = Job().lines[Line::AddFitFromID];
    ClickCell(JobGrid(), first, "colLLabel");
    // The Shift click extends the selection from the pipe to its plug, so the drag that starts on
    // the pipe carries both lines.
    ClickCell(JobGrid(), plug, "colLLabel", Qt::ShiftModifier);

    const auto otherHandle = Show(NewJobFile("Second.job"), 1);
    Listing& other = *dynamic_cast<TfrmListing&>(WindowInFront()).Opened();
    // Both listings show on the screen, one above the other, as a user lays them out to drag between them.
    const QRect screen = window->screen()->availableGeometry();
    const QRect top(screen.topLeft(), QSize(window->frameGeometry().width(), screen.height() / 2));
    PlaceWindow(other.window, top);
    PlaceWindow(*window, top.translated(0, top.height()));
    Rest();
    const WhenModal modal("frmMoveCopy", [](QWidget& dialog) { Click(dialog, "btnOK"); });
    DragBetween(JobGrid(), PointOfCell(JobGrid(), first, "colLLabel"), other.grid,
                PointOfCell(other.grid, other.job.groups[PipeGroup::ID], "colPPipeDesc"));
    Rest();

    // Both jobs must pass the same checks: the source keeps its pipe, plug and outlet, and the
    // target has its own. In each, the pipe and the plug must name one another by the IDs of that
    // job, and the outlet must belong to the pipe.
    for (const JobSession* job : {&Job(), &other.job}) {
        ASSERT_EQ(job->outlets.RecordCount(), 1);
        const Row& pipe = *job->FindLine(job->outlets.RowAt(0)[Outlets::LineID]);
        EXPECT_EQ(pipe[Line::Inches], 600);
        ASSERT_TRUE(job->FindLine(pipe[Line::AddFitFromID]));
        EXPECT_EQ((*job->FindLine(pipe[Line::AddFitFromID]))[Line::AddFitToID], pipe[Line::ID]);
    }
}

TEST_F(StructureCommandsTest, ALineDraggedToAnotherJobIsCopiedAndAnImportIsCombined) {
    const auto otherHandle = Show(NewJobFile("Second.job"), 1);
    Listing& other = *dynamic_cast<TfrmListing&>(WindowInFront()).Opened();
    {
        const WhenModal modal("frmMoveCopy", [](QWidget& dialog) {
            // Between two jobs the dialog offers no move, so confirming it copies and the source
            // keeps its line.
            EXPECT_FALSE(CanSee(dialog, "rdoMove"));
            Screenshot(dialog, "frmMoveCopy");
            Click(dialog, "btnOK");
        });
        // The drop is handed to the target grid directly, without mouse movements. The handler for
        // the dialog lives only in this block, so it does not reach into the import below.
        other.grid.Host().dropRows({Job(), GridLevel::Line, {first}, other.job.groups[PipeGroup::ID]});
    }
    EXPECT_EQ(other.job.lines[Line::Label], "A1");
    EXPECT_EQ(Job().lines.RecordCount(), 1);

    // The file choice is answered with the first job itself, so the import brings the line A1 a
    // second time, after the one that was dragged.
    context.windows.Provide<SelectFile>([](const SelectFile& request) {
        return SelectFile::Result{Answer::Ok, request.folder, {"Mill & Co.job"}};
    });
    Choose(other.window, "mnuOptionsImportJob");
    prompts.Expect("similar pipe Groups", Answer::Yes).Expect("sort by Label", Answer::Yes);
    Choose(other.window, "mnuOptionsCombinePipeGroups");
    Rest();
    // Items are combined within one pipe group, so the groups have to be combined first. Then the
    // two A1 lines of quantity 1 become one of quantity 2.
    Choose(other.window, "mnuOptionsCombinesameItemsWithinaPipeGroupIncreasingQty");
    EXPECT_EQ(other.job.groups.RecordCount(), 1);
    EXPECT_EQ(other.job.file.Scalar("SELECT Qty FROM Line WHERE Label = 'A1'").ToInt(), 2);
}

}  // namespace
}  // namespace korvel

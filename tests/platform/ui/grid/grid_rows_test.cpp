/*
 * Checks how the grid lays out, focuses, selects, sorts and drags rows over its three levels, and
 * how it keeps up with the datasets below them. Control runs both ways: clicks and keys move the
 * dataset cursors, and commands on the datasets move the focus and change the lines shown. `RowOf`
 * takes a level and an ID, with 0 for pipe groups, 1 for lines and 2 for outlets. Most
 * expectations read the focused cell or the texts of a column, so they follow from the few rows
 * that the fixture inserts.
 */
#include <QScrollBar>
#include <QTest>
#include <random>

#include "listing_grid.h"
#include "platform/ui/grid/grid_state.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using GridRows = ListingGrid;

TEST_F(GridRows, ExpandsOnlyWhatHasDetailsAndTheArrowsWalkAllLevels) {
    // Group 3 has no lines, so the click opens nothing and just the three groups are counted.
    ClickExpandButton(grid, 0, 3);
    EXPECT_EQ(grid.Tree().LineCount(), 3);
    ClickExpandButton(grid, 0, 1);
    ClickExpandButton(grid, 1, 11);
    QStringList visited;
    for (int step = 0; step < 5; ++step) {
        Type("{Down}");
        visited << FocusedCell(grid);
    }
    EXPECT_THAT(visited, ElementsAre("111 colOFeet", "112 colOFeet", "12 colLQty", "13 colLQty", "2 colPPipeCode"));

    ClickCell(grid, 112, "colOOutlet");
    // Focusing an outlet also puts the cursors of both levels above it on its line and its group.
    EXPECT_EQ(groups.Get("ID").ToInt(), 1);
    EXPECT_EQ(lines.Get("ID").ToInt(), 11);
    Screenshot(window, "grid-three-levels");
    EXPECT_TRUE(IsWholeAndReadable(window));

    // The H is still in the editor when the group closes over it. The focus has to go up to the
    // group, and the text must be stored on the way.
    Type("H");
    grid.SetExpanded(RowOf(grid, 0, 1), false);
    EXPECT_EQ(FocusedCell(grid), "1 colPPipeCode");
    EXPECT_EQ(job.Scalar("SELECT Outlet FROM Outlets WHERE ID = 112").ToText(), "H");
}

TEST_F(GridRows, TheFocusFollowsWhereACommandLeavesTheCursorNotWhereItWent) {
    GoToLine(12);
    QStringList heard;
    groupView.events.focusedRowChanged = [&] { heard << "group " + groups.Get("ID").ToText(); };
    lineView.events.focusedRowChanged = [&] { heard << "line " + lines.Get("ID").ToText(); };

    lines.Last();
    lines.Locate("ID", 12);
    outlets.Last();
    EXPECT_EQ(FocusedCell(grid), "12 colLQty");
    EXPECT_FALSE(grid.Tree().IsExpanded(RowOf(grid, 0, 2)));
    EXPECT_THAT(heard, IsEmpty());

    // This time the cursor stays in another group, so both levels report a change, the upper one
    // first.
    lines.Locate("ID", 21);
    EXPECT_EQ(FocusedCell(grid), "21 colLQty");
    groups.Locate("ID", 3);
    EXPECT_EQ(FocusedCell(grid), "3 colPPipeCode");
    EXPECT_THAT(heard, ElementsAre("group 2", "line 21", "group 3"));
}

TEST_F(GridRows, DeletingStaysInThePipeGroupAndEndsOnIt) {
    GoToLine(12);
    QStringList landed;
    for (int step = 0; step < 3; ++step) {
        lines.Delete();
        landed << FocusedCell(grid);
    }
    EXPECT_THAT(landed, ElementsAre("13 colLQty", "11 colLQty", "1 colPPipeCode"));
    EXPECT_EQ(grid.Tree().LineCount(), 3);
}

TEST_F(GridRows, RowByRowChangesLeaveTheSameLinesAsReadingAfresh) {
    // The fixed seed makes a build repeat the same steps on every run, so a failing step number
    // can be reproduced.
    std::mt19937 random(7);
    // Gives 0 to count - 1. The lower bound of 1 avoids a division by zero when a dataset has run
    // empty; the result is then 0.
    const auto upTo = [&](int count) { return static_cast<int>(random() % std::max(count, 1)); };
    const auto allLines = [&] {
        std::vector<GridLine> all;
        for (int index = 0; index < grid.Tree().LineCount(); ++index) {
            const GridLine& line = all.emplace_back(grid.Tree().LineAt(index));
            // For data lines, the way from row to index must undo the way from index to row.
            // Headers are left out because they carry the row of the group they belong to.
            EXPECT_TRUE(line.kind != GridLine::Kind::Data || grid.Tree().LineOf(line.row) == index);
        }
        return all;
    };
    // Holds the changes of all the steps and is never committed.
    const Transaction scratch(job);
    for (int step = 0; step < 600; ++step) {
        // Picks lines or outlets, so there is always a level above to take the master from.
        const int level = 1 + upTo(2);
        DataSet& data = *grid.Level(level).Data();
        DataSet& masters = *grid.Level(level - 1).Data();
        masters.MoveTo(upTo(masters.RecordCount()));
        data.MoveTo(upTo(data.RecordCount()));
        switch (upTo(6)) {
            case 0: data.Delete(); break;
            case 1:
            // Two of the six cases append and one deletes, which keeps the tables from running
            // dry. The fall through gives the new row its master, without which it would belong
            // under no row.
            case 2: data.Append(); [[fallthrough]];
            // On an existing row this moves it under another master, so it has to vanish from one
            // place and turn up in another.
            case 3: data.Set(grid.Level(level).LinkField(), masters.Get("ID")); break;
            case 4: lines.Shift("SortOrder", upTo(9), upTo(2) > 0 ? 1 : -2); break;
            default: lines.Set("SortOrder", upTo(9));
        }
        grid.Post();
        // Opens the master three times out of four and closes it otherwise, so changes also happen
        // under closed rows.
        grid.SetExpanded(grid.Focus().CursorOf(level - 1), upTo(4) > 0);
        // Taken before the reload below, because it has to show what the grid worked out from the
        // single changes alone.
        const std::vector<GridLine> followed = allLines();
        if (step % 10 == 0) {
            for (const int each : {0, 1, 2})
                grid.Tree().Reload(each);
            // Stops at the first difference, since later steps would only repeat it, and prints
            // the step.
            ASSERT_EQ(followed, allLines()) << step;
        }
    }
}

TEST_F(GridRows, SelectsInTheOrderClickedAndWithinOnePipeGroup) {
    GoToLine(21);
    GoToLine(13);
    ClickCell(grid, 11, "colLFeet", Qt::ControlModifier);
    ClickCell(grid, 12, "colLFeet", Qt::ControlModifier);
    EXPECT_THAT(grid.Selection().Keys(), ElementsAre(13, 11, 12));

    int selectedAtMenu = 0;
    lineView.events.contextMenu = [&](const GridClick&) { selectedAtMenu += grid.Selection().Count(); };
    // A right click on a row that is already selected keeps the whole selection, so the menu can
    // act on three lines.
    ClickCell(grid, 11, "colLFeet", {}, Qt::RightButton);
    EXPECT_EQ(selectedAtMenu, 3);

    ClickCell(grid, 13, "colLFeet");
    Type("{Shift+Up}");
    EXPECT_THAT(grid.Selection().Keys(), ElementsAre(13, 12));
    // A range from 13 to 21 would cross into another group, so the selection starts again with 21
    // alone.
    ClickCell(grid, 21, "colLFeet", Qt::ShiftModifier);
    EXPECT_THAT(grid.Selection().Keys(), ElementsAre(21));

    GoToLine(12);
    Type("{Ctrl+A}");
    lines.Update(RowOf(grid, 1, 13).id, [](Row& line) { line.Set("PipeID", 2); });
    EXPECT_THAT(grid.Selection().Keys(), ElementsAre(11, 12));
}

TEST_F(GridRows, ASecondClickEditsAndOneClickTicksABox) {
    GoToLine(11);
    ClickCell(grid, 12, "colLLabel");
    EXPECT_FALSE(grid.Editor().IsOpen());
    ClickCell(grid, 12, "colLLabel");
    EXPECT_TRUE(grid.Editor().IsOpen());
    ClickCell(grid, 13, "colLMarked");
    EXPECT_TRUE(lines.Get("Marked").ToBool());
}

TEST_F(GridRows, AHeaderSortsItsLevelAndAnEditedRowMovesOnlyWhenPosted) {
    GoToLine(12, "colLFeet");
    ClickHeader(grid, "colLFeet");
    EXPECT_THAT(ColumnTexts(grid, "colLFeet"), ElementsAre("3", "10", "21"));
    Type("30{Enter}");
    EXPECT_THAT(ColumnTexts(grid, "colLFeet"), ElementsAre("3", "30", "21"));
    grid.Post();
    EXPECT_THAT(ColumnTexts(grid, "colLFeet"), ElementsAre("3", "21", "30"));

    ClickHeader(grid, "colLEndOp");
    // The second click turns the order round, so TT comes before GG. Shift then adds Label as a
    // second key, which decides between the two TT lines, L1 and L2.
    ClickHeader(grid, "colLEndOp");
    ClickHeader(grid, "colLLabel", Qt::ShiftModifier);
    EXPECT_THAT(ColumnTexts(grid, "colLLabel"), ElementsAre("L1", "L2", "M1"));
    ClickHeader(grid, "colLLabel", Qt::ControlModifier);
    EXPECT_THAT(ColumnTexts(grid, "colLLabel"), ElementsAre("L2", "L1", "M1"));
}

TEST_F(GridRows, DragsTheSelectedLinesOntoAPipeGroupButNotOntoARowThatRefuses) {
    QStringList dropped;
    groupView.events.dragOver = [](const GridDrag& drag, const GridHit& hit) { return drag.level == 1 && hit.row; };
    groupView.events.drop = [&](const GridDrag& drag, const GridHit& hit) {
        for (const RowId id : drag.rows)
            dropped << lines.RowById(id)->Get("ID").ToText() + " on " + grid.Record(hit.row)->Get("ID").ToText();
    };
    GoToLine(13);
    ClickCell(grid, 11, "colLFeet", Qt::ControlModifier);

    const QPoint from = PointOfCell(grid, 13, "colLLabel");
    DragBetween(grid, from, grid, PointOfCell(grid, 12, "colLLabel"));
    // Escape is pressed while the mouse is still down over a group that would accept, so nothing
    // may be dropped.
    DragBetween(grid, from, grid, PointOfCell(grid, 2, "colPPipeCode"), [] { Type("{Esc}"); });
    DragBetween(grid, from, grid, PointOfCell(grid, 3, "colPPipeCode"));
    // The dragged line brings the whole selection along, in the order in which it was selected.
    EXPECT_THAT(dropped, ElementsAre("13 on 3", "11 on 3"));
    // A refused, a cancelled and a finished drag must each put the normal cursor back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GridRows, ADragIntoAnotherWindowScrollsItAtTheEdge) {
    AddLines(2, 60);
    DataSet all(job, "SELECT * FROM Line");
    Grid other("grdOther");
    GridView& view = other.AddLevel({.columns = {{.field = "ID"}}});
    view.Bind(&all);
    int droppedOn = 0;
    view.events.dragOver = [&](const GridDrag& drag, const GridHit& hit) { return drag.source == &grid && hit.row; };
    view.events.drop = [&](const GridDrag&, const GridHit& hit) { droppedOn = other.Tree().IndexOf(hit.row); };
    // The grid's window is 420 high and the other one starts at 460, so they do not cover each
    // other.
    window.move(0, 0);
    other.setGeometry(20, 460, 300, 200);
    other.show();
    GoToLine(12);

    // The target is five pixels above the lower edge. The mouse has to be held there until the
    // grid has scrolled at least two lines; letting go at once would drop on the first page.
    DragBetween(grid, PointOfCell(grid, 12, "colLLabel"), other, {30, other.viewport()->height() - 5},
                [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return other.Layout().TopLine() >= 2; })); });
    EXPECT_GT(droppedOn, other.Layout().PageLines());
}

TEST_F(GridRows, FarDownAPipeGroupItsHeadingsAndTheFixedBandStayInSight) {
    AddLines(1, 80);
    lineView.options.fitWidth = false;
    // With fitting switched off, a 700 wide column pushes Marked out of the 760 wide window, so
    // the grid has to scroll sideways as well.
    lineView.Column("colLAbbr").width = 700;
    GoToLine(11);
    Type("{PgDown}{PgDown}{PgDown}{End}");
    const GridRow group = RowOf(grid, 0, 1);
    const std::vector<GridLine> shown = grid.Layout().VisibleLines();
    // The group is scrolled far out of its own place, yet its row and the header of its lines stay
    // at the top.
    EXPECT_EQ(shown[0], (GridLine{GridLine::Kind::Data, group}));
    EXPECT_EQ(shown[2], (GridLine{GridLine::Kind::Header, group}));
    Screenshot(window, "grid-scrolled");

    for (int step = 0; step < 30; ++step) {
        Type("{Up}");
        const GridRow focused = grid.Focus().CurrentRow();
        for (const GridColumn* column : {lineView.FindColumn("colLQty"), lineView.FindColumn("colLMarked")}) {
            // Hit testing the middle of a cell must find that same cell. It would find something
            // else if the pinned headings covered the focused row or scrolled columns covered Qty.
            const GridHit hit = grid.Layout().HitTest(grid.Layout().CellRect(focused, *column).center());
            ASSERT_EQ(hit.row, focused);
            ASSERT_EQ(hit.column, column);
        }
    }
}

TEST_F(GridRows, AColumnsStyleWinsOverTheRowsAndTheRowsOverTheBands) {
    const CellStyle red{Qt::red, Qt::black};
    const CellStyle green{Qt::green, Qt::black};
    lineView.Band(1).contentStyle = {Qt::cyan};
    lineView.rowStyle = [&](const GridCell& cell) {
        return cell.row.Get("EndOp") == "TT" ? std::optional(green) : std::nullopt;
    };
    lineView.Column("colLFeet").style = [&](const GridCell& cell) {
        return cell.row.Get("Feet").ToInt() < 5 ? std::optional(red) : std::nullopt;
    };
    GoToLine(21);
    GoToLine(12, "colLLabel");
    const auto painted = [&](int line, const QString& column) {
        // Moves seven pixels up from the cell's point so that the background is read and not the
        // text.
        const QPoint point = PointOfCell(grid, line, column) - QPoint(0, 7);
        const QImage picture = grid.viewport()->grab().toImage();
        // The grabbed picture is in device pixels, so the point has to be scaled on dense screens.
        return picture.pixelColor(point * picture.devicePixelRatio());
    };
    EXPECT_EQ(painted(13, "colLFeet"), QColor(Qt::red));
    EXPECT_EQ(painted(13, "colLLabel"), QColor(Qt::green));
    EXPECT_EQ(painted(11, "colLLabel"), QColor(Qt::cyan));
    EXPECT_EQ(StyleOf(grid, 12, "colLLabel"), grid.colors.selected);
    Type("{Left}t");
    Screenshot(window, "grid-styles");
}

TEST_F(GridRows, ThePlaceIsRestoredByKeysOrAsNearAsWhatIsLeftAllows) {
    AddLines(1, 60);
    lines.Update(RowOf(grid, 1, 11).id, [](Row& line) { line.Set("SortOrder", 40); });
    grid.Focus().MoveTo(RowOf(grid, 2, 112), GridSelect::Only, outletView.FindColumn("colOOutlet"));
    grid.Layout().SetTopLine(grid.Layout().TopLine() + 3);
    const int top = grid.Layout().TopLine();
    const GridPlace place = SaveGridPlace(grid);

    DataSet reopened(job, "SELECT * FROM PipeGroup");
    // A new dataset is bound under the group view and the lines are read again, so the place can
    // be found only by its keys.
    groupView.Bind(&reopened);
    lines.Requery();
    reopened.Last();
    EXPECT_EQ(FocusedCell(grid), "3 colPPipeCode");
    RestoreGridPlace(grid, place);
    EXPECT_EQ(FocusedCell(grid), "112 colOOutlet");
    EXPECT_EQ(grid.Layout().TopLine(), top);

    job.Execute("DELETE FROM Line WHERE ID = 11");
    lines.Requery();
    RestoreGridPlace(grid, place);
    EXPECT_EQ(FocusedCell(grid), "12 colLQty");
}

TEST_F(GridRows, DraggedColumnsAndTheSortingComeBackFromTheirSavedText) {
    groupView.options.movableColumns = true;
    const QString designed = SaveGridColumns(groupView);
    // A copy from before the drags, kept to compare the width and the column with later on.
    const ColumnSpan code = grid.Layout().Spans(0).front();
    // Pulling the right edge of a header widens the column by 40. The next drag starts inside the
    // header and so moves the column behind its neighbour.
    DragBetween(grid, {code.Right(), 8}, grid, {code.Right() + 40, 8});
    DragBetween(grid, {code.left + 20, 8}, grid, {code.Right() + 100, 8});
    ClickHeader(grid, "colPPipeDesc");
    const QString arranged = SaveGridColumns(groupView);

    EXPECT_TRUE(RestoreGridColumns(groupView, designed));
    EXPECT_EQ(grid.Layout().Spans(0).front().column, code.column);
    // Damaged text is reported by the result, and the arranged text can still be restored after
    // it.
    EXPECT_FALSE(RestoreGridColumns(groupView, "{damaged"));
    EXPECT_TRUE(RestoreGridColumns(groupView, arranged));
    EXPECT_EQ(grid.Layout().Spans(0).back().column, code.column);
    EXPECT_EQ(grid.Layout().Spans(0).back().width, code.width + 40);
    EXPECT_THAT(ColumnTexts(grid, "colPPipeCode"), ElementsAre("PD4021", "PDXL21", "PG1021"));
}

}  // namespace
}  // namespace korvel

// A small job in a three-level grid, for the grid's own tests.
#pragma once

#include <gmock/gmock.h>

#include "kit/scratch_folder.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/database_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/tool_window.h"

namespace korvel {

/// Pipe group 1 holds lines 11 to 13, and line 11 outlets 111 and 112. Group 2 holds line 21; group 3 is empty.
class ListingGrid : public testing::Test {
protected:
    // Binds the levels from the top down, then shows the window and gives the grid the focus, so a
    // test can type straight away.
    ListingGrid() {
        groupView.Bind(&groups);
        lineView.Bind(&lines);
        outletView.Bind(&outlets);
        window.SetBody(&grid);
        window.resize(760, 420);
        ShowActive(window);
        grid.setFocus();
    }

    // Static because it runs while the members are still being initialised. It fills the file
    // through a connection of its own, which is gone before `job` opens the file, and hands the
    // path back so that the call can stand in the initialiser.
    static QString MakeJob(const QString& path) {
        CreateDatabase(path, R"(
            CREATE TABLE PipeGroup (ID COUNTER, PipeCode TEXT(12), PipeDesc TEXT(40));
            CREATE TABLE Line (ID COUNTER, PipeID LONG, SortOrder LONG, Qty LONG, EndOp TEXT(2), Label TEXT(6),
                               Feet LONG, FeetCC LONG, sInch TEXT(6), Abbr TEXT(8), Marked YESNO);
            CREATE TABLE Outlets (ID COUNTER, LineID LONG, Feet LONG, Outlet TEXT(4));)");
        Connection job(path);
        job.ExecuteScript(R"(
            INSERT INTO PipeGroup VALUES (1, 'PD4021', 'Black schedule 40'), (2, 'PG1021', 'Galvanized schedule 10'),
                                         (3, 'PDXL21', 'Black thin wall');
            INSERT INTO Line VALUES (11, 1, 1, 1, 'GG', 'M1', 21, 22, '0', 'GCR', 0),
                                    (12, 1, 2, 4, 'TT', 'L2', 10, 11, '6', 'EC', 0),
                                    (13, 1, 3, 2, 'TT', 'L1', 3, 4, '9.5', 'TC', 0),
                                    (21, 2, 1, 6, 'TG', 'B1', 8, 9, '3', 'CAPC', 0);
            INSERT INTO Outlets VALUES (111, 11, 5, 'P'), (112, 11, 12, 'G');)");
        return path;
    }

    // The order matters to the tests: TT is the first match for "t", and one step down from it is
    // TG.
    static LookupListPtr EndOps() {
        LookupListPtr list = MakeLookupList("EndOp", {{"EndOp"}, {"Desc", "Description"}});
        list->Add("TT", {"TT", "Thread x thread"});
        list->Add("TG", {"TG", "Thread x groove"});
        list->Add("GG", {"GG", "Groove x groove"});
        return list;
    }

    /// The field as it is in the file.
    QString Saved(int line, const QString& field) {
        // Asks the connection and not the `lines` dataset, so an edit that has not been posted
        // does not show. The line must exist, as the result is used unchecked.
        return job.QueryFirst("SELECT * FROM Line WHERE ID = ?", {line})->Get(field).ToText();
    }

    // Adds lines with order numbers from 10 up, after the fixture's own 1 to 3; the other fields
    // stay unset. The rows go in past the dataset, so it has to be read again afterwards.
    void AddLines(int group, int count) {
        Transaction adding(job);
        for (int i = 0; i < count; ++i)
            job.Execute("INSERT INTO Line (PipeID, SortOrder) VALUES (?, ?)", {group, 10 + i});
        adding.Commit();
        lines.Requery();
    }

    // Makes the line the only selected one and opens its group if need be. A failed assertion here
    // ends this helper but not the test that called it.
    void GoToLine(int id, const QString& column = "colLQty") {
        ASSERT_TRUE(grid.Focus().MoveTo(RowOf(grid, 1, id), GridSelect::Only, lineView.FindColumn(column)));
    }

    // The order of these members matters. Each one needs those above it: the folder holds the
    // file, the connection opens it, and the datasets read through the connection. Destruction
    // runs the other way, so the window goes before the datasets and the folder goes last.
    ScratchFolder folder;
    Connection job{MakeJob(folder.Path("Mill.job"))};
    DataSet groups{job, "SELECT * FROM PipeGroup"};
    DataSet lines{job, "SELECT * FROM Line ORDER BY PipeID, SortOrder"};
    DataSet outlets{job, "SELECT * FROM Outlets"};
    ToolWindow window{"frmListing", "Mill.job", WindowKind::Main};
    Grid& grid = *new Grid("grdLine");
    // The three `AddLevel` calls run in the order of the members and so number the levels 0, 1 and
    // 2, which the tests pass to `RowOf` and `Level`.
    GridView& groupView = grid.AddLevel(
        {.columns = {{.name = "colPPipeCode", .field = "PipeCode", .caption = "Pipe"},
                     {.name = "colPPipeDesc", .field = "PipeDesc", .caption = "Pipe Description", .readOnly = true}},
         .options = {.incrementalSearch = true}});
    // The link field ties a line to the ID of its group. Qty names no band and so falls into the
    // first, the one marked to stay in place; the other columns are in bands 1 and 2.
    GridView& lineView = grid.AddLevel(
        {.columns =
             {{.name = "colLQty", .field = "Qty"},
              {.name = "colLEndOp", .field = "EndOp", .band = 1, .list = EndOps()},
              {.name = "colLLabel", .field = "Label", .band = 1, .rules = {.upperCase = true}},
              {.name = "colLFeet", .field = "Feet", .band = 1},
              {.name = "colLsInch", .field = "sInch", .caption = "Inch", .band = 1, .rules = {.mask = "[0-9.]*"}},
              {.name = "colLAbbr", .field = "Abbr", .band = 2},
              {.name = "colLMarked", .field = "Marked", .band = 2}},
         .bands = {{"Qty", true}, {"Pipe"}, {"Material"}},
         .options = {.multiSelect = true, .fitWidth = true, .draggable = true},
         .linkField = "PipeID",
         .sort = {{"SortOrder"}}});
    GridView& outletView =
        grid.AddLevel({.columns = {{.name = "colOFeet", .field = "Feet"}, {.name = "colOOutlet", .field = "Outlet"}},
                       .linkField = "LineID"});
};

}  // namespace korvel

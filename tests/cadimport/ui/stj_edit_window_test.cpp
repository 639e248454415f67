#include "cadimport/ui/stj_edit_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>

#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "cadimport/tyl/tyl_import.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/requests/choose_folder.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/mod_db.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/scoped.h"
#include "platform/system/write_faults.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

// The members used here without a declaration (`context`, `db`, `folder`, `prompts`) come from
// `Shop`. The constructor adds the editor's own needs: admin mode, the editor's commands, an
// answer to the folder question and a parts database to check against.
class StjEditWindowTest : public testing::Test, protected Shop {
protected:
    StjEditWindowTest() {
        context.roles.adminMode = true;
        ProvideStjEditor(db);
        // Stands in for the folder dialog and answers Master each time, so the pipe check and
        // Populate run without anyone choosing. A test that needs another answer provides its own
        // chooser over this one before it opens the editor.
        context.windows.Provide<ChooseFolder>(
            [this](const ChooseFolder&) { return std::optional(folder.Path("Master")); });
        // Nothing reads keep.txt. Writing it makes the Master folder exist before the database
        // file is created in it.
        folder.Write("Master\\keep.txt");
        CreateDatabase(folder.Path("Master\\MasterDBPro.mdb"));
        // The two tables meet on PartNo: pipe code ZZ40 points to part P4, whose description is
        // 'Schedule 40 pipe'. The pipe check therefore has to bring ZZ40 into the stock list file
        // with that description as its ExampleDescription. Populate needs more columns than these,
        // so its own test builds Parts anew.
        Connection(folder.Path("Master\\MasterDBPro.mdb"))
            .ExecuteScript(
                "CREATE TABLE Parts (PartNo TEXT, Description TEXT, StockGroupID TEXT, SC_DOMESTIC TEXT);"
                "INSERT INTO Parts VALUES ('P4', 'Schedule 40 pipe', 'Pipe', 'Y');"
                "CREATE TABLE PipeDef (PipeCode TEXT, PartNo TEXT);"
                "INSERT INTO PipeDef VALUES ('ZZ40', 'P4');");
    }

    /// Opens the editor, which warns first that the next update undoes its changes, and runs `work` in it; `work`
    /// closes it.
    void Edit(const std::function<void(QWidget&)>& work) {
        // Both the modal handler and the expected warning must stand before Open, which does not
        // come back until the window is closed. Work that fails to close the window would leave
        // the test waiting inside Open.
        const WhenModal editor("frmSTJedit", work);
        prompts.Expect("Any changes to this table will be undone upon your next application Update.");
        context.windows.Open(EditStjTable{});
    }

    /// Imports the stock list Sample.TYL of the folder as the job MILL, as the import command does.
    void ImportSampleStockList() {
        // The ASSERT below returns from this helper only and not from the test that calls it.
        // Callers wrap the call in ASSERT_NO_FATAL_FAILURE so that a failed import stops them too.
        PromptingHost host{context, {}};
        const ConvertRequest request{.type = SourceType::Tyl,
                                     .jobFolder = folder.Path(),
                                     .jobName = "MILL",
                                     .sourceFolder = folder.Path(),
                                     .sourceName = "Sample"};
        ASSERT_TRUE(ConvertToJob(db, request, host, {.reader = TylImport}).done);
    }

    /// Opens the editor as `Edit` does, switched to editing, and runs `work` on its material grid and the grid's rows.
    void EditMaterial(const std::function<void(QWidget&, Grid&, DataSet&)>& work) {
        // The grid and its rows belong to the open window, so they are looked up inside the work
        // and handed on by reference. They must not be kept for use after the window has closed.
        Edit([&](QWidget& window) {
            Click(window, "radEdit");
            Grid& items = Find<Grid>(window, "grdMaterial");
            work(window, items, *items.Level().Data());
        });
    }
};

TEST_F(StjEditWindowTest, TheWordsFilterAndThePipeCheckWorkFromTheWindowAndTheJobsBranchStays) {
    // Taken before the editor opens and compared after it closes, to show that working in the
    // window leaves the current job's branch where it was.
    const int branch = context.job.currentBranchIndex;
    Edit([&](QWidget& window) {
        EXPECT_EQ(TextOf(window, "lblHeading"), "Master TYL to JOB table Edit");
        Grid& items = Find<Grid>(window, "grdMaterial");
        // The unfiltered count is the measure for the filter: "galvanized" must leave fewer rows
        // than this.
        const int all = items.Level().Data()->RecordCount();
        // Tab leaves the box, and the filter takes effect on leaving. The grid is read only after
        // Settle.
        TypeInto(window, "edtLimit", "galvanized{Tab}");
        Settle();
        EXPECT_GT(all, items.Level().Data()->RecordCount());
        // Two words limit the list to descriptions that hold both of them. They need not stand
        // side by side, which is why the loop looks for each word separately.
        TypeInto(window, "edtLimit", "90 threaded{Tab}");
        Settle();
        for (const QString& description : ColumnTexts(items, "Description"))
            EXPECT_TRUE(description.contains("90") && description.contains("threaded")) << description.toStdString();
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "stj_edit_material");

        Click(window, "radEdit");
        DataSet& rows = *items.Level().Data();
        // Only Abbr is set here. Desc must be filled in by the time the row is posted, as a result
        // of the abbreviation.
        rows.Edit().Set("Abbr", "TC");
        rows.Post();
        EXPECT_EQ(rows.Current().Trimmed("Desc").isEmpty(), false);

        Click(window, "mnuPipe");
        // The check takes its folder from the fixture's chooser, so it reads
        // Master\MasterDBPro.mdb and adds the one pipe defined there, ZZ40.
        Click(window, "btnCkMasterDBPro");
        Grid& pipes = Find<Grid>(window, "grdPipe");
        EXPECT_TRUE(ColumnTexts(pipes, "PipeCode").contains("ZZ40"));
        Screenshot(window, "stj_edit_pipe");
        Click(window, "btnDone");
    });
    EXPECT_EQ(context.job.currentBranchIndex, branch);
    // Read after the window has closed, from the file itself, so the check covers what was saved
    // and not just what the grid showed.
    Connection stj(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly);
    EXPECT_EQ(stj.Scalar("SELECT ExampleDescription FROM Pipe WHERE PipeCode = 'ZZ40'").ToText(), "Schedule 40 pipe");
}

TEST_F(StjEditWindowTest, OutletsStandByTheirWeldOutletAndOrientationsByTheirOrientation) {
    Edit([&](QWidget& window) {
        // A page's name forms both its menu item and its grid, as in mnuOutlet and grdOutlet,
        // while the column that orders it is named separately: outlets go by WeldOutlet,
        // orientations by Orien.
        const std::pair<const char*, const char*> pages[] = {{"Outlet", "WeldOutlet"}, {"Orien", "Orien"}};
        for (const auto& [page, column] : pages) {
            Click(window, QString("mnu") + page);
            // `sorted` starts as a copy of `shown` and is then sorted without regard to case; the
            // grid is in order when the two still match. More than one row is required because a
            // single row would match in any order.
            QStringList shown = ColumnTexts(Find<Grid>(window, QString("grd") + page), column), sorted = shown;
            sorted.sort(Qt::CaseInsensitive);
            EXPECT_GT(shown.size(), 1) << page;
            EXPECT_EQ(shown, sorted) << page;
        }
        Click(window, "btnDone");
    });
}

TEST_F(StjEditWindowTest, ARightClickOnASizeOffersTheFamilysSizesAndAPickSetsThem) {
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        ASSERT_TRUE(rows.Locate("PartNo", "EL90T-1"));
        // The ID is kept because the clicks below name their row by ID, whatever row the data set
        // stands on by then.
        const Value id = rows.Current().Get("ID");
        ClickCell(items, id, "Size1", {}, Qt::RightButton);
        Settle();
        auto& sizes = Find<QComboBox>(window, "cbxSizes");
        ASSERT_TRUE(sizes.isVisible());
        ASSERT_GT(sizes.count(), 1);
        EXPECT_EQ(sizes.currentText().trimmed(), "1");
        // This closes only the dropped list. The box itself stays over the cell, and picking a
        // size is what must take it away.
        sizes.hidePopup();
        // Takes an entry that differs from the one shown, so that a pick that did nothing could
        // not pass: index 1 when the box stands on 0, otherwise index 0.
        const int other = sizes.currentIndex() == 0 ? 1 : 0;
        const QString picked = sizes.itemText(other).trimmed();
        sizes.setCurrentIndex(other);
        // Setting the index from code does not make a QComboBox emit `activated`, which Qt keeps
        // for a choice by the user. It is emitted by hand so that the window sees a pick.
        Q_EMIT sizes.activated(other);
        Settle();
        EXPECT_FALSE(sizes.isVisible());
        // An entry may join several sizes with an x, and Size1 gets the part before the first one:
        // "2 x 1" would give "2". An entry with no x is taken whole. The row is fetched again by
        // its ID because the pick has changed it.
        EXPECT_EQ(rows.RowById(rows.CurrentId())->Trimmed("Size1"), picked.section('x', 0, 0).trimmed());
        ClickCell(items, id, "Size3", {}, Qt::RightButton);  // the family has one size
        Settle();
        EXPECT_FALSE(sizes.isVisible());
        Click(window, "btnDone");
    });
}

// Typing a digit in a size cell opens the family's sizes on the first that begins with it; Enter takes it.
TEST_F(StjEditWindowTest, ADigitOrInsertInASizeCellOpensTheSizesAndEnterSetsThem) {
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        ASSERT_TRUE(rows.Locate("PartNo", "EL90T-1"));
        const Value id = rows.Current().Get("ID");
        auto& sizes = Find<QComboBox>(window, "cbxSizes");
        // A plain left click only puts the focus in the size cell; unlike the right click it opens
        // no box, so what follows is due to the keys alone.
        ClickCell(items, id, "Size1");
        // A slash is no digit: it must neither open the box nor replace the size "1" in the cell.
        Type("/");
        Settle();
        EXPECT_FALSE(sizes.isVisible());
        EXPECT_EQ(rows.Current().Trimmed("Size1"), "1") << "the slash is not taken";
        Type("2");
        Settle();
        ASSERT_TRUE(sizes.isVisible());
        EXPECT_EQ(sizes.currentText().trimmed(), "2");
        Type("{Enter}");
        Settle();
        EXPECT_FALSE(sizes.isVisible());
        // The editor is still open here. Reading "2" over a second connection shows that Enter
        // writes the size to the file at once, without waiting for btnDone.
        EXPECT_EQ(Connection(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly)
                      .Scalar("SELECT Size1 FROM Item WHERE ID = ?", {id})
                      .ToText(),
                  "2");
        Type("{Insert}");  // the grid has the focus back
        Settle();
        ASSERT_TRUE(sizes.isVisible());
        EXPECT_EQ(sizes.currentText().trimmed(), "2") << "on the row's own size";
        Type("{Escape}");
        Settle();
        EXPECT_FALSE(sizes.isVisible());
        // radSearch leaves editing. The same kind of keystroke that opened the box above must now
        // be left to the grid's search.
        Click(window, "radSearch");
        ClickCell(items, id, "Size1");
        Type("3");
        Settle();
        EXPECT_FALSE(sizes.isVisible()) << "a search, not a size, while searching";
        Click(window, "btnDone");
    });
}

// A family whose first size is blank opens no box, and the row keeps its own sizes, whatever the box held before.
TEST_F(StjEditWindowTest, AFamilyWithABlankFirstSizeOpensNothingAndKeepsTheRowsSizes) {
    // Added before the editor opens. It gives the elbow's abbreviation, EC, a catalogue entry with
    // a blank size.
    EditCatalogue("INSERT INTO Matl (ListNo, Abbr, Size1, Finish) VALUES ('99-BLANK', 'EC', '', 'Black')");
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        auto& sizes = Find<QComboBox>(window, "cbxSizes");
        // The cap is opened first and given "3", so the shared box has contents and a chosen entry
        // left over. If the elbow wrongly took these over, its Size1 would turn from "1" into "3"
        // and the checks below would catch it.
        ASSERT_TRUE(rows.Locate("PartNo", "CAPT-2"));
        ClickCell(items, rows.Current().Get("ID"), "Size1", {}, Qt::RightButton);
        Settle();
        ASSERT_TRUE(sizes.isVisible());
        sizes.hidePopup();
        const int other = sizes.findText("3");
        // `findText` gives -1 when no entry matches, so this stops the test before a missing size
        // is used as an index.
        ASSERT_GE(other, 0);
        sizes.setCurrentIndex(other);
        Q_EMIT sizes.activated(other);
        Settle();
        ASSERT_TRUE(rows.Locate("PartNo", "EL90T-1"));
        const Value elbow = rows.Current().Get("ID");
        ClickCell(items, elbow, "Size1", {}, Qt::RightButton);
        Settle();
        EXPECT_FALSE(sizes.isVisible());
        // Puts the data set back on the elbow by ID before its size is read, so the check does not
        // depend on where the click left the current row.
        ASSERT_TRUE(rows.Locate("ID", elbow));
        EXPECT_EQ(rows.Current().Trimmed("Size1"), "1");
        Click(window, "btnDone");
    });
    EXPECT_EQ(Connection(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly)
                  .Scalar("SELECT Size1 FROM Item WHERE PartNo = 'EL90T-1'")
                  .ToText(),
              "1");
}

// The box of sizes serves the row it was opened on: left for another row, or escaped, it goes and changes nothing.
TEST_F(StjEditWindowTest, ASizeBoxLeftOrEscapedGoesAndChangesNoRow) {
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        ASSERT_TRUE(rows.Locate("PartNo", "EL90T-1"));
        const Value opened = rows.Current().Get("ID");
        // Locate moves the current row, so the ID and size of each part are read directly after it
        // is found. `sizesOfOther` is the value that must still be there at the end.
        ASSERT_TRUE(rows.Locate("PartNo", "EL90T-2"));
        const Value other = rows.Current().Get("ID");
        const QString sizesOfOther = rows.Current().Trimmed("Size1");
        auto& sizes = Find<QComboBox>(window, "cbxSizes");

        ClickCell(items, opened, "Size1", {}, Qt::RightButton);
        Settle();
        ASSERT_TRUE(sizes.isVisible());
        // With the list folded up and the box itself still showing, its disappearance below can be
        // put down to the click on another row.
        sizes.hidePopup();
        ClickCell(items, other, "PartNo");
        Settle();
        EXPECT_FALSE(sizes.isVisible()) << "left for another row";

        ClickCell(items, opened, "Size1", {}, Qt::RightButton);
        Settle();
        ASSERT_TRUE(sizes.isVisible());
        Type("{Escape}");
        Settle();
        EXPECT_FALSE(sizes.isVisible()) << "escaped";
        // Escape must be used up by the box. It must not go on to the window and close the editor
        // as well.
        EXPECT_TRUE(window.isVisible());
        ASSERT_TRUE(rows.Locate("PartNo", "EL90T-2"));
        EXPECT_EQ(rows.Current().Trimmed("Size1"), sizesOfOther);
        Click(window, "btnDone");
    });
}

TEST_F(StjEditWindowTest, AnAbbreviationGivenToSelectedRowsDescribesThemAndTheLastRowsGoTogether) {
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        const int count = rows.RecordCount();
        // The test works back from the end of the list: it deletes the last three rows and then
        // expects the position count - 4, which exists only with four rows or more.
        ASSERT_GE(count, 4);
        const Value last = rows.RowAt(count - 1).Get("ID"), before = rows.RowAt(count - 2).Get("ID");
        ClickCell(items, before, "PartNo");
        // Control adds the row to the selection where a plain click would replace it. Two rows are
        // then selected, which is the number the question names.
        ClickCell(items, last, "PartNo", Qt::ControlModifier);
        // The answer is given in small letters while the rows and the file are checked for "TC",
        // so the command has to turn it into capitals before it looks up the description.
        prompts.ExpectInput("Enter Abbr for the 2 items", "tc");
        Choose(window, "mnuChangeAbbr");
        const QString description = db.Abbrs().GetAbbrDescTrimmed("TC");
        for (const int position : {count - 2, count - 1}) {
            EXPECT_EQ(rows.RowAt(position).Trimmed("Abbr"), "TC");
            EXPECT_EQ(rows.RowAt(position).Trimmed("Desc"), description);
        }
        Connection stj(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly);
        // Counts a row only when both its abbreviation and its description reached the file, and
        // does so while the window is open. The new abbreviation is thus saved by the command
        // itself.
        EXPECT_EQ(stj.Scalar("SELECT COUNT(*) FROM Item WHERE ID IN (?, ?) AND Abbr = 'TC' AND Desc = ?",
                             {before, last, description})
                      .ToInt(),
                  2);

        // The two rows are still selected after the change of abbreviation, so adding one more
        // makes the three that the next question counts.
        ClickCell(items, rows.RowAt(count - 3).Get("ID"), "PartNo", Qt::ControlModifier);
        prompts.Expect("Are you sure you want to remove 3 items from the list?", Answer::Yes);
        Choose(window, "mnuDeleteSelected");
        EXPECT_EQ(rows.RecordCount(), count - 3);
        // The position moves to the last row that is left. With 10 rows, those at 7, 8 and 9 go, 7
        // remain and the position is 6, which is count - 4.
        EXPECT_EQ(rows.Position(), count - 4);
        Click(window, "btnDone");
    });
    prompts.Verify();
}

// The question names the one row that is deleted, though the focus has stayed on a row taken out of the selection.
TEST_F(StjEditWindowTest, DeletingTheOneSelectedRowNamesThatRow) {
    Edit([&](QWidget& window) {
        Grid& items = Find<Grid>(window, "grdMaterial");
        DataSet& rows = *items.Level().Data();
        ASSERT_GE(rows.RecordCount(), 2);
        const Row first = rows.RowAt(0), second = rows.RowAt(1);
        ClickCell(items, first.Get("ID"), "PartNo");
        // The first of these two clicks adds the second row to the selection and the next takes it
        // out again. The focus ends on the second row while only the first is selected, and the
        // deletion must go by the selection.
        ClickCell(items, second.Get("ID"), "PartNo", Qt::ControlModifier);
        ClickCell(items, second.Get("ID"), "PartNo", Qt::ControlModifier);
        prompts.Expect("Are you sure you want to remove " + first.Trimmed("PartNo") + " ?", Answer::Yes);
        Choose(window, "mnuDeleteSelected");
        prompts.Verify();
        // The data set is searched for both rows: the focused one must have stayed, and the one
        // named in the question must be gone.
        EXPECT_TRUE(rows.Locate("ID", second.Get("ID")));
        EXPECT_FALSE(rows.Locate("ID", first.Get("ID")));
        Click(window, "btnDone");
    });
}

// Each page's Delete button asks by the row's own names; the material page's takes every selected row.
TEST_F(StjEditWindowTest, EachPagesDeleteButtonAsksByTheRowAndRemovesItFromTheFile) {
    const QString path = context.folders.dataFolder + "Korvel.stj";
    // Opens a new connection at every call, so the counts before and after the editor come from
    // the file as it stands at that moment.
    const auto count = [&](const QString& table) {
        return Connection(path, OpenMode::ReadOnly).Scalar("SELECT COUNT(*) FROM " + table).ToInt();
    };
    const int items = count("Item"), pipes = count("Pipe"), ends = count("EndOp");
    ASSERT_GE(pipes, 1);
    ASSERT_GE(ends, 1);
    Edit([&](QWidget& window) {
        Grid& material = Find<Grid>(window, "grdMaterial");
        DataSet& rows = *material.Level().Data();
        ClickCell(material, rows.RowAt(0).Get("ID"), "PartNo");
        ClickCell(material, rows.RowAt(1).Get("ID"), "PartNo", Qt::ControlModifier);
        prompts.Expect("Are you sure you want to remove 2 items from the list?", Answer::Yes);
        Click(window, "btnDeleteMaterial");

        Click(window, "mnuPipe");
        const Row pipe = Find<Grid>(window, "grdPipe").Level().Data()->Current();
        // The same row is asked about twice. After No the second question must still name it, and
        // the count below falls by one and not by two, so No deleted nothing.
        prompts.Expect("Delete entry " + pipe.Trimmed("abbr"), Answer::No);
        Click(window, "btnDeletePipe");
        prompts.Expect("Delete entry " + pipe.Trimmed("abbr"), Answer::Yes);
        Click(window, "btnDeletePipe");

        Click(window, "mnuEndOp");
        const Row end = Find<Grid>(window, "grdEndOp").Level().Data()->Current();
        // An end is named by two of its fields, EndPrep and EndOp, where a pipe is named by its
        // abbr alone.
        prompts.Expect("Delete entry " + end.Trimmed("EndPrep") + " : " + end.Trimmed("EndOp"), Answer::Yes);
        Click(window, "btnDeleteEndOp");
        Click(window, "btnDone");
    });
    prompts.Verify();
    EXPECT_EQ(count("Item"), items - 2);
    EXPECT_EQ(count("Pipe"), pipes - 1);
    EXPECT_EQ(count("EndOp"), ends - 1);
}

// A row added by hand is typed from its first cell and saved with the rest when the window closes.
TEST_F(StjEditWindowTest, AnAddedRowIsTypedFromItsFirstCellAndSaved) {
    Edit([&](QWidget& window) {
        Click(window, "radEdit");
        Click(window, "btnAddMaterial");
        // No cell is clicked first. The keys can reach the new row only if the Add button leaves
        // the focus in its first cell, and the text typed there must end up in PartNo.
        Type("{F2}newp-1{Enter}");
        Click(window, "mnuOrien");
        Click(window, "btnAddOrien");
        Type("{F2}zq{Enter}");
        Click(window, "btnDone");
    });
    Connection stj(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly);
    // The codes were typed as newp-1 and zq and are looked for in capitals, so this also checks
    // that both columns are converted on the way to the file.
    EXPECT_EQ(stj.Scalar("SELECT COUNT(*) FROM Item WHERE PartNo = 'NEWP-1'").ToInt(), 1);
    EXPECT_EQ(stj.Scalar("SELECT COUNT(*) FROM Orien WHERE TYLOrien = 'ZQ'").ToInt(), 1);
}

// What is typed in a cell is checked against the catalogue when the row is saved, and the file keeps the flags.
TEST_F(StjEditWindowTest, ATypedItemIsCompletedAndFlaggedInTheFile) {
    // Prepares the two special cases before the editor opens: E45C is marked FtInchEqualSize1, and
    // the assembly entry for CC is marked UseSize3AsSize1. The flags expected for EL45T-2 and
    // CPLT-2 at the end follow from these.
    EditCatalogue(
        "UPDATE Abbr SET FtInchEqualSize1 = True WHERE Abbr = 'E45C';"
        "INSERT INTO Assembly (MatlAbbr, Abbr, UseSize3AsSize1) VALUES ('CC', 'CC', True)");
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        // Finds the part, opens the cell with F2, empties it and types the new text. With empty
        // `keys` it simply clears the cell. Enter ends the entry, and the row is located anew at
        // every call because the one before worked on another cell.
        const auto type = [&](const char* part, const char* column, const QString& keys) {
            ASSERT_TRUE(rows.Locate("PartNo", part));
            ClickCell(items, rows.Current().Get("ID"), column);
            Type("{F2}{Ctrl+A}{Backspace}" + keys + "{Enter}");
            Settle();
        };
        type("EL90T-1", "Abbr", "");
        // EL90T-2 is emptied like EL90T-1 and then given "ec". That shows a row can be completed
        // again after its abbreviation was cleared, while EL90T-1 shows what a cleared row keeps.
        type("EL90T-2", "Abbr", "");
        type("EL90T-2", "Abbr", "ec");
        type("EL45T-2", "Size1", "");  // a length that must be given
        type("CPLT-2", "Size1", "2");  // whose part is named by Size3
        Click(window, "btnDone");
    });

    Connection stj(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly);
    const auto saved = [&stj](const char* part) {
        // The query result is dereferenced without a test, so `part` must name an item that is in
        // the file.
        const Row row = *stj.QueryFirst("SELECT * FROM Item WHERE PartNo = ?", {QString(part)});
        // Sums a row up as abbreviation, finish, description, whether it has a list number, and
        // then the names of the flags that are set, joined by commas. A row with nothing found
        // gives three empty texts first, hence ",,,no list number".
        QStringList facts = {row.Trimmed("Abbr"), row.Trimmed("Finish"), row.Trimmed("Desc")};
        facts << (row.Trimmed("ListNo").isEmpty() ? "no list number" : "list number");
        for (const char* flag : {"BadSize1", "BadSize2", "BadSize3", "BadSize4", "BadFinish", "BadBranch"})
            if (row.Get(flag).ToBool())
                facts << flag;
        return facts.join(',');
    };
    EXPECT_EQ(saved("EL90T-1"), ",,,no list number");
    EXPECT_EQ(saved("EL90T-2"), "EC,Black,CI 90 Elbow,list number");
    EXPECT_EQ(saved("EL45T-2"), "E45C,Black,CI 45 Elbow,no list number,BadSize1");
    // Size1 was the cell typed in, but the flag raised is BadSize3, since this abbreviation has
    // its part named by Size3.
    EXPECT_EQ(saved("CPLT-2"), "CC,Black,CI Coupling,list number,BadSize3");
}

// SprinkCad's part numbers and the catalogue's abbreviations are capitals; a finish that the catalogue does not
// list is kept in the letters it was typed in, on the material page and the pipe page alike, and one that it lists
// takes the catalogue's spelling.
TEST_F(StjEditWindowTest, AFinishTypedKeepsItsLettersWhileTheCodesBecomeCapitals) {
    Edit([&](QWidget& window) {
        Click(window, "radEdit");
        const auto type = [&](const char* page, const char* key, const char* code, const char* column,
                              const QString& keys) {
            // The material page is the one shown when the window opens, so it needs no menu click.
            // Building a QString makes this compare the text and not two pointers.
            if (page != QString("Material"))
                Click(window, QString("mnu") + page);
            Grid& grid = Find<Grid>(window, QString("grd") + page);
            DataSet& rows = *grid.Level().Data();
            ASSERT_TRUE(rows.Locate(key, code)) << code;
            ClickCell(grid, rows.Current().Get("ID"), column);
            Type("{F2}{Ctrl+A}{Backspace}" + keys + "{Enter}");
            Settle();
        };
        type("Material", "PartNo", "EL90T-1", "Finish", "Satin");
        type("Material", "PartNo", "EL90T-2", "Finish", "galvanized");
        type("Material", "PartNo", "CPLT-2", "Abbr", "ec");
        // The first pipe of the grid is taken whatever its code is. The check at the end reads the
        // lowest PipeCode in the file, so it relies on the grid listing its pipes in the order of
        // that code.
        const QString pipe = Find<Grid>(window, "grdPipe").Level().Data()->RowAt(0).Trimmed("PipeCode");
        // The pointer from `toLatin1` is good only until the end of this statement, which is long
        // enough for the call because `type` does not keep it.
        type("Pipe", "PipeCode", pipe.toLatin1().constData(), "Finish", "Satin");
        Click(window, "btnDone");
    });

    Connection stj(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly);
    const auto item = [&stj](const char* part, const char* column) {
        return stj.QueryFirst("SELECT * FROM Item WHERE PartNo = ?", {QString(part)})->Get(column).ToText().trimmed();
    };
    EXPECT_EQ(item("EL90T-1", "Finish"), "Satin");
    EXPECT_EQ(item("EL90T-2", "Finish"), "Galvanized");
    EXPECT_EQ(item("CPLT-2", "Abbr"), "EC");
    EXPECT_EQ(stj.Scalar("SELECT Finish FROM Pipe ORDER BY PipeCode LIMIT 1").ToText().trimmed(), "Satin");
}

TEST_F(StjEditWindowTest, AStockListImportLeavesAnOpenEditorAndItsPendingEditAlone) {
    context.folders.stjFolder = folder.Path("Custom\\");
    context.folders.stjFileName = "Mine.stj";
    folder.Write("Custom\\Mine.stj", ReadFileBytes(context.folders.dataFolder + "Korvel.stj"));
    // Unlike `EditStjTable`, this command comes back with the window still open, so no modal
    // handler is used. The editor has to be found among the application's top-level windows, and
    // the visibility test passes over closed ones.
    context.windows.Open(EditStjFile{});
    QWidget* editor = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmSTJedit" && window->isVisible())
            editor = window;
    ASSERT_TRUE(editor);
    ShowActive(*editor);
    Click(*editor, "radEdit");
    DataSet& items = *Find<Grid>(*editor, "grdMaterial").Level().Data();
    const Value id = items.Current().Get("ID");
    // Put into editing but not posted on purpose: the import has to run while this row is still
    // pending.
    items.Edit().Set("Description", "Typed before the import");

    QFile sample(QString(KORVEL_EXAMPLES) + "Sample.TYL");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    folder.Write("Sample.TYL", sample.readAll());
    prompts.Allow("");
    ASSERT_NO_FATAL_FAILURE(ImportSampleStockList());
    // Shows that the import did produce lines, so the checks on the editor below come after an
    // import that really ran.
    EXPECT_FALSE(Connection(folder.Path("MILL.job"), OpenMode::ReadOnly).Query("SELECT * FROM Line").empty());

    EXPECT_TRUE(items.IsEditing());
    EXPECT_EQ(items.Current().Trimmed("Description"), "Typed before the import");
    Click(*editor, "btnDone");
    // Done must both save the pending row to Mine.stj and clear the flag that marks a translation
    // editor as open.
    EXPECT_FALSE(context.flags.translationEditorOpen);
    Connection stj(folder.Path("Custom\\Mine.stj"), OpenMode::ReadOnly);
    EXPECT_EQ(stj.Scalar("SELECT Description FROM Item WHERE ID = ?", {id}).ToText(), "Typed before the import");
}

TEST_F(StjEditWindowTest, TheDefaultFileAsksFirstAndTheOpenEditorHoldsTheImportMenus) {
    // Points the custom file at the installed one, which makes the command ask before it opens. No
    // must leave the open flag unset; Yes opens the window and sets it.
    context.folders.stjFolder = context.folders.dataFolder;
    context.folders.stjFileName = "Korvel.stj";
    prompts.Expect("You are about to edit the installed default STL file.", Answer::No);
    context.windows.Open(EditStjFile{});
    EXPECT_FALSE(context.flags.translationEditorOpen);
    prompts.Expect("You are about to edit the installed default STL file.", Answer::Yes);
    context.windows.Open(EditStjFile{});
    EXPECT_TRUE(context.flags.translationEditorOpen);
    prompts.Verify();
}

// Opening the file's editor again replaces the one left open, which keeps what was typed in it.
TEST_F(StjEditWindowTest, ASecondEditorOfTheFileReplacesTheFirstWhichKeepsItsEdit) {
    context.folders.stjFolder = folder.Path("Custom\\");
    context.folders.stjFileName = "Mine.stj";
    folder.Write("Custom\\Mine.stj", ReadFileBytes(context.folders.dataFolder + "Korvel.stj"));
    // Counts the visible editors by adding up true as 1 and false as 0. A replaced window that
    // still exists but is hidden does not count.
    const auto editors = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->objectName() == "frmSTJedit" && window->isVisible();
        return count;
    };
    context.windows.Open(EditStjFile{});
    ASSERT_EQ(editors(), 1);
    QWidget* first = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmSTJedit" && window->isVisible())
            first = window;
    ShowActive(*first);
    Click(*first, "radEdit");
    Click(*first, "mnuEndOp");
    Grid& grid = Find<Grid>(*first, "grdEndOp");
    ClickCell(grid, grid.Level().Data()->RowAt(0).Get("ID"), "Desc");
    // There is no Enter at the end, so the cell is still open for typing when the second editor is
    // asked for. Replacing the window has to finish the entry and save the row.
    Type("{F2}{Ctrl+A}{Backspace}Left typed");
    context.windows.Open(EditStjFile{});
    Settle();
    EXPECT_EQ(editors(), 1);
    EXPECT_TRUE(context.flags.translationEditorOpen);
    // Read while the second editor is open: the text must have reached the file when the first one
    // went, not at some later close.
    EXPECT_EQ(Connection(folder.Path("Custom\\Mine.stj"), OpenMode::ReadOnly)
                  .Scalar("SELECT COUNT(*) FROM EndOp WHERE Desc = 'Left typed'")
                  .ToInt(),
              1);
}

TEST_F(StjEditWindowTest, AVirtualSessionIsRefusedByBothCommands) {
    context.folders.virtualInstall = true;
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    context.windows.Open(EditStjTable{});
    // The table command refuses at once, but the file command first asks about the default file
    // and refuses only after Yes. The expectations are queued in that order.
    prompts.Expect("You are about to edit the installed default STL file.", Answer::Yes);
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    context.windows.Open(EditStjFile{});
    prompts.Verify();
    EXPECT_FALSE(context.flags.translationEditorOpen);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->objectName() == "frmSTJedit" && window->isVisible());
}

// The pipe check's folder is remembered as chosen; a folder without SprinkCad's database is told and changes nothing,
// and a cancelled choice ends the command.
TEST_F(StjEditWindowTest, APartsFolderWithoutTheDatabaseIsToldAndACancelledOneEndsTheCheck) {
    // The chooser below refers to this variable, so changing it between two clicks changes the
    // next answer. It replaces the chooser that the fixture installed.
    std::optional<QString> answer = folder.Path("Empty");
    MakeFolder(folder.Path("Empty\\"));
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return answer; });
    const QStringList before = DumpOf(context.folders.dataFolder + "Korvel.stj", "Pipe");
    Edit([&](QWidget& window) {
        Click(window, "mnuPipe");
        prompts.Expect("Could not locate master file:\r\n" + LocalPath(folder.Path("Empty\\MasterDBPro.mdb")));
        Click(window, "btnCkMasterDBPro");
        prompts.Verify();
        // The chooser answered without a closing backslash and the setting is stored with one. It
        // is kept even though the folder turned out to hold no database.
        EXPECT_EQ(context.settings.ReadString("STJ", "MasterFile", {}), folder.Path("Empty\\"));
        // An empty optional stands for a cancelled dialog. No message is queued for the second
        // click because the command must end without one.
        answer.reset();
        Click(window, "btnCkMasterDBPro");
        Click(window, "btnDone");
    });
    prompts.Verify();
    EXPECT_EQ(DumpOf(context.folders.dataFolder + "Korvel.stj", "Pipe"), before);
}

// Before any row is selected the material commands work on the focused row; No and Cancel change nothing.
TEST_F(StjEditWindowTest, WithoutASelectionTheFocusedRowIsAskedAboutAndNoOrCancelKeepsIt) {
    const QStringList before = DumpOf(context.folders.dataFolder + "Korvel.stj", "Item");
    Edit([&](QWidget& window) {
        const Row first = Find<Grid>(window, "grdMaterial").Level().Data()->Current();
        prompts.Expect("Are you sure you want to remove " + first.Trimmed("PartNo") + " ?", Answer::No);
        Click(window, "btnDeleteMaterial");
        // `std::nullopt` plays Cancel. The title carries no number of items here, in contrast to
        // the one shown when several rows are selected.
        prompts.ExpectInput("Enter Abbr", std::nullopt);
        Choose(window, "mnuChangeAbbr");
        prompts.Verify();
        EXPECT_EQ(prompts.inputs.back().text, first.Trimmed("Abbr")) << "offered the row's own";
        Click(window, "btnDone");
    });
    prompts.Verify();
    EXPECT_EQ(DumpOf(context.folders.dataFolder + "Korvel.stj", "Item"), before);
}

// Populate empties the table before it fills it: one that cannot be written is told and leaves every row.
TEST_F(StjEditWindowTest, APopulateThatCannotBeWrittenLeavesTheMaterialTable) {
    const QStringList before = DumpOf(context.folders.dataFolder + "Korvel.stj", "Item");
    int told = 0;
    Edit([&](QWidget& window) {
        const int rows = Find<Grid>(window, "grdMaterial").Level().Data()->RecordCount();
        // Only the start of the question is given, which is enough to match it. The full wording
        // with the file name is checked in the test on how Populate names its files.
        prompts.Expect("This will completely reset the", Answer::Yes);
        {
            // Every write fails from the first one on, but only inside this block. The faults end
            // before the grid is counted and the window closed, so that only Populate meets them.
            // The exception handler is swapped for the same stretch and must be called exactly
            // once.
            const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
            const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
            Click(window, "btnPopulate");
            Settle();
        }
        EXPECT_EQ(Find<Grid>(window, "grdMaterial").Level().Data()->RecordCount(), rows);
        Click(window, "btnDone");
    });
    prompts.Verify();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(context.settings.ReadString("STJ", "MasterFile", {}), folder.Path("Master\\")) << "the folder was taken";
    EXPECT_EQ(DumpOf(context.folders.dataFolder + "Korvel.stj", "Item"), before);
}

// The words filter waits for the row being typed: when the file refuses it, the list is not limited.
TEST_F(StjEditWindowTest, TheWordsFilterWaitsForARowThatTheFileRefuses) {
    // The check arrives with an added column, which itself stays empty, but its condition is on
    // Description. Any row saved with the description ZZ is therefore refused by the file.
    Connection(context.folders.dataFolder + "Korvel.stj")
        .ExecuteNative("ALTER TABLE Item ADD COLUMN Refuse INTEGER CHECK (Description <> 'ZZ')");
    int told = 0;
    const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        const int all = rows.RecordCount();
        ClickCell(items, rows.Current().Get("ID"), "Description");
        // Left without Enter, so the row is still being typed when the focus goes to the filter
        // box. Applying the filter would first have to save that row, which the file refuses.
        Type("{F2}{Ctrl+A}{Backspace}ZZ");
        TypeInto(window, "edtLimit", "galvanized{Tab}");
        Settle();
        EXPECT_GE(told, 1);
        // The same count as before the typing means that the filter was held back. "galvanized"
        // would have shortened the list, as the first test shows.
        EXPECT_EQ(rows.RecordCount(), all);
        Click(window, "btnDone");  // told once more, and the next Done leaves without the row
        Click(window, "btnDone");
    });
    EXPECT_EQ(Connection(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly)
                  .Scalar("SELECT COUNT(*) FROM Item WHERE Description = 'ZZ'")
                  .ToInt(),
              0);
}

// Populate from the window: the filter goes, and each part is fitted to the family that the DAT file names.
TEST_F(StjEditWindowTest, PopulateFitsEachPartToItsFamilyAndShowsEveryRow) {
    // The fixture's Parts table lacks the finish, size and DornPartNo columns that these parts are
    // fitted by, so it is dropped and made again.
    Connection(folder.Path("Master\\MasterDBPro.mdb"))
        .ExecuteScript(
            "DROP TABLE Parts;"
            "CREATE TABLE Parts (PartNo TEXT, Description TEXT, Finish TEXT, DornPartNo TEXT, Size1 TEXT, Size2 TEXT,"
            " Size3 TEXT, Size4 TEXT, StockGroupID TEXT, SC_DOMESTIC TEXT);"
            "INSERT INTO Parts VALUES ('A1', 'Elbow', 'B', 'CE', '2.000', '2.000', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('A2', 'Tee', 'G', 'CT', '1.25', '1.25', '0.75', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('A3', 'Weld reducer', 'B', 'WRX', '2', '4', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('A4', 'Nipple', 'B', 'CN', '1', '0.5', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('A5', 'Unknown', 'SS', 'ZZZ', '0.5', '', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('A6', 'Lower', 'C', 'ce', '0.875', '', '', '', 'Fitting', '');"
            "INSERT INTO Parts VALUES ('A7', 'Coupling', '', 'CC', '10.0', '0.3', '', '', 'Fitting', '');");
    // Gives A3 its family: its DornPartNo, WRX, now leads to WRC. ZZZ of A5 gets no such entry,
    // which is what leaves that part without an abbreviation.
    Connection(context.folders.dataFolder + context.folders.dtjFileName)
        .Execute("INSERT INTO Abbr (PCPabbr, abbr) VALUES ('WRX', 'WRC')");
    Edit([&](QWidget& window) {
        // A filter is set beforehand so that the later checks mean something: the box must be
        // empty again and the grid must show all seven parts.
        TypeInto(window, "edtLimit", "galvanized{Tab}");
        Settle();
        prompts.Expect("This will completely reset the", Answer::Yes);
        Click(window, "btnPopulate");
        Settle();
        EXPECT_EQ(Find<Grid>(window, "grdMaterial").Level().Data()->RecordCount(), 7);
        EXPECT_EQ(TextOf(window, "edtLimit"), "");
        Click(window, "btnDone");
    });
    prompts.Verify();
    Connection stj(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly);
    QStringList saved;
    for (const Row& row : stj.Query("SELECT * FROM Item ORDER BY PartNo")) {
        QStringList values;
        for (const char* column : {"PartNo", "TYLFinish", "Abbr", "Size1", "Size2", "Size3", "Finish"})
            values << row.Trimmed(column);
        saved << values.join('|');
    }
    // The fields are PartNo, TYLFinish, Abbr, Size1, Size2, Size3 and Finish. A1 drops its second
    // size, equal to the first. A2 turns 1.25 into 1.2 and 0.75 into .7. A3 swaps 2 and 4 so the
    // larger leads. A4 has 0.5 become 6, and A7 has 0.3 become .38. A5 has no family, so only its
    // own finish code stays. A6 finds EC from small letters and keeps C as its finish, while the
    // blank finish of A7 becomes Black.
    EXPECT_THAT(saved,
                testing::ElementsAre("A1|B|EC|2|||Black", "A2|G|TC|1.2|1.2|.7|Galvanized", "A3|B|WRC|4|2||Black",
                                     "A4|B|NIP|1|6||Black", "A5|SS|||||", "A6|C|EC|0.88|||C", "A7||CC|10|.38||Black"));
}

// Closing by the caption bar's image still saves the row being typed in and the one left before.
TEST_F(StjEditWindowTest, TheCloseImageSavesTheEditsLeftInTheGrids) {
    Edit([&](QWidget& window) {
        Click(window, "radEdit");
        Click(window, "mnuEndOp");
        Grid& grid = Find<Grid>(window, "grdEndOp");
        DataSet& rows = *grid.Level().Data();
        ClickCell(grid, rows.RowAt(1).Get("ID"), "Desc");
        Type("{F2}{Ctrl+A}{Backspace}Changed here");
        // Going to another page and back leaves the first edit behind without Enter. The second
        // edit is still in its cell when the window is closed, so the two cover both states an
        // edit can be in.
        Click(window, "mnuOrien");
        Click(window, "mnuEndOp");
        ClickCell(grid, rows.RowAt(2).Get("ID"), "Desc");
        Type("{F2}{Ctrl+A}{Backspace}Typed last");
        Click(window, "imgClose");
    });
    prompts.Verify();
    Connection stj(context.folders.dataFolder + "Korvel.stj", OpenMode::ReadOnly);
    EXPECT_EQ(stj.Scalar("SELECT COUNT(*) FROM EndOp WHERE Desc IN ('Changed here', 'Typed last')").ToInt(), 2);
}

// The question and the damaged conversion file name their files as the desktop's own windows know them.
TEST_F(StjEditWindowTest, PopulateNamesItsFilesAsTheDesktopKnowsThem) {
    const QString dtj = context.folders.dataFolder + context.folders.dtjFileName;
    // Overwrites the conversion file with plain text so that it cannot be opened as a database.
    // This is done before the editor opens.
    WriteFileBytes(dtj, "not a database");
    const QString reset = "This will completely reset the " + LocalPath(context.folders.dataFolder + "Korvel.stj") +
                          " Material table from scratch.";
    Edit([&](QWidget& window) {
        // After No nothing more may be asked. The damaged file is reported only after Yes, as the
        // second of the two chained expectations.
        prompts.Expect(reset, Answer::No);
        Click(window, "btnPopulate");
        prompts.Verify();
        prompts.Expect(reset, Answer::Yes)
            .Expect("The " + context.folders.dtjFileName + " file seems to be corrupted.\r\n(" + LocalPath(dtj) + ")",
                    Answer::Ok);
        Click(window, "btnPopulate");
        Settle();
        Click(window, "btnDone");
    });
    prompts.Verify();
}

// The abbreviation that the user gives a part is the one that the next stock list is made with.
TEST_F(StjEditWindowTest, AnAbbreviationChangedInTheEditorIsWhatTheNextStockListTakes) {
    EditMaterial([&](QWidget& window, Grid& items, DataSet& rows) {
        ASSERT_TRUE(rows.Locate("PartNo", "EL90T-1"));
        ClickCell(items, rows.Current().Get("ID"), "Abbr");
        // Typed in small letters and saved before the import starts, as the editor is closed
        // first. The import can therefore find the change only in the file.
        Type("{F2}{Ctrl+A}{Backspace}e45c{Enter}");
        Settle();
        Click(window, "btnDone");
    });
    prompts.Verify();

    // The loose row reads: part EL90T-1, quantity 2, color RED, label E1, description Elbow, size
    // 1, with kind, length and unit blank. Nothing in it mentions E45C, so that abbreviation on
    // the job's line must come from the row edited above.
    folder.Write("Sample.TYL",
                 "Type: Stocklist\r\nA\r\nB\r\nTable: Jobs\r\nJobName,Project,Designer,Date,Units\r\n"
                 "MILL,OAK HALL,ANNA,03/04/27,ENG\r\n"
                 "Table: Loose\r\nLooseID,Kind,PartNo,Qty,Color,Label,Desc,Length,Unit,Size\r\n"
                 "1,,EL90T-1,2,RED,E1,Elbow,,,1\r\n");
    ASSERT_NO_FATAL_FAILURE(ImportSampleStockList());
    Connection job(folder.Path("MILL.job"), OpenMode::ReadOnly);
    EXPECT_EQ(job.Scalar("SELECT Abbr FROM Line").ToText().trimmed(), "E45C");
}

}  // namespace
}  // namespace korvel

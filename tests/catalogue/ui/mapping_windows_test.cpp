/*
 * Tests the windows that keep a branch's alternates: family codes in Abbr, part numbers in Matl
 * and weld outlets in MappedOutlets, served by one MappingWindow that is told its table by
 * MappingTable. The tests edit through the grid or the menu and compare the tables by SQL; closing
 * a window stores an entry still open and announces an edit. A branch's place names the grid
 * column and its FabID the table column, so 2610 is colAbbr2 but Abbr3. Some tests open the mapped
 * items and tech spec windows too, for behaviour they share.
 */
#include "catalogue/ui/mapping_windows.h"

#include "catalogue/ui/mapped_items_window.h"
#include "catalogue/ui/tech_spec_window.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/small_picks.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/outlet_names.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/ui/grid/grid_editor.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class MappingWindowsTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        // Answers the question for a source branch without a window and notes what was asked. The
        // handler reads source when it is called, so a test can set it just before it chooses the
        // command.
        context.windows.Provide<ChooseLocation>([this](const ChooseLocation& request) {
            chosen << request.title + "|" + request.excludeWarehouse;
            return source;
        });
    }

    int Count(const QString& sql) { return file.Scalar(sql).ToInt(); }
    // Lists the branch columns in grid order, such as 2610=Abbr3, so that one comparison covers
    // which branches are shown, their order and the table column behind them.
    static QStringList Bound(MappingWindow& window) {
        QStringList bound;
        for (const BranchColumn& branch : window.Columns().Branches())
            bound << branch.warehouse + "=" + branch.field;
        return bound;
    }
    // Picks an entry of the display box as a user would. setCurrentIndex alone does not send
    // activated, so it is sent by hand. Index 1 is the first branch, 2567.
    static void ShowOnly(MappingWindow& window, int index) {
        Find<QComboBox>(window, "cboBranchDisplay").setCurrentIndex(index);
        Find<QComboBox>(window, "cboBranchDisplay").activated(index);
    }

    Connection& file = *db.Files().matl;
    QString source = "2588";
    QStringList chosen;
};

TEST_F(MappingWindowsTest, AnAlternateAbbrIsTypedUpperCaseIntoTheBranchsOwnColumnAndCountsAsAnEdit) {
    MappingWindow window(db, MappingTable::AbbrAlt);
    ShowActive(window);
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "frmAbbrAlt");
    EXPECT_TRUE(CanSee(window, "imgMinimize")) << "a modeless window that can be put aside";
    EXPECT_THAT(Bound(window), ElementsAre("2567=Abbr1", "2610=Abbr3", "2588=Abbr2")) << "by FabID, no satellite";
    // Two columns become null and the third becomes empty text, because the filter for alternates,
    // used further down, has to take both as none.
    file.Execute("UPDATE Abbr SET Abbr1 = NULL, Abbr2 = NULL, Abbr3 = ''");
    const int tee = Count("SELECT ID FROM Abbr ORDER BY Abbr LIMIT 1");
    const QString abbr = file.Scalar("SELECT Abbr FROM Abbr WHERE ID = ?", {tee}).ToText().trimmed();
    // The second branch column is 2610's, so the entry is looked for in Abbr3 below.
    ClickCell(window.TableGrid(), tee, "colAbbr2");
    Type("tee{Enter}");
    EXPECT_TRUE(window.DataChanged());
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT Abbr3 FROM Abbr WHERE ID = ?", {tee}).ToText(), "TEE");
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::MaterialChanged, MainMessage::WindowClosing));

    // A new window shows that the filter works on what was stored: one row was given an alternate,
    // so one is listed.
    MappingWindow again(db, MappingTable::AbbrAlt);
    ShowActive(again);
    Click(again, "chkShowAlternates");
    EXPECT_THAT(ColumnTexts(again.TableGrid(), "Abbr"), ElementsAre(abbr)) << "only the rows with an alternate";
}

TEST_F(MappingWindowsTest, ABlankedAlternateIsStoredAsNoneAndATypedOneWithoutItsBlanksAlsoInANewBranchsColumn) {
    struct Case {
        MappingTable table;
        QString row;   ///< The key of the row edited.
        QString cell;  ///< 2610's column, and the one of a branch added while the window is open.
        // The start of the grid's column names, completed by the branch's place, where cell is the
        // start of the table's, completed by the FabID. For the families 2610 is colAbbr2 in the
        // grid and Abbr3 in the table.
        QString added;
    };
    const QString abbr = file.Scalar("SELECT Abbr FROM Abbr ORDER BY Abbr LIMIT 1").ToText().trimmed();
    const QString item = file.Scalar("SELECT ID FROM Matl ORDER BY Partno, Abbr, ListNo LIMIT 1").ToText();
    for (const Case& test :
         {Case{MappingTable::AbbrAlt, "SELECT ID FROM Abbr WHERE Abbr = '" + abbr + "'", "Abbr", "colAbbr"},
          Case{MappingTable::PartnoAlt, "SELECT " + item, "Partno", "colPartNo"}}) {
        SCOPED_TRACE(test.cell);
        const QString table = test.table == MappingTable::AbbrAlt ? "Abbr" : "Matl";
        const int id = Count(test.row);
        // Returns the value and not its text, so that a null can be told from blank text.
        const auto stored = [&](const QString& field) {
            return file.Scalar("SELECT " + field + " FROM " + table + " WHERE ID = ?", {id});
        };
        // Branch 2699 is removed first because the round before has added it. 2610's column gets a
        // value to be blanked, and the column for FabID 5 starts as null.
        EditCatalogue("DELETE FROM Branches WHERE Warehouse = '2699'; UPDATE " + table + " SET " + test.cell +
                      "3 = 'OLD', " + test.cell + "5 = NULL");
        MappingWindow window(db, test.table);
        ShowActive(window);
        ClickCell(window.TableGrid(), id, test.added + "2");
        Type("{F2}{Ctrl+A}{Delete}   {Enter}");
        // Stores the edited row while the window stays open, so the null is seen before the
        // columns are made again.
        window.TableGrid().Post();
        EXPECT_TRUE(stored(test.cell + "3").IsNull()) << "a blank cell is no alternate";

        // SortOrder 5 puts the branch after the three others, so its grid column is number 4,
        // while FabID 5 makes its table column number 5.
        EditCatalogue(
            "INSERT INTO Branches (Warehouse, Name, SortOrder, FabID, Satellite, Test) "
            "VALUES ('2699', 'East Shop', 5, 5, False, False)");
        // The window looks for new branches when it comes back to the front, so another one has to
        // be in front for a moment.
        ToolWindow elsewhere("frmOther", "Other", WindowKind::Main);
        ShowActive(elsewhere);
        elsewhere.hide();
        ShowActive(window);
        Settle();
        ASSERT_EQ(window.Columns().Branches().back().field, test.cell + "5");
        ClickCell(window.TableGrid(), id, test.added + "4");
        // The blanks around the entry must go. The case depends on the table: a family code is
        // stored as X1, a part number stays x1.
        Type("{F2} x1 {Enter}");
        ClickCell(window.TableGrid(), id, test.added + "2");
        // The older column is blanked a second time, because it too has been made anew and must
        // still store a blank as null.
        Type("{F2}{Ctrl+A}{Delete} {Enter}");
        window.close();
        Settle();
        EXPECT_EQ(stored(test.cell + "5").ToText(), QString(test.table == MappingTable::AbbrAlt ? "X1" : "x1"));
        EXPECT_TRUE(stored(test.cell + "3").IsNull());
    }
}

// A branch made in another window gives the mapping windows its column when they come back to the front; the
// user is still on the row he was on.
TEST_F(MappingWindowsTest, ABranchAddedElsewhereLeavesTheUserOnHisRowAsItsColumnIsMade) {
    file.Execute("DELETE FROM MappedOutlets");
    // Six rows give the outlets window a row at the position used below; the other two windows
    // list the families and the items.
    for (int order = 1; order <= 6; ++order)
        file.Execute("INSERT INTO MappedOutlets (SortOrder, WeldOutlet, MappedWeldOutlet) VALUES (?, 'P', 'G')",
                     {order});
    for (const MappingTable table : {MappingTable::AbbrAlt, MappingTable::PartnoAlt, MappingTable::MappedWeldOutlets}) {
        SCOPED_TRACE(static_cast<int>(table));
        // Put back at the start of a round, because the round before has left 2640 as a
        // fabrication branch.
        EditCatalogue("UPDATE Branches SET Satellite = True WHERE Warehouse = '2640'");
        MappingWindow window(db, table);
        ShowActive(window);
        // A row well below the top, since a window that fell back to its first row would otherwise
        // go unnoticed.
        const int id = window.Rows().RowAt(4).Get("ID").ToInt();
        // The three windows name their columns differently, so the click takes whichever visible
        // column comes first.
        ClickCell(window.TableGrid(), id, window.TableGrid().Level().VisibleColumns().front()->name);
        EditCatalogue("UPDATE Branches SET Satellite = False WHERE Warehouse = '2640'");
        ToolWindow elsewhere("frmOther", "Other", WindowKind::Main);
        ShowActive(elsewhere);
        ShowActive(window);
        Settle();
        EXPECT_EQ(window.Columns().Branches().size(), 4u);
        // Compared by ID and not by position, as the rows may be read again when the column is
        // made.
        EXPECT_EQ(window.Rows().Get("ID").ToInt(), id);
    }
}

TEST_F(MappingWindowsTest, ABranchIsSetSameAsAnotherInOneStatementAndAnUnknownOrFailingSourceChangesNothing) {
    // 2588 gets a value that differs from family to family, so a copy that mixed up the rows would
    // show, and 2567 starts as null.
    file.Execute("UPDATE Abbr SET Abbr2 = 'X' || Abbr, Abbr1 = NULL");
    MappingWindow window(db, MappingTable::AbbrAlt);
    ShowActive(window);
    // With one branch displayed, that branch is the current one, and no cell has to be clicked
    // before the command.
    ShowOnly(window, 1);
    EXPECT_EQ(window.Columns().CurrentBranch(), "2567");
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
    EXPECT_THAT(chosen, ElementsAre("Populate Warehouse 2567|2567"));
    // IS NOT also counts a null as different, where the plain unequal sign would pass over the
    // rows the copy missed. The joined text is formed before the comparison.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Abbr WHERE Abbr1 IS NOT 'X' || Abbr"), 0);
    EXPECT_TRUE(window.DataChanged());

    QComboBox& groups = Find<QComboBox>(window, "cbGroup");
    groups.setCurrentIndex(2);
    groups.activated(2);
    Settle();
    // The first two letters of the entry are the group's name as stored in PNGroupName.
    const QString group = groups.currentText().left(2);
    EXPECT_GT(window.Rows().RecordCount(), 0);
    EXPECT_EQ(window.Rows().RecordCount(), Count("SELECT COUNT(*) FROM Abbr WHERE PNGroupName = '" + group + "'"))
        << "only the group chosen";

    file.Execute("UPDATE Abbr SET Abbr1 = NULL");
    // The handler now answers with a branch the tables do not have, so the command has to stop
    // before it writes.
    source = "2599";
    prompts.Expect("Branch 2599 not found in tables.", Answer::Ok);
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Abbr WHERE Abbr1 IS NOT NULL"), 0);
}

TEST_F(MappingWindowsTest, ACopyCalledOffOrRefusedByTheFileLeavesTheBranchAsItWas) {
    file.Execute("UPDATE Abbr SET Abbr2 = 'X' || Abbr, Abbr1 = NULL");
    MappingWindow window(db, MappingTable::AbbrAlt);
    ShowActive(window);
    ShowOnly(window, 1);
    source = "";
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Abbr WHERE Abbr1 IS NOT NULL"), 0);
    // Checked before the next command, so that a flag set here would not be blamed on the failing
    // copy.
    EXPECT_FALSE(window.DataChanged());

    // The rule holds for the rows as they are, with Abbr1 null throughout. The copy would fill
    // Abbr1 from Abbr2 and so break it.
    file.ExecuteNative("ALTER TABLE Abbr ADD COLUMN Refuse INTEGER CHECK (Abbr1 IS NULL)");
    source = "2588";
    prompts.Expect("CHECK");
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
    EXPECT_EQ(prompts.shown.back().caption, "Problem");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Abbr WHERE Abbr1 IS NOT NULL"), 0);
    // A copy that failed has stored nothing, so it must not count as an edit either.
    EXPECT_FALSE(window.DataChanged());
}

TEST_F(MappingWindowsTest, PartNumbersAreListedOnlyForTheFabricationBranchesColumnsAndAPendingEditIsKeptOnClose) {
    // FabID 7 takes 2588 away from Partno2, so its place in the grid, the third, and its table
    // column no longer resemble each other. The three columns in use are cleared for the count at
    // the end.
    EditCatalogue(
        "UPDATE Branches SET FabID = 7 WHERE Warehouse = '2588'; UPDATE Matl SET Partno1 = NULL, Partno3 = NULL, "
        "Partno7 = NULL");
    MappingWindow window(db, MappingTable::PartnoAlt);
    ShowActive(window);
    Screenshot(window, "frmPartnoAlt");
    EXPECT_THAT(Bound(window), ElementsAre("2567=Partno1", "2610=Partno3", "2588=Partno7"));

    // Even with one branch displayed the command is not offered here, whereas the alternate family
    // codes take the branch displayed as the current one.
    ShowOnly(window, 3);
    EXPECT_FALSE(CanSee(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch"))
        << "the part numbers need a clicked cell";
    // The first item in the order in which the window lists the part numbers, so that its row can
    // be compared with the front of the column.
    const int item = Count("SELECT ID FROM Matl ORDER BY Partno, Abbr, ListNo LIMIT 1");
    const QString abbr = file.Scalar("SELECT Abbr FROM Matl WHERE ID = ?", {item}).ToText().trimmed();
    EXPECT_EQ(ColumnTexts(window.TableGrid(), "Desc").front(), db.Abbrs().GetAbbrDescTrimmed(abbr))
        << "the family's description";

    prompts.ExpectInput("Merrow number", "ZZ9").Expect("Part number ZZ9 could not be located.");
    Choose(window, "mnuPopUpPartnoSearchforMerrow");
    const QString last = file.Scalar("SELECT Abbr FROM Matl ORDER BY Abbr DESC LIMIT 1").ToText().trimmed();
    // Entered in lower case, to check that the search does not depend on it. The last family in
    // the alphabet makes the search move away from the top.
    prompts.ExpectInput("Abbr", last.toLower());
    Choose(window, "mnuPopUpPartnoMatlSearch");
    EXPECT_TRUE(window.Rows().Current().Trimmed("Abbr").startsWith(last));

    Click(window, "chkSortAbbrSize");
    Settle();
    // The join leaves out items whose family is not in Abbr, so that the expected first item comes
    // from the rows that have one.
    EXPECT_EQ(ColumnTexts(window.TableGrid(), "Abbr").front(),
              file.Scalar("SELECT Matl.Abbr FROM Matl, Abbr A WHERE Matl.Abbr = A.Abbr ORDER BY Matl.Abbr, Matl.ListNo")
                  .ToText()
                  .trimmed());
    ClickHeader(window.TableGrid(), "Finish");
    EXPECT_FALSE(Find<QCheckBox>(window, "chkSortAbbrSize").isChecked()) << "a header click sorts instead";
    // The header click has cleared the box, so two clicks tick it and clear it again.
    Click(window, "chkSortAbbrSize");
    Click(window, "chkSortAbbrSize");
    Settle();

    ClickCell(window.TableGrid(), item, "colPartNo3");
    // No Enter follows: the close has to store the open entry.
    Type("A-77");
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT Partno7 FROM Matl WHERE ID = ?", {item}).ToText(), "A-77");
    // An entry stored by the wrong number would be likely to show up in another branch's column,
    // so 2567's is checked as well.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Matl WHERE Partno1 = 'A-77'"), 0);

    MappingWindow again(db, MappingTable::PartnoAlt);
    ShowActive(again);
    Click(again, "chkShowAlternates");
    // The columns of the three branches were null before the edit, so one item has an alternate.
    // Partno2 was not cleared, but no fabrication branch reads it any more and it must not count.
    EXPECT_EQ(again.Rows().RecordCount(), 1);
}

TEST_F(MappingWindowsTest, AWeldOutletMappingIsGreyWhereTheSelectionDefinesItAndAddingARowCounts) {
    file.Execute("DELETE FROM MappedOutlets");
    // Cleared for 2567 and 2610, the two branches whose colours are compared; the next update then
    // sets 2610's column for one code.
    file.Execute("UPDATE Outlets SET Branch1 = False, Branch3 = False");
    const QString code = file.Scalar("SELECT WeldOutlet FROM Outlets ORDER BY ID LIMIT 1").ToText().trimmed();
    file.Execute("UPDATE Outlets SET Branch3 = True WHERE WeldOutlet = ?", {code});
    file.Execute("INSERT INTO MappedOutlets (SortOrder, WeldOutlet, MappedWeldOutlet) VALUES (1, ?, 'X')", {code});
    MappingWindow window(db, MappingTable::MappedWeldOutlets);
    ShowActive(window);
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "frmMappedWeldOutlet");
    const int row = file.Scalar("SELECT ID FROM MappedOutlets").ToInt();
    EXPECT_EQ(StyleOf(window.TableGrid(), row, "colWeldOutletBranch2").background, QColor(192, 192, 192))
        << "2610 has the column Branch3";
    // 2567 does not have the code in the selection, so its cell stays open to a mapping and is
    // white.
    EXPECT_EQ(StyleOf(window.TableGrid(), row, "colWeldOutletBranch1").background, QColor(Qt::white));

    ClickCell(window.TableGrid(), row, "WeldOutlet");
    // The command inserts next to the focused row, which is why a cell is clicked first.
    Choose(window, "mnuInsertAfter");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM MappedOutlets").ToInt(), 2);
    EXPECT_TRUE(window.DataChanged()) << "a new row is an edit";
}

TEST_F(MappingWindowsTest, EveryMappingWindowIsGoldAcrossTheFocusedRowButTheFocusedCellAndTheOutletsBranchColours) {
    const QColor gold(232, 183, 13);
    const QColor grey(192, 192, 192);
    file.Execute("DELETE FROM MappedOutlets");
    file.Execute("UPDATE Outlets SET Branch1 = False, Branch3 = False");
    const QString code = file.Scalar("SELECT WeldOutlet FROM Outlets ORDER BY ID LIMIT 1").ToText().trimmed();
    file.Execute("UPDATE Outlets SET Branch3 = True WHERE WeldOutlet = ?", {code});
    file.Execute("INSERT INTO MappedOutlets (SortOrder, WeldOutlet, MappedWeldOutlet) VALUES (1, ?, 'X'), (2, ?, 'Y')",
                 {code, code});
    // Holds the window together with its grid. The grid belongs to the window, so the pointer is
    // good as long as window is held.
    struct Opened {
        std::unique_ptr<ToolWindow> window;
        Grid* grid;
    };
    struct Case {
        QString name;
        std::function<Opened()> open;
        // Must follow the order in which the window sorts its rows, because the second ID has to
        // be that of another listed row.
        QString rows;     ///< The window's first two rows, in its order.
        QString focused;  ///< The cell clicked, and another cell of its row.
        QString other;
    };
    const auto mapping = [this](MappingTable table) {
        // Returns the opener instead of a window, so that a case builds its window when its turn
        // comes. The table is captured by value because the parameter is gone by then.
        return [this, table] {
            auto window = std::make_unique<MappingWindow>(db, table);
            // Taken before the pointer is moved into the result, since window is null afterwards.
            // The window itself stays where it is, so the grid's address remains valid.
            Grid* grid = &window->TableGrid();
            return Opened{std::move(window), grid};
        };
    };
    const std::vector<Case> cases{
        {"frmAbbrAlt", mapping(MappingTable::AbbrAlt), "SELECT ID FROM Abbr ORDER BY Abbr", "colAbbr1", "Desc"},
        {"frmPartnoAlt", mapping(MappingTable::PartnoAlt),
         "SELECT Matl.ID FROM Matl, Abbr A WHERE Matl.Abbr = A.Abbr ORDER BY Matl.Partno, Matl.Abbr, Matl.ListNo",
         "colPartNo2", "Partno"},
        {"frmMappedWeldOutlet", mapping(MappingTable::MappedWeldOutlets),
         "SELECT ID FROM MappedOutlets ORDER BY SortOrder", "WeldOutlet", "MappedWeldOutlet"},
        {"frmTechSpecURL",
         [this] {
             auto window = std::make_unique<TechSpecWindow>(db);
             Grid* grid = &window->TableGrid();
             return Opened{std::move(window), grid};
         },
         "SELECT ID FROM Abbr ORDER BY Abbr", "TechSpecURL", "Abbr"},
        {"frmMappedItems",
         [this] {
             auto window = std::make_unique<MappedItemsWindow>(db);
             Grid* grid = &window->ItemGrid();
             return Opened{std::move(window), grid};
         },
         "SELECT ID FROM Matl ORDER BY ListNo", "col2", "col1"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const korvel::Rows rows = file.Query(test.rows + " LIMIT 2");
        // The second row is needed as the one that must not be gold; without it, back() would be
        // the focused row again.
        ASSERT_EQ(rows.size(), 2u);
        const int focused = rows.front().At(0).ToInt();
        const int next = rows.back().At(0).ToInt();
        Opened opened = test.open();
        ShowActive(*opened.window);
        Grid& grid = *opened.grid;
        ClickCell(grid, focused, test.focused);
        // A code cell drops its list at a click; the cell is compared at rest.
        if (grid.Editor().IsOpen())
            Type("{Escape}");
        Screenshot(*opened.window, test.name + "-focused");
        EXPECT_EQ(StyleOf(grid, focused, test.other).background, gold);
        EXPECT_NE(StyleOf(grid, focused, test.focused).background, gold) << "the focused cell";
        EXPECT_NE(StyleOf(grid, next, test.other).background, gold) << "another row";
        // In the outlets window the branch cells keep their own colours even in the focused row,
        // as these tell whether the selection defines the code there.
        if (test.name == "frmMappedWeldOutlet") {
            EXPECT_EQ(StyleOf(grid, focused, "colWeldOutletBranch2").background, grey) << "defined for 2610";
            EXPECT_EQ(StyleOf(grid, focused, "colWeldOutletBranch1").background, QColor(Qt::white));
        }
        // Closed within the round, so that the next window does not open beside it.
        opened.window->close();
        Settle();
    }
}

TEST_F(MappingWindowsTest, APartNumberColumnIsSetSameAsASatelliteFromTheColumnTheSatelliteReads) {
    // The value is built from the ID, so item 12 has P12 in Partno1 and each row can be checked
    // against itself after the copy.
    file.Execute("UPDATE Matl SET Partno1 = 'P' || ID, Partno2 = NULL");
    MappingWindow window(db, MappingTable::PartnoAlt);
    ShowActive(window);
    const int item = Count("SELECT ID FROM Matl ORDER BY Partno, Abbr, ListNo LIMIT 1");
    // The clicked cell makes 2588 the branch to fill; the part numbers take it from there and not
    // from the display box.
    ClickCell(window.TableGrid(), item, "colPartNo3");
    source = "2640";
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
    // 2640 is a satellite and its numbers are those of 2567, so the copy has to come from Partno1.
    // IS NOT counts rows left null too.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Matl WHERE Partno2 IS NOT 'P' || ID"), 0) << "2588 has the column Partno2";
}

TEST_F(MappingWindowsTest, ABranchSetSameAsAnotherLeavesTheUserOnTheRowClicked) {
    const struct {
        MappingTable table;
        // The seventh row in the window's order, far enough down that a return to the top after
        // the copy would be noticed.
        const char* order;
        const char* column;
    } cases[] = {
        {MappingTable::AbbrAlt, "SELECT ID FROM Abbr ORDER BY Abbr LIMIT 1 OFFSET 6", "colAbbr3"},
        {MappingTable::PartnoAlt, "SELECT ID FROM Matl ORDER BY Partno, Abbr, ListNo LIMIT 1 OFFSET 6", "colPartNo3"}};
    for (const auto& test : cases) {
        MappingWindow window(db, test.table);
        ShowActive(window);
        const int row = Count(test.order);
        ClickCell(window.TableGrid(), row, test.column);
        source = "2567";
        Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
        // The copy changes the whole column, and the focus has to be on the clicked row again
        // afterwards.
        EXPECT_EQ(window.Rows().Get("ID").ToInt(), row) << test.column;
    }
}

TEST_F(MappingWindowsTest, AWindowClosedWithoutAnEditTellsNoChangeAndKeepsTheDataVersion) {
    // Read once before the four windows and compared at the end, so a step made by one of them is
    // caught.
    const int version = Count("SELECT AdminVersion FROM System");
    for (const MappingTable table : {MappingTable::AbbrAlt, MappingTable::PartnoAlt, MappingTable::MappedWeldOutlets}) {
        MappingWindow window(db, table);
        ShowActive(window);
        window.close();
        Settle();
    }
    MappedItemsWindow items(db);
    ShowActive(items);
    items.close();
    Settle();
    // Other messages, such as the one for a closing window, are allowed; a change of the material
    // is what must not be told.
    for (const MainMessage message : MainMessages())
        EXPECT_NE(message, MainMessage::MaterialChanged);
    EXPECT_EQ(Count("SELECT AdminVersion FROM System"), version);
}

TEST_F(MappingWindowsTest, ThePartNumbersAreRefusedInAVirtualSessionAndTheAbbreviationsAreNot) {
    context.folders.virtualInstall = true;
    ProvideMappingWindows(db);
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    context.windows.Open(EditMappingTable{MappingTable::PartnoAlt});
    // Checked before the second request, which does open a window.
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    context.windows.Open(EditMappingTable{MappingTable::AbbrAlt});
    QWidget& abbrs = WindowInFront();
    EXPECT_EQ(abbrs.windowTitle(), "Alternate Abbr");
    // The window was opened through the directory and is not held by the test, so it is closed
    // here by reference.
    abbrs.close();
    Settle();
}

// A code that the outlet selection does not offer at a branch is printed as the code it is mapped to there, as
// soon as the window has been left, and only at the branches ticked.
TEST_F(MappingWindowsTest, AnOutletMappedForABranchIsPrintedAsItsMappedCodeThereOnly) {
    file.Execute("DELETE FROM MappedOutlets");
    // Asks for the printed code of the same outlet as seen from another branch. The branch goes by
    // its place: 1 is 2567, 2 is 2610 and 3 is 2588.
    const auto printed = [&](int branch) {
        context.job.currentBranchIndex = branch;
        return db.OutletNames().GetWeldOutletReportAbbr("U", "4", "2", "Black");
    };
    // The starting point: with no mapping the code comes back as it is. The test stops here if it
    // does not, as the change below would prove nothing.
    ASSERT_EQ(printed(2), "U") << "2610 does not weld U";
    MappingWindow window(db, MappingTable::MappedWeldOutlets);
    ShowActive(window);
    Choose(window, "mnuAddToEnd");
    // Read after the command has made the row. The table was emptied, so the one ID in it is that
    // of the new row.
    const int id = file.Scalar("SELECT ID FROM MappedOutlets").ToInt();
    ClickCell(window.TableGrid(), id, "WeldOutlet");
    Type("U{Enter}");
    ClickCell(window.TableGrid(), id, "MappedWeldOutlet");
    Type("B{Enter}");
    // A click is enough to tick the branch; the tick is found in Branch3 below, as 2610's FabID is
    // 3.
    ClickCell(window.TableGrid(), id, "colWeldOutletBranch2");
    window.close();
    Settle();
    EXPECT_EQ(file.Query("SELECT * FROM MappedOutlets").front().Get("Branch3").ToBool(), true) << "2610's column";
    // The same question as at the start now gives the printed form of B, without a reload asked
    // for by the test, so the close has renewed the lookup.
    EXPECT_EQ(printed(2), "BOL");
    EXPECT_EQ(printed(3), "U") << "2588 is not ticked";
    // The mapping does not touch a branch that has the code in the selection; there U is printed
    // in its own form.
    EXPECT_EQ(printed(1), "UOL") << "2567 welds U itself";
}

}  // namespace
}  // namespace korvel

/*
 * Drives the material window by simulated clicks, typing, drags and answered prompts, then checks
 * the catalogue file, the copies in memory and the messages to the main window. MaterialWindowTest
 * seeds one row per classification table; RenameTest adds two families with items and templates,
 * and two parameterised fixtures run lists of commands on top of that. A test usually picks a row
 * to make it current, queues the prompt answers, runs the command and reads the file back by ID.
 * Bins and version are read after the window is closed and settled. The failure tests repeat one
 * edit with its writes failing in turn and compare dumps of the file.
 */
#include "catalogue/ui/material_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QSet>
#include <QTest>
#include <QToolTip>

#include "catalogue/material/row_commands.h"
#include "catalogue/ui/material_views.h"
#include "catalogue/ui/material_window_kit.h"
#include "catalogue/ui/pipe_window.h"
#include "catalogue/ui/sizes_window.h"
#include "core/program_info.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/report_options.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/list_numbers.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "kit/failing_writes.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/scoped.h"
#include "platform/system/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid_layout.h"

namespace korvel {
namespace {

using testing::Contains;
using testing::ElementsAre;

/// A classification of its own beside the shipped one, and a size row as the sizes window lists it.
class MaterialWindowTest : public ShopTest {
protected:
    // The rows go in first with names and codes only, because their IDs are not known until the
    // database has given them. The IDs are then read back by name and written into the link
    // columns, kind to group and type to kind, so the links are in place before a window is
    // opened.
    void SetUp() override {
        // Admin mode is what lets a closing window raise AdminVersion. The manager's test switches
        // it off again before opening the window and expects the version to stay where it was.
        context.roles.adminMode = true;
        // The codes here are the parts of the list numbers met below: group 77, kind 001, type 1,
        // finish 9 and size 2010. With a family code TX between type and finish they compose
        // 77-001-1-TX-9-2010. The sort orders of 900 are also used to tell these rows from later
        // ones with the same names.
        EditCatalogue(R"(
            INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Test Group', '77', 900);
            INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Test Kind', 'Test Group', '001', 900);
            INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Test Type', 'Test Kind', '1', 900);
            INSERT INTO Finishes (Finish, PN, SortOrder) VALUES ('Test Finish', '9', 900);
            INSERT INTO Sizes (Size1, Size2, PN, SortOrder) VALUES ('2', '1', '2010', 900))");
        group = Id("SELECT ID FROM GroupTypes WHERE GroupName = 'Test Group'");
        kind = Id("SELECT ID FROM Kinds WHERE Kind = 'Test Kind'");
        // Kinds was filled with the group's name alone; the window's checks and synchs also go by
        // the ID, so the link has to be completed here. The type gets its kind in the same way
        // below.
        file.Execute("UPDATE Kinds SET IDGroupName = ? WHERE ID = ?", {group, kind});
        type = Id("SELECT ID FROM Types WHERE Type = 'Test Type'");
        file.Execute("UPDATE Types SET IDKind = ? WHERE ID = ?", {kind, type});
        finish = Id("SELECT ID FROM Finishes WHERE Finish = 'Test Finish'");
        size = Id("SELECT ID FROM Sizes WHERE PN = '2010'");
        EditCatalogue("");
        ProvideCatalogueWindows(db);
        // Read last, after the seeding, so that a comparison with startVersion + 1 counts only
        // what the window itself published.
        startVersion = file.Scalar("SELECT AdminVersion FROM System").ToInt();
    }

    // Answers the first value of any query as a number, so it serves for COUNT and MAX as well as
    // for IDs. A caller that depends on the row being there asserts that the result is above zero.
    int Id(const QString& sql) { return file.Scalar(sql).ToInt(); }

    // Opens by the command, as the program does, and throws when no visible material window comes
    // up, so callers need not check the result. Calling it again after a close gives the window
    // for a second round.
    TfrmMatl& Open() { return OpenMaterialWindow(context); }

    static Grid& GridOf(TfrmMatl& window, MatlGrid grid) { return window.GridOf(grid); }

    // Clicking the cell makes its row current and its grid the active one, which is what menu
    // commands and double clicks act on. When several rows are picked the last pick decides the
    // active grid. A cell that holds a box is also ticked by this click, as the Sch80 tests use on
    // purpose. Settling afterwards lets the window handle the click before the next step relies on
    // it.
    void Pick(TfrmMatl& window, MatlGrid grid, int id, const QString& column) {
        ClickCell(GridOf(window, grid), id, column);
        Settle();
    }

    // Goes to the file on every call and keeps nothing, so it can be compared with startVersion at
    // several points of one test.
    int AdminVersion() { return file.Scalar("SELECT AdminVersion FROM System").ToInt(); }

    /// The family TEEX of the test classification, with one item, 77-001-1-TX-9-2010; answers the family's ID.
    int AddTestFamilyWithItem() {
        // The family goes in before the item because the item needs the family's ID. Its ListNo is
        // the prefix its items share, group, kind, type and family code without finish and size:
        // 77-001-1-TX.
        file.Execute(
            "INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, IDGroupName, IDKind, "
            "IDType, ListNo, SortOrder) VALUES ('TEEX', 'TX', 'Test Group', 'Test Kind', 'Test Type', '77', '001', "
            "'1', ?, ?, ?, '77-001-1-TX', 9999)",
            {group, kind, type});
        const int abbr = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
        // The item holds name, ID and code of its classification side by side. Renames, new codes
        // and synchs each rewrite one or more of these copies, so a test can tell which of them
        // followed. ListNo and ListNoOrig start out equal, that is, with no change of number
        // pending.
        file.Execute(
            "INSERT INTO Matl (Abbr, IDAbbr, GroupName, IDGroupName, Kind, IDKind, Type, IDType, Finish, IDFinish, "
            "PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, IDSize, Size1, Size2, ListNo, ListNoOrig, "
            "SortOrder) VALUES ('TEEX', ?, 'Test Group', ?, 'Test Kind', ?, 'Test Type', ?, 'Test Finish', ?, '77', "
            "'001', '1', 'TX', '9', '2010', ?, '2', '1', '77-001-1-TX-9-2010', '77-001-1-TX-9-2010', 9999)",
            {abbr, group, kind, type, finish, size});
        return abbr;
    }

    // Bound to the connection that was open when the fixture was made. ReloadMaterialDatabase
    // leaves that connection in place, but after OpenMaterialDatabase a test must fetch the
    // connection anew, as the one that opens the catalogue again does with `reopened`.
    Connection& file = *db.Files().matl;
    // Zero until SetUp has run. SetUp fills the IDs from the file, so the tests never assume which
    // numbers the database gives.
    int group = 0, kind = 0, type = 0, finish = 0, size = 0, startVersion = 0;
};

// Follows one product from nothing to a published item. The rows picked first supply the
// classification, the prompt gives the family's name, the typed code completes its prefix, and the
// dropped size completes the item's number. The second opening then checks that a later edit is
// stored without raising the version again.
TEST_F(MaterialWindowTest, ANewProductIsComposedFiledAndPublishedOnce) {
    TfrmMatl& window = Open();
    EXPECT_TRUE(IsWholeAndReadable(window));
    Pick(window, MatlGrid::Group, group, "colGroupName");
    Pick(window, MatlGrid::Kind, kind, "colKindKind");
    Pick(window, MatlGrid::Type, type, "ColTypeType");
    Pick(window, MatlGrid::Finish, finish, "colFinishFinish");

    // The answer is queued before the command because the prompt comes up while Choose is still
    // running. It is given in small letters on purpose: the item added further down must carry
    // TEEX.
    prompts.ExpectInput("Abbreviation Code", "teex");
    Choose(window, "mnuPopUpAbbrAdd");
    const int abbr = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
    ASSERT_GT(abbr, 0);
    Pick(window, MatlGrid::Abbr, abbr, "colAbbrPN");
    // The code is the last part that the family's prefix lacked. Group 77, kind 001 and type 1
    // came from the rows picked above, so TX makes it 77-001-1-TX.
    Type("TX{Enter}");
    Settle();
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Abbr WHERE ID = ?", {abbr}).ToText(), "77-001-1-TX");

    Choose(window, "PopupMenuMatlAdd");
    Settle();
    // The item just added is found as the one with the highest ID, so nothing else may be added to
    // Matl between the command and this line.
    const int item = Id("SELECT MAX(ID) FROM Matl");
    EXPECT_EQ(file.Scalar("SELECT Abbr FROM Matl WHERE ID = ?", {item}).ToText(), "TEEX");

    // The sizes window's grid, as a drag source.
    DataSet sizes(file, "SELECT * FROM Sizes WHERE ID = " + QString::number(size));
    // Carries the view name of the sizes window and shows the one seeded size, so the drop is made
    // from a grid of that name without opening the window itself. The data set is declared before
    // the grid and so outlives it.
    Grid sizesGrid("grdSizes");
    sizesGrid
        .AddLevel({.name = kSizesView,
                   .columns = {{.field = "Size1"}, {.field = "Size2"}, {.field = "PN"}},
                   .options = {.editable = false, .draggable = true}})
        .Bind(&sizes);
    // The grid needs its size and must be shown before the drag, because the points to press and
    // release are worked out from where its cells lie.
    sizesGrid.resize(300, 120);
    sizesGrid.show();
    Settle();
    Grid& items = GridOf(window, MatlGrid::Matl);
    // The drop hands the item the size code 2010. With the finish code 9 from the finish picked
    // earlier the number is complete: 77-001-1-TX-9-2010.
    DragBetween(sizesGrid, PointOfCell(sizesGrid, size, "Size1"), items, PointOfCell(items, item, "colMatListno"));
    Settle();
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Matl WHERE ID = ?", {item}).ToText(), "77-001-1-TX-9-2010");
    // This is the colour of the focused row. Red stands for a broken reference or a number held
    // twice, so gold here also says that the new item passed both checks.
    EXPECT_EQ(StyleOf(items, item, "colMatListno").background, QColor(232, 183, 13)) << "highlighted, not red";
    EXPECT_NE(StyleOf(items, item, "colMatAbbr").background, QColor(255, 0, 0));
    Screenshot(window, "frmMatl");

    window.close();
    Settle();
    // Looked for only after the close, since the bins are brought up to date when the window is
    // left. Exactly one row rules out a missing bin as well as a second one for the same number.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM BinLoc WHERE ListNo = '77-001-1-TX-9-2010'"), 1);
    // The family, the item, the code and the drop were several edits, yet they raise the version
    // by one only, when the window closes.
    EXPECT_EQ(AdminVersion(), startVersion + 1);
    EXPECT_THAT(MainMessages(), Contains(MainMessage::MaterialChanged));
    EXPECT_TRUE(db.ListNos().ItemRow("77-001-1-TX-9-2010")) << "the copies in memory offer the item";

    TfrmMatl& again = Open();
    // A second opening in the same run, with an edit of its own. The part number must reach the
    // file while the version stays at startVersion + 1.
    Pick(again, MatlGrid::Matl, item, "colMatPartno");
    Type("4711{Enter}");
    again.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT PartNo FROM Matl WHERE ID = ?", {item}).ToText(), "4711");
    EXPECT_EQ(AdminVersion(), startVersion + 1) << "once in a run";
}

TEST_F(MaterialWindowTest, AnItemWithABrokenReferenceIsRedAcrossItsRowAndTypingIntoItsNumberIsTurnedDown) {
    // The lowest item is the one to be broken; the highest only takes the focus. That way the
    // broken row is first seen without the focus colour lying over it. Items of the test group are
    // left out by the WHERE clause.
    const int item = Id("SELECT MIN(ID) FROM Matl WHERE GroupName <> 'Test Group'");
    const int other = Id("SELECT MAX(ID) FROM Matl WHERE GroupName <> 'Test Group'");
    // The new group name exists, so the group cell alone has nothing to object to. The item keeps
    // its kind, which belongs to another group, and that mismatch is the broken reference.
    EditCatalogue("UPDATE Matl SET GroupName = 'Test Group' WHERE ID = " + QString::number(item));
    TfrmMatl& window = Open();
    Grid& items = GridOf(window, MatlGrid::Matl);
    Pick(window, MatlGrid::Matl, other, "colMatPartno");
    const QColor red(255, 0, 0), gold(232, 183, 13);
    // Each name exists, but the kind is not one of the group's.
    for (const char* column : {"colMatSize1", "colMatPartno", "colMatListno", "colMatWeight", "colMatKind"})
        EXPECT_EQ(StyleOf(items, item, column).background, red) << column;
    // These four cells judge their own reference and do not take the red of the row, so a
    // maintainer can see which part is at fault: here the kind is red and the group is not.
    for (const char* column : {"colMatAbbr", "colMatGroupName", "colMatType", "colMatFinish"})
        EXPECT_NE(StyleOf(items, item, column).background, red) << column << " decides its own colour";

    // With the focus on the broken row, gold replaces the plain colour of the group cell, while
    // red stays in the kind and size cells. Red therefore ranks above the focus colour.
    Pick(window, MatlGrid::Matl, item, "colMatListno");
    EXPECT_EQ(StyleOf(items, item, "colMatGroupName").background, gold) << "in the focused row";
    EXPECT_EQ(StyleOf(items, item, "colMatKind").background, red);
    EXPECT_EQ(StyleOf(items, item, "colMatSize1").background, red);

    const QString number = file.Scalar("SELECT ListNo FROM Matl WHERE ID = ?", {item}).ToText();
    // A key typed into the list number must only bring up the tip. The number was read just
    // before, so the comparison catches even a single character that slipped in.
    Type("9");
    EXPECT_EQ(QToolTip::text(), "List # is read-only");
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Matl WHERE ID = ?", {item}).ToText(), number);
    Screenshot(window, "frmMatlBrokenItem");
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, AListNumberThatAnItemOfAnotherFamilyHoldsIsMarkedThoughThatItemIsFilteredOut) {
    // Makes a family and one item for it, both without group, kind or type IDs. The two calls
    // differ in family code and in what is stored as PartNo, but both items get the same ListNo,
    // 77-001-1-TX-9-2010, so the second item holds a number that its own code TY would not give.
    const auto family = [&](const char* abbr, const char* code, const char* merrow) {
        file.Execute(
            "INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, ListNo, "
            "SortOrder) VALUES (?, ?, 'Test Group', 'Test Kind', 'Test Type', '77', '001', '1', ?, 9999)",
            {abbr, code, QString("77-001-1-") + code});
        const int id = Id(QString("SELECT ID FROM Abbr WHERE Abbr = '%1'").arg(abbr));
        file.Execute(
            "INSERT INTO Matl (Abbr, IDAbbr, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, ListNo, "
            "ListNoOrig, PartNo, SortOrder) VALUES (?, ?, '77', '001', '1', ?, '9', '2010', "
            "'77-001-1-TX-9-2010', '77-001-1-TX-9-2010', ?, 9999)",
            {abbr, id, code, merrow});
        return id;
    };
    const int teex = family("TEEX", "TX", "SPECIAL");
    family("TEEY", "TY", "4711");
    EditCatalogue("");
    const int item = Id("SELECT ID FROM Matl WHERE Abbr = 'TEEX'");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc");
    // After this click TEEY's item, whose PartNo is 4711, is out of the list, and TEEX's, with
    // SPECIAL, is still in it. The assertion below makes sure of that: were both rows listed, the
    // red mark would not show that items outside the filter are compared too.
    Click(window, "chkMerrowSpecial");
    Settle();
    Grid& items = GridOf(window, MatlGrid::Matl);
    ASSERT_FALSE(window.RowsOf(MatlGrid::Matl).Find({"Abbr"}, {"TEEY"})) << "TEEY's item is not listed";
    Pick(window, MatlGrid::Matl, item, "colMatPartno");
    // The item is in the focused row and still red, not gold, so a number held twice outranks the
    // focus colour just as a broken reference does.
    EXPECT_EQ(StyleOf(items, item, "colMatListno").background, QColor(255, 0, 0)) << "the number is TEEY's item's too";
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, AManagersEditIsStoredAndToldToTheListingsButRaisesNoVersion) {
    // The roles are exchanged before the window opens, so the window is the manager's from the
    // start and not one that changes while it is shown.
    context.roles.adminMode = false;
    context.roles.managerMode = true;
    TfrmMatl& window = Open();
    const int item = Id("SELECT MIN(ID) FROM Matl");
    // The Brennic column is hidden until its box is ticked, as the test of the show options
    // checks, so without this click there would be no cell to pick.
    Click(window, "chkShowBrennic");
    Pick(window, MatlGrid::Matl, item, "colMatBrennic");
    Type("pipe-1{Enter}");
    window.close();
    Settle();
    // Typed in small letters, stored in capitals. The listings are told of the change as for an
    // administrator, and only the version is left alone.
    EXPECT_EQ(file.Scalar("SELECT BrennicPartName FROM Matl WHERE ID = ?", {item}).ToText(), "PIPE-1");
    EXPECT_THAT(MainMessages(), Contains(MainMessage::MaterialChanged));
    EXPECT_EQ(AdminVersion(), startVersion);
}

// The reports weigh from the copy in memory, which must not wait for the next start.
TEST_F(MaterialWindowTest, AWeightTypedInIsWhatTheReportsWeighByOnceTheWindowIsLeft) {
    const int item = Id("SELECT MIN(ID) FROM Matl WHERE Abbr = 'EC'");
    // Trimmed because the number is used below as the key into the copy in memory, where blanks at
    // the end could keep it from being found.
    const QString listNo = file.Scalar("SELECT ListNo FROM Matl WHERE ID = ?", {item}).ToText().trimmed();
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Matl, item, "colMatWeight");
    Type("1.5{Enter}");
    window.close();
    Settle();
    EXPECT_DOUBLE_EQ(file.Scalar("SELECT Weight FROM Matl WHERE ID = ?", {item}).ToDouble(), 1.5);
    // The first check reads the file, this one the copy the reports use. Both are needed, as a
    // weight could be stored and the copy still hold the old one until a restart.
    EXPECT_DOUBLE_EQ(db.ListNos().GetItemWeight(listNo), 1.5);
    EXPECT_EQ(AdminVersion(), startVersion) << "a weight is no change of the catalogue's structure";
}

TEST_F(MaterialWindowTest, ADropThatWouldDuplicateANumberIsRefusedAndAnIncompleteFamilyRefusesEveryDrop) {
    file.Execute(
        "INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, ListNo, SortOrder) VALUES "
        "('TEEX', 'TX', 'Test Group', 'Test Kind', 'Test Type', '77', '001', '1', '77-001-1-TX', 9999)");
    // Two items that differ in the finish alone, with codes 9 and 8. Dropping the test finish,
    // code 9, on the second would compose 77-001-1-TX-9-2010, which the first one holds already.
    for (const char* finishCode : {"9", "8"})
        file.Execute(
            "INSERT INTO Matl (Abbr, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, ListNo, ListNoOrig, "
            "SortOrder) VALUES ('TEEX', '77', '001', '1', 'TX', ?, '2010', ?, ?, 9999)",
            {finishCode, QString("77-001-1-TX-%1-2010").arg(finishCode),
             QString("77-001-1-TX-%1-2010").arg(finishCode)});
    const int other = Id("SELECT ID FROM Matl WHERE PNFinish = '8'");
    const int abbr = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
    TfrmMatl& window = Open();
    Grid& items = GridOf(window, MatlGrid::Matl);
    Grid& finishes = GridOf(window, MatlGrid::Finish);
    Pick(window, MatlGrid::Abbr, abbr, "colAbbrDesc");

    prompts.Expect("duplicate entry");
    DragBetween(finishes, PointOfCell(finishes, finish, "colFinishFinish"), items,
                PointOfCell(items, other, "colMatListno"));
    Settle();
    // The number keeps its finish code 8, so the refusal came before the new number was written.
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Matl WHERE ID = ?", {other}).ToText(), "77-001-1-TX-8-2010");
    EXPECT_EQ(file.Scalar("SELECT Class FROM Matl WHERE ID = ?", {other}).ToText(), "1")
        << "the refused drop still stores the item's class";

    // Writes past the window straight into the file, so the window's own row is read again on the
    // next line. Without the reread the window would still hold the family with its type and
    // refuse the drop for the duplicate only.
    file.Execute("UPDATE Abbr SET Type = Null WHERE ID = ?", {abbr});
    window.RowsOf(MatlGrid::Abbr).Reread("SELECT * FROM Abbr WHERE ID = ?", {abbr});
    // A different message from the one before: with the type missing no number can be composed at
    // all, so this refusal does not depend on which finish is dropped.
    prompts.Expect("Not all of the columns have been defined");
    DragBetween(finishes, PointOfCell(finishes, finish, "colFinishFinish"), items,
                PointOfCell(items, other, "colMatListno"));
    Settle();
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, ANewGroupOrFinishTakesTheCodeAfterTheHighestInUse) {
    // Makes 4 the test finish's code, so the next one expected is 5. The group keeps its 77, which
    // makes the next one 78.
    EditCatalogue("UPDATE Finishes SET PN = '4' WHERE Finish = 'Test Finish'");
    TfrmMatl& window = Open();
    // One line per command: the row to stand on, the menu item, the prompt and its answer, and the
    // table and column in which to find the new row again. The finish is added at the end and the
    // group inserted after the current one, so both ways of adding are covered.
    struct {
        MatlGrid grid;
        int id;
        const char* column;
        const char* command;
        const char* prompt;
        const char* name;
        const char* table;
        const char* nameColumn;
        const char* code;
    } const kAdds[] = {
        {MatlGrid::Finish, finish, "colFinishFinish", "mnuPopUpFinishesAdd", "Finish Name", "Copper", "Finishes",
         "Finish", "5"},
        {MatlGrid::Group, group, "colGroupName", "mnuPopUpGroupInsertAfter", "Group Name", "Grooved", "GroupTypes",
         "GroupName", "78"},
    };
    for (const auto& add : kAdds) {
        SCOPED_TRACE(add.name);
        Pick(window, add.grid, add.id, add.column);
        prompts.ExpectInput(add.prompt, add.name);
        Choose(window, add.command);
        Settle();
        // The table and column names are put in as text, since a statement cannot take them as
        // parameters; the name looked for is passed as a parameter.
        EXPECT_EQ(
            file.Scalar(QString("SELECT PN FROM %1 WHERE %2 = ?").arg(add.table, add.nameColumn), {add.name}).ToText(),
            add.code);
    }
    window.close();
    Settle();
}

// A synch writes the source's name and code into the rows linked to it, and links the rows that name it without
// the link; it leaves their list numbers to the next recomposition.
TEST_F(MaterialWindowTest, SynchRewritesTheLinkedRowsAndLinksThoseThatNameTheSource) {
    // Three items for the three cases. SYA is linked by ID but shows an old name and code, SYB
    // shows the right name without the link, and SYC belongs to another finish and must come
    // through untouched.
    file.Execute(
        "INSERT INTO Matl (Abbr, Finish, PNFinish, IDFinish, ListNo, ListNoOrig, SortOrder) VALUES"
        " ('SYA', 'Old Finish', '8', ?, 'A-8', 'A-8', 9001), ('SYB', 'Test Finish', '7', 0, 'B-7', 'B-7', 9002),"
        " ('SYC', 'Black', '1', 1, 'C-1', 'C-1', 9003)",
        {finish});
    // The same pair of cases for a group and its families: SYX is linked under a stale name and
    // code, SYY names the group without being linked.
    file.Execute(
        "INSERT INTO Abbr (Abbr, PN, GroupName, PNGroupName, IDGroupName, ListNo, SortOrder) VALUES"
        " ('SYX', 'SX', 'Stale Group', '11', ?, 'X-11', 9001), ('SYY', 'SY', 'Test Group', '55', 0, 'Y-55', 9002)",
        {group});
    EditCatalogue("");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Finish, finish, "colFinishFinish");
    Choose(window, "mnuPopUpFinishesSynch");
    Pick(window, MatlGrid::Group, group, "colGroupName");
    Choose(window, "mnuPopUpGroupSynch");
    // Turns the rows into one text each, joined by bars, to be compared at a glance. The fourth
    // column is read as a number, so a query given here must have its ID in that place and five
    // columns in all.
    const auto rows = [&](const QString& sql) {
        QStringList texts;
        for (const Row& row : file.Query(sql))
            texts << QStringList{row.At(0).ToText(), row.At(1).ToText(), row.At(2).ToText(),
                                 QString::number(row.At(3).ToInt()), row.At(4).ToText()}
                         .join("|");
        return texts;
    };
    const QString finishId = QString::number(finish), groupId = QString::number(group);
    // SYA takes name and code 9 from the finish. SYB gains the link but keeps its code 7, since a
    // row is recoded only if it was linked before. The list numbers A-8, B-7 and C-1 are the same
    // as at the start.
    EXPECT_THAT(rows("SELECT Abbr, Finish, PNFinish, IDFinish, ListNo FROM Matl WHERE Abbr LIKE 'SY%' ORDER BY Abbr"),
                ElementsAre("SYA|Test Finish|9|" + finishId + "|A-8", "SYB|Test Finish|7|" + finishId + "|B-7",
                            "SYC|Black|1|1|C-1"));
    EXPECT_THAT(rows("SELECT Abbr, GroupName, PNGroupName, IDGroupName, ListNo FROM Abbr WHERE Abbr LIKE 'SY%'"
                     " ORDER BY Abbr"),
                ElementsAre("SYX|Test Group|77|" + groupId + "|X-11", "SYY|Test Group|55|" + groupId + "|Y-55"));
    window.close();
    Settle();
}

// A category has no code copy: its synch rewrites the number of the linked items and links those that show it.
TEST_F(MaterialWindowTest, SynchingACategoryRewritesItsNumberInTheLinkedItemsAndLinksThoseThatShowIt) {
    file.Execute("INSERT INTO Categories (CatNo, CatName, SortOrder) VALUES ('SQ', 'Synch Category', 900)");
    const int category = Id("SELECT ID FROM Categories WHERE CatNo = 'SQ'");
    // SYA is linked to the category but shows the number OLD, SYB shows SQ without a link, and SYC
    // shows a number of no concern here. The first must be rewritten, the second linked and the
    // third left alone.
    file.Execute(
        "INSERT INTO Matl (Abbr, CatNo, IDCatNo, ListNo, ListNoOrig, SortOrder) VALUES"
        " ('SYA', 'OLD', ?, 'A-8', 'A-8', 9001), ('SYB', 'SQ', 0, 'B-7', 'B-7', 9002),"
        " ('SYC', 'ZZ', 0, 'C-1', 'C-1', 9003)",
        {category});
    EditCatalogue("");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Cat, category, "colCatCatno");
    Choose(window, "mnuPopUpCategoriesSynch");
    QStringList texts;
    for (const Row& row :
         file.Query("SELECT Abbr, CatNo, IDCatNo, ListNo FROM Matl WHERE Abbr LIKE 'SY%' ORDER BY Abbr"))
        texts << row.At(0).ToText() + "|" + row.At(1).ToText() + "|" + QString::number(row.At(2).ToInt()) + "|" +
                     row.At(3).ToText();
    const QString id = QString::number(category);
    // Both of the first two end with the number SQ and the category's ID, while SYC keeps its link
    // of 0. The list numbers stay, as the category is no part of them.
    EXPECT_THAT(texts, ElementsAre("SYA|SQ|" + id + "|A-8", "SYB|SQ|" + id + "|B-7", "SYC|ZZ|0|C-1"));
    window.close();
    Settle();
}

// The mechanical tees are known by their kind's name, so the system setting follows a rename of that kind only.
TEST_F(MaterialWindowTest, RenamingTheMechanicalTeesKindCarriesTheNewNameIntoTheSystemSetting) {
    // The setting names the test kind, and a second kind stands beside it. Renaming the second one
    // first shows that the setting follows by name and not on just any rename.
    EditCatalogue(R"(
        INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Other Kind', 'Test Group', '002', 901);
        UPDATE System SET MechTeeKind = 'Test Kind')");
    const int other = Id("SELECT ID FROM Kinds WHERE Kind = 'Other Kind'");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Kind, other, "colKindKind");
    prompts.ExpectInput("Kind Name", "Another Kind");
    Choose(window, "mnuPopupMenuKindEdit");
    EXPECT_EQ(file.Scalar("SELECT MechTeeKind FROM System").ToText(), "Test Kind") << "another kind's rename";

    Pick(window, MatlGrid::Kind, kind, "colKindKind");
    // The blanks around the answer must be gone from the setting as well as from the name,
    // otherwise the tees would no longer be recognised by comparing the two.
    prompts.ExpectInput("Kind Name", "  Grooved Mech Tee ");
    Choose(window, "mnuPopupMenuKindEdit");
    EXPECT_EQ(file.Scalar("SELECT MechTeeKind FROM System").ToText(), "Grooved Mech Tee");
    EXPECT_EQ(db.Material().mechTeeKind, "Grooved Mech Tee") << "the program's copy follows too";
    window.close();
    Settle();
}

// A synch of a family gives its items the family's codes and flags and composes their numbers anew.
TEST_F(MaterialWindowTest, SynchingAFamilyRecodesItsItemsAndTheGridShowsTheNewNumber) {
    const int abbr = AddTestFamilyWithItem();
    const int item = Id("SELECT ID FROM Matl WHERE Abbr = 'TEEX'");
    // Changes the family behind the window's back, so its item is left with the code TX and the
    // old flags. This is the state a synch has to mend: code, flags and number must all come from
    // the family again.
    file.Execute("UPDATE Abbr SET PN = 'TZ', FtInchEqualSize1 = True, NoSizes = 2 WHERE ID = ?", {abbr});
    EditCatalogue("");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, abbr, "colAbbrAbbr");
    Choose(window, "mnuPopUpAbbrSynch");
    Settle();
    const Row stored =
        *file.QueryFirst("SELECT PNAbbr, FtInchEqualSize1, NoSizes, ListNo FROM Matl WHERE ID = ?", {item});
    EXPECT_EQ(stored.At(0).ToText(), "TZ");
    EXPECT_TRUE(stored.At(1).ToBool());
    EXPECT_EQ(stored.At(2).ToInt(), 2);
    // The family code is the only part that differs from the number the item was made with: TX has
    // become TZ, with group, kind, type, finish and size as before.
    EXPECT_EQ(stored.At(3).ToText(), "77-001-1-TZ-9-2010");
    // The file alone is not enough here. The items grid was showing the old number when the
    // command ran, so it has to have read its rows again.
    EXPECT_THAT(ColumnTexts(GridOf(window, MatlGrid::Matl), "colMatListno"), Contains("77-001-1-TZ-9-2010"));
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, AKindRenamedReachesItsItemsAndAFamilyThatIsNotHotIsNotTaken) {
    file.Execute(
        "INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, IDGroupName, IDKind, IDType, "
        "ListNo, SortOrder) VALUES ('TEEX', 'TX', 'Test Group', 'Test Kind', 'Test Type', '77', '001', '1', ?, ?, ?, "
        "'77-001-1-TX', 9999)",
        {group, kind, type});
    const int abbr = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
    // The item is tied to its family and its kind by ID, and a rename is expected to find it that
    // way. Its group name is left out because this test does not touch the group.
    file.Execute(
        "INSERT INTO Matl (Abbr, IDAbbr, Kind, IDKind, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, "
        "ListNo, ListNoOrig, SortOrder) VALUES ('TEEX', ?, 'Test Kind', ?, '77', '001', '1', 'TX', '9', "
        "'2010', '77-001-1-TX-9-2010', '77-001-1-TX-9-2010', 9999)",
        {abbr, kind});
    const int item = Id("SELECT ID FROM Matl WHERE Abbr = 'TEEX'");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Kind, kind, "colKindKind");
    // The pick has made the kinds the active grid. The header styles must agree with that, one
    // grid marked active and the items not.
    EXPECT_EQ(window.ActiveGrid(), MatlGrid::Kind);
    EXPECT_EQ(GridOf(window, MatlGrid::Kind).Level().headerStyle, kActiveHeaderStyle);
    EXPECT_EQ(GridOf(window, MatlGrid::Matl).Level().headerStyle, kInactiveHeaderStyle);
    prompts.ExpectInput("Kind Name", "Tested Kind");
    Choose(window, "mnuPopupMenuKindEdit");
    EXPECT_EQ(file.Scalar("SELECT Kind FROM Matl WHERE ID = ?", {item}).ToText(), "Tested Kind");
    EXPECT_EQ(file.Scalar("SELECT Kind FROM Abbr WHERE ID = ?", {abbr}).ToText(), "Tested Kind");
    EXPECT_THAT(ColumnTexts(GridOf(window, MatlGrid::Matl), "colMatKind"), Contains("Tested Kind"))
        << "the grid reads the renamed items again";

    Pick(window, MatlGrid::Abbr, abbr, "colAbbrDesc");
    // After this click the label reads UNHOT and the current family is no longer taken for new
    // items. In the test that composes a product the same command, without this click, gave the
    // item the family's TEEX; here the item becomes NEW.
    Click(window, "imgHotAbbrs");
    EXPECT_EQ(TextOf(window, "imgHotAbbrs"), "UNHOT");
    Pick(window, MatlGrid::Matl, item, "colMatAbbr");
    Choose(window, "PopupMenuMatlAdd");
    const int added = Id("SELECT MAX(ID) FROM Matl");
    EXPECT_EQ(file.Scalar("SELECT Abbr FROM Matl WHERE ID = ?", {added}).ToText(), "NEW");

    // The search repeats an unknown code as it was typed. The second search shows that the start
    // of a code in small letters is enough: tee leads to the item of TEEX.
    prompts.ExpectInput("Enter Abbr", "zzq").Expect("Abbreviation zzq could not be located.");
    Type("{Ctrl+F}");
    prompts.ExpectInput("Enter Abbr", "tee");
    Type("{Ctrl+F}");
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Trimmed("Abbr"), "TEEX");
    window.close();
    Settle();
}

/// Two assembly families of the test kind, each with its template; TEEX has two sizes, TEEY one of them.
class RenameTest : public MaterialWindowTest {
protected:
    // The base goes first, since the families below are linked to the group, kind and type it
    // makes.
    void SetUp() override {
        MaterialWindowTest::SetUp();
        // The second letter of the code names the family, so TX gives TEEX and TY gives TEEY. Both
        // get Assembly set and one Assembly row, so a merge has two templates to deal with and a
        // delete has one to remove.
        for (const char* pn : {"TX", "TY"}) {
            const QString abbr = QString("TEE") + pn[1];
            file.Execute(
                "INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, IDGroupName, IDKind, "
                "IDType, Assembly, ListNo, SortOrder) VALUES (?, ?, 'Test Group', 'Test Kind', 'Test Type', '77', "
                "'001', '1', ?, ?, ?, True, ?, 9999)",
                {abbr, pn, group, kind, type, QString("77-001-1-") + pn});
            file.Execute("INSERT INTO Assembly (MatlAbbr, SortOrder) VALUES (?, 9000)", {abbr});
        }
        teex = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
        teey = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEY'");
        // The sizes are chosen for the merge of TEEX into TEEY. Under the code TY, TEEX's 2010
        // becomes 77-001-1-TY-9-2010, which TEEY holds already, so it is a duplicate; its 2007
        // becomes a number that is still free and moves over.
        for (const auto& [abbr, pn, code] :
             {std::tuple(teex, "TX", "2010"), std::tuple(teex, "TX", "2007"), std::tuple(teey, "TY", "2010")}) {
            const QString listNo = QString("77-001-1-%1-9-%2").arg(pn, code);
            file.Execute(
                "INSERT INTO Matl (Abbr, IDAbbr, GroupName, IDGroupName, Kind, IDKind, Type, IDType, PNGroupName, "
                "PNKind, PNType, PNAbbr, PNFinish, PNSize, ListNo, ListNoOrig, SortOrder) VALUES (?, ?, 'Test Group', "
                "?, 'Test Kind', ?, 'Test Type', ?, '77', '001', '1', ?, '9', ?, ?, ?, 9999)",
                {QString("TEE") + pn[1], abbr, group, kind, type, pn, code, listNo, listNo});
        }
    }

    /// The catalogue as another program reads it from the file.
    QStringList Catalogue() { return DumpOf(file.Path()); }

    /// Runs one of the window's edits with each of its writes failing in turn: a failed round leaves the file as
    /// it was, and the last one writes it whole.
    void FailEveryWriteOf(MatlGrid grid, int id, const char* column, const char* menu, const char* prompt,
                          const char* typed) {
        TfrmMatl& window = Open();
        QStringList errors;
        // A write that fails inside a menu command does not come back to the caller; it arrives at
        // this handler. Collecting the texts lets the end of the method check that no failure was
        // swallowed and none was told twice.
        const Scoped told(Application::Instance().onException,
                          [&](const std::exception& error) { errors << QString::fromUtf8(error.what()); });
        // Taken once, after the window is open, so the comparison covers what the command writes
        // and nothing that opening may have written. All failed rounds are measured against the
        // same dump.
        const QStringList before = Catalogue();
        // Repeats prepare, run and check with a later write failing in each round, until a round
        // gets through. An edit of four writes thus has four failed rounds and a fifth that stores
        // it, and the result is 4. The check belongs to the failed rounds, which is why it may
        // demand an unchanged file.
        const int writes = FailEachWrite({.prepare =
                                              [&] {
                                                  // Done again in every round: the answers queued for
                                                  // the last round are used up, and the failed command
                                                  // may have left another row current.
                                                  Pick(window, grid, id, column);
                                                  prompts.ExpectInput(prompt, typed);
                                                  // Only a rename of a family onto an existing one
                                                  // asks about merging. The question must come in each
                                                  // round, but the count of duplicates is merely
                                                  // allowed, because a round that fails on a write
                                                  // never gets as far as telling it.
                                                  if (grid == MatlGrid::Abbr)
                                                      prompts.Expect("merge items from TEEX to TEEY", Answer::Yes)
                                                          .Allow("Removed 1 duplicate items during the process.");
                                              },
                                          .run = [&] { Choose(window, menu); },
                                          .check =
                                              [&] {
                                                  prompts.Verify();
                                                  EXPECT_EQ(Changed(before), QStringList());
                                              }});
        // A low count would mean that the failures hardly met the edit, and the unchanged dumps
        // would then prove little.
        EXPECT_GT(writes, 3);
        EXPECT_EQ(errors.size(), writes) << "each failure is told";
        // The last round ran without a failure, so the file must differ now. Without this line a
        // command that did nothing would pass.
        EXPECT_NE(Catalogue(), before);
        window.close();
        Settle();
    }

    /// The lines of the file's dump that are not those of `before`, and the other way round.
    QStringList Changed(const QStringList& before) { return LinesChanged(before, Catalogue()); }

    int teex = 0, teey = 0;
};

TEST_F(RenameTest, AMergeLeavesTheUserOnTheTargetFamilyAndOnAnItemItMoved) {
    // These are TEEX's two items: the first collides with TEEY's item once it is recoded and is
    // dropped, the second is moved. Their IDs are read before the merge, because afterwards
    // neither number with TX exists any more.
    const int duplicate = Id("SELECT ID FROM Matl WHERE ListNo = '77-001-1-TX-9-2010'");
    const int moved = Id("SELECT ID FROM Matl WHERE ListNo = '77-001-1-TX-9-2007'");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc");
    // Puts the user on the very item that the merge removes, so the window cannot simply return to
    // the row it was on.
    Pick(window, MatlGrid::Matl, duplicate, "colMatListno");
    // Queued in the order in which they come up: the new code, the question whether to merge, and
    // the note about the one duplicate, 77-001-1-TY-9-2010.
    prompts.ExpectInput("Abbreviation Code", "TEEY")
        .Expect("merge items from TEEX to TEEY", Answer::Yes)
        .Expect("Removed 1 duplicate items during the process.");
    Choose(window, "mnuPopUpAbbrEdit");
    prompts.Verify();
    EXPECT_EQ(window.RowsOf(MatlGrid::Abbr).Current().Get("ID").ToInt(), teey);
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), moved)
        << "the item shown went as a duplicate: the item moved in its place is shown";
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Matl WHERE ID = ?", {moved}).ToText(), "77-001-1-TY-9-2007");
    // A superset, because other steps may report as well. The list fixes which steps must be
    // named, and the next check fixes the order of the last two.
    EXPECT_THAT(progress.statuses,
                testing::IsSupersetOf({"Changing Material Abbr", "Changing Material link to Abbr Listno",
                                       "Changing Material Listno and checking Duplicates",
                                       "Changing Material Abbr link to existing Abbr", "Resetting databases",
                                       "Locating record to show"}));
    // The two steps must follow each other directly: a row can be located only once the databases
    // have been reset, and no other step may come between.
    EXPECT_EQ(progress.statuses.indexOf("Resetting databases") + 1,
              progress.statuses.indexOf("Locating record to show"));
    EXPECT_FALSE(progress.IsShown()) << "the notice goes before the duplicates are told";
    window.close();
    Settle();
}

TEST_F(RenameTest, AfterADeleteTheUserIsOnTheRowThatCameNextOrOnTheLast) {
    // The two items share a sort order, and the 2010 was inserted first, so the row expected after
    // the 2007 is not simply the one with the next higher ID. It is the row that follows in the
    // grid.
    const int first = Id("SELECT ID FROM Matl WHERE ListNo = '77-001-1-TX-9-2007'");
    const int next = Id("SELECT ID FROM Matl WHERE ListNo = '77-001-1-TX-9-2010'");
    // Its sort order of 9000 puts it behind the test finish with 900. Deleting the test finish
    // therefore has a next row to go to, and deleting this one afterwards does not.
    file.Execute("INSERT INTO Finishes (Finish, PN, SortOrder) VALUES ('Last Finish', '7', 9000)");
    const int lastFinish = Id("SELECT MAX(ID) FROM Finishes");
    TfrmMatl& window = Open();
    const auto current = [&](MatlGrid grid) { return window.RowsOf(grid).Current().Get("ID").ToInt(); };

    Pick(window, MatlGrid::Matl, first, "colMatListno");
    prompts.Expect("Are you sure you want to remove item TEEX from the table", Answer::Yes);
    Choose(window, "PopupMenuMatlDelete");
    EXPECT_EQ(current(MatlGrid::Matl), next);

    Pick(window, MatlGrid::Finish, finish, "colFinishFinish");
    prompts.Expect("remove item Test Finish from the table", Answer::Yes);
    Choose(window, "mnuPopUpFinishesDelete");
    EXPECT_EQ(current(MatlGrid::Finish), lastFinish);
    prompts.Expect("remove item Last Finish from the table", Answer::Yes);
    Choose(window, "mnuPopUpFinishesDelete");
    // The last row is gone, so the user must be on the row that is last now, recognised by its
    // having the highest sort order.
    EXPECT_EQ(window.RowsOf(MatlGrid::Finish).Current().Get("SortOrder").ToInt(),
              Id("SELECT MAX(SortOrder) FROM Finishes"));
    // If the highest order equals the number of rows, the rows can be numbered 1 to n without a
    // hole, although the fixtures put them in at 900 and 9000.
    EXPECT_EQ(Id("SELECT MAX(SortOrder) FROM Finishes"), Id("SELECT COUNT(*) FROM Finishes")) << "no gap";
    prompts.Verify();
    window.close();
    Settle();
}

TEST_F(RenameTest, AMergeThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    FailEveryWriteOf(MatlGrid::Abbr, teex, "colAbbrDesc", "mnuPopUpAbbrEdit", "Abbreviation Code", "TEEY");
    // One of the two families is left. The checks that follow are on TEEY, so together they show
    // which one it is.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Abbr WHERE Abbr IN ('TEEX', 'TEEY')"), 1);
    // TEEY's own 2010 and the 2007 that came over from TEEX. Three would mean that the duplicate
    // was kept, one that the move was lost.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Matl WHERE IDAbbr = " + QString::number(teey)), 2)
        << "the duplicate of TEEY's item went";
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Matl WHERE ListNo LIKE '77-001-1-TY-9-%'"), 2);
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Assembly WHERE MatlAbbr = 'TEEY'"), 1) << "TEEY keeps its own template";
}

TEST_F(RenameTest, AFamilyDeletedWithItsItemsThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    TfrmMatl& window = Open();
    QStringList errors;
    const Scoped told(Application::Instance().onException,
                      [&](const std::exception& error) { errors << QString::fromUtf8(error.what()); });
    const QStringList before = Catalogue();
    const int writes = FailEachWrite({.prepare =
                                          [&] {
                                              Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc");
                                              // The family and its items are asked about
                                              // separately, and both questions must be answered
                                              // with yes for the items to go too. They are queued
                                              // for each round, since a round uses them up.
                                              prompts.Expect("remove item TEEX", Answer::Yes)
                                                  .Expect("remove all Material items of TEEX", Answer::Yes);
                                          },
                                      .run = [&] { Choose(window, "mnuPopUpAbbrDelete"); },
                                      .check =
                                          [&] {
                                              prompts.Verify();
                                              EXPECT_EQ(Changed(before), QStringList());
                                              // The file being whole is not sufficient: the window
                                              // must not have dropped the family from its own rows
                                              // when the delete failed.
                                              EXPECT_TRUE(window.RowsOf(MatlGrid::Abbr).Locate("ID", teex));
                                          }});
    // At least one write for each of the three tables that lose rows: the family, its items and
    // its template.
    EXPECT_GE(writes, 3);
    EXPECT_EQ(errors.size(), writes) << "each failure is told";
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Abbr WHERE Abbr = 'TEEX'"), 0);
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX'"), 0);
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Assembly WHERE MatlAbbr = 'TEEX'"), 0);
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEY'"), 1) << "another family keeps its items";
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Assembly WHERE MatlAbbr = 'TEEY'"), 1);
    window.close();
    Settle();
}

/// Each row command and assignment of the window in turn, by its number.
class FailingRowCommandTest : public RenameTest, public testing::WithParamInterface<int> {};

// Runs one command of the list, chosen by the parameter, with its writes failing in turn. After
// every round the command's grid must agree with the file, and a command marked `whole` must also
// have left the file unchanged. At the end the window is opened again to see that it reads back
// the same number of rows.
TEST_P(FailingRowCommandTest, ThatFailsAtAnyWriteLeavesTheCatalogueAndItsGridAsTheyWere) {
    const int item = Id("SELECT ID FROM Matl WHERE ListNo = '77-001-1-TX-9-2007'");
    const int category = Id("SELECT ID FROM Categories WHERE CatNo = '01'");
    // A family's own group, kind and type again under other codes, so that giving them changes its number.
    file.Execute("INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Test Group', '78', 901)");
    // Linked to the test group by ID, which makes it a kind that the family may be given. Its name
    // is the same as the family's present one, so only the code, 002 for 001, tells the two apart.
    file.Execute(
        "INSERT INTO Kinds (Kind, GroupName, IDGroupName, PN, SortOrder) VALUES ('Test Kind', 'Test Group', ?, "
        "'002', 901)",
        {group});
    file.Execute("INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Test Type', 'Test Kind', '2', 901)");
    // Looked up by sort order, as the names now stand for two rows each. The fixture's rows have
    // 900 and these have 901.
    const int otherGroup = Id("SELECT ID FROM GroupTypes WHERE SortOrder = 901");
    const int otherKind = Id("SELECT ID FROM Kinds WHERE SortOrder = 901");
    const int otherType = Id("SELECT ID FROM Types WHERE SortOrder = 901");
    // The rows to watch are given twice, as the window's grid and as the table behind it, so that
    // the two can be compared. `prepare` picks the row and queues the answers, and `run` holds
    // only the step whose writes are to fail.
    struct Command {
        const char* name;
        MatlGrid grid;      ///< Whose rows the command changes.
        const char* table;  ///< The same rows in the file.
        std::function<void(TfrmMatl&)> prepare;
        std::function<void(TfrmMatl&)> run;
        /// A new classification row is stored before its name and code are asked for: a failure after that
        /// keeps the row, as a name left unanswered would.
        bool whole = true;
    };
    // Gives back a step that chooses the menu item later, on the window it is handed. The name is
    // captured by value because the step outlives this call.
    const auto menu = [](const char* name) { return [name](TfrmMatl& window) { Choose(window, name); }; };
    // A double click gives the clicked row to the current item or family, so the receiver must
    // have been picked in `prepare` beforehand. The cell's place is worked out only when the step
    // runs, since rows may have moved since the list was built.
    const auto doubleClick = [](MatlGrid grid, int id, const char* column) {
        return [grid, id, column](TfrmMatl& window) {
            DoubleClickAt(*GridOf(window, grid).viewport(), PointOfCell(GridOf(window, grid), id, column));
            Settle();
        };
    };
    // The test's parameter is a place in this list, so its length must fit the range given at the
    // instantiation. For rows that are stored before their name is asked for, the input is allowed
    // and not expected: a round that fails on the first write ends before the prompt.
    const std::vector<Command> commands{
        {"finish inserted", MatlGrid::Finish, "Finishes",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Finish, finish, "colFinishFinish");
             prompts.AllowInput("Finish Name", "Zinc");
         },
         menu("mnuPopUpFinishesInsertAfter"), false},
        {"group added", MatlGrid::Group, "GroupTypes",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Group, group, "colGroupName");
             prompts.AllowInput("Group Name", "Tested Group");
         },
         menu("mnuPopUpGroupAdd"), false},
        {"item inserted", MatlGrid::Matl, "Matl",
         [&](TfrmMatl& window) { Pick(window, MatlGrid::Matl, item, "colMatListno"); },
         menu("PopupMenuMatlInsertAfter")},
        {"item deleted", MatlGrid::Matl, "Matl",
         [&](TfrmMatl& window) {
             // Here the question comes before anything is written, so it is expected in every
             // round and verified in the check.
             Pick(window, MatlGrid::Matl, item, "colMatListno");
             prompts.Expect("remove item TEEX", Answer::Yes);
         },
         menu("PopupMenuMatlDelete")},
        {"category given to the item", MatlGrid::Matl, "Matl",
         [&](TfrmMatl& window) { Pick(window, MatlGrid::Matl, item, "colMatListno"); },
         doubleClick(MatlGrid::Cat, category, "colCatName")},
        {"finish given to the item", MatlGrid::Matl, "Matl",
         [&](TfrmMatl& window) { Pick(window, MatlGrid::Matl, item, "colMatListno"); },
         doubleClick(MatlGrid::Finish, finish, "colFinishFinish")},
        {"family given to the item", MatlGrid::Matl, "Matl",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Matl, item, "colMatListno");
             prompts.Expect("Material Abbr of TEEX is different from Abbr table's TEEY", Answer::Yes);
         },
         doubleClick(MatlGrid::Abbr, teey, "colAbbrDesc")},
        {"family added", MatlGrid::Abbr, "Abbr",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc");
             prompts.AllowInput("Abbreviation Code", "TEEZ").Allow("does not match");
         },
         menu("mnuPopUpAbbrAdd"), false},
        {"family inserted", MatlGrid::Abbr, "Abbr",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc");
             prompts.AllowInput("Abbreviation Code", "TEEZ").Allow("does not match");
         },
         menu("mnuPopUpAbbrInsertAfter"), false},
        {"category added", MatlGrid::Cat, "Categories",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Cat, category, "colCatName");
             prompts.AllowInput("Category Number", "88");
         },
         menu("mnuPopUpCategoriesAdd"), false},
        {"kind inserted", MatlGrid::Kind, "Kinds",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Kind, kind, "colKindKind");
             prompts.AllowInput("Kind Name", "Other Kind");
         },
         menu("mnuPopupMenuKindInsertAfter"), false},
        {"type added", MatlGrid::Type, "Types",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Type, type, "ColTypeType");
             prompts.AllowInput("Type Name", "Other Type");
         },
         menu("mnuPopupMenuTypesAdd"), false},
        {"finish deleted", MatlGrid::Finish, "Finishes",
         [&](TfrmMatl& window) {
             Pick(window, MatlGrid::Finish, finish, "colFinishFinish");
             prompts.Expect("remove item Test Finish", Answer::Yes);
         },
         menu("mnuPopUpFinishesDelete")},
        {"item added", MatlGrid::Matl, "Matl",
         [&](TfrmMatl& window) { Pick(window, MatlGrid::Matl, item, "colMatListno"); }, menu("PopupMenuMatlAdd")},
        {"group given to the family", MatlGrid::Abbr, "Abbr",
         [&](TfrmMatl& window) { Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc"); },
         doubleClick(MatlGrid::Group, otherGroup, "colGroupName")},
        {"kind given to the family", MatlGrid::Abbr, "Abbr",
         [&](TfrmMatl& window) {
             // The family is picked last, since it is the row that takes the kind.
             Pick(window, MatlGrid::Group, group, "colGroupName");
             Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc");
         },
         doubleClick(MatlGrid::Kind, otherKind, "colKindKind")},
        {"type given to the family", MatlGrid::Abbr, "Abbr",
         [&](TfrmMatl& window) { Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc"); },
         doubleClick(MatlGrid::Type, otherType, "ColTypeType")},
    };
    {
        const Command& command = commands.at(GetParam());
        SCOPED_TRACE(command.name);
        TfrmMatl& window = Open();
        // Counted, not collected, since only the number matters: one error for each failed write.
        int errors = 0;
        const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
        const QStringList before = Catalogue();
        // What the grid shows is what the file holds: the rows, and the values of the current one.
        const auto shownAsStored = [&] {
            // Compares the number of rows first and then the current row. The count holds only
            // while the grid shows its whole table, so no filter may be set in `prepare`.
            DataSet& rows = window.RowsOf(command.grid);
            EXPECT_EQ(rows.RecordCount(), Id(QString("SELECT COUNT(*) FROM %1").arg(command.table)));
            if (rows.IsEmpty())
                return;
            const Rows stored =
                file.Query(QString("SELECT * FROM %1 WHERE ID = ?").arg(command.table), {rows.Current().Get("ID")});
            // Stops this lambda only and not the test, as an assertion returns from the function
            // it stands in. It guards the access to the first row below.
            ASSERT_EQ(stored.size(), 1u) << "the row shown is in the file";
            // One list for all the tables. A table has only some of these columns, and the rest
            // are passed over by asking the stored row.
            for (const char* column : {"SortOrder", "CatNo", "Finish", "ListNo", "GroupName", "PN"}) {
                if (stored.front().Has(column)) {
                    EXPECT_EQ(rows.Current().Get(column), stored.front().Get(column)) << column;
                }
            }
        };
        const int writes = FailEachWrite({.prepare = [&] { command.prepare(window); },
                                          .run = [&] { command.run(window); },
                                          .check =
                                              [&] {
                                                  prompts.Verify();
                                                  // For a command that may keep its new row the dump
                                                  // can rightly differ after a failure. What still
                                                  // must hold is that the grid shows what the file
                                                  // has.
                                                  if (command.whole) {
                                                      EXPECT_EQ(Changed(before), QStringList());
                                                  }
                                                  shownAsStored();
                                              }});
        EXPECT_GT(writes, 0);
        EXPECT_EQ(errors, writes) << "each failure is told";
        EXPECT_NE(Catalogue(), before);
        shownAsStored();
        window.close();
        Settle();
        // Opened again, the window shows what the last round stored.
        TfrmMatl& again = Open();
        // A fresh opening reads the rows from the file, so rows that existed only in the first
        // window's grid would show up here as a difference.
        EXPECT_EQ(again.RowsOf(command.grid).RecordCount(), Id(QString("SELECT COUNT(*) FROM %1").arg(command.table)));
        again.close();
        Settle();
    }
}

// Runs the places 0 to 16, one for each of the 17 commands in the list. A command added there
// needs the end raised with it, or it is never run; a number beyond the list makes `at` throw.
INSTANTIATE_TEST_SUITE_P(RowCommands, FailingRowCommandTest, testing::Range(0, 17));

TEST_F(RenameTest, AKindRenameThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    FailEveryWriteOf(MatlGrid::Kind, kind, "colKindKind", "mnuPopupMenuKindEdit", "Kind Name", "Tested Kind");
    // Rows are found by the kind's ID and must not show another name. Matl, Abbr and Types each
    // keep a copy of the kind's name beside the link.
    for (const char* table : {"Matl", "Abbr", "Types"})
        EXPECT_EQ(
            Id(QString("SELECT COUNT(*) FROM %1 WHERE IDKind = %2 AND Kind <> 'Tested Kind'").arg(table).arg(kind)), 0)
            << table;
    // TEEX's two items and TEEY's one. This keeps the zero above from passing merely because no
    // item is linked to the kind any more.
    EXPECT_EQ(Id(QString("SELECT COUNT(*) FROM Matl WHERE IDKind = %1").arg(kind)), 3);
}

TEST_F(RenameTest, AKindNameTypedInItsCellThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    TfrmMatl& window = Open();
    int errors = 0;
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    const QStringList before = Catalogue();
    // The same rename as by the Edit command, but typed into the cell, so no prompt has to be
    // queued. Picking the cell again in each round also leaves the state in which the failure put
    // the grid.
    const int writes = FailEachWrite({.prepare = [&] { Pick(window, MatlGrid::Kind, kind, "colKindKind"); },
                                      .run =
                                          [&] {
                                              Type("Tested Kind{Enter}");
                                              Settle();
                                          },
                                      .check = [&] { EXPECT_EQ(Changed(before), QStringList()); }});
    EXPECT_GT(writes, 3);
    EXPECT_EQ(errors, writes) << "each failure is told";
    // The kind's own row is found by its ID, the three tables with copies by IDKind. A single
    // query text serves both because the column name is filled in.
    for (const char* table : {"Kinds", "Matl", "Abbr", "Types"})
        EXPECT_EQ(Id(QString("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND Kind <> 'Tested Kind'")
                         .arg(table, QString(table) == "Kinds" ? "ID" : "IDKind")
                         .arg(kind)),
                  0)
            << table;
    EXPECT_THAT(ColumnTexts(GridOf(window, MatlGrid::Kind), "colKindKind"), Contains("Tested Kind"))
        << "the cell shows the name that is stored";
    window.close();
    Settle();
}

// A family's code typed into its cell is stored with its items' copies of it and their list numbers, or not at all.
TEST_F(RenameTest, AFamilysCodeTypedInItsCellThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    TfrmMatl& window = Open();
    int errors = 0;
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    const QStringList before = Catalogue();
    const int writes = FailEachWrite({.prepare = [&] { Pick(window, MatlGrid::Abbr, teex, "colAbbrPN"); },
                                      .run =
                                          [&] {
                                              // Small letters again; the checks below look for TZ
                                              // in the family, in the items and in the cell.
                                              Type("tz{Enter}");
                                              Settle();
                                          },
                                      .check =
                                          [&] {
                                              // Asks the grid to store whatever it still holds
                                              // after the failure. If the rejected code were left
                                              // pending, this would write it without its items,
                                              // and the comparison that follows would show it.
                                              GridOf(window, MatlGrid::Abbr).Post();
                                              EXPECT_EQ(Changed(before), QStringList());
                                          }});
    EXPECT_GT(writes, 3);
    EXPECT_EQ(errors, writes) << "each failure is told";
    // Family and items are checked apart: the prefix must have become 77-001-1-TZ, and both of
    // TEEX's items must carry the code and a number that begins with it.
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Abbr WHERE ID = ?", {teex}).ToText(), "77-001-1-TZ");
    EXPECT_EQ(Id(QString("SELECT COUNT(*) FROM Matl WHERE IDAbbr = %1 AND PNAbbr = 'TZ' AND ListNo LIKE "
                         "'77-001-1-TZ-9-%'")
                     .arg(teex)),
              2);
    EXPECT_THAT(ColumnTexts(GridOf(window, MatlGrid::Abbr), "colAbbrPN"), Contains("TZ"))
        << "the cell shows the code that is stored";
    window.close();
    Settle();
}

// A family's box ticked in its cell, or its description typed, is stored with the items or the pipe that copy it,
// or not at all.
TEST_F(RenameTest, AFamilysBoxOrDescriptionThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    // The families were made with Assembly set, so the click clears it. The items are set
    // beforehand, or a copy that was never rewritten would look as though it had followed.
    file.Execute("UPDATE Matl SET Assembly = True");
    // The first pipe whose family is not Sch80 yet, so that the click turns the flag on and the
    // change can be seen.
    const int pipe =
        Id("SELECT Abbr.ID FROM Pipe INNER JOIN Abbr ON Pipe.Abbr = Abbr.Abbr WHERE Abbr.GroupName = "
           "'Pipe' AND NOT Abbr.Sch80 ORDER BY Pipe.ID");
    // Counts at most one pipe for the family, the one with the lowest ID, so the checks for Sch80
    // and description apply to that pipe and say nothing of further pipes with the same Abbr.
    const QString pipes =
        "SELECT COUNT(*) FROM Pipe INNER JOIN Abbr ON Pipe.Abbr = Abbr.Abbr WHERE Abbr.ID = " + QString::number(pipe) +
        " AND Pipe.ID = (SELECT MIN(ID) FROM Pipe WHERE Abbr = Abbr.Abbr)";
    // Allowed for the whole test, since the note may come in some rounds and not in others,
    // depending on which write fails.
    prompts.Allow("has been updated to match");
    // Each query counts the copies that are out of step, so zero is the goal for every cell.
    // Assembly asks for those still set, since that box is being cleared; the other boxes are
    // being ticked and ask for those not set.
    const struct {
        int id;
        const char* column;
        QString typed;   ///< None: the cell is a box, ticked by the click.
        QString copies;  ///< Counts the copies that do not follow the family.
    } cells[] = {
        {teex, "colAbbrAssembly", "", "SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX' AND Assembly"},
        {teex, "FtInchEqualSize1", "", "SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX' AND NOT FtInchEqualSize1"},
        {teex, "FtInchEqualSize2", "", "SELECT COUNT(*) FROM Matl WHERE Abbr = 'TEEX' AND NOT FtInchEqualSize2"},
        {pipe, "Sch80", "", pipes + " AND NOT Pipe.Sch80"},
        {pipe, "colAbbrDesc", "{F2}{Ctrl+A}New Words{Enter}", pipes + " AND NOT Pipe.[Desc] = 'New Words'"},
    };
    TfrmMatl& window = Open();
    int errors = 0;
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.column);
        // Errors and dump start afresh for each cell, because the cell before has ended with a
        // round that did change the file.
        errors = 0;
        const QStringList before = Catalogue();
        // Picks the name cell and not the cell under test: a click on a box would tick it here
        // already, and the click in `run` would then take the change back.
        const int writes = FailEachWrite({.prepare = [&] { Pick(window, MatlGrid::Abbr, cell.id, "colAbbrAbbr"); },
                                          .run =
                                              [&] {
                                                  ClickCell(GridOf(window, MatlGrid::Abbr), cell.id, cell.column);
                                                  if (!cell.typed.isEmpty())
                                                      Type(cell.typed);
                                                  Settle();
                                              },
                                          .check =
                                              [&] {
                                                  // Nor does a later store take what failed.
                                                  GridOf(window, MatlGrid::Abbr).Post();
                                                  EXPECT_EQ(Changed(before), QStringList());
                                              }});
        // The family and at least one copy, so there is a point between two writes at which a
        // failure could leave them apart.
        EXPECT_GT(writes, 1);
        EXPECT_EQ(errors, writes) << "each failure is told";
        EXPECT_EQ(Id(cell.copies), 0) << "the copies follow the family";
    }
    window.close();
    Settle();
}

/// A menu command that copies a row into another, or the hot rows into a family; `followers` counts the items that
/// follow it, with TEEX's ID for ":abbr" and the other group's, kind's and type's for ":group", ":kind" and ":type".
struct MenuCopy {
    // Finds the command in the window, and, less its prefix, names the test.
    const char* menu;
    /// The rows picked in turn; the last is the row copied.
    std::vector<std::pair<MatlGrid, const char*>> picks;
    const char* followers;
    // How many items the query must find once the command has gone through.
    int items;
};

// Three items follow where a whole kind or type changes its parent, TEEX's two and TEEY's one; two
// follow where only TEEX is changed. The first two queries shut out the old codes, so an item
// counts only if a new code was given and has reached both its copy and its number. The last entry
// picks group, kind and type before the family, which then takes kind and type from them:
// 77-002-1-TX.
const MenuCopy kMenuCopies[] = {
    {"mnuPopUpGroupCopyGroupKind",
     {{MatlGrid::Kind, "Test Kind"}, {MatlGrid::Group, "Other Group"}},
     "SELECT COUNT(*) FROM Matl INNER JOIN Kinds ON Matl.IDKind = Kinds.ID WHERE Kinds.IDGroupName = :group AND "
     "Kinds.PN NOT IN ('000', '001') AND Matl.PNKind = Kinds.PN AND Matl.ListNo LIKE '77-' || Kinds.PN || '-%'",
     3},
    {"mnuPopupMenuKindCopyKindType",
     {{MatlGrid::Type, "Test Type"}, {MatlGrid::Kind, "Other Kind"}},
     "SELECT COUNT(*) FROM Matl INNER JOIN Types ON Matl.IDType = Types.ID WHERE Types.IDKind = :kind AND "
     "Types.PN NOT IN ('0', '1') AND Matl.PNType = Types.PN AND Matl.ListNo LIKE '77-001-' || Types.PN || '-%'",
     3},
    {"mnuPopUpGroupCopyGroupAbbr",
     {{MatlGrid::Abbr, "TEEX"}, {MatlGrid::Group, "Other Group"}},
     "SELECT COUNT(*) FROM Matl WHERE IDAbbr = :abbr AND IDGroupName = :group AND ListNo LIKE '78-001-1-TX-%'",
     2},
    {"mnuPopupMenuKindCopyKindAbbr",
     {{MatlGrid::Abbr, "TEEX"}, {MatlGrid::Kind, "Other Kind"}},
     "SELECT COUNT(*) FROM Matl WHERE IDAbbr = :abbr AND IDKind = :kind AND ListNo LIKE '77-002-1-TX-%'",
     2},
    {"mnuPopupMenuTypesCopyTypeAbbr",
     {{MatlGrid::Abbr, "TEEX"}, {MatlGrid::Type, "Other Type"}},
     "SELECT COUNT(*) FROM Matl WHERE IDAbbr = :abbr AND IDType = :type AND Type = 'Other Type'",
     2},
    {"mnuPopUpAbbrReplaceHot",
     {{MatlGrid::Group, "Test Group"},
      {MatlGrid::Kind, "Other Kind"},
      {MatlGrid::Type, "Other Type"},
      {MatlGrid::Abbr, "TEEX"}},
     "SELECT COUNT(*) FROM Matl WHERE IDAbbr = :abbr AND IDKind = :kind AND IDType = :type AND ListNo LIKE "
     "'77-002-1-TX-%'",
     2},
};

/// Without codes of their own, the test kind moved to the other group and the test type moved to the other kind
/// take the next ones free there.
class MenuCopyTest : public RenameTest, public testing::WithParamInterface<MenuCopy> {
protected:
    // Extends the two families by a second group, kind and type to copy from. The held kind
    // occupies 001 in the other group and the other type occupies 1 in the other kind, so the
    // codes moved there have to be different ones.
    void SetUp() override {
        RenameTest::SetUp();
        EditCatalogue(R"(
            INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Other Group', '78', 901);
            INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Held Kind', 'Other Group', '001', 901);
            INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Other Kind', 'Test Group', '002', 902);
            INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Other Type', 'Other Kind', '1', 901))");
        // The codes 000 and 0 stand for no code of their own. Only kind and type are changed, so
        // the items still carry 001 and 1 in copies and numbers, and a command that forgot the
        // items would be noticed.
        file.Execute("UPDATE Kinds SET PN = '000' WHERE Kind = 'Test Kind'");
        file.Execute("UPDATE Types SET PN = '0' WHERE Type = 'Test Type'");
        // Links the new kinds to their groups by looking up the name, as the inserts above could
        // not know the IDs. The types follow after the kinds in the same way.
        file.Execute(
            "UPDATE Kinds SET IDGroupName = (SELECT ID FROM GroupTypes WHERE GroupTypes.GroupName = "
            "Kinds.GroupName) WHERE Kind IN ('Held Kind', 'Other Kind')");
        file.Execute(
            "UPDATE Types SET IDKind = (SELECT ID FROM Kinds WHERE Kinds.Kind = Types.Kind) WHERE Type = "
            "'Other Type'");
        EditCatalogue("");
    }

    /// The ID of the row of `grid` that `name` names.
    int IdOf(MatlGrid grid, const QString& name) {
        // Table and name column are kept as one piece of the statement, so that a kind is looked
        // for with SELECT ID FROM Kinds WHERE Kind = ?. A grid without an entry makes `at` throw.
        static const std::map<MatlGrid, const char*> kNames = {{MatlGrid::Group, "GroupTypes WHERE GroupName"},
                                                               {MatlGrid::Kind, "Kinds WHERE Kind"},
                                                               {MatlGrid::Type, "Types WHERE Type"},
                                                               {MatlGrid::Abbr, "Abbr WHERE Abbr"}};
        return file.Scalar(QString("SELECT ID FROM %1 = ?").arg(kNames.at(grid)), {name}).ToInt();
    }
};

TEST_P(MenuCopyTest, ThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    using enum MatlGrid;
    // A failed round is checked after the three grids that a copy writes to have been told to
    // store, and the followers are counted once the last round has gone through.
    const MenuCopy& command = GetParam();
    static const std::map<MatlGrid, const char*> kColumns = {
        {Group, "colGroupName"}, {Kind, "colKindKind"}, {Type, "ColTypeType"}, {Abbr, "colAbbrAbbr"}};
    TfrmMatl& window = Open();
    int errors = 0;
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    const QStringList before = Catalogue();
    const int writes = FailEachWrite({.prepare =
                                          [&] {
                                              // The order of the picks counts: the last one stays
                                              // active and is the row that is copied, the ones
                                              // before it only set the current rows that receive
                                              // or supply the rest. The IDs are looked up anew in
                                              // each round.
                                              for (const auto& [grid, name] : command.picks)
                                                  Pick(window, grid, IdOf(grid, name), kColumns.at(grid));
                                          },
                                      .run = [&] { Choose(window, command.menu); },
                                      .check =
                                          [&] {
                                              // Nor does a later store take what failed.
                                              for (const MatlGrid grid : {Kind, Type, Abbr})
                                                  GridOf(window, grid).Post();
                                              EXPECT_EQ(Changed(before), QStringList());
                                          }});
    EXPECT_GT(writes, 1);
    EXPECT_EQ(errors, writes) << "each failure is told";
    const auto id = [](int value) { return QString::number(value); };
    // The placeholders are replaced in the text itself. None of them is the beginning of another,
    // so the order of the replacements makes no difference.
    EXPECT_EQ(Id(QString(command.followers)
                     .replace(":abbr", id(teex))
                     .replace(":group", id(IdOf(Group, "Other Group")))
                     .replace(":kind", id(IdOf(Kind, "Other Kind")))
                     .replace(":type", id(IdOf(Type, "Other Type")))),
              command.items);
    window.close();
    Settle();
}

INSTANTIATE_TEST_SUITE_P(Commands, MenuCopyTest, testing::ValuesIn(kMenuCopies),
                         [](const testing::TestParamInfo<MenuCopy>& info) {
                             // Test names must be unique and made of letters, digits or
                             // underscores. Both prefixes are tried, and as they differ in the
                             // case of one letter only the right one is removed:
                             // mnuPopupMenuKindCopyKindType becomes KindCopyKindType.
                             QString name = QString(info.param.menu).remove("mnuPopUp").remove("mnuPopupMenu");
                             return name.toStdString();
                         });

TEST_F(RenameTest, ANameThatItsColumnCannotHoldOrThatHoldsAControlCharacterIsRefusedAndSaid) {
    struct Case {
        MatlGrid grid;
        int id;
        const char* column;
        const char* menu;
        const char* prompt;
        QString typed;
        const char* told;
    };
    // One name that is far too long and four with control characters: a tab, a line break, an
    // escape and the character 1. The escape is written in two literals because a hexadecimal
    // escape takes as many digits as follow, and the E after it would be read as one.
    const Case cases[] = {
        {MatlGrid::Kind, kind, "colKindKind", "mnuPopupMenuKindEdit", "Kind Name", QString(10000, 'K'),
         "The Kind Name can not be longer than 50 characters."},
        {MatlGrid::Type, type, "ColTypeType", "mnuPopupMenuTypesEdit", "Type Name", "Test\tType",
         "Please do not use a tab, a line break or any other control character in the Type Name."},
        {MatlGrid::Finish, finish, "colFinishFinish", "mnuPopUpFinishesEdit", "Finish Name", "Black\r\nGalv",
         "control character in the Finish Name."},
        {MatlGrid::Abbr, teex, "colAbbrDesc", "mnuPopUpAbbrEdit", "Abbreviation Code",
         "TE\x1b"
         "EZ",
         "control character in the Abbreviation Code."},
        {MatlGrid::Abbr, teex, "colAbbrDesc", "mnuPopUpAbbrEdit", "Abbreviation Code", QString("TE") + QChar(1),
         "control character in the Abbreviation Code."},
    };
    TfrmMatl& window = Open();
    const QStringList before = Catalogue();
    for (const Case& edit : cases) {
        SCOPED_TRACE(edit.told);
        Pick(window, edit.grid, edit.id, edit.column);
        // Input and refusal are queued together and verified after each case, so a refusal that
        // fails to come cannot be covered by the next case.
        prompts.ExpectInput(edit.prompt, edit.typed).Expect(edit.told);
        Choose(window, edit.menu);
        prompts.Verify();
    }
    EXPECT_EQ(Changed(before), QStringList());
    // The list of messages keeps its order, so the first belongs to the kind that was too long and
    // the last to the abbreviation with the control character.
    EXPECT_EQ(prompts.shown.front().caption, "KIND NAME > 50");
    EXPECT_EQ(prompts.shown.back().caption, "BAD ABBREVIATION CODE");
    Pick(window, MatlGrid::Kind, kind, "colKindKind");
    // Fifty characters are the longest name that fits. With the refusal above this marks the
    // limit, and the items must get the name at its full length.
    prompts.ExpectInput("Kind Name", QString(50, 'K'));
    Choose(window, "mnuPopupMenuKindEdit");
    EXPECT_EQ(file.Scalar("SELECT Kind FROM Matl WHERE IDAbbr = ?", {teex}).ToText(), QString(50, 'K'))
        << "a name that fits is stored whole and carried";
    window.close();
    Settle();
}

TEST_F(RenameTest, ANameWithAControlCharacterPastedIntoItsCellIsRefusedAndSaid) {
    TfrmMatl& window = Open();
    const QStringList before = Catalogue();
    Pick(window, MatlGrid::Kind, kind, "colKindKind");
    // Tab, line break and character 1 in one text. The clipboard is used because these characters
    // would act as keys, or not arrive, if they were typed.
    QGuiApplication::clipboard()->setText("Tested\tKind\r\n\x01");
    prompts.Expect("Please do not use a tab, a line break or any other control character in the Kind Name.");
    // F2 opens the cell's editor and Ctrl+A selects the old name, so the paste replaces it and is
    // not added to it. Enter then tries to store the name.
    Type("{F2}{Ctrl+A}{Ctrl+V}{Enter}");
    Settle();
    prompts.Verify();
    EXPECT_EQ(prompts.shown.back().caption, "BAD KIND NAME");
    EXPECT_EQ(Changed(before), QStringList());
    window.close();
    Settle();
}

// Pasted into its cell, a name longer than its column is refused whole as the Edit command refuses it, not cut to
// what the column holds and carried into every family and item; one that fits is stored whole, and shown.
TEST_F(RenameTest, ANameLongerThanItsColumnPastedIntoItsCellIsRefusedAndSaid) {
    // The old names are kept here to look for them in the grid after the refusal. The kind comes
    // first, which the check of the first caption at the end relies on.
    const struct {
        MatlGrid grid;
        int id;
        const char* column;
        const char* name;
        const char* told;
    } cells[] = {
        {MatlGrid::Kind, kind, "colKindKind", "Test Kind", "The Kind Name can not be longer than 50 characters."},
        {MatlGrid::Group, group, "colGroupName", "Test Group", "The Group Name can not be longer than 50 characters."},
    };
    TfrmMatl& window = Open();
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.column);
        // Taken for each cell, since the round before has stored a name of fifty characters and so
        // changed the file.
        const QStringList before = Catalogue();
        Pick(window, cell.grid, cell.id, cell.column);
        QGuiApplication::clipboard()->setText(QString(10000, 'K'));
        prompts.Expect(cell.told);
        Type("{F2}{Ctrl+A}{Ctrl+V}{Enter}");
        Settle();
        prompts.Verify();
        EXPECT_EQ(Changed(before), QStringList());
        // Not only the file but also the cell must be back to the old name, so the user does not
        // go on looking at a name that was refused.
        EXPECT_THAT(ColumnTexts(GridOf(window, cell.grid), cell.column), Contains(cell.name));

        Pick(window, cell.grid, cell.id, cell.column);
        // The same way of entry with a name that just fits. It shows that pasting as such works
        // and only the length was refused.
        QGuiApplication::clipboard()->setText(QString(50, 'K'));
        Type("{F2}{Ctrl+A}{Ctrl+V}{Enter}");
        Settle();
        EXPECT_THAT(ColumnTexts(GridOf(window, cell.grid), cell.column), Contains(QString(50, 'K')));
    }
    EXPECT_EQ(prompts.shown.front().caption, "KIND NAME > 50");
    EXPECT_EQ(file.Scalar("SELECT Kind FROM Matl WHERE IDAbbr = ?", {teex}).ToText(), QString(50, 'K'));
    EXPECT_EQ(file.Scalar("SELECT GroupName FROM Matl WHERE IDAbbr = ?", {teex}).ToText(), QString(50, 'K'));
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, AfterTheCatalogueIsOpenedAnewTheWindowsWorkOnTheNewConnection) {
    TfrmMatl& window = Open();
    // The sizes window is opened from this one and has rows of its own, which must move to the new
    // connection as well.
    window.OpenSizes();
    Settle();
    const int item = Id("SELECT MAX(ID) FROM Matl");
    // The sizes window has come to the front, so the material window is made active again before
    // it is typed into.
    ShowActive(window);
    Pick(window, MatlGrid::Matl, item, "colMatPartno");
    // No Enter follows: the text is still in the cell's editor when the catalogue is opened anew,
    // and must be stored before the old file is let go.
    Type("4711");
    ASSERT_TRUE(OpenMaterialDatabase(db));
    // Fetched after the opening, as the fixture's `file` was bound to the connection before it.
    // The rest of the test reads through this one.
    Connection& reopened = *db.Files().matl;
    EXPECT_EQ(reopened.Scalar("SELECT PartNo FROM Matl WHERE ID = ?", {item}).ToText(), "4711")
        << "what was typed is stored before the file closes";
    // Compares addresses, not contents: the rows must belong to this very connection and not to
    // another one on the same file.
    for (const MatlGrid grid : {MatlGrid::Matl, MatlGrid::Abbr, MatlGrid::Finish})
        EXPECT_EQ(&window.RowsOf(grid).Database(), &reopened);
    EXPECT_EQ(&window.Sizes()->Rows().Database(), &reopened);
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Get("ID").ToInt(), item) << "the current row is kept";

    ShowActive(window);
    Pick(window, MatlGrid::Matl, item, "colMatPartno");
    // Shows that the window can still be edited after the change of connection and does not merely
    // display its rows.
    Type("4712{Enter}");
    window.close();
    Settle();
    EXPECT_EQ(reopened.Scalar("SELECT PartNo FROM Matl WHERE ID = ?", {item}).ToText(), "4712");
}

TEST_F(MaterialWindowTest, ASchedule80FlagTickedHereIsShownByAnOpenPipeWindowAndTheOtherWayRound) {
    // Takes a pipe together with its family, as the flag is kept in both tables. The two are tied
    // by name and each has its own ID. Only a family without the flag will do, since the click has
    // to turn it on.
    const Row pipe = file.Query(
                             "SELECT Pipe.ID AS PipeID, Abbr.ID AS AbbrID FROM Pipe INNER JOIN Abbr ON Pipe.Abbr "
                             "= Abbr.Abbr WHERE Abbr.GroupName = 'Pipe' AND NOT Abbr.Sch80 ORDER BY Pipe.ID")
                         .front();
    const int pipeId = pipe.Get("PipeID").ToInt();
    const int abbrId = pipe.Get("AbbrID").ToInt();
    ProvidePipeSelection(db);
    context.windows.Open(EditPipeSelection{});
    TfrmMatl& window = Open();
    TfrmPipe* pipes = nullptr;
    // The pipe window was opened by its command, which gives nothing back, so it is searched for
    // among the top windows. The assertion below stops the test before a null pointer is used.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = dynamic_cast<TfrmPipe*>(widget))
            pipes = found;
    }
    ASSERT_NE(pipes, nullptr);
    // The pick itself ticks the box, and Post then stores the row without waiting for the user to
    // leave it.
    Pick(window, MatlGrid::Abbr, abbrId, "Sch80");
    window.GridOf(MatlGrid::Abbr).Post();
    Settle();
    ASSERT_TRUE(file.Scalar("SELECT Sch80 FROM Pipe WHERE ID = ?", {pipeId}).ToBool());
    ASSERT_TRUE(pipes->Rows().Locate("ID", pipeId));
    EXPECT_TRUE(pipes->Rows().Get("Sch80").ToBool()) << "the pipe window read its pipes again";

    ShowActive(*pipes);
    // A second click on the same flag, now from the other side, takes it away again. The family
    // must lose it in the file and in the material window's rows.
    ClickCell(pipes->TableGrid(), pipeId, "Sch80");
    pipes->TableGrid().Post();
    Settle();
    ASSERT_FALSE(file.Scalar("SELECT Sch80 FROM Abbr WHERE ID = ?", {abbrId}).ToBool());
    ASSERT_TRUE(window.RowsOf(MatlGrid::Abbr).Locate("ID", abbrId));
    EXPECT_FALSE(window.RowsOf(MatlGrid::Abbr).Get("Sch80").ToBool()) << "the families were read again";
    pipes->close();
    window.close();
    Settle();
}

// The pipe's schedule is a change of the catalogue like any other: the listings hear of it and the version rises.
TEST_F(MaterialWindowTest, ASchedule80FlagTickedOnAPipeFamilyIsPublishedAsTheWindowCloses) {
    // Joined with Pipe, so the family has at least one pipe that copies its flag, and again one
    // where the flag is still off.
    const int abbrId =
        Id("SELECT MIN(Abbr.ID) FROM Abbr INNER JOIN Pipe ON Pipe.Abbr = Abbr.Abbr WHERE Abbr.GroupName = 'Pipe' "
           "AND NOT Abbr.Sch80");
    ASSERT_GT(abbrId, 0);
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, abbrId, "Sch80");
    window.GridOf(MatlGrid::Abbr).Post();
    Settle();
    window.close();
    Settle();
    ASSERT_TRUE(file.Scalar("SELECT Sch80 FROM Abbr WHERE ID = ?", {abbrId}).ToBool());
    EXPECT_THAT(MainMessages(), Contains(MainMessage::MaterialChanged));
    // A weight leaves the version alone, but the schedule counts as a change of the catalogue and
    // raises it by one.
    EXPECT_EQ(AdminVersion(), startVersion + 1);
}

TEST_F(MaterialWindowTest, AGroupCopiedIntoAKindWithoutCodeGivesItsItemsTheNewCode) {
    // The code 000 stands for none, and it is repeated in the item's copy and number below.
    // Copying the group into the kind is what must replace it.
    file.Execute("UPDATE Kinds SET PN = '000' WHERE ID = ?", {kind});
    file.Execute(
        "INSERT INTO Matl (Abbr, Kind, IDKind, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, ListNo, "
        "ListNoOrig, SortOrder) VALUES ('TEEX', 'Test Kind', ?, '77', '000', '1', 'TX', '9', '2010', "
        "'77-000-1-TX-9-2010', '77-000-1-TX-9-2010', 9999)",
        {kind});
    const int item = Id("SELECT MAX(ID) FROM Matl");
    TfrmMatl& window = Open();
    // The kind is picked first to be the receiver and the group last, as the command copies the
    // row picked last.
    Pick(window, MatlGrid::Kind, kind, "colKindKind");
    Pick(window, MatlGrid::Group, group, "colGroupName");
    Choose(window, "mnuPopUpGroupCopyGroupKind");
    // The new code is read and not assumed. What matters is that it is no longer 000 and that the
    // item's number contains the same one.
    const QString code = file.Scalar("SELECT PN FROM Kinds WHERE ID = ?", {kind}).ToText();
    EXPECT_NE(code, "000");
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Matl WHERE ID = ?", {item}).ToText(), "77-" + code + "-1-TX-9-2010");
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, ADoubleClickedRowIsGivenToTheFamilyOrItemWhereItFitsAndTheUserStaysOnTheItem) {
    EditCatalogue(R"(
        INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Other Group', '66', 901);
        INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Other Kind', 'Other Group', '002', 901);
        INSERT INTO Finishes (Finish, PN, SortOrder) VALUES ('Other Finish', '8', 901))");
    const int otherGroup = Id("SELECT ID FROM GroupTypes WHERE GroupName = 'Other Group'");
    const int otherKind = Id("SELECT ID FROM Kinds WHERE Kind = 'Other Kind'");
    const int otherFinish = Id("SELECT ID FROM Finishes WHERE Finish = 'Other Finish'");
    // The two families differ in the code alone, so giving one item from TEEX to TEEY changes just
    // that part of its number.
    for (const char* code : {"TX", "TY"})
        file.Execute(
            "INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, IDGroupName, IDKind, "
            "IDType, ListNo, SortOrder) VALUES (?, ?, 'Test Group', 'Test Kind', 'Test Type', '77', '001', '1', ?, ?, "
            "?, ?, 9999)",
            {QString("TEE") + code[1], code, group, kind, type, QString("77-001-1-") + code});
    const int teex = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEX'");
    const int teey = Id("SELECT ID FROM Abbr WHERE Abbr = 'TEEY'");
    // The item starts with the other finish, code 8, so that giving it the test finish is a change
    // that can be seen.
    file.Execute(
        "INSERT INTO Matl (Abbr, IDAbbr, PNGroupName, PNKind, PNType, PNAbbr, Finish, PNFinish, IDFinish, PNSize, "
        "IDSize, Size1, Size2, ListNo, ListNoOrig, SortOrder) VALUES ('TEEX', ?, '77', '001', '1', 'TX', "
        "'Other Finish', '8', ?, '2010', ?, '2', '1', '77-001-1-TX-8-2010', '77-001-1-TX-8-2010', 9999)",
        {teex, otherFinish, size});
    const int item = Id("SELECT MAX(ID) FROM Matl");
    const auto abbrText = [&](const char* column) {
        return file.Scalar(QString("SELECT %1 FROM Abbr WHERE ID = ?").arg(column), {teex}).ToText();
    };
    const auto itemText = [&](const char* column) {
        return file.Scalar(QString("SELECT %1 FROM Matl WHERE ID = ?").arg(column), {item}).ToText();
    };
    TfrmMatl& window = Open();
    // Clicks without picking first. The current family or item stays the receiver, which is why no
    // Pick is needed between the assignments below.
    const auto doubleClick = [&](MatlGrid grid, int id, const QString& column) {
        Grid& shown = GridOf(window, grid);
        DoubleClickAt(*shown.viewport(), PointOfCell(shown, id, column));
        Settle();
    };

    // A kind or type is given to the family only under its own group or kind.
    Pick(window, MatlGrid::Abbr, teex, "colAbbrDesc");
    // The family is still in the test group while the kind belongs to the other one, so the kind
    // is refused and nothing is written.
    prompts.Expect(kGroupMismatch);
    doubleClick(MatlGrid::Kind, otherKind, "colKindKind");
    EXPECT_EQ(abbrText("Kind"), "Test Kind");
    // With the group given, the family's group code becomes 66 and its prefix 66-001-1-TX. This is
    // also what makes the same kind acceptable in the next step, which ends at 66-002-1-TX.
    doubleClick(MatlGrid::Group, otherGroup, "colGroupName");
    EXPECT_EQ(abbrText("GroupName") + " " + abbrText("PNGroupName") + " " + abbrText("IDGroupName"),
              "Other Group 66 " + QString::number(otherGroup));
    EXPECT_EQ(abbrText("ListNo"), "66-001-1-TX");
    doubleClick(MatlGrid::Kind, otherKind, "colKindKind");
    EXPECT_EQ(abbrText("Kind") + " " + abbrText("PNKind"), "Other Kind 002");
    EXPECT_EQ(abbrText("ListNo"), "66-002-1-TX");
    // The mirror case: the family now has the other kind, and the type belongs to the test kind,
    // so the type is refused.
    prompts.Expect(kKindMismatch);
    doubleClick(MatlGrid::Type, type, "ColTypeType");
    EXPECT_EQ(abbrText("IDType"), QString::number(type)) << "the type stays as it was";
    EXPECT_EQ(itemText("ListNo"), "77-001-1-TX-8-2010") << "the family's items keep their numbers";

    // A finish and a family are given to the current item, which is composed anew and stays current.
    Pick(window, MatlGrid::Matl, item, "colMatListno");
    // The finish code 9 takes the place of 8, and ListNoChanged records that the number is no
    // longer the one the item came with. Name, code and ID must all come from the clicked row.
    doubleClick(MatlGrid::Finish, finish, "colFinishFinish");
    EXPECT_EQ(itemText("Finish") + " " + itemText("PNFinish") + " " + itemText("IDFinish"),
              "Test Finish 9 " + QString::number(finish));
    EXPECT_EQ(itemText("ListNo"), "77-001-1-TX-9-2010");
    EXPECT_TRUE(file.Scalar("SELECT ListNoChanged FROM Matl WHERE ID = ?", {item}).ToBool());
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    // The item and the family differ in their codes, so the user is asked. No must leave the item
    // with TEEX; the same click answered with yes makes it 77-001-1-TY-9-2010.
    prompts.Expect("Material Abbr of TEEX is different from Abbr table's TEEY", Answer::No);
    doubleClick(MatlGrid::Abbr, teey, "colAbbrDesc");
    EXPECT_EQ(itemText("Abbr"), "TEEX");
    prompts.Expect("Material Abbr of TEEX is different from Abbr table's TEEY", Answer::Yes);
    doubleClick(MatlGrid::Abbr, teey, "colAbbrDesc");
    EXPECT_EQ(itemText("Abbr") + " " + itemText("PNAbbr") + " " + itemText("IDAbbr"),
              "TEEY TY " + QString::number(teey));
    EXPECT_EQ(itemText("ListNo"), "77-001-1-TY-9-2010");
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    prompts.Verify();
    window.close();
    Settle();
}

// A category double-clicked goes to the current item, and the current family's number prefix is made anew.
TEST_F(MaterialWindowTest, ACategoryDoubleClickedGoesToTheItemAndTheFamilysPrefixIsMadeAnew) {
    const int abbr = AddTestFamilyWithItem();
    const int item = Id("SELECT MAX(ID) FROM Matl");
    // Puts a wrong group code into the prefix, 11 where the family's own code is 77. Only if the
    // prefix is composed anew does 77-001-1-TX come back, so an untouched prefix cannot pass.
    file.Execute("UPDATE Abbr SET ListNo = '11-001-1-TX' WHERE ID = ?", {abbr});
    file.Execute("INSERT INTO Categories (CatNo, CatName, SortOrder) VALUES ('DQ', 'Double Category', 900)");
    const int category = Id("SELECT ID FROM Categories WHERE CatNo = 'DQ'");
    EditCatalogue("");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, abbr, "colAbbrDesc");
    // The family is picked before the item, so both are current at the double click: the item
    // takes the category, and the family has its prefix made anew.
    Pick(window, MatlGrid::Matl, item, "colMatListno");
    Grid& categories = GridOf(window, MatlGrid::Cat);
    DoubleClickAt(*categories.viewport(), PointOfCell(categories, category, "colCatCatno"));
    Settle();
    EXPECT_EQ(file.Scalar("SELECT CatNo || ' ' || IDCatNo FROM Matl WHERE ID = ?", {item}).ToText(),
              "DQ " + QString::number(category));
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Abbr WHERE ID = ?", {abbr}).ToText(), "77-001-1-TX");
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, CodesTypedInTheClassificationGridsArePaddedAndRenumberTheFamilyItsItemsAndTheirBins) {
    const int abbr = AddTestFamilyWithItem();
    const int item = Id("SELECT MAX(ID) FROM Matl");
    // A bin under the old number. It is followed by its ID, so that one renamed row can be told
    // from one deleted and one added.
    file.Execute("INSERT INTO BinLoc (ListNo) VALUES ('77-001-1-TX-9-2010')");
    const int bin = Id("SELECT MAX(ID) FROM BinLoc");
    const auto text = [&](const char* sql, int id) { return file.Scalar(sql, {id}).ToText(); };
    TfrmMatl& window = Open();
    // Types a code over the old one in the cell and enters it. Settling at the end lets the family
    // and the items be renumbered before the next check reads them.
    const auto typeCode = [&](MatlGrid grid, int id, const char* column, const char* code) {
        Pick(window, grid, id, column);
        Type(QString(code) + "{Enter}");
        Settle();
    };

    // Codes are filled up with zeros to the width of their part: the group's 5 becomes 05, the
    // kind's 7 becomes 007, the type's 3 is full already, and the family's x becomes 0X, in
    // capitals as well.
    typeCode(MatlGrid::Group, group, "colGroupPN", "5");
    EXPECT_EQ(text("SELECT PN FROM GroupTypes WHERE ID = ?", group), "05");
    EXPECT_EQ(text("SELECT PNGroupName FROM Abbr WHERE ID = ?", abbr), "05");
    EXPECT_EQ(text("SELECT ListNo FROM Abbr WHERE ID = ?", abbr), "05-001-1-TX");
    EXPECT_EQ(text("SELECT ListNo FROM Matl WHERE ID = ?", item), "05-001-1-TX-9-2010");
    typeCode(MatlGrid::Kind, kind, "colKindPN", "7");
    EXPECT_EQ(text("SELECT PN FROM Kinds WHERE ID = ?", kind), "007");
    typeCode(MatlGrid::Type, type, "ColTypePN", "3");
    EXPECT_EQ(text("SELECT PN FROM Types WHERE ID = ?", type), "3");
    typeCode(MatlGrid::Finish, finish, "colFinishPN", "4");
    Pick(window, MatlGrid::Abbr, abbr, "colAbbrDesc");
    typeCode(MatlGrid::Abbr, abbr, "colAbbrPN", "x");
    EXPECT_EQ(text("SELECT PN FROM Abbr WHERE ID = ?", abbr), "0X");
    // The parts typed so far add up: 05, 007, 3 and 0X. The item has the finish's 4 and its size
    // after them, 05-007-3-0X-4-2010.
    EXPECT_EQ(text("SELECT ListNo FROM Abbr WHERE ID = ?", abbr), "05-007-3-0X");
    EXPECT_EQ(text("SELECT ListNo FROM Matl WHERE ID = ?", item), "05-007-3-0X-4-2010");
    EXPECT_EQ(text("SELECT ListNo FROM BinLoc WHERE ID = ?", bin), "77-001-1-TX-9-2010") << "until the window closes";

    window.close();
    Settle();
    EXPECT_EQ(text("SELECT ListNo FROM BinLoc WHERE ID = ?", bin), "05-007-3-0X-4-2010");
    // One bin only. The old one was renamed, and the check that gives new items a bin did not add
    // another for the same number.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM BinLoc WHERE ListNo LIKE '05-007-3-0X%'"), 1);
    // Looks the item up by family, sizes and finish, as a listing does, and so reads the copy in
    // memory and not the file.
    EXPECT_EQ(db.ListNos().GetItemListNo({.abbr = "TEEX", .size1 = "2", .size2 = "1", .finish = "Test Finish"}),
              "05-007-3-0X-4-2010")
        << "what a listing picks for the item";
}

// Closing the window stores the code still being typed; its items and their bins are renumbered with it, and the
// change is told, as though it had been entered.
TEST_F(MaterialWindowTest, ACodeTypedAndLeftByClosingTheWindowRenumbersTheItemsAndTheirBinsAndIsPublished) {
    const int abbr = AddTestFamilyWithItem();
    file.Execute("INSERT INTO BinLoc (ListNo) VALUES ('77-001-1-TX-9-2010')");
    const int bin = Id("SELECT MAX(ID) FROM BinLoc");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Kind, kind, "colKindPN");
    // Without Enter the code is still in the editor when the window is closed. The close has to
    // store it first and only then bring the bins up to date and tell the main window.
    Type("7");
    Settle();
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT PN FROM Kinds WHERE ID = ?", {kind}).ToText(), "007");
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Matl WHERE IDAbbr = ?", {abbr}).ToText(), "77-007-1-TX-9-2010");
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM BinLoc WHERE ID = ?", {bin}).ToText(), "77-007-1-TX-9-2010");
    EXPECT_THAT(MainMessages(), Contains(MainMessage::MaterialChanged));
    EXPECT_EQ(AdminVersion(), startVersion + 1);
}

TEST_F(MaterialWindowTest, TheCheckOfTheSideTablesAddsWhatIsMissingOnceAndSaysSo) {
    file.Execute(
        "INSERT INTO Matl (Abbr, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, ListNo, ListNoOrig, SortOrder) "
        "VALUES ('TEEX', '77', '001', '1', 'TX', '9', '2010', '77-001-1-TX-9-2010', '77-001-1-TX-9-2010', 9999)");
    // Makes sure that the new item has no bin, so that the first check of the tables has something
    // to add.
    file.Execute("DELETE FROM BinLoc WHERE ListNo = '77-001-1-TX-9-2010'");
    TfrmMatl& window = Open();
    prompts.Expect("Additions to tables");
    Choose(window, "PopupMenuMatlCheckInclusionInTables");
    prompts.Verify();
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_TRUE(prompts.shown.back().text.startsWith("BinLoc table: ")) << prompts.shown.back().text;
    // The first run must report at least one addition somewhere. The whole text with three zeros
    // is used for the comparison because the counts for the shipped items are not fixed here.
    EXPECT_NE(prompts.shown.back().text, "BinLoc table: 0\r\nOperPerHour table: 0\r\nLabor Costs table: 0");
    EXPECT_EQ(Id("SELECT COUNT(*) FROM BinLoc WHERE ListNo = '77-001-1-TX-9-2010'"), 1);
    EXPECT_EQ(progress.captions.last(), "Checking tables");
    // The second run finds the rows that the first one added, so all three counts are zero and
    // nothing is inserted twice.
    prompts.Expect("Additions to tables");
    Choose(window, "PopupMenuMatlCheckInclusionInTables");
    EXPECT_EQ(prompts.shown.back().text, "BinLoc table: 0\r\nOperPerHour table: 0\r\nLabor Costs table: 0");
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, NamesAndNumbersTypedInTheClassificationGridsReachTheItems) {
    file.Execute("INSERT INTO Categories (CatNo, CatName, SortOrder) VALUES ('88', 'Test Category', 900)");
    const int category = Id("SELECT ID FROM Categories WHERE CatNo = '88'");
    file.Execute(
        "INSERT INTO Matl (Abbr, GroupName, IDGroupName, Kind, IDKind, CatNo, IDCatNo, PNGroupName, PNKind, PNType, "
        "PNAbbr, PNFinish, PNSize, ListNo, ListNoOrig, SortOrder) VALUES ('TEEX', 'Test Group', ?, 'Test Kind', ?, "
        "'88', ?, '77', '001', '1', 'TX', '9', '2010', '77-001-1-TX-9-2010', '77-001-1-TX-9-2010', 9999)",
        {group, kind, category});
    const int item = Id("SELECT MAX(ID) FROM Matl");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Group, group, "colGroupName");
    // The blank at the end is typed on purpose. The item must get the name without it.
    Type("Tested Group {Enter}");
    Pick(window, MatlGrid::Kind, kind, "colKindKind");
    Type("Tested Kind{Enter}");
    Pick(window, MatlGrid::Cat, category, "colCatCatno");
    // A category number is filled up to two places, so 9 is stored as 09 and reaches the item in
    // that form.
    Type("9{Enter}");
    Settle();
    const Row copied = *file.QueryFirst("SELECT GroupName, Kind, CatNo, ListNo FROM Matl WHERE ID = ?", {item});
    EXPECT_EQ(copied.Get("GroupName").ToText(), "Tested Group") << "stored trimmed";
    EXPECT_EQ(copied.Get("Kind").ToText(), "Tested Kind");
    EXPECT_EQ(copied.Get("CatNo").ToText(), "09");
    // Names and categories are no part of the list number, so it is the same as before the three
    // edits.
    EXPECT_EQ(copied.Get("ListNo").ToText(), "77-001-1-TX-9-2010");
    EXPECT_EQ(file.Scalar("SELECT GroupName FROM Kinds WHERE ID = ?", {kind}).ToText(), "Tested Group");
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, AKindReCodedInTwoRunsOfTheWindowKeepsEachItemsBin) {
    // Two items of one kind with a different bin each. Were the bins mixed up or made anew, A1 and
    // B2 would not come back beside the same sizes.
    for (const auto& [code, bin] : {std::pair("2010", "A1"), std::pair("2007", "B2")}) {
        const QString listNo = QString("77-001-1-TX-9-") + code;
        file.Execute(
            "INSERT INTO Matl (Abbr, Kind, IDKind, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize, ListNo, "
            "ListNoOrig, SortOrder) VALUES ('TEEX', 'Test Kind', ?, '77', '001', '1', 'TX', '9', ?, ?, ?, 9999)",
            {kind, code, listNo, listNo});
        file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1) VALUES (?, ?)", {listNo, bin});
    }
    // The address of the open connection, to be compared after each reload.
    const Connection* opened = db.Files().matl.get();
    // The first round gives the kind 002, the second ends at 003, the last three places of what is
    // typed. The second round starts from the numbers of the first, so the bins must have moved
    // along once already to be found again.
    for (const char* code : {"2", "1003"}) {
        TfrmMatl& window = Open();
        Pick(window, MatlGrid::Kind, kind, "colKindPN");
        Type(QString(code) + "{Enter}");
        Settle();
        window.close();
        Settle();
        ASSERT_THAT(MainMessages(), Contains(MainMessage::MaterialChanged));
        // What the main window does when told, with the window still made and holding its rows.
        ASSERT_TRUE(ReloadMaterialDatabase(db));
        EXPECT_EQ(db.Files().matl.get(), opened) << "the window's rows stay on the file they were read from";
    }
    QStringList bins;
    // Joins items and bins by the number itself, so an item whose bin was left under an old number
    // would be missing from the result.
    for (const Row& row : file.Query(
             "SELECT Matl.ListNo, BinLoc1 FROM Matl INNER JOIN BinLoc ON BinLoc.ListNo = Matl.ListNo WHERE Abbr = "
             "'TEEX' ORDER BY Matl.ListNo"))
        bins << row.At(0).ToText() + " " + row.At(1).ToText();
    EXPECT_THAT(bins, ElementsAre("77-003-1-TX-9-2007 B2", "77-003-1-TX-9-2010 A1"));
    EXPECT_EQ(Id("SELECT COUNT(*) FROM BinLoc WHERE ListNo LIKE '77-%' AND ListNo NOT IN (SELECT ListNo FROM Matl)"), 0)
        << "no orphans";
}

TEST_F(MaterialWindowTest, ARowDraggedInItsOwnGridLandsBelowItsTargetAndStaysThereWhenReopened) {
    const struct {
        MatlGrid grid;
        const char* table;
        const char* name;
        const char* column;
    } grids[] = {{MatlGrid::Group, "GroupTypes", "GroupName", "colGroupName"},
                 {MatlGrid::Kind, "Kinds", "Kind", "colKindKind"},
                 {MatlGrid::Type, "Types", "Type", "ColTypeType"},
                 {MatlGrid::Finish, "Finishes", "Finish", "colFinishFinish"}};
    for (const auto& [grid, table, name, column] : grids) {
        // The ID decides between rows of equal order, which keeps the result the same from one
        // reading to the next.
        const QString sql = QString("SELECT ID, %1 FROM %2 ORDER BY SortOrder, ID").arg(name, table);
        const auto order = [&] {
            QList<int> ids;
            for (const Row& row : file.Query(sql))
                ids << row.Get("ID").ToInt();
            return ids;
        };
        // Numbered 1, 2, 3 ... in the order shown, as the rows of a shipped table are.
        Transaction numbering(file);
        // The IDs are read once, before the loop changes any order. In the braced list the counter
        // is raised before it is used, so the first row gets 1.
        for (int n = 0; const int id : order())
            file.Execute(QString("UPDATE %1 SET SortOrder = ? WHERE ID = ?").arg(table), {++n, id});
        numbering.Commit();
        EditCatalogue("");
        const QList<int> before = order();
        // The drags below use the rows 0 to 3, so a shorter table would be read past its end.
        ASSERT_GE(before.size(), 4) << table;

        TfrmMatl& window = Open();
        Grid& rows = GridOf(window, grid);
        // Drops the fourth row on the first, which puts it directly below: 0, 1, 2, 3 becomes 0,
        // 3, 1, 2. The second drag takes row 1 below row 2 and gives 0, 3, 2, 1.
        DragBetween(rows, PointOfCell(rows, before[3], column), rows, PointOfCell(rows, before[0], column));
        Settle();
        DragBetween(rows, PointOfCell(rows, before[1], column), rows, PointOfCell(rows, before[2], column));
        Settle();
        window.close();
        Settle();
        QList<int> moved = before;
        // The same two moves on the list. The places are those after the first move, when row 1
        // stands at 2 and row 2 at 3.
        moved.move(3, 1);
        moved.move(2, 3);
        EXPECT_EQ(order(), moved) << table;
        // With rows numbered from 1, the highest number equals the count of different numbers only
        // if none is left out. With a hole, say 1, 2, 4, the difference would be 1.
        EXPECT_EQ(file.Scalar(QString("SELECT MAX(SortOrder) - COUNT(DISTINCT SortOrder) FROM %1").arg(table)).ToInt(),
                  0)
            << table << " is numbered without a gap or a tie";

        QStringList stored;
        for (const Row& row : file.Query(sql))
            stored << row.Trimmed(ColumnName(name));
        TfrmMatl& again = Open();
        // Only the first four rows are compared, the ones that were moved. The window must sort
        // them on opening as the file does.
        EXPECT_EQ(ColumnTexts(GridOf(again, grid), column).mid(0, 4), stored.mid(0, 4)) << table;
        again.close();
        Settle();
    }
}

TEST_F(MaterialWindowTest, TheShowOptionsHideAndShowTheirColumnsAndAreKeptForTheNextOpening) {
    TfrmMatl& window = Open();
    GridView& items = GridOf(window, MatlGrid::Matl).Level();
    // Writes the three columns as digits, 1 for shown, in the order range sizes, part number,
    // Brennic. One click on each box turns 010 into 101.
    const auto shown = [&] {
        return QString("%1%2%3")
            .arg(items.Column("colMatRangeSizes").visible)
            .arg(items.Column("colMatPartno").visible)
            .arg(items.Column("colMatBrennic").visible);
    };
    EXPECT_EQ(shown(), "010") << "Merrow numbers only, as the window starts";
    for (const char* box : {"chkRangeSizes", "chkShowMerrow", "chkShowBrennic"})
        Click(window, box);
    EXPECT_EQ(shown(), "101");
    window.close();
    Settle();
    // The default passed to each read is the opposite of what is expected, so a setting that was
    // never written fails the check.
    EXPECT_TRUE(context.settings.ReadBool("Settings", "MaterialRangeSizes", false));
    EXPECT_FALSE(context.settings.ReadBool("Settings", "MaterialMerrow", true));
    EXPECT_TRUE(context.settings.ReadBool("Settings", "MaterialBrennic", false));
    TfrmMatl& again = Open();
    EXPECT_EQ(shown(), "101");
    EXPECT_TRUE(Find<QCheckBox>(again, "chkRangeSizes").isChecked());
    again.close();
    Settle();
}

TEST_F(MaterialWindowTest, TheSplitterBetweenItemsAndFamiliesIsDraggedAndRemembered) {
    TfrmMatl& window = Open();
    Settle();
    QWidget& split = Find<QWidget>(window, "pnlSplit");
    QWidget& items = Find<QWidget>(window, "drgPnlMatl");
    QWidget& abbrs = Find<QWidget>(window, "drgPnlAbbr");
    const int before = items.height();
    // Presses two pixels below the top of the splitter and releases at -58, which is 60 pixels up.
    // The items panel must lose exactly these 60.
    QTest::mousePress(&split, Qt::LeftButton, {}, {10, 2});
    QTest::mouseMove(&split, {10, -58});
    QTest::mouseRelease(&split, Qt::LeftButton, {}, {10, -58});
    EXPECT_EQ(items.height(), before - 60);
    // The families begin right below the splitter, which is five pixels high, so the two panels
    // leave no gap and do not overlap.
    EXPECT_EQ(abbrs.y(), split.y() + 5);
    // Measured from the window's top and not from the panel the splitter lies in, because this is
    // the value that is stored on closing.
    const int kept = split.mapTo(&window, QPoint()).y();
    window.close();
    Settle();
    EXPECT_EQ(context.settings.ReadInteger("Settings", "MaterialSplitTop", 0), kept);
}

TEST_F(MaterialWindowTest, OnASmallScreenTheSidePanelsShowTheirNamesWholeAndThreeRows) {
    // As the window opens on a screen of 1280 by 720, at its usual width.
    context.settings.WriteInteger("Settings", "MaterialWidth", 1014);
    context.settings.WriteInteger("Settings", "MaterialHeight", 720);
    TfrmMatl& window = Open();
    Settle();
    ASSERT_LE(window.width(), 1014);
    ASSERT_LE(window.height(), 720);
    for (const MatlGrid grid : {MatlGrid::Cat, MatlGrid::Group, MatlGrid::Kind, MatlGrid::Type, MatlGrid::Finish}) {
        Grid& side = GridOf(window, grid);
        const std::string name = side.objectName().toStdString();
        const std::vector<ColumnSpan> spans = side.Layout().Spans(0);
        ASSERT_FALSE(spans.empty());
        // The right edge of the last column must lie within what can be seen. The whole width is
        // checked as well, so that names are not shortened to make the columns fit.
        EXPECT_LE(spans.back().Right(), side.viewport()->width()) << name << ": every column in view";
        EXPECT_LE(side.Layout().WholeWidth(), side.viewport()->width()) << name << ": no name cut";
        EXPECT_GE(side.Layout().PageLines(), 3) << name;
    }
    EXPECT_GE(GridOf(window, MatlGrid::Matl).width(), window.width() / 2) << "the items keep most of the width";
    const GridColumn& other = *GridOf(window, MatlGrid::Group).Level().FindColumn("colGroupOther");
    ASSERT_TRUE(other.list);
    EXPECT_GE(other.list->IndexOfKey("Welded"), 0) << "Other is picked from its list";
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, AFamilysTakeoutTypeIsPickedFromTheTypesAsTheTakeoutWindowLeftThem) {
    // Inserted before the window opens, so the list of weld pictures has it from the start. The
    // takeout type below is inserted afterwards, to show the difference.
    EditCatalogue("INSERT INTO WeldPics (Code, Descr, SortOrder) VALUES ('ZW', 'Test weld', 999)");
    TfrmMatl& window = Open();
    const GridColumn& weldPic = *window.GridOf(MatlGrid::Abbr).Level().FindColumn("colAbbrWeldPic");
    ASSERT_TRUE(weldPic.list) << "the weld picture is picked from a list too";
    const int weld = weldPic.list->IndexOfKey("ZW");
    ASSERT_GE(weld, 0);
    EXPECT_EQ(weldPic.list->TextAt(weld, 1), "Test weld");
    EXPECT_EQ(weldPic.list->Caption(1), "Description");
    // Asks the column for its list at each call, since the list may have been replaced by the news
    // in between.
    const auto offered = [&window](const char* type) {
        const GridColumn& column = *window.GridOf(MatlGrid::Abbr).Level().FindColumn("colAbbrTakeoutType");
        return column.list->IndexOfKey(type) >= 0;
    };
    EditCatalogue("INSERT INTO TakeoutTypes (TakeoutType, SortOrder) VALUES ('ZZTEST', 999)");
    // The row is in the catalogue already, but the open window does not know of it yet. Only the
    // message below makes it read the types again.
    EXPECT_FALSE(offered("ZZTEST"));
    // What the main window does when the take-out window closes.
    context.windows.Open(TellMaterialWindow{CatalogueNews::TakeoutTypesChanged});
    EXPECT_TRUE(offered("ZZTEST"));
    window.close();
    Settle();
}

TEST_F(MaterialWindowTest, PrintOpensThePrintingWindowWhichComesAndGoesWithThisOne) {
    using Action = PrintMaterial::Action;
    // Shared with the handler, which keeps its own copy of the pointer, so the list lives as long
    // as the handler can still be called.
    const auto asked = std::make_shared<std::vector<Action>>();
    context.windows.Provide<PrintMaterial>([asked](const PrintMaterial& request) { asked->push_back(request.action); });
    TfrmMatl& window = Open();
    Click(window, "btnPrint");
    window.close();
    Settle();
    Open().showMinimized();
    Settle();
    // In turn: opening the window, the print button, closing, opening again, and minimising. The
    // printing window is hidden for a minimised window just as for a closed one.
    EXPECT_THAT(*asked, ElementsAre(Action::ShowAgain, Action::Open, Action::Hide, Action::ShowAgain, Action::Hide));
}

TEST_F(RenameTest, AFinishAddedToTheEndOrInsertedTakesTheCodeAfterTheHighest) {
    EditCatalogue("UPDATE Finishes SET PN = '5' WHERE Finish = 'Test Finish'");
    TfrmMatl& window = Open();
    // Starting from 5, the added finish takes 6. The inserted one stands beside the finish with 5
    // but takes 7, so the code follows the highest in use and not the neighbour.
    for (const auto& [menu, name, expected] :
         {std::tuple("mnuPopUpFinishesAdd", "Brass", "6"), std::tuple("mnuPopUpFinishesInsertAfter", "Copper", "7")}) {
        Pick(window, MatlGrid::Finish, finish, "colFinishFinish");
        prompts.ExpectInput("Finish Name", name);
        Choose(window, menu);
        prompts.Verify();
        EXPECT_EQ(file.Scalar("SELECT PN FROM Finishes WHERE Finish = ?", {QString(name)}).ToText(), QString(expected))
            << menu;
    }
    window.close();
    Settle();
}

}  // namespace
}  // namespace korvel

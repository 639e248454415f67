/*
 * Drives the KVDB edit window through its own grids, boxes and menus, against a link file, a parts
 * catalogue and a Matl database that lie on disk. The fixture seeds the link and parts files so
 * that they overlap only in part, and the counts in the prompts follow from that overlap. A test
 * sets up its rows, opens the window, queues the prompt it expects and only then gives the command
 * that raises it. Results are read back from the grid, from the files through the fixture's own
 * connections, and from the recorded prompts. Where a test needs a failure, it makes writes fail
 * for a while, holds a lock, or damages, moves or alters a file.
 */
#include "cadimport/ui/kvdb_edit_window.h"

#include <QGroupBox>

#include "cadimport/translations/kvdb_links.h"
#include "cadimport/ui/kvdb_editor.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/requests/choose_folder.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "kit/kvdb_files.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/safe_replace.h"
#include "platform/system/settings.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// Two catalogue items that differ in their last group. Dropped on item code 100, they land by
// size: 0010 on the row of size 1 and 0020 on the row of size 2.
constexpr char kElbowOne[] = "01-001-1-01-1-0010";
constexpr char kElbowTwo[] = "01-001-1-01-1-0020";

// Seeds four link rows, as ItemCode/ItemSize: 0/-1, 100/1, 100/2 and 300/1. The parts catalogue
// holds 100/1, 100/2 and 200/2. So an update from the catalogue adds one row (200/2), and a
// removal of what the catalogue lacks takes two (0/-1 and 300/1). A change to these rows shifts
// the counts and grid orders expected below.
class KvdbEditWindowTest : public ShopTest {
protected:
    // The members below are initialised before this body runs, so the link file already exists and
    // is open when the editor is provided and the rows are inserted.
    KvdbEditWindowTest() {
        context.roles.adminMode = true;
        ProvideKvdbEditor(db);
        MakePartsCatalogue(partsPath, {"1", "2", "1¼"});
        // This connection is a temporary that ends with the statement. The fixture keeps no
        // connection to the parts file, which later tests move, delete or alter.
        Connection(partsPath).ExecuteScript(
            "INSERT INTO tblItem VALUES (100, 'Elbow', 1, 0, 0);"
            "INSERT INTO tblItem VALUES (200, 'Tee', 1, 0, 0);"
            "INSERT INTO tblItemFitting VALUES (100, 1);"
            "INSERT INTO tblItemFitting VALUES (200, 1);"
            "INSERT INTO tblItemDetail VALUES (100, 1);"
            "INSERT INTO tblItemDetail VALUES (100, 2);"
            "INSERT INTO tblItemDetail VALUES (200, 2);");
        // PartsStatus decides how the grid treats a row: 1 stands for present in the catalogue and
        // -1 for obsolete. The last insert leaves the column out on purpose, to have a row that no
        // update has judged yet.
        kvdb.ExecuteScript(
            "INSERT INTO tblSizeTable VALUES (1, '1'); INSERT INTO tblSizeTable VALUES (2, '2');"
            "INSERT INTO tblASParts (ItemCode, ItemSize, Description, FinishName, PartsStatus)"
            " VALUES (100, 1, 'Elbow', 'Black', 1);"
            "INSERT INTO tblASParts (ItemCode, ItemSize, Description, FinishName, PartsStatus)"
            " VALUES (100, 2, 'Elbow', 'Black', 1);"
            "INSERT INTO tblASParts (ItemCode, ItemSize, Description, FinishName, PartsStatus)"
            " VALUES (300, 1, 'Gone', 'Galvanized', -1);"
            "INSERT INTO tblASParts (ItemCode, ItemSize, Description, FinishName) VALUES (0, -1, 'Blank', 'Black')");
    }

    /// The 1" elbow, linked to its catalogue item, entered a second time without a link.
    void EnterLinkedElbowTwice() {
        // The update has to come before the second insert. It picks its row by item code and size,
        // so with both rows in place it would link the two of them and leave no twin without a
        // link.
        kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 1", {kElbowOne});
        kvdb.Execute("INSERT INTO tblLINK VALUES (100, 1, ?)", {kElbowOne});
        kvdb.Execute(
            "INSERT INTO tblASParts (ItemCode, ItemSize, Description, FinishName, PartsStatus)"
            " VALUES (100, 1, 'Elbow again', 'Black', 1)");
    }

    /// A row added to the parts from now on breaks this rule, in the master and in any copy of it.
    void RefuseNewParts() {
        // The limit is taken from the rows already there, so these satisfy the check. With a
        // highest ID of 4 the rule reads ID <= 4, and the next row, with ID 5, is refused. The
        // rule sits in the table itself, which is why a copy of the file carries it too.
        const int last = kvdb.Scalar("SELECT MAX(ID) FROM tblASParts").ToInt();
        kvdb.ExecuteNative(QString("ALTER TABLE tblASParts ADD COLUMN Refuse INTEGER CHECK (ID <= %1)").arg(last));
    }

    // Looks in the file, not in the grid, so it also finds rows that a limit hides. The pair must
    // name one row: where an item is entered twice, the tests find the rows by PartNumber or by
    // highest ID instead. Fetch the ID before a delete if it is needed afterwards.
    int LinkId(int code, int size) {
        return kvdb.Scalar("SELECT ID FROM tblASParts WHERE ItemCode = ? AND ItemSize = ?", {code, size}).ToInt();
    }
    // The Matl grid addresses its rows by this ID, so a list number has to be turned into it
    // before a cell can be clicked or dragged.
    int ItemId(const QString& listNo) {
        return Matl().Scalar("SELECT ID FROM Matl WHERE ListNo = ?", {listNo}).ToInt();
    }
    // Reports what was saved, whatever the grid shows. The column name is pasted into the SQL and
    // must be a plain column name from the test; the ID is bound. A field without a value is
    // compared as empty text.
    QString Link(int id, const QString& column) {
        return kvdb.Scalar("SELECT " + column + " FROM tblASParts WHERE ID = ?", {id}).ToText();
    }
    /// Drags a catalogue row onto a link row with the mouse.
    void DropItem(TfrmKVDBedit& window, const QString& listNo, int linkId) {
        // Queue the prompts that the drop will raise before calling this, since they are answered
        // during the drag. It settles before it returns, so the caller can check file and grid at
        // once.
        Grid& items = Find<Grid>(window, "grdMatl");
        Grid& links = Find<Grid>(window, "grdKVDB");
        DragBetween(items, PointOfCell(items, ItemId(listNo), "Abbr"), links, PointOfCell(links, linkId, "ItemCode"));
        Settle();
    }
    // A reference into the open files of the shop database. It is not a connection of the test's
    // own, so changes made through the window are seen here directly.
    Connection& Matl() { return *db.Files().matl; }

    // Both paths are joined without a separator, so dataFolder has to end in one. They must stay
    // declared above kvdb, whose initialiser already uses kvdbPath.
    const QString kvdbPath = context.folders.dataFolder + kKvdbFileName;
    const QString partsPath = context.folders.dataFolder + kPartsFileName;
    // The lambda makes the file first and then hands over its path, so the connection opens a
    // finished link file. This connection stays open for the whole test, next to the one of the
    // window.
    Connection kvdb{[this] {
        MakeKvdbFile(kvdbPath);
        return kvdbPath;
    }()};
};

// Walks through the window in one go: colours by status, tracking between the grids, the boxes
// that sort and filter, the limit and the release date. The steps build on each other, so a box
// ticked for one check is unticked before the next.
TEST_F(KvdbEditWindowTest, TheWindowShowsTheLinksAndTheShowPartsBoxBringsTheCatalogueOfTheCadProgram) {
    TfrmKVDBedit window(db);
    ASSERT_TRUE(window.Usable());
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    // Rows come by item code. The blank row has code 0 and size -1, and both show as empty cells;
    // it sorts first because 0 is below 100.
    EXPECT_THAT(ColumnTexts(links, "ItemCode"), ElementsAre("", "100", "100", "300"));
    EXPECT_THAT(ColumnTexts(links, "ImperialSize"), ElementsAre("", "1", "2", "1"));
    // Grey goes with status -1 (300/1) and green with no status (0/-1). The row of 100/2 has
    // status 1 and must not be green.
    EXPECT_EQ(StyleOf(links, LinkId(300, 1), "Description").background, QColor(192, 192, 192)) << "obsolete";
    EXPECT_EQ(StyleOf(links, LinkId(0, -1), "Description").background, QColor(177, 213, 151)) << "new";
    EXPECT_NE(StyleOf(links, LinkId(100, 2), "Description").background, QColor(177, 213, 151)) << "present";
    EXPECT_FALSE(CanSee(window, "grpParts"));

    Click(window, "chkShowParts");
    EXPECT_TRUE(CanSee(window, "grpParts"));
    EXPECT_FALSE(links.Level().Column("Description").visible);
    Grid& parts = Find<Grid>(window, "grdParts");
    // One line for each of 100/1, 100/2 and 200/2, the three detail rows of the parts catalogue.
    EXPECT_THAT(ColumnTexts(parts, "FinishName"), ElementsAre("Plain", "Plain", "Plain"));
    // Clicking a link row moves the Parts grid to the same item. For 100/2 there is one, so no
    // label shows; for 300/1 there is none, so the label shows and the Parts grid does not move.
    ClickCell(links, LinkId(100, 2), "ItemCode");
    EXPECT_EQ(parts.Level().Data()->Get("ItemSize").ToInt(), 2);
    EXPECT_FALSE(CanSee(window, "lblPartsNoMatch"));
    ClickCell(links, LinkId(300, 1), "ItemCode");
    EXPECT_TRUE(CanSee(window, "lblPartsNoMatch"));
    EXPECT_EQ(parts.Level().Data()->Get("ItemSize").ToInt(), 2) << "the Parts grid stays where it was";
    window.resize(1280, 720);  // the window takes the width of its screen
    Settle();
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "frmKVDBedit");
    EXPECT_TRUE(CanSee(window, "imgHelp")) << "the caption bar opens the window's help page";

    Click(window, "chkObsoleteNew");
    EXPECT_TRUE(links.Level().Column("PartsStatus").visible);
    // A row added by hand has no status yet and comes first; then the obsolete, the new and the present ones.
    EXPECT_THAT(ColumnTexts(links, "ItemCode"), ElementsAre("", "300", "100", "100"));
    // Unticks the box again, so that the sort by status does not carry over into the checks that
    // follow.
    Click(window, "chkObsoleteNew");
    // Written past the window, through the fixture's connection. The window takes it up because
    // ticking the box reads the links again.
    kvdb.Execute("UPDATE tblASParts SET BadListNo = True WHERE ItemCode = 100 AND ItemSize = 2");
    Click(window, "chkOnlyBadListNo");
    EXPECT_THAT(ColumnTexts(links, "ImperialSize"), ElementsAre("2"));
    Click(window, "chkOnlyBadListNo");

    // The limit ignores case: "elbow" finds the two rows described as Elbow and leaves out Gone
    // and Blank.
    TypeInto(window, "edtKVDBLimit", "elbow{Enter}");
    Settle();
    EXPECT_THAT(ColumnTexts(links, "ItemCode"), ElementsAre("100", "100"));

    // A click on the label stamps the date into tblVersion. The label then has to show more than
    // its bare caption.
    ClickAt(Find(window, "lblReleaseDate"), {4, 4});
    EXPECT_FALSE(kvdb.Scalar("SELECT ReleaseDate FROM tblVersion").IsNull());
    EXPECT_NE(TextOf(window, "lblReleaseDate"), "Release Date ");
}

// The Parts grid takes the words of its own box, keeps its focus on the item code, and unticking its tracking box
// takes its No Match away.
TEST_F(KvdbEditWindowTest, ThePartsGridIsLimitedByItsWordsAndUntrackingHidesItsNoMatch) {
    TfrmKVDBedit window(db);
    ShowActive(window);
    Click(window, "chkShowParts");
    Grid& parts = Find<Grid>(window, "grdParts");
    TypeInto(window, "edtPartsLimit", "tee{Enter}");
    Settle();
    // Of the three parts rows only 200/2 is a Tee.
    EXPECT_THAT(ColumnTexts(parts, "ItemCode"), ElementsAre("200"));
    // The click lands on Description, but the grid sends the focus back to its own column. Code
    // that reads the focused column after a click must reckon with this; the catalogue grid does
    // the same with Abbr.
    ClickCell(parts, parts.Level().Data()->Get("PartsKey"), "Description");
    EXPECT_TRUE(parts.Focus().IsIn("ItemCode")) << "the focused column returns to Item Code";
    Grid& items = Find<Grid>(window, "grdMatl");
    ClickCell(items, ItemId(kElbowOne), "ListNo");
    EXPECT_TRUE(items.Focus().IsIn("Abbr")) << "and the catalogue's to Abbr";

    // The row 300/1 is in no parts row and has no list number, so both tracking labels come up at
    // once. Each is then taken away by unticking its own box.
    ClickCell(Find<Grid>(window, "grdKVDB"), LinkId(300, 1), "ItemCode");
    EXPECT_TRUE(CanSee(window, "lblPartsNoMatch"));
    EXPECT_TRUE(CanSee(window, "lblMatlNoMatch"));
    Click(window, "chkTrackParts");
    EXPECT_FALSE(CanSee(window, "lblPartsNoMatch"));
    Click(window, "chkTrackMatl");
    EXPECT_FALSE(CanSee(window, "lblMatlNoMatch"));
}

// Fixes which colour wins. A flag colour beats the gold of the focused row, and the focused cell
// is navy. On row 300/1 FinishName turns gold while Description stays silver, because its status
// is -1.
TEST_F(KvdbEditWindowTest, TheFocusedLinkRowIsGoldButForTheFocusedCellAndTheCellsThatAFlagColours) {
    TfrmKVDBedit window(db);
    ASSERT_TRUE(window.Usable());
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    const QColor gold(232, 183, 13), navy(0, 0, 128), silver(192, 192, 192);
    ClickCell(links, LinkId(100, 2), "ImperialSize");
    EXPECT_EQ(StyleOf(links, LinkId(100, 2), "ItemCode").background, gold);
    EXPECT_EQ(StyleOf(links, LinkId(100, 2), "Description").background, gold);
    EXPECT_EQ(StyleOf(links, LinkId(100, 2), "ImperialSize").background, navy) << "the focused cell";
    EXPECT_NE(StyleOf(links, LinkId(100, 1), "Description").background, gold) << "another row";
    ClickCell(links, LinkId(300, 1), "ItemCode");
    EXPECT_EQ(StyleOf(links, LinkId(300, 1), "FinishName").background, gold);
    EXPECT_EQ(StyleOf(links, LinkId(300, 1), "Description").background, silver) << "obsolete, even when focused";
    Screenshot(window, "frmKVDBedit-focused");
}

// Covers both ways of dropping. At first a drop links the sizes of the whole item code; once
// chkDragDropAll is clicked it changes the target row alone.
TEST_F(KvdbEditWindowTest, DroppingACatalogueRowLinksTheWholeItemCodeOrOnlyTheRowAndAsksOnAnotherFinish) {
    TfrmKVDBedit window(db);
    ShowActive(window);
    // The item of size 1 is dropped on the row of size 2, yet each row gets the item of its own
    // size: 100/1 takes 0010 and 100/2 takes 0020. Hence 2 items in the prompt and two rows in
    // tblLINK.
    prompts.Expect("Set 2 items in the KVDB table", Answer::Ok);
    DropItem(window, kElbowOne, LinkId(100, 2));
    EXPECT_EQ(Link(LinkId(100, 1), "PartNumber"), kElbowOne);
    EXPECT_EQ(Link(LinkId(100, 2), "PartNumber"), kElbowTwo);
    EXPECT_THAT(ColumnTexts(Find<Grid>(window, "grdKVDB"), "PartNumber"), ElementsAre("", kElbowOne, kElbowTwo, ""));
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblLINK").ToInt(), 2);

    // The dragged elbow is Black and row 300/1 is Galvanized, so the window asks before it writes.
    // The No must leave the list number empty.
    prompts.Expect("KVDB Finish of Galvanized does not match Matl Finish of Black\r\nContinue to transfer data?",
                   Answer::No);
    DropItem(window, kElbowOne, LinkId(300, 1));
    EXPECT_EQ(Link(LinkId(300, 1), "PartNumber"), "");

    Click(window, "chkDragDropAll");
    // A part of the message is enough for an expected prompt, so the repeated question is given
    // here in short form.
    prompts.Expect("does not match", Answer::Yes);
    DropItem(window, kElbowTwo, LinkId(300, 1));
    EXPECT_EQ(Link(LinkId(300, 1), "PartNumber"), kElbowTwo);
    EXPECT_EQ(Link(LinkId(100, 1), "PartNumber"), kElbowOne) << "only the target changes";
    EXPECT_EQ(kvdb.Scalar("SELECT ListNo FROM tblLINK WHERE ItemCode = 300").ToText(), kElbowTwo);
    // Row 300/1 now carries 0020. Dropping 0010 on it shows that the dragged item counts, not the
    // one that the row already names.
    prompts.Expect("does not match", Answer::Yes);
    DropItem(window, kElbowOne, LinkId(300, 1));
    EXPECT_EQ(Link(LinkId(300, 1), "PartNumber"), kElbowOne) << "a linked row takes the dragged item, not its own";
    EXPECT_FALSE(CanSee(window, "lblMatlNoMatch"));

    // No prompt is queued for this drop. The row has code 0, so there is no item to link, and its
    // finish must not raise the question either.
    DropItem(window, kElbowTwo, LinkId(0, -1));  // a row without an item code takes nothing, silently
    EXPECT_EQ(Link(LinkId(0, -1), "PartNumber"), "");
    prompts.Verify();
}

TEST_F(KvdbEditWindowTest, ARowAddedByHandTakesTheItemOfADroppedPartsRow) {
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    Choose(window, "mnuAdd");
    Settle();
    // Adding a row opens the Parts panel, the source of the item to come, and turns its tracking
    // off, so that the Parts grid no longer follows the focused link row.
    EXPECT_TRUE(Find<QCheckBox>(window, "chkShowParts").isChecked());
    EXPECT_FALSE(Find<QCheckBox>(window, "chkTrackParts").isChecked());
    // The new row has no item code yet, so it is found by its abbreviation 'Pending'. A lookup
    // that finds nothing would give 0, and the assertion stops the test there.
    const int added = kvdb.Scalar("SELECT ID FROM tblASParts WHERE Abbreviation = 'Pending'").ToInt();
    ASSERT_GT(added, 0);
    EXPECT_EQ(StyleOf(links, added, "PartNumber").background, QColor(255, 0, 0));

    Grid& parts = Find<Grid>(window, "grdParts");
    // The Parts grid addresses its rows by the rowid of tblItemDetail, so the Tee of size 2 has to
    // be looked up by that key. The connection is read-only and ends with the statement.
    const Value tee = Connection(partsPath, OpenMode::ReadOnly)
                          .Scalar("SELECT rowid FROM tblItemDetail WHERE ItemCode = 200 AND ItemSize = 2");
    DragBetween(parts, PointOfCell(parts, tee, "ItemCode"), links, PointOfCell(links, added, "ItemCode"));
    Settle();
    // The drop copies code and size from the parts row, 200 and 2, and the flag for a bad pair is
    // off because the catalogue knows this one.
    EXPECT_EQ(Link(added, "ItemCode"), "200");
    EXPECT_EQ(Link(added, "ItemSize"), "2");
    EXPECT_EQ(Link(added, "BadItemCodeItemSize"), "False");
}

TEST_F(KvdbEditWindowTest, APartsRowDroppedWhereItCannotBeWrittenIsToldAndLeavesTheRow) {
    TfrmKVDBedit window(db);
    ShowActive(window);
    Click(window, "chkShowParts");
    Grid& links = Find<Grid>(window, "grdKVDB");
    Grid& parts = Find<Grid>(window, "grdParts");
    const int target = LinkId(100, 1);
    const Value tee = Connection(partsPath, OpenMode::ReadOnly)
                          .Scalar("SELECT rowid FROM tblItemDetail WHERE ItemCode = 200 AND ItemSize = 2");
    // Taken after the window is open and the panel is shown, so the comparison covers the drop
    // alone.
    const QStringList before = DumpOf(kvdbPath, "tblASParts");
    {
        // Writes fail from the first one on for as long as this object lives. The block ends
        // before the checks, so they run with writing restored.
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        prompts.Expect("A problem occurred while changing the data.\r\nPlease try again.", Answer::Ok);
        DragBetween(parts, PointOfCell(parts, tee, "ItemCode"), links, PointOfCell(links, target, "ItemCode"));
        Settle();
    }
    prompts.Verify();
    EXPECT_EQ(DumpOf(kvdbPath, "tblASParts"), before);
    // The dropped code 200 must not linger in the grid after the refused write: the row shows 100
    // again, as the file does.
    EXPECT_EQ(links.Level().Data()->Get("ItemCode").ToInt(), 100) << "the grid shows the row as it is";
}

TEST_F(KvdbEditWindowTest, TheRowCommandsClearIgnoreAndDeleteAndTheIgnoredComeBackOnRequest) {
    // Filters on the item code alone, so both sizes get a list number and the two clear commands
    // each have something to remove.
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100", {kElbowOne});
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    ClickCell(links, LinkId(100, 1), "ItemCode");
    Choose(window, "mnuClearItem");
    EXPECT_EQ(Link(LinkId(100, 1), "PartNumber"), "");
    // Clearing a row also flags it as having a bad list number, so an emptied link can be found
    // again with the filter.
    EXPECT_EQ(Link(LinkId(100, 1), "BadListNo"), "True");
    // The menu text names the item code of the focused row and so has to follow the focus.
    EXPECT_EQ(TextOf(window, "mnuClearItemCode"), "Clear ItemCode: 100");
    prompts.Expect("Clear Korvel data of all ItemCode: 100", Answer::Yes);
    Choose(window, "mnuClearItemCode");
    EXPECT_EQ(Link(LinkId(100, 2), "PartNumber"), "");

    ClickCell(links, LinkId(300, 1), "ItemCode");
    // An ignored row is hidden, not deleted: 300 leaves the list and is back as soon as the
    // ignored rows are included.
    Choose(window, "mnuIgnore");
    EXPECT_THAT(ColumnTexts(links, "ItemCode"), ElementsAre("", "100", "100"));
    Choose(window, "mnuIncludeIgnored");
    EXPECT_THAT(ColumnTexts(links, "ItemCode"), ElementsAre("", "100", "100", "300"));

    ClickCell(links, LinkId(100, 1), "ItemCode");
    prompts.Expect("Delete all of ItemCode: 100", Answer::No);
    Choose(window, "mnuDeleteItemCode");
    EXPECT_EQ(links.Level().Data()->RecordCount(), 4) << "reloaded, nothing deleted";
    // Even the declined delete reloads the grid, and the reload has to find the user's row again.
    EXPECT_EQ(links.Level().Data()->Get("ID").ToInt(), LinkId(100, 1)) << "on the row the user was on";
    ClickCell(links, LinkId(100, 1), "ItemCode");
    prompts.Expect("Delete all of ItemCode: 100", Answer::Yes);
    Choose(window, "mnuDeleteItemCode");
    // Both rows of code 100 go in one command, which leaves 0/-1 and 300/1. The focus moves on to
    // 300, the code that followed.
    EXPECT_THAT(ColumnTexts(links, "ItemCode"), ElementsAre("", "300"));
    EXPECT_EQ(links.Level().Data()->Get("ItemCode").ToInt(), 300) << "on the next item code";
    EXPECT_THAT(progress.statuses, testing::IsSupersetOf({"1", "2", "Completed"})) << "each size id, then done";
    prompts.Verify();
}

// A row command that cannot be written is told, and the file and the grid keep the row as it was.
TEST_F(KvdbEditWindowTest, ARowCommandThatCannotBeWrittenIsToldAndChangesNothing) {
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 1", {kElbowOne});
    // Taken after the update above, so the saved state includes the link that the failed clear
    // must leave in place.
    const QStringList before = DumpOf(kvdbPath, "tblASParts");
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    ClickCell(links, LinkId(100, 1), "ItemCode");
    {
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        // Each command has its own message, so each prompt is queued right before the command it
        // belongs to: first changing, then adding.
        prompts.Expect("A problem occurred while changing the data.\r\nPlease try again.", Answer::Ok);
        Choose(window, "mnuClearItem");
        prompts.Expect(
            "A problem occurred while adding the data.\r\nPlease check for an existing empty entry, then "
            "try again.",
            Answer::Ok);
        Choose(window, "mnuAdd");
        Settle();
    }
    prompts.Verify();
    EXPECT_EQ(DumpOf(kvdbPath, "tblASParts"), before);
    // Four rows, so no half-added line is left in the grid, and the list number is back on 100/1.
    EXPECT_THAT(ColumnTexts(links, "PartNumber"), ElementsAre("", kElbowOne, "", ""));
}

// On an empty link table the row commands that stay offered do nothing and ask nothing.
TEST_F(KvdbEditWindowTest, TheRowCommandsOfAnEmptyLinkTableDoNothing) {
    // Emptied before the window opens, so the window starts without a focused row.
    kvdb.Execute("DELETE FROM tblASParts");
    TfrmKVDBedit window(db);
    ShowActive(window);
    EXPECT_FALSE(CanUse(window, "mnuDelete"));
    EXPECT_FALSE(CanUse(window, "mnuDeleteItemCode"));
    EXPECT_FALSE(CanUse(window, "mnuClearItemCode"));
    // These two can still be chosen without a row. No prompt is queued, and the empty
    // prompts.shown at the end proves that they asked nothing.
    for (const char* command : {"mnuClearItem", "mnuIgnore"})
        Choose(window, command);
    // The size command is offered to developers only, so the flag has to be set before it can be
    // chosen.
    context.flags.developerMode = true;
    Choose(window, "mnuSizeCode");
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 0);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(KvdbEditWindowTest, DeleteAsksByTheListNumberAndRemovesOnlyTheFocusedRowAndANoKeepsIt) {
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 1", {kElbowOne});
    // Kept in a variable because the row is gone later, when a lookup by code and size would no
    // longer find it.
    const int one = LinkId(100, 1);
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    ClickCell(links, one, "ItemCode");
    prompts.Expect(QString("Are you sure you want to remove ") + kElbowOne + " ?", Answer::No);
    Choose(window, "mnuDelete");
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 4);
    prompts.Expect("Clear Korvel data of all ItemCode: 100", Answer::No);
    Choose(window, "mnuClearItemCode");
    EXPECT_EQ(Link(one, "PartNumber"), kElbowOne) << "declined, nothing cleared";
    {
        // Two prompts come in order: the question, answered with Yes, then the message about the
        // failed delete.
        const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
        prompts.Expect(QString("Are you sure you want to remove ") + kElbowOne + " ?", Answer::Yes);
        prompts.Expect("A problem occurred while deleting the data.\r\nPlease try again.", Answer::Ok);
        Choose(window, "mnuDelete");
    }
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 4) << "a failed delete leaves the row";
    EXPECT_THAT(ColumnTexts(links, "ImperialSize"), ElementsAre("", "1", "2", "1")) << "and shows it";
    prompts.Expect(QString("Are you sure you want to remove ") + kElbowOne + " ?", Answer::Yes);
    Choose(window, "mnuDelete");
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts WHERE ID = ?", {one}).ToInt(), 0);
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 3);
    EXPECT_THAT(ColumnTexts(links, "ImperialSize"), ElementsAre("", "2", "1"));
    // The rows were 0/-1, 100/1, 100/2 and 300/1. With 100/1 gone the focus goes to 100/2, not
    // back to the top.
    EXPECT_EQ(links.Level().Data()->Get("ID").ToInt(), LinkId(100, 2)) << "on the next row";

    EXPECT_FALSE(CanSee(window, "mnuSizeCode")) << "for developers only";
    // The flag takes effect while the window is open: the command was hidden a moment ago and can
    // now be chosen. ItemSize is the stored size ID and ImperialSize its text, which are both 2 on
    // this row.
    context.flags.developerMode = true;
    prompts.Expect("ItemSize = 2\r\nImperialSize = 2", Answer::Ok);
    Choose(window, "mnuSizeCode");
    prompts.Verify();
}

// From the main window's command: an item code with an abbreviation on one row links every size the catalogue has,
// the limit of the links stays, and the window closes by its caption bar.
TEST_F(KvdbEditWindowTest, AddAllKorvelDataLinksEachItemCodeByItsAbbreviationAndKeepsTheLimit) {
    // Read from the catalogue, so the test does not depend on a particular abbreviation. The
    // assertion matters because an empty one would leave the command nothing to match.
    const QString abbr = Matl().Scalar("SELECT Abbr FROM Matl WHERE ListNo = ?", {kElbowOne}).ToText();
    ASSERT_FALSE(abbr.isEmpty());
    kvdb.Execute("UPDATE tblASParts SET Abbreviation = ? WHERE ItemCode = 100 AND ItemSize = 2", {abbr});
    // Set up before the window is opened, because Open does not return until the modal window is
    // closed. The steps in the lambda run in the meantime.
    const WhenModal editor("frmKVDBedit", [&](QWidget& window) {
        Grid& links = Find<Grid>(window, "grdKVDB");
        TypeInto(window, "edtKVDBLimit", "elbow{Enter}");
        Settle();
        {
            // The first run fails and must write nothing. The command has to stay available, since
            // the same test then runs it again with success.
            const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
            prompts.Expect("A problem occurred while checking the data.\r\nPlease try again.", Answer::Ok);
            Choose(window, "mnuAddAllKorvel");
            Settle();
        }
        EXPECT_EQ(Link(LinkId(100, 1), "PartNumber"), "") << "nothing written";
        // Only 100/2 has the abbreviation, but it counts for the whole item code, so 100/1 is
        // linked as well: 2 items.
        prompts.Expect("Set 2 items in the KVDB table", Answer::Ok);
        Choose(window, "mnuAddAllKorvel");
        Settle();
        EXPECT_THAT(ColumnTexts(links, "PartNumber"), ElementsAre(kElbowOne, kElbowTwo)) << "still limited";
        EXPECT_FALSE(CanUse(window, "mnuFindAllMissing"));
        // Closes the window and so lets Open return. Without it the test would not get to the
        // checks below.
        Click(window, "imgClose");
    });
    context.windows.Open(EditKvdbTable{});
    prompts.Verify();
    EXPECT_EQ(Link(LinkId(100, 1), "PartNumber"), kElbowOne);
    EXPECT_EQ(Link(LinkId(100, 2), "PartNumber"), kElbowTwo);
    EXPECT_EQ(Link(LinkId(300, 1), "PartNumber"), "") << "no abbreviation on any of its rows";
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblLINK WHERE ItemCode = 100").ToInt(), 2);
}

// Runs the bulk commands one after another on the same links, so each count depends on the
// commands before it. The removal comes last, because the rows it takes are part of the earlier
// counts.
TEST_F(KvdbEditWindowTest, TheBulkCommandsRunFromTheMenusAndTellTheirCounts) {
    TfrmKVDBedit window(db);
    ShowActive(window);
    Click(window, "chkShowParts");
    // The catalogue's 200/2 is the one item without a link row. Four rows become five.
    prompts.Expect("Added 1 items into the KVDB table", Answer::Ok);
    Choose(window, "mnuAddAllMissing");
    Settle();
    EXPECT_EQ(kvdb.Scalar("SELECT PartsStatus FROM tblASParts WHERE ItemCode = 300").ToInt(), -1);
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 5);

    // No row has a list number in this test, so all five count as bad: the four seeded ones and
    // the one just added.
    prompts.Expect("Found 5 bad matches.", Answer::Ok);
    Choose(window, "mnuFlagBadListNo");
    Settle();
    prompts.Expect("Found 2 bad matches.", Answer::Ok);  // the blank row and the dropped item
    Choose(window, "mnuFlagBadItemCode");
    Settle();
    Choose(window, "mnuVerifyAbbr");
    Settle();
    EXPECT_FALSE(CanUse(window, "mnuVerifyAbbr")) << "once per window";

    prompts.Expect("items that were not in the KVDB table", Answer::Ok);
    Choose(window, "mnuFindAllMissing");
    Settle();
    EXPECT_FALSE(CanUse(window, "mnuFindAllMissing"));
    Grid& items = Find<Grid>(window, "grdMatl");
    // Read after the command, since marking sorts the flagged items to the top and the first row
    // may be another one than before.
    const Value first = items.Level().Data()->RowAt(0).Get("ID");
    EXPECT_TRUE(items.Level().Data()->RowAt(0).Get("KVDBMissing").ToBool()) << "flagged rows first";
    EXPECT_EQ(StyleOf(items, first, "ListNo").background, QColor(255, 0, 0));
    ClickCell(items, first, "Abbr");
    // Takes the mark off the focused item, in the Matl file as well as in the grid.
    Choose(window, "mnuTurnOffRed");
    EXPECT_FALSE(Matl().Scalar("SELECT KVDBMissing FROM Matl WHERE ID = ?", {first}).ToBool());

    prompts.Expect("Matl.mdb items into the tblKVParts table", Answer::Ok);
    Choose(window, "mnuPopulateKVParts");
    Settle();
    EXPECT_FALSE(CanUse(window, "mnuPopulateKVParts"));
    // The label held its bare caption if nothing had been stamped; a date after it shows that the
    // population was recorded.
    EXPECT_NE(TextOf(window, "lblKVPartsDate"), "tblKVParts Date ");
    EXPECT_GT(kvdb.Scalar("SELECT COUNT(*) FROM tblKVParts").ToInt(), 0);

    // The blank row and 300/1 are not in the catalogue. The row for 200/2 came from it and stays.
    prompts.Expect("Remove 2 items.", Answer::Ok);
    Choose(window, "mnuRemoveNotInParts");
    Settle();
    prompts.Verify();
}

// The marking and the population are offered again when their run fails, and the files keep what they held.
TEST_F(KvdbEditWindowTest, AMarkingOrAPopulationThatFailsIsOfferedAgainAndChangesNothing) {
    const QStringList parts = DumpOf(kvdbPath, "tblKVParts");
    const int marked = Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE KVDBMissing").ToInt();
    // Moves the catalogue out of the way to make it missing, and puts it back for the second half
    // of the test. The inner block closes the first window before that.
    MoveFileSafely(partsPath, partsPath + ".away");
    {
        TfrmKVDBedit window(db);
        ShowActive(window);
        prompts.Expect("Could not locate Parts.mdb file:", Answer::Ok);
        Choose(window, "mnuPopulateKVParts");
        Settle();
        prompts.Verify();
        EXPECT_TRUE(CanUse(window, "mnuPopulateKVParts"));
    }
    MoveFileSafely(partsPath + ".away", partsPath);
    TfrmKVDBedit window(db);
    ShowActive(window);
    // Declared after the window is shown, so opening it is not affected. It holds to the end of
    // the test; the checks after the loop only read.
    const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
    for (const char* command : {"mnuFindAllMissing", "mnuPopulateKVParts"}) {
        SCOPED_TRACE(command);
        prompts.Expect("A problem occurred while checking the data.\r\nPlease try again.", Answer::Ok);
        Choose(window, command);
        Settle();
        prompts.Verify();
        // A command that worked is greyed out for the rest of the window's life. After a failure
        // it must stay offered, or the user could not try again without reopening.
        EXPECT_TRUE(CanUse(window, command));
    }
    EXPECT_EQ(Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE KVDBMissing").ToInt(), marked);
    EXPECT_EQ(DumpOf(kvdbPath, "tblKVParts"), parts);
}

TEST_F(KvdbEditWindowTest, TheRemovalRefusesAPartsCatalogueWithoutItemsOrThatCannotBeReadAndSaysWhatWouldHaveGone) {
    // The cuts build on each other in the same file: the first empties the table, the second drops
    // it. Both would make all four link rows look absent from the catalogue, and the removal has
    // to refuse rather than delete them.
    const std::pair<const char*, const char*> cases[] = {
        {"DELETE FROM tblItemDetail", "Parts.mdb has no items."},
        {"DROP TABLE tblItemDetail", "Could not Open Parts.mdb file:"},
    };
    const QStringList before = DumpOf(kvdbPath, "tblASParts");
    for (const auto& [cut, told] : cases) {
        SCOPED_TRACE(cut);
        Connection(partsPath).Execute(cut);
        // A new window for each case, so the catalogue is read as it is after the cut.
        TfrmKVDBedit window(db);
        ShowActive(window);
        prompts.Expect("Nothing was removed: all 4 items of the KVDB table would have gone.");
        Choose(window, "mnuRemoveNotInParts");
        Settle();
        prompts.Verify();
        // The expected prompt matches the part that both cases share. The start of the message is
        // checked separately, because it gives the reason for the refusal.
        EXPECT_TRUE(prompts.shown.back().text.startsWith(told)) << prompts.shown.back().text.toStdString();
        EXPECT_EQ(DumpOf(kvdbPath, "tblASParts"), before);
    }
}

TEST_F(KvdbEditWindowTest, TheUpdateFromThePartsCatalogueLeavesTheUserOnHisRowThoughItClearsTheLimitOfTheLinks) {
    TfrmKVDBedit window(db);
    ShowActive(window);
    Click(window, "chkShowParts");
    TypeInto(window, "edtKVDBLimit", "elbow{Enter}");
    Settle();
    Grid& links = Find<Grid>(window, "grdKVDB");
    ClickCell(links, LinkId(100, 2), "ItemCode");
    prompts.Expect("Added 1 items into the KVDB table", Answer::Ok);
    Choose(window, "mnuAddAllMissing");
    Settle();
    prompts.Verify();
    // The limit showed two rows. Five means that it was lifted, as the new Tee would not pass
    // "elbow"; the row of the user must still be found again in the longer list.
    EXPECT_EQ(links.Level().Data()->RecordCount(), 5) << "every row again";
    EXPECT_EQ(links.Level().Data()->Get("ID").ToInt(), LinkId(100, 2));
}

TEST_F(KvdbEditWindowTest, OnlyBadListNumbersKeepsTheUserOnHisRowWhileItIsListed) {
    // Picks 0/-1 and 100/2: the size condition leaves out 100/1, and the code list leaves out
    // 300/1. The focused row is thus in the filtered list, but at another position than before.
    kvdb.Execute("UPDATE tblASParts SET BadListNo = ? WHERE ItemCode IN (0, 100) AND ItemSize <> 1", {true});
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    ClickCell(links, LinkId(100, 2), "ItemCode");
    Click(window, "chkOnlyBadListNo");
    EXPECT_THAT(ColumnTexts(links, "ItemCode"), ElementsAre("", "100"));
    EXPECT_EQ(links.Level().Data()->Get("ID").ToInt(), LinkId(100, 2));
    Click(window, "chkOnlyBadListNo");
    EXPECT_EQ(links.Level().Data()->RecordCount(), 4);
    EXPECT_EQ(links.Level().Data()->Get("ID").ToInt(), LinkId(100, 2));
}

TEST_F(KvdbEditWindowTest, TheRemovalLeavesTheUserOnTheRowHeWasOnWhenThatRowStays) {
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    ClickCell(links, LinkId(100, 2), "ItemCode");
    prompts.Expect("Remove 2 items.", Answer::Ok);  // the dropped item and the blank row
    Choose(window, "mnuRemoveNotInParts");
    Settle();
    prompts.Verify();
    // Two rows around it are gone, one above and one below, so a remembered position would point
    // elsewhere; the row is found by its ID.
    EXPECT_EQ(links.Level().Data()->Get("ID").ToInt(), LinkId(100, 2));
}

TEST_F(KvdbEditWindowTest, AnItemEnteredTwiceInTheLinksKeepsItsLinkThroughAnUpdateAndARebuild) {
    EnterLinkedElbowTwice();
    TfrmKVDBedit window(db);
    ShowActive(window);
    // Still 1 item, the Tee. The elbow entered twice is already known and is not added again.
    prompts.Expect("Added 1 items into the KVDB table", Answer::Ok);
    Choose(window, "mnuAddAllMissing");
    Settle();
    // Looks up by list number, which only the linked row of the pair carries. Its status must stay
    // 1 although a second row holds the same code and size.
    EXPECT_EQ(kvdb.Scalar("SELECT PartsStatus FROM tblASParts WHERE PartNumber = ?", {kElbowOne}).ToInt(), 1)
        << "the linked row is still offered, not obsolete";
    EXPECT_EQ(kvdb.Scalar("SELECT ListNo FROM tblLINK WHERE ItemCode = 100 AND ItemSize = 1").ToText(), kElbowOne);
    // This command builds tblLINK anew. That table has one entry for 100/1 while the links have
    // two rows, so the build has to choose the one with a list number.
    Choose(window, "mnuVerifyAbbr");
    Settle();
    EXPECT_EQ(kvdb.Scalar("SELECT ListNo FROM tblLINK WHERE ItemCode = 100 AND ItemSize = 1").ToText(), kElbowOne)
        << "the rebuilt table keeps the link of the row that carries one";
    prompts.Verify();
}

// A row of an item entered twice that carries no link, posted by a row command or a drop, leaves the derived table
// the link of the row that carries one; that row alone gives it up.
TEST_F(KvdbEditWindowTest, ARowWithoutALinkPostedForAnItemEnteredTwiceLeavesTheLinkOfItsTwin) {
    EnterLinkedElbowTwice();
    // Code and size are the same on both rows. The linked one is told apart by its list number,
    // the twin by the higher ID, as it was inserted last.
    const int linked = kvdb.Scalar("SELECT ID FROM tblASParts WHERE PartNumber = ?", {kElbowOne}).ToInt();
    const int twin = kvdb.Scalar("SELECT MAX(ID) FROM tblASParts WHERE ItemCode = 100 AND ItemSize = 1").ToInt();
    // Asks the file anew at each call, so the same check serves after every step.
    const auto derived = [&] {
        return kvdb.Scalar("SELECT ListNo FROM tblLINK WHERE ItemCode = 100 AND ItemSize = 1").ToText();
    };
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& links = Find<Grid>(window, "grdKVDB");
    ClickCell(links, twin, "ItemCode");
    Choose(window, "mnuIgnore");
    EXPECT_EQ(derived(), kElbowOne) << "the twin ignored";

    Choose(window, "mnuAdd");
    Settle();
    const int added = kvdb.Scalar("SELECT ID FROM tblASParts WHERE Abbreviation = 'Pending'").ToInt();
    Grid& parts = Find<Grid>(window, "grdParts");
    const Value elbow = Connection(partsPath, OpenMode::ReadOnly)
                            .Scalar("SELECT rowid FROM tblItemDetail WHERE ItemCode = 100 AND ItemSize = 1");
    DragBetween(parts, PointOfCell(parts, elbow, "ItemCode"), links, PointOfCell(links, added, "ItemCode"));
    Settle();
    // Stops here if the drop did not arrive. The link would be unchanged then too, and the check
    // below would pass without having tested anything.
    ASSERT_EQ(Link(added, "ItemCode"), "100");
    EXPECT_EQ(derived(), kElbowOne) << "a row added by hand given the same item";

    ClickCell(links, linked, "ItemCode");
    // The counterpart to the steps above: clearing the row that does carry the link must empty the
    // derived entry, even though its twins remain.
    Choose(window, "mnuClearItem");
    EXPECT_EQ(derived(), "") << "the row that carried the link gives it up";
}

TEST_F(KvdbEditWindowTest, AnItemAddedAgainAfterItsRowWasDeletedNoLongerKeepsTheLinkOfThatRow) {
    // An entry in tblLINK for 200/2 without a row in tblASParts. The update adds that item again,
    // and the new row must start unlinked and not inherit this list number.
    kvdb.Execute("INSERT INTO tblLINK VALUES (200, 2, ?)", {kElbowTwo});  // left by the deleted row
    TfrmKVDBedit window(db);
    ShowActive(window);
    prompts.Expect("Added 1 items into the KVDB table", Answer::Ok);
    Choose(window, "mnuAddAllMissing");
    Settle();
    prompts.Verify();
    EXPECT_EQ(kvdb.Scalar("SELECT PartNumber FROM tblASParts WHERE ItemCode = 200").ToText(), "");
    EXPECT_EQ(kvdb.Scalar("SELECT ListNo FROM tblLINK WHERE ItemCode = 200 AND ItemSize = 2").ToText(), "");
}

TEST_F(KvdbEditWindowTest, TheMarkingAndTheExportLeaveTheCatalogueOnTheItemThatWasChosen) {
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web\\";
    MakeFolder(exportFolder);
    // Answers the folder request in place of a dialog, so the export runs without a user.
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return std::optional(exportFolder); });
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 1", {kElbowOne});
    TfrmKVDBedit window(db);
    ShowActive(window);
    Grid& items = Find<Grid>(window, "grdMatl");
    // The linked elbow moves below every flagged item, and back to its place once the export has cleared them.
    for (const char* command : {"mnuFindAllMissing", "mnuExport"}) {
        ClickCell(items, ItemId(kElbowOne), "Abbr");
        // Comparing with a QString compares the text. Two plain character pointers would compare
        // addresses.
        prompts.Expect(command == QString("mnuExport") ? "File is now ready." : "items that were not in the KVDB table",
                       Answer::Ok);
        Choose(window, command);
        Settle();
        // Both commands change the flags that the catalogue is sorted by, so the chosen item
        // changes its place while the focus has to stay with it.
        EXPECT_EQ(items.Level().Data()->Get("ListNo").ToText(), kElbowOne) << command;
    }
    prompts.Verify();
}

TEST_F(KvdbEditWindowTest, AnUpdateThatCannotBeWrittenIsStartedOverOnceThenToldWithoutSuccess) {
    // Set before the window opens. The update has to add 200/2, whose ID is above the limit, so it
    // fails at the first attempt and again at the second.
    RefuseNewParts();
    TfrmKVDBedit window(db);
    ShowActive(window);
    prompts.Expect("A problem occurred while checking the data.\r\nPlease try again.", Answer::Ok);
    Choose(window, "mnuAddAllMissing");
    Settle();
    Settle();
    // The first failure is not told to the user: the data is opened again and the update starts
    // over. One such status means a single restart, after which the message comes.
    EXPECT_EQ(progress.statuses.count("Re-opening data"), 1);
    // Row 300/1 is the one with status -1, as seeded, so the failed update left no statuses
    // behind.
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts WHERE PartsStatus = -1").ToInt(), 1) << "as it was";
    prompts.Verify();
}

TEST_F(KvdbEditWindowTest, TheExportAsksForAFolderRemembersItAndNeverWritesOverTheMaster) {
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web\\";
    MakeFolder(exportFolder);
    // The handler captures this by reference, so the test can change the chosen folder between two
    // exports.
    QString answer = exportFolder;
    std::vector<ChooseFolder> asked;
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder& request) {
        asked.push_back(request);
        return std::optional(answer);
    });
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 1", {kElbowOne});
    TfrmKVDBedit window(db);
    ShowActive(window);
    prompts.Expect("File is now ready.\r\n" + LocalPath(exportFolder + kKvdbFileName), Answer::Ok);
    Choose(window, "mnuExport");
    Settle();
    ASSERT_EQ(asked.size(), 1u);
    // The folder is offered without a closing separator, while the setting keeps the answer as it
    // was given, with one.
    EXPECT_EQ(asked[0].folder, context.folders.dataFolder + "KVDB_Web");
    EXPECT_EQ(asked[0].jobLabel, "Source file: KVDist.mdb");
    EXPECT_EQ(context.settings.ReadString("KVDB", "ExportFolder"), exportFolder);
    Connection copy(exportFolder + kKvdbFileName, OpenMode::ReadOnly);
    // The copy has one row for code 100 where the master has two: 100/2 has no list number and is
    // left out.
    EXPECT_EQ(copy.Scalar("SELECT COUNT(*) FROM tblASParts WHERE ItemCode = 100").ToInt(), 1);
    // The export uses the KVDBMissing marks in the catalogue and has to take them off again when
    // it is done.
    EXPECT_EQ(Matl().Scalar("SELECT COUNT(*) FROM Matl WHERE KVDBMissing").ToInt(), 0);

    // The data folder holds the master, so a copy there would replace the file being edited. No
    // prompt is queued, and the master still has its four rows.
    answer = context.folders.dataFolder;  // the master itself: nothing happens
    Choose(window, "mnuExport");
    Settle();
    EXPECT_EQ(kvdb.Scalar("SELECT COUNT(*) FROM tblASParts").ToInt(), 4);
    prompts.Verify();
}

TEST_F(KvdbEditWindowTest, AnEmptyExportFolderSettingOffersTheUsualFolderAndNeverTheRootOfTheDrive) {
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web";
    MakeFolder(exportFolder);
    for (const QString& setting : {QString(), QString("  ")}) {
        // Written again in each pass, because a finished export stores its folder in this same
        // setting.
        context.settings.WriteString("KVDB", "ExportFolder", setting);
        std::vector<QString> offered;
        // The box left as it was offered.
        context.windows.Provide<ChooseFolder>([&](const ChooseFolder& request) {
            offered.push_back(request.folder);
            return std::optional(request.folder);
        });
        TfrmKVDBedit window(db);
        ShowActive(window);
        // The answer has no closing separator here, so the window has to add one before the file
        // name.
        prompts.Expect("File is now ready.\r\n" + LocalPath(exportFolder + "\\" + kKvdbFileName), Answer::Ok);
        Choose(window, "mnuExport");
        Settle();
        prompts.Verify();
        EXPECT_THAT(offered, ElementsAre(exportFolder)) << '"' << setting << '"';
    }
}

TEST_F(KvdbEditWindowTest, TheExportedCopyDescribesItsItemsAsTheCatalogueDoesWhateverTheReportLanguage) {
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web\\";
    MakeFolder(exportFolder);
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return std::optional(exportFolder); });
    // The descriptions in the copy must come out as in the catalogue, even though reports are set
    // to Spanish.
    context.output.outputSpanish = true;
    constexpr char kUnknownFamily[] = "01-001-1-01-1-0030";
    // An abbreviation without a family behind it. Such an item has to be exported with an empty
    // description and must not stop the export.
    EditCatalogue(QString("UPDATE Matl SET Abbr = 'NOSUCH' WHERE ListNo = '%1'").arg(kUnknownFamily));
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 1", {kElbowOne});
    TfrmKVDBedit window(db);
    ShowActive(window);
    prompts.Expect("File is now ready.", Answer::Ok);
    Choose(window, "mnuExport");
    Settle();
    prompts.Verify();
    Connection copy(exportFolder + kKvdbFileName, OpenMode::ReadOnly);
    // The first item is linked to a row of the master; the other two are not, and reach the copy
    // as appended items. Both routes have to give the same kind of description.
    const struct {
        const char* listNo;
        const char* description;
    } rows[] = {{kElbowOne, "CI 90 Elbow"}, {kElbowTwo, "CI 90 Elbow"}, {kUnknownFamily, ""}};
    for (const auto& row : rows)
        EXPECT_EQ(copy.Scalar("SELECT KorvelDescription FROM tblASParts WHERE PartNumber = ?", {row.listNo}).ToText(),
                  row.description)
            << row.listNo;
}

TEST_F(KvdbEditWindowTest, AListNumberInSmallLettersOrWithATrailingBlankLinksTheItemItNames) {
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web\\";
    MakeFolder(exportFolder);
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return std::optional(exportFolder); });
    // This list number ends in letters, which the test needs: the elbows' numbers are digits only,
    // and small letters would not change them.
    constexpr char kTee[] = "01-001-3-01-2-10AA";
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 1",
                 {QString(kTee).toLower()});
    kvdb.Execute("UPDATE tblASParts SET PartNumber = ? WHERE ItemCode = 100 AND ItemSize = 2",
                 {kElbowTwo + QString(" ")});
    TfrmKVDBedit window(db);
    ShowActive(window);
    // Counts the blank row and 300/1. The two odd spellings are recognised and do not add to it.
    prompts.Expect("Found 2 bad matches.", Answer::Ok);  // the two rows without a list number
    Choose(window, "mnuFlagBadListNo");
    Settle();
    prompts.Expect("File is now ready.", Answer::Ok);
    Choose(window, "mnuExport");
    Settle();
    prompts.Verify();
    Connection copy(exportFolder + kKvdbFileName, OpenMode::ReadOnly);
    for (const QString& listNo : {QString(kTee), QString(kElbowTwo)}) {
        // An item whose spelling was not recognised would pass for missing and be appended, which
        // would give two rows, or none under the right spelling.
        EXPECT_EQ(copy.Scalar("SELECT COUNT(*) FROM tblASParts WHERE PartNumber = ?", {listNo}).ToInt(), 1)
            << listNo << " is linked, so not appended again";
        EXPECT_EQ(copy.Scalar("SELECT KorvelDescription FROM tblASParts WHERE PartNumber = ?", {listNo}).ToText(),
                  listNo == kTee ? "CI Tee" : "CI 90 Elbow");
    }
}

TEST_F(KvdbEditWindowTest, AFailedExportTellsItsStepAndLeavesTheOldExport) {
    const QString exportFolder = context.folders.dataFolder + "KVDB_Web\\";
    MakeFolder(exportFolder);
    // Plain text, not a database, so any write to the old export would show in its bytes.
    WriteFileBytes(exportFolder + kKvdbFileName, "old copy");
    // This folder is not created, so the first export already fails at its copy. The handler reads
    // the variable at each request, which lets the second export go elsewhere.
    QString answer = context.folders.dataFolder + "Gone\\";
    context.windows.Provide<ChooseFolder>([&](const ChooseFolder&) { return std::optional(answer); });
    TfrmKVDBedit window(db);
    ShowActive(window);
    prompts.Expect("FILE PROBLEM", Answer::Ok);  // a folder that is not there takes no copy
    Choose(window, "mnuExport");
    Settle();
    prompts.Verify();
    // Guards the call of back() below, which must not be made on an empty list.
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_TRUE(prompts.shown.back().text.startsWith("Could not copy ")) << prompts.shown.back().text;

    // The master's rows go with it into the copy, so rows appended there are refused.
    RefuseNewParts();
    answer = exportFolder;
    prompts.Expect("A problem occurred while checking the data.\r\nPlease try again.", Answer::Ok);
    Choose(window, "mnuExport");
    Settle();
    prompts.Verify();
    // The second export fails after the copy was begun. The old file is unchanged and stands alone
    // in the folder, so no half-made copy is left beside it.
    EXPECT_TRUE(ReadFileBytes(exportFolder + kKvdbFileName) == "old copy");
    EXPECT_THAT(ListFiles(exportFolder), ElementsAre(kKvdbFileName));
}

// The names of the sprinklers' sub-categories may come from the catalogue's saved query, with no table of them.
TEST_F(KvdbEditWindowTest, APartsCatalogueThatNamesItsSubCategoriesInItsSavedQueryIsReadWhole) {
    Connection catalogue(partsPath);
    // Takes the table away under its usual name; the view made next is then the one source of the
    // names.
    catalogue.ExecuteNative("ALTER TABLE tblSubCategory RENAME TO tblSubCategoryNames");
    catalogue.ExecuteNative(
        "CREATE VIEW qGetCatSubCat AS SELECT CategoryID, CatTypeID, SubCategoryID, SubCategory FROM "
        "tblSubCategoryNames");
    // Item 400 has category 9 and sub-category 4, and the row before it names that pair 'Quick'.
    // The description is put together from both: "Quick, Pendent".
    catalogue.ExecuteScript(
        "INSERT INTO tblSubCategoryNames VALUES (9, 1, 4, 'Quick');"
        "INSERT INTO tblItem VALUES (400, 'Pendent', 9, 4, 0);"
        "INSERT INTO tblItemDetail VALUES (400, 1);");
    TfrmKVDBedit window(db);
    ShowActive(window);
    Click(window, "chkShowParts");
    EXPECT_TRUE(CanSee(window, "grpParts"));
    // The two are 200/2, missing from the start, and the new 400/1.
    prompts.Expect("Added 2 items into the KVDB table", Answer::Ok);
    Choose(window, "mnuAddAllMissing");
    Settle();
    prompts.Verify();
    EXPECT_EQ(kvdb.Scalar("SELECT Description FROM tblASParts WHERE ItemCode = 400").ToText(), "Quick, Pendent");
}

// A parts catalogue without one of the tables that the window reads is told, and the panel stays shut.
TEST_F(KvdbEditWindowTest, APartsCatalogueWithoutAReferenceTableIsToldAndNotShown) {
    Connection(partsPath).Execute("DROP TABLE tblLUPipeFinish");
    TfrmKVDBedit window(db);
    ShowActive(window);
    prompts.Expect("Could not Open Parts.mdb file:\r\n" + LocalPath(partsPath), Answer::Ok);
    Click(window, "chkShowParts");
    prompts.Verify();
    EXPECT_EQ(prompts.shown.back().caption, "FILE PROBLEM");
    // The box unticks itself after the message, so it agrees with the panel that did not open.
    EXPECT_FALSE(Find<QCheckBox>(window, "chkShowParts").isChecked());
    EXPECT_FALSE(CanSee(window, "grpParts"));
}

TEST_F(KvdbEditWindowTest, ALinkFileThatCannotBeReadIsToldLeftAsItWasAndTheWindowNeverOpens) {
    // Points the editor at another folder before it is opened. The fixture's own link file stays
    // where it was and plays no part here.
    context.folders.dataFolder = folder.Path("Damaged\\");
    const QString damaged = folder.Write("Damaged\\" + QString(kKvdbFileName), "not a database");
    prompts.Expect("Could not Open KVDist.mdb file:\r\n" + LocalPath(damaged), Answer::Ok);
    context.windows.Open(EditKvdbTable{});
    prompts.Verify();
    // One message for one failure: the window must not go on and add a second complaint about the
    // same file.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].caption, "FILE PROBLEM");
    EXPECT_TRUE(ReadFileBytes(damaged) == "not a database");
}

// A link file put back to an older layout while the window is open is told at the next reload, and the window closes.
TEST_F(KvdbEditWindowTest, ALinkFileMadeOlderWhileOpenClosesTheWindowAtTheNextReload) {
    const WhenModal editor("frmKVDBedit", [&](QWidget& window) {
        // The window passed its check on opening, so the missing column comes to light when the
        // box makes it read the links again.
        kvdb.ExecuteNative("ALTER TABLE tblASParts DROP COLUMN KorvelSize");
        prompts.Expect("Be sure to use the current version of KVDist.mdb", Answer::Ok);
        Click(window, "chkOnlyBadListNo");
        Settle();
        Settle();
        EXPECT_FALSE(window.isVisible());
    });
    context.windows.Open(EditKvdbTable{});
    prompts.Verify();
}

// Another user who holds the link file while the links are read again is no sign of an older file.
TEST_F(KvdbEditWindowTest, ALinkFileHeldByAnotherUserAtAReloadIsToldAsLockedNotAsOutdated) {
    const WhenModal editor("frmKVDBedit", [&](QWidget& window) {
        Connection other(kvdbPath);
        // A second connection plays the other user. Its exclusive lock is in place during the
        // click, which reloads the links, and is let go before the window settles.
        other.ExecuteNative("BEGIN EXCLUSIVE");
        prompts.Expect("Another user may have this file open simultaneously.", Answer::Ok);
        Click(window, "chkOnlyBadListNo");
        other.ExecuteNative("ROLLBACK");
        Settle();
        Settle();
    });
    context.windows.Open(EditKvdbTable{});
    prompts.Verify();
    ASSERT_FALSE(prompts.shown.empty());
    // The caption tells the two cases apart: a lock passes, while an outdated file would need
    // replacing.
    EXPECT_EQ(prompts.shown.back().caption, "File is currently locked");
}

TEST_F(KvdbEditWindowTest, MissingOrOutdatedFilesAreToldAndTheWindowNeverOpens) {
    DeleteFile(partsPath);
    {
        // The window itself opens without the parts catalogue. The file is asked for when the
        // panel is to be shown, and the box then goes back to unticked.
        TfrmKVDBedit window(db);
        ShowActive(window);
        prompts.Expect("Could not locate Parts.mdb file:\r\n" + LocalPath(partsPath), Answer::Ok);
        Click(window, "chkShowParts");
        EXPECT_FALSE(Find<QCheckBox>(window, "chkShowParts").isChecked());
        EXPECT_FALSE(CanSee(window, "grpParts"));
    }
    kvdb.ExecuteNative("ALTER TABLE tblASParts DROP COLUMN KorvelSize");
    prompts.Expect("Be sure to use the current version of KVDist.mdb", Answer::Ok);
    // The constructor gives the message and leaves the window unusable. Callers have to ask
    // Usable() before they show it.
    EXPECT_FALSE(TfrmKVDBedit(db).Usable());
    context.folders.dataFolder = folder.Path("Empty\\");
    MakeFolder(context.folders.dataFolder);
    prompts.Expect("Could not locate KVDist.mdb file:\r\n" + LocalPath(context.folders.dataFolder + kKvdbFileName),
                   Answer::Ok);
    context.windows.Open(EditKvdbTable{});
    // The data folder still has no link file, yet the expected message is the one about the
    // virtual session: that check comes before the search for the file.
    context.folders.virtualInstall = true;
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.", Answer::Ok);
    context.windows.Open(EditKvdbTable{});
    prompts.Verify();
}

}  // namespace
}  // namespace korvel

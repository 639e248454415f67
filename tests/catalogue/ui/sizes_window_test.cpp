/*
 * Drives the sizes window with clicks, keys, menus and drags, and checks both the grid and the
 * stored catalogue. A change to a row of Sizes travels to the Matl item made from it, and a new
 * code becomes the tail of the item's ListNo; the item's bin in BinLoc carries the new number once
 * the material window has closed. While the hold is on, codes stay in Sizes until it is released.
 * The tests open the material window first, because the sizes window is reached through it and
 * closes with it.
 */
#include "catalogue/ui/sizes_window.h"

#include <QApplication>
#include <QRadioButton>

#include "catalogue/material/size_shift.h"
#include "catalogue/ui/material_views.h"
#include "catalogue/ui/material_window.h"
#include "catalogue/ui/material_window_kit.h"
#include "core/requests/catalogue_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/failing_writes.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

using testing::ElementsAre;

/// One family with an item made from the size row 2 x 1, and a few more size rows around it.
class SizesWindowTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        EditCatalogue(R"(
            DELETE FROM Sizes;
            INSERT INTO Sizes (Size1, Size2, PN, SortOrder) VALUES ('2', '1', '2010', 1);
            INSERT INTO Sizes (Size1, PN, SortOrder) VALUES ('3', '0030', 2);
            INSERT INTO Sizes (Size1, PN, SortOrder) VALUES ('4', '0031', 3);
            INSERT INTO Sizes (Size1, PN, SortOrder) VALUES ('6', '0060', 4);
            INSERT INTO Sizes (Size1, Size2, Size3, PN, SortOrder) VALUES ('2', '1', '1', 'C040', 5))");
        size = Id("SELECT ID FROM Sizes WHERE PN = '2010'");
        // The item points to its size row through IDSize, so the row's ID must be known first.
        // ListNo joins group, kind, type, abbreviation, finish and size code: 77, 001, 1, TX, 9
        // and 2010 give 77-001-1-TX-9-2010. The tests watch that last part to see whether a code
        // has arrived.
        file.Execute(
            "INSERT INTO Matl (Abbr, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, Size1, Size2, PNSize, IDSize, "
            "ListNo, ListNoOrig, SortOrder) VALUES ('TEEX', '77', '001', '1', 'TX', '9', '2', '1', '2010', ?, "
            "'77-001-1-TX-9-2010', '77-001-1-TX-9-2010', 9999)",
            {size});
        item = Id("SELECT ID FROM Matl WHERE Abbr = 'TEEX'");
        EditCatalogue("");
        ProvideCatalogueWindows(db);
    }

    // Serves for anything that reads as one whole number: IDs, counts and sort positions alike.
    int Id(const QString& sql) { return file.Scalar(sql).ToInt(); }
    QString Text(const QString& sql, const Params& params = {}) { return file.Scalar(sql, params).ToText(); }
    QString ItemListNo() { return Text("SELECT ListNo FROM Matl WHERE ID = ?", {item}); }

    TfrmMatl& OpenMaterial() { return OpenMaterialWindow(context); }

    // Gives back the window that the material window holds, so a test may call this again after
    // hiding it and go on using its earlier reference. It throws because a function that returns a
    // reference cannot use the ASSERT macros, which return nothing.
    TfrmSizes& OpenSizes(TfrmMatl& material) {
        Click(material, "btnSelect");
        Settle();
        TfrmSizes* sizes = material.Sizes();
        if (!sizes || !sizes->isVisible())
            throw std::runtime_error("The sizes window is not shown");
        ShowActive(*sizes);
        return *sizes;
    }

    /// Clicks the cell of the item's size row in `column`, types `keys` there and waits.
    void TypeInTheSizeRow(Grid& grid, const char* column, const QString& keys) {
        ClickCell(grid, size, column);
        Type(keys);
        Settle();
    }

    /// Closes the material window, which takes the sizes window with it, and waits.
    static void Close(TfrmMatl& material) {
        material.close();
        Settle();
    }

    Connection& file = *db.Files().matl;
    // IDs of the Sizes row 2 x 1 and of the Matl item made from it. Tests look both up by ID
    // because sizes, codes and list numbers change under them.
    int size = 0, item = 0;
};

// Follows one row through three changes: a size typed with the hold off, a code set by the rules,
// and a code typed with the hold on. The item is read after each step to tell when the change got
// there.
TEST_F(SizesWindowTest, EditedSizesAndCodesReachTheItemsAtOnceOrWhenTheHoldIsReleased) {
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    EXPECT_TRUE(IsWholeAndReadable(sizes));
    Grid& grid = sizes.SizesGrid();
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("2010", "0030", "0031", "0060", "C040"));

    TypeInTheSizeRow(grid, "colSizesSize2", "1.5{Enter}");
    EXPECT_EQ(Text("SELECT Size2 FROM Matl WHERE ID = ?", {item}), "1.5") << "a size reaches the item at once";
    // F5 sets the code by the rules: 2 and 1.5 give 20 and 15, so the code is 2015, and the item
    // is renumbered with it.
    Type("{F5}");
    Settle();
    EXPECT_EQ(Text("SELECT PN FROM Sizes WHERE ID = ?", {size}), "2015");
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-2015");

    // The menu entry is a toggle: this choice starts the hold, and the same choice below ends it
    // and carries the waiting code to the item.
    Choose(sizes, "mnuPopUpSizesHoldofmaterialtablesynch");
    TypeInTheSizeRow(grid, "colSizesPN", "5{Enter}");
    EXPECT_EQ(Text("SELECT PN FROM Sizes WHERE ID = ?", {size}), "0005") << "widened to four characters";
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-2015") << "held back";
    Choose(sizes, "mnuPopUpSizesHoldofmaterialtablesynch");
    Settle();
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-0005") << "released";
    Screenshot(sizes, "frmSizes");

    Close(material);
    EXPECT_FALSE(sizes.isVisible()) << "closed with the material window";
    // The test inserts no bin itself, yet after the close exactly one bears the item's last
    // number, not one for each number it had on the way.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM BinLoc WHERE ListNo = '77-001-1-TX-9-0005'"), 1);
}

TEST_F(SizesWindowTest, ASizeOrCodeTypedWithBlanksAroundItIsStoredTrimmed) {
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    Grid& grid = sizes.SizesGrid();
    TypeInTheSizeRow(grid, "colSizesSize2", " 1.5  {Enter}");
    // The old code is selected first, so that the typed text replaces it. The blanks must go
    // before the code is widened, or they would count towards its four characters.
    TypeInTheSizeRow(grid, "colSizesPN", "{F2}{Ctrl+A} 2015 {Enter}");
    EXPECT_EQ(Text("SELECT Size2 FROM Sizes WHERE ID = ?", {size}), "1.5");
    EXPECT_EQ(Text("SELECT PN FROM Sizes WHERE ID = ?", {size}), "2015");
    EXPECT_EQ(Text("SELECT Size2 FROM Matl WHERE ID = ?", {item}), "1.5");
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-2015");
    Close(material);
}

// Closing the material window stores a code still being typed in the sizes window before the numbers are carried:
// the item's bin follows it in the same close.
TEST_F(SizesWindowTest, ACodeLeftTypedWhenTheMaterialWindowClosesRenumbersTheItemAndItsBin) {
    file.Execute("INSERT INTO BinLoc (ListNo) VALUES ('77-001-1-TX-9-2010')");
    // Remembered by ID, since the list number is the very thing that is about to change.
    const int bin = Id("SELECT MAX(ID) FROM BinLoc");
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    // No Enter follows, so the code is still in the cell's editor when the window closes. "c5" is
    // then stored in capitals and widened to 00C5.
    TypeInTheSizeRow(sizes.SizesGrid(), "colSizesPN", "{F2}{Ctrl+A}c5");
    Close(material);
    EXPECT_EQ(Text("SELECT PN FROM Sizes WHERE ID = ?", {size}), "00C5");
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-00C5");
    EXPECT_EQ(Text("SELECT ListNo FROM BinLoc WHERE ID = ?", {bin}), "77-001-1-TX-9-00C5");
}

// A size or code typed into its cell is stored with the items made from it, or not at all.
TEST_F(SizesWindowTest, ASizeOrCodeTypedInItsCellThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    const struct {
        const char* column;
        const char* typed;
    } cells[] = {{"colSizesSize2", "1.5"}, {"colSizesPN", "2015"}};
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    int errors = 0;
    // Takes the place of the application's handler until the test ends, so that failures are
    // counted here.
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.column);
        errors = 0;
        // Dumped anew for each cell, because the round for the size ends with 1.5 stored.
        const QStringList before = DumpOf(file.Path());
        // Each pass lets a different write of the edit fail. The last pass goes through, which is
        // why the new size and code are found in the catalogue after the loop, and the count
        // returned is that of the failed passes.
        const int writes = FailEachWrite({.prepare =
                                              [&] {
                                                  ShowActive(sizes);
                                                  // The cell is entered again before each pass, so
                                                  // that every attempt starts from the stored value
                                                  // and not from what a failed one left in the editor.
                                                  ClickCell(sizes.SizesGrid(), size, cell.column);
                                                  Settle();
                                              },
                                          .run =
                                              [&] {
                                                  Type(QString(cell.typed) + "{Enter}");
                                                  Settle();
                                              },
                                          .check =
                                              [&] {
                                                  // Nor does a later store take what failed.
                                                  sizes.SizesGrid().Post();
                                                  // Compared as a plain truth value, so that a
                                                  // mismatch does not print two whole dumps.
                                                  EXPECT_TRUE(DumpOf(file.Path()) == before);
                                              }});
        // With a single write there would be nothing to leave half done; more than one shows that
        // the edit really spans several.
        EXPECT_GT(writes, 1);
        EXPECT_EQ(errors, writes) << "each failure is told";
    }
    EXPECT_EQ(Text("SELECT Size2 FROM Matl WHERE ID = ?", {item}), "1.5");
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-2015");
    Close(material);
}

// Setting the codes of all the sizes shown by the rules is one command: a failure at any write leaves every code as
// it was.
TEST_F(SizesWindowTest, CodesSetByTheRulesForAllThatFailAtAnyWriteLeaveTheCatalogueAsItWas) {
    // Gives 3 and 6 the codes 033 and 066, which the rules turn into 0030 and 0060. With 0031
    // becoming 0040 and C040 becoming 20AA, four codes change, enough for a failure to strike
    // between them.
    file.Execute("UPDATE Sizes SET PN = '0' || Size1 || Size1 WHERE Size1 IN ('3', '6') AND Size2 IS NULL");
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    // The command for all sizes can be used only under the hold.
    Choose(sizes, "mnuPopUpSizesHoldofmaterialtablesynch");
    int errors = 0;
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    const QStringList before = DumpOf(file.Path());
    const int writes = FailEachWrite({.prepare = [&] { ShowActive(sizes); },
                                      .run = [&] { Choose(sizes, "mnuPopUpSizesSetPNbyrulesforall"); },
                                      .check =
                                          [&] {
                                              // Nor does a later store take what failed.
                                              sizes.SizesGrid().Post();
                                              EXPECT_TRUE(DumpOf(file.Path()) == before);
                                          }});
    EXPECT_GT(writes, 2);
    EXPECT_EQ(errors, writes) << "each failure is told";
    // The last pass succeeds. 2 x 1 keeps 2010, while 2 x 1 x 1 becomes 20AA: with three sizes the
    // second and third are one letter each, and 1 is A.
    EXPECT_THAT(ColumnTexts(sizes.SizesGrid(), "colSizesPN"), ElementsAre("2010", "0030", "0040", "0060", "20AA"));
    EXPECT_EQ(Text("SELECT PN FROM Sizes WHERE Size1 = '4'"), "0040");
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-2010") << "held back";
    Close(material);
}

TEST_F(SizesWindowTest, TheShiftOpensAGapAndRefusesLetterCodes) {
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    Grid& grid = sizes.SizesGrid();
    const int three = Id("SELECT ID FROM Sizes WHERE PN = '0030'");
    ClickCell(grid, three, "colSizesPN");
    Choose(sizes, "mnuPopUpSizesShiftallPN");
    // The shift starts at the clicked row and ends at the first free number: 0030 takes 0031, the
    // old 0031 takes 0032, and 0060 is not reached. The row before the clicked one keeps its code.
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("2010", "0031", "0032", "0060", "C040"));

    // The only row after 0060 is the one with the letter code, and here the shift is refused with
    // a message.
    prompts.Expect(kOnlyNumericCodes);
    ClickCell(grid, Id("SELECT ID FROM Sizes WHERE PN = '0060'"), "colSizesPN");
    Choose(sizes, "mnuPopUpSizesShiftallPN");
    EXPECT_EQ(Text("SELECT PN FROM Sizes WHERE Size3 = '1'"), "C040") << "the letter code stays";
    Close(material);
}

// One long session in a single window, where the steps build on each other: the size added under
// the single filter is the one later given to the item, and the final sort counts on the earlier
// addition and deletion.
TEST_F(SizesWindowTest, FiltersAddDeleteSortAndGivingARowToTheItemByDoubleClickAndByDrag) {
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    Grid& grid = sizes.SizesGrid();

    // The filters go by how many sizes a row has: 2 x 1 is double, 2 x 1 x 1 is triple, and 3, 4
    // and 6 are single.
    Click(sizes, "rdoDouble");
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("2010"));
    EXPECT_TRUE(TextOf(sizes, "lblPNcodes").startsWith("PN codes: 10=A"));
    Click(sizes, "rdoTriple");
    EXPECT_TRUE(TextOf(sizes, "lblPNcodes").startsWith("PN codes for Size2&3 > 0.9: 1=A 1.2=B"));
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("C040"));
    EXPECT_TRUE(IsWholeAndReadable(sizes));
    Screenshot(sizes, "frmSizesTriple");
    Click(sizes, "rdoSingle");
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("0030", "0031", "0060"));
    EXPECT_EQ(grid.Level().headerStyle, kActiveHeaderStyle);
    // The header colours tell which window is active, so they must change on leaving as well as on
    // coming back.
    ShowActive(material);
    EXPECT_EQ(grid.Level().headerStyle, kInactiveHeaderStyle) << "the window left";
    ShowActive(sizes);
    EXPECT_EQ(grid.Level().headerStyle, kActiveHeaderStyle);

    // The answer is queued first, because the window asks for the size while the menu command is
    // still running.
    prompts.ExpectInput("Size 1", "12");
    Choose(sizes, "mnuPopUpSizesAdd");
    const int twelve = Id("SELECT ID FROM Sizes WHERE Size1 = '12'");
    ASSERT_GT(twelve, 0);
    // FocusedCell gives the row's ID and the column's name, parted by a blank.
    EXPECT_EQ(FocusedCell(grid), QString::number(twelve) + " colSizesSize2")
        << "added at the end, the second size is next";
    EXPECT_EQ(Text("SELECT MetSize1 FROM Sizes WHERE ID = ?", {twelve}), "300") << "as the size is stored";
    EXPECT_EQ(StyleOf(grid, twelve, "colSizesPN").background, QColor(255, 0, 0)) << "no code yet";
    Choose(sizes, "mnuPopUpSizesSetPNbyrules");
    EXPECT_EQ(Text("SELECT PN FROM Sizes WHERE ID = ?", {twelve}), "0120");
    EXPECT_EQ(Text("SELECT MetSize1 FROM Sizes WHERE ID = ?", {twelve}), "300");

    // The size row given to the item: by double click, then by dragging it onto the item.
    ClickCell(material.GridOf(MatlGrid::Matl), item, "colMatListno");
    ShowActive(sizes);
    DoubleClickAt(*grid.viewport(), PointOfCell(grid, twelve, "colSizesSize1"));
    Settle();
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-0120");
    // The class is worked out again from the new first size: kind 001 with 12, which is not below
    // 2.5, is class 3.
    EXPECT_EQ(Text("SELECT Class FROM Matl WHERE ID = ?", {item}), "3");
    EXPECT_EQ(Text("SELECT MetSize1 FROM Matl WHERE ID = ?", {item}), "300");
    const int six = Id("SELECT ID FROM Sizes WHERE PN = '0060'");
    Grid& items = material.GridOf(MatlGrid::Matl);
    // Moved off the item grid, as the user would, to drop on it.
    PlaceWindow(sizes, QRect(material.frameGeometry().right() - 300, material.frameGeometry().top() + 300, 300, 280));
    // The row the drop lands on decides which item gets the size; the column need not be one of
    // its size columns.
    DragBetween(grid, PointOfCell(grid, six, "colSizesSize1"), items, PointOfCell(items, item, "colMatAbbr"));
    Settle();
    EXPECT_EQ(ItemListNo(), "77-001-1-TX-9-0060");

    ShowActive(sizes);
    prompts.Expect("remove \"3\" from the table", Answer::Yes);
    ClickCell(grid, Id("SELECT ID FROM Sizes WHERE PN = '0030'"), "colSizesPN");
    Choose(sizes, "mnuPopUpSizesDelete");
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Sizes WHERE PN = '0030'"), 0);
    // Positions run from 1 without gaps, so the highest equals the number of rows: five at the
    // start, one added and one removed leave 5.
    EXPECT_EQ(Id("SELECT MAX(SortOrder) FROM Sizes"), Id("SELECT COUNT(*) FROM Sizes")) << "no gap";

    Click(sizes, "rdoAll");
    Choose(sizes, "mnuPopUpSizesSort");
    // Rows are sorted by their number of sizes first, then by value: 4, 6 and 12, then 2 x 1, then
    // 2 x 1 x 1. Compared as text, 12 would come before 4.
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("0031", "0060", "0120", "2010", "C040"));
    EXPECT_EQ(Id("SELECT NoSizes FROM Sizes WHERE PN = 'C040'"), 3);
    Close(material);
}

TEST_F(SizesWindowTest, TheFirstSizeIsEditedAndInsertedFromTheMenuAndADeletionIsAskedFirst) {
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    Grid& grid = sizes.SizesGrid();
    const auto sizeOne = [&](int id) { return Text("SELECT Size1 FROM Sizes WHERE ID = ?", {id}); };

    ClickCell(grid, size, "colSizesPN");
    // An input without a value stands for a cancelled dialog, which must leave the size alone.
    prompts.ExpectInput("Size 1", std::nullopt);
    Choose(sizes, "mnuPopUpSizesEdit");
    EXPECT_EQ(sizeOne(size), "2") << "called off";
    prompts.ExpectInput("Size 1", "2.5");
    Choose(sizes, "mnuPopUpSizesEdit");
    EXPECT_EQ(sizeOne(size), "2.5");
    EXPECT_EQ(Text("SELECT Size1 FROM Matl WHERE ID = ?", {item}), "2.5") << "the item made from it follows";
    const QString metric = Text("SELECT MetSize1 FROM Sizes WHERE ID = ?", {size});
    EXPECT_FALSE(metric.isEmpty());
    // The metric size is carried along with the inch size, so the item does not keep the one that
    // belonged to 2.
    EXPECT_EQ(Text("SELECT MetSize1 FROM Matl WHERE ID = ?", {item}), metric);

    const int three = Id("SELECT ID FROM Sizes WHERE PN = '0030'");
    ClickCell(grid, three, "colSizesPN");
    prompts.ExpectInput("Size 1", "5");
    Choose(sizes, "mnuPopUpSizesInsertAfter");
    const int five = Id("SELECT ID FROM Sizes WHERE Size1 = '5'");
    ASSERT_GT(five, 0);
    // The 3 stands at position 2, so the new row takes 3 and the rows below it move down.
    EXPECT_EQ(Id("SELECT SortOrder FROM Sizes WHERE ID = " + QString::number(five)), 3) << "right after the 3";
    EXPECT_EQ(sizes.Rows().Get("ID").ToInt(), five);

    prompts.Expect("Are you sure you want to remove \"5\" from the table?", Answer::No);
    Choose(sizes, "mnuPopUpSizesDelete");
    EXPECT_EQ(sizeOne(five), "5");
    const int last = Id("SELECT ID FROM Sizes WHERE PN = 'C040'");
    ClickCell(grid, last, "colSizesPN");
    prompts.Expect("from the table?", Answer::Yes);
    Choose(sizes, "mnuPopUpSizesDelete");
    // With the last row gone there is no next one to step to, so the cursor falls back to the row
    // before.
    EXPECT_EQ(sizes.Rows().Get("PN").ToText(), "0060") << "the new last row";

    // Until the hold is on, the entry is disabled and its text says why; both are checked before
    // and after the toggle.
    EXPECT_FALSE(CanUse(sizes, "mnuPopUpSizesSetPNbyrulesforall"));
    EXPECT_EQ(TextOf(sizes, "mnuPopUpSizesSetPNbyrulesforall"),
              "Set PN by rules for all displayed sizes (Hold required to activate)");
    Choose(sizes, "mnuPopUpSizesHoldofmaterialtablesynch");
    EXPECT_TRUE(CanUse(sizes, "mnuPopUpSizesSetPNbyrulesforall"));
    EXPECT_EQ(TextOf(sizes, "mnuPopUpSizesSetPNbyrulesforall"), "Set PN by rules for all displayed sizes");
    // Released again, so that the window does not close with the hold still on.
    Choose(sizes, "mnuPopUpSizesHoldofmaterialtablesynch");
    material.close();
    Settle();
}

TEST_F(SizesWindowTest, ThePlusKeyInsertsARowOfTheFilterAfterTheCurrentOneAndTheFilterOutlivesTheWindow) {
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    Grid& grid = sizes.SizesGrid();
    Click(sizes, "rdoTriple");
    // Hidden and not closed with the material window, so the same window comes back below and its
    // filter can be compared.
    sizes.hide();
    Settle();
    ShowActive(material);
    OpenSizes(material);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(sizes.findChild<QWidget*>("rdoTriple"))->isChecked());
    EXPECT_TRUE(TextOf(sizes, "lblPNcodes").startsWith("PN codes for Size2&3 > 0.9: "));
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("C040"));

    const int triple = Id("SELECT ID FROM Sizes WHERE PN = 'C040'");
    ClickCell(grid, triple, "colSizesPN");
    prompts.ExpectInput("Size 1", "4");
    Type("+");
    Settle();
    prompts.Verify();
    // The new row is found as the one with the highest ID, since its sizes are what the test is
    // about to check.
    const int added = Id("SELECT MAX(ID) FROM Sizes");
    const Row row = *file.QueryFirst("SELECT Size1, Size2, Size3, Size4, SortOrder FROM Sizes WHERE ID = ?", {added});
    // Only the first size is asked for. The second and third are filled with NEW so that the row
    // has three sizes and stays visible under the triple filter, while the fourth stays empty.
    EXPECT_EQ(row.Get("Size1").ToText() + " " + row.Get("Size2").ToText() + " " + row.Get("Size3").ToText(),
              "4 NEW NEW");
    EXPECT_TRUE(row.Get("Size4").ToText().isEmpty());
    // C040 stands at 5, so the row inserted after it takes 6.
    EXPECT_EQ(row.Get("SortOrder").ToInt(), 6);
    // The plus key leaves the focus on the first size, whereas the Add command moves on to the
    // second.
    EXPECT_EQ(FocusedCell(grid), QString::number(added) + " colSizesSize1");
    Close(material);
}

TEST_F(SizesWindowTest, ARowDraggedWhileAFilterHidesSomeMovesAmongThemAll) {
    // The single sizes 4, 3 and 6, with the reducing 2 x 1 between 3 and 6.
    EditCatalogue("UPDATE Sizes SET SortOrder = 3 WHERE PN = '2010'; UPDATE Sizes SET SortOrder = 1 WHERE PN = '0031'");
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    Grid& grid = sizes.SizesGrid();
    Click(sizes, "rdoSingle");
    const int six = Id("SELECT ID FROM Sizes WHERE PN = '0060'");
    DragBetween(grid, PointOfCell(grid, six, "colSizesSize1"), grid,
                PointOfCell(grid, Id("SELECT ID FROM Sizes WHERE PN = '0031'"), "colSizesSize1"));
    // Reads the whole table in stored order as "code:position" pairs, including the rows that the
    // filter hides.
    const auto stored = [this] {
        QStringList rows;
        for (const Row& row : file.Query("SELECT PN, SortOrder FROM Sizes ORDER BY SortOrder, ID"))
            rows << row.Trimmed("PN") + ":" + row.Get("SortOrder").ToText();
        return rows.join(' ');
    };
    EXPECT_THAT(ColumnTexts(grid, "colSizesPN"), ElementsAre("0031", "0060", "0030"));
    // The part before the blank is the row's ID: the focus goes with the dragged row.
    EXPECT_EQ(FocusedCell(grid).section(' ', 0, 0).toInt(), six);
    // Before the drag the order is 0031, 0030, 2010, 0060, C040. The 6 lands right after the row
    // it is dropped on, at 2, so 0030 moves from 2 to 3 and the hidden 2010 from 3 to 4; C040 lies
    // beyond the move and stays at 5.
    EXPECT_EQ(stored(), "0031:1 0060:2 0030:3 2010:4 C040:5");
    Close(material);
}

TEST_F(SizesWindowTest, TheCodeOfTheFocusedRowIsGoldUnlessItIsTheFocusedCellOrHasNoCode) {
    EditCatalogue("INSERT INTO Sizes (Size1, PN, SortOrder) VALUES ('8', '', 6)");
    TfrmSizes& sizes = OpenSizes(OpenMaterial());
    Grid& grid = sizes.SizesGrid();
    const int eight = Id("SELECT ID FROM Sizes WHERE Size1 = '8'");
    const int three = Id("SELECT ID FROM Sizes WHERE PN = '0030'");
    const QColor gold(232, 183, 13), red(255, 0, 0);
    // Three outcomes for the code cell of the focused row: gold when another cell of the row has
    // the focus, the grid's selection colour when the code cell itself has it, and red when there
    // is no code, which wins over gold.
    const struct {
        int row;
        const char* clicked;
        QColor code;  ///< The row's code cell.
    } cases[] = {{size, "colSizesSize1", gold},
                 {three, "colSizesPN", grid.colors.selected.background},
                 {eight, "colSizesSize1", red}};
    for (const auto& test : cases) {
        ClickCell(grid, test.row, test.clicked);
        EXPECT_EQ(StyleOf(grid, test.row, "colSizesPN").background, test.code) << test.row << " " << test.clicked;
        EXPECT_NE(StyleOf(grid, test.row, "colSizesSize2").background, gold) << "only the code lights up";
        // Compares with a row other than the focused one: the 3 when the item's size row is under
        // test, and that size row otherwise.
        EXPECT_NE(StyleOf(grid, size == test.row ? three : size, "colSizesPN").background, gold) << "another row";
    }
    ClickCell(grid, size, "colSizesSize1");
    Screenshot(sizes, "frmSizes-focused");
}

// Works on a copy of the item's row held in memory, so neither a window nor a stored change is
// involved.
TEST_F(SizesWindowTest, AnItemsClassFollowsItsKindAndFirstSize) {
    Row row = file.Query("SELECT * FROM Matl WHERE ID = ?", {item}).front();
    const struct {
        const char* kind;
        const char* size1;
        const char* itemClass;
    } cases[] = {{"004", "6", "2"}, {"001", "2.4", "1"}, {"001", "2.5", "3"}, {"001", "", "1"}, {"001", ".75", "1"}};
    for (const auto& sample : cases) {
        row.Set(cat::Matl::PNKind, sample.kind);
        row.Set(cat::Matl::Size1, sample.size1);
        EXPECT_EQ(ClassOfMatl(row), sample.itemClass) << sample.kind << " " << sample.size1;
    }
}

// Blanks typed around a size are not stored: the item would not be found by its size.
TEST_F(SizesWindowTest, ASizeTypedWithBlanksAroundItIsStoredAndCarriedTrimmed) {
    TfrmMatl& material = OpenMaterial();
    TfrmSizes& sizes = OpenSizes(material);
    Grid& grid = sizes.SizesGrid();
    // Here the old size is opened and selected in the editor before typing, where the earlier test
    // on blanks types straight into the cell; both ways must store 1.5.
    TypeInTheSizeRow(grid, "colSizesSize2", "{F2}{Ctrl+A} 1.5 {Enter}");
    EXPECT_EQ(Text("SELECT Size2 FROM Sizes WHERE ID = ?", {size}), "1.5");
    EXPECT_EQ(Text("SELECT Size2 FROM Matl WHERE ID = ?", {item}), "1.5");
    Close(material);
}

}  // namespace
}  // namespace korvel

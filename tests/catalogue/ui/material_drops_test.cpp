/*
 * Drives the material window by simulated drags, clicks, typing and menu choices, then reads the
 * catalogue file with SQL to see which rows, codes and links were written. The fixture inserts a
 * small set of linked rows and keeps their ids, so that the tests can name a row both in a grid
 * and in a query. A test opens the window, acts, lets the events settle and compares; the
 * catalogue version is compared only after the window has been closed. Other tests look at the row
 * a grid stands on or at the background colour of its cells. The parameterized test at the end
 * repeats four drops while their writes are made to fail, and compares dumps of the whole file.
 */
#include <QApplication>

#include "catalogue/material/row_commands.h"
#include "catalogue/ui/material_views.h"
#include "catalogue/ui/material_window.h"
#include "catalogue/ui/material_window_kit.h"
#include "core/requests/catalogue_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/failing_writes.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"

namespace korvel {
namespace {

/// Two groups, each with a kind and a type, a family of the first group with two items, and a category.
class MaterialDropsTest : public ShopTest {
protected:
    // Builds the rows in two passes. The inserts tie them together by name and code, and the links
    // by id follow, because the ids are known only once the rows exist.
    void SetUp() override {
        context.roles.adminMode = true;
        // A list number is put together from codes: 71 of the group, 004 of the kind, 2 of the
        // type and DA of the family give 71-004-2-DA, and an item adds its finish and size, as in
        // 71-004-2-DA-1-1010. The expected values in the tests are this pattern with some parts
        // exchanged. DRPB is given no items, which the match test relies on.
        EditCatalogue(R"(
            INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Drop Group', '71', 900);
            INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Other Group', '72', 901);
            INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Drop Kind', 'Drop Group', '004', 900);
            INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Other Kind', 'Other Group', '003', 901);
            INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Drop Type', 'Drop Kind', '2', 900);
            INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Other Type', 'Other Kind', '5', 901);
            INSERT INTO Categories (CatNo, CatName, SortOrder) VALUES ('Q7', 'Drop Category', 900);
            INSERT INTO Sizes (Size1, Size2, Size3, Size4, PN, SortOrder) VALUES ('3', '2', Null, Null, '3020', 900);
            INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, ListNo, NoSizes,
                              Assembly, FtInchEqualSize1, SortOrder)
                VALUES ('DRPA', 'DA', 'Drop Group', 'Drop Kind', 'Drop Type', '71', '004', '2', '71-004-2-DA', 2,
                        1, 1, 9999);
            INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, ListNo, NoSizes,
                              SortOrder)
                VALUES ('DRPB', 'DB', 'Other Group', 'Other Kind', 'Other Type', '72', '003', '5', '72-003-5-DB', 1,
                        9999);
            INSERT INTO Matl (Abbr, GroupName, Kind, Type, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize,
                              Size1, ListNo, ListNoOrig, Assembly, FtInchEqualSize1, SortOrder)
                VALUES ('DRPA', 'Drop Group', 'Drop Kind', 'Drop Type', '71', '004', '2', 'DA', '1', '1010', '1',
                        '71-004-2-DA-1-1010', '71-004-2-DA-1-1010', 0, 0, 9999);
            INSERT INTO Matl (Abbr, GroupName, Kind, Type, PNGroupName, PNKind, PNType, PNAbbr, PNFinish, PNSize,
                              Size1, ListNo, ListNoOrig, SortOrder)
                VALUES ('DRPA', 'Drop Group', 'Drop Kind', 'Drop Type', '71', '004', '2', 'DA', '1', '2010', '2',
                        '71-004-2-DA-1-2010', '71-004-2-DA-1-2010', 9999))");
        // Taking an initializer list lets the calls below pass ids in plain braces; they are
        // turned into the vector that Execute is given. The values fill the question marks in
        // order, so the id of the row to change comes last.
        const auto link = [&](const char* sql, std::initializer_list<Value> values) {
            file.Execute(sql, std::vector<Value>(values));
        };
        groupA = Id("SELECT ID FROM GroupTypes WHERE GroupName = 'Drop Group'");
        groupB = Id("SELECT ID FROM GroupTypes WHERE GroupName = 'Other Group'");
        kindA = Id("SELECT ID FROM Kinds WHERE Kind = 'Drop Kind'");
        kindB = Id("SELECT ID FROM Kinds WHERE Kind = 'Other Kind'");
        typeA = Id("SELECT ID FROM Types WHERE Type = 'Drop Type'");
        typeB = Id("SELECT ID FROM Types WHERE Type = 'Other Type'");
        category = Id("SELECT ID FROM Categories WHERE CatNo = 'Q7'");
        size = Id("SELECT ID FROM Sizes WHERE PN = '3020'");
        abbrA = Id("SELECT ID FROM Abbr WHERE Abbr = 'DRPA'");
        abbrB = Id("SELECT ID FROM Abbr WHERE Abbr = 'DRPB'");
        item = Id("SELECT ID FROM Matl WHERE ListNo = '71-004-2-DA-1-1010'");
        link("UPDATE Kinds SET IDGroupName = ? WHERE ID = ?", {groupA, kindA});
        link("UPDATE Kinds SET IDGroupName = ? WHERE ID = ?", {groupB, kindB});
        link("UPDATE Types SET IDKind = ? WHERE ID = ?", {kindA, typeA});
        link("UPDATE Types SET IDKind = ? WHERE ID = ?", {kindB, typeB});
        link("UPDATE Abbr SET IDGroupName = ?, IDKind = ?, IDType = ? WHERE ID = ?", {groupA, kindA, typeA, abbrA});
        link("UPDATE Abbr SET IDGroupName = ?, IDKind = ?, IDType = ? WHERE ID = ?", {groupB, kindB, typeB, abbrB});
        // Selects by family code rather than by id, so both items of DRPA are linked in one
        // statement.
        link("UPDATE Matl SET IDAbbr = ?, IDGroupName = ?, IDKind = ?, IDType = ? WHERE Abbr = 'DRPA'",
             {abbrA, groupA, kindA, typeA});
        EditCatalogue("");
        ProvideCatalogueWindows(db);
        // Read last, so that whatever the set-up itself did to the version is already in the
        // number the tests compare with.
        startVersion = AdminVersion();
    }

    int Id(const QString& sql) { return file.Scalar(sql).ToInt(); }
    // The one question mark in the query takes the id. Many callers join several columns with ||
    // to compare them in one go; a NULL among them makes the whole result NULL, so such a
    // comparison also fails when a column was left unset.
    QString Text(const QString& sql, int id) { return file.Scalar(sql, {id}).ToText(); }
    int AdminVersion() { return file.Scalar("SELECT AdminVersion FROM System").ToInt(); }

    TfrmMatl& Open() { return OpenMaterialWindow(context); }

    // Finds both cells by row id and column name, drags from one to the other and settles before
    // returning, so a caller can query the file straight away. The source cell decides which row
    // is dragged, whatever row its grid stands on.
    void Drag(TfrmMatl& window, MatlGrid from, int fromId, const char* fromColumn, MatlGrid to, int toId,
              const char* toColumn) {
        Grid& source = window.GridOf(from);
        Grid& target = window.GridOf(to);
        DragBetween(source, PointOfCell(source, fromId, fromColumn), target, PointOfCell(target, toId, toColumn));
        Settle();
    }

    // Clicks a cell to make its row the current one of that grid. The menu commands work on
    // current rows, so the tests pick the rows first and choose the command afterwards.
    void Pick(TfrmMatl& window, MatlGrid grid, int id, const QString& column) {
        ClickCell(window.GridOf(grid), id, column);
        Settle();
    }

    // A reference member is bound while the fixture is constructed, before SetUp runs, so the base
    // class must have the database open by then.
    Connection& file = *db.Files().matl;
    int groupA = 0, groupB = 0, kindA = 0, kindB = 0, typeA = 0, typeB = 0, category = 0, size = 0, abbrA = 0,
        abbrB = 0, item = 0, startVersion = 0;
};

TEST_F(MaterialDropsTest, AFamilyDroppedOnAnItemGivesItItsCodesButKeepsItsFlagsAndTheUserStaysOnIt) {
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, abbrB, "colAbbrDesc");
    Drag(window, MatlGrid::Abbr, abbrB, "colAbbrAbbr", MatlGrid::Matl, item, "colMatListno");
    // The first four parts now come from DRPB, 72-003-5-DB, while the finish 1 and the size 1010
    // are still the item's own.
    EXPECT_EQ(Text("SELECT ListNo FROM Matl WHERE ID = ?", item), "72-003-5-DB-1-1010");
    EXPECT_EQ(Text("SELECT Abbr || '/' || GroupName || '/' || Kind || '/' || Type || '/' || NoSizes FROM Matl "
                   "WHERE ID = ?",
                   item),
              "DRPB/Other Group/Other Kind/Other Type/1");
    EXPECT_EQ(file.Scalar("SELECT IDAbbr FROM Matl WHERE ID = ?", {item}).ToInt(), abbrB);
    EXPECT_EQ(Text("SELECT Assembly || FtInchEqualSize1 FROM Matl WHERE ID = ?", item), "00");
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    window.close();
    Settle();
    // Exactly one step, counted after the window is closed, although the drop changed many columns
    // of the item.
    EXPECT_EQ(AdminVersion(), startVersion + 1);
}

TEST_F(MaterialDropsTest, ASizeWithoutItsLaterSizesLeavesEmptyTextsAndACategoryLeavesTheNumberAndVersion) {
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, abbrA, "colAbbrDesc");
    // Declared before the grid, and so destroyed after it, because the grid is bound to its
    // address.
    DataSet sizes(file, "SELECT * FROM Sizes WHERE ID = " + QString::number(size));
    Grid sizesGrid("grdSizes");
    sizesGrid
        .AddLevel({.name = kSizesView,
                   .columns = {{.field = "Size1"}, {.field = "Size2"}, {.field = "Size3"}, {.field = "PN"}},
                   .options = {.editable = false, .draggable = true}})
        .Bind(&sizes);
    // The grid stands outside the material window and needs a size and a place on screen before
    // the position of a cell in it can be asked for.
    sizesGrid.resize(300, 120);
    sizesGrid.show();
    Settle();
    Grid& items = window.GridOf(MatlGrid::Matl);
    // The size dropped below has no third or fourth part. Filling both with 9 first shows that the
    // drop clears them, and does not merely leave them as they were. The update goes past the
    // window, hence the reread of its row.
    file.Execute("UPDATE Matl SET Size3 = '9', Size4 = '9' WHERE ID = ?", {item});
    window.RowsOf(MatlGrid::Matl).Reread("SELECT * FROM Matl WHERE ID = ?", {item});
    DragBetween(sizesGrid, PointOfCell(sizesGrid, size, "Size1"), items, PointOfCell(items, item, "colMatListno"));
    Settle();
    EXPECT_EQ(Text("SELECT ListNo FROM Matl WHERE ID = ?", item), "71-004-2-DA-1-3020");
    // Size1 and Size2 become 3 and 2, the two 9s become empty texts, and Class ends as 2.
    EXPECT_EQ(
        Text("SELECT Size1 || '/' || Size2 || '/' || Size3 || '/' || Size4 || '/' || Class FROM Matl WHERE ID = ?",
             item),
        "3/2///2");
    // Asks outright for texts that are empty but not NULL, the difference the test is about.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Matl WHERE ID = ? AND Size3 IS NOT NULL AND Size4 IS NOT NULL", {item})
                  .ToInt(),
              1);
    EXPECT_EQ(file.Scalar("SELECT IDSize FROM Matl WHERE ID = ?", {item}).ToInt(), size);
    window.close();
    Settle();
    // The size drop has changed the list number, so the version is read anew here; otherwise the
    // check at the end would measure both drops and not the category alone.
    startVersion = AdminVersion();
    TfrmMatl& again = Open();
    Pick(again, MatlGrid::Abbr, abbrA, "colAbbrDesc");
    Drag(again, MatlGrid::Cat, category, "colCatCatno", MatlGrid::Matl, item, "colMatListno");
    EXPECT_EQ(Text("SELECT CatNo FROM Matl WHERE ID = ?", item), "Q7");
    EXPECT_EQ(Text("SELECT ListNo FROM Matl WHERE ID = ?", item), "71-004-2-DA-1-3020");
    again.close();
    Settle();
    EXPECT_EQ(AdminVersion(), startVersion) << "a category alone raises no version";
}

TEST_F(MaterialDropsTest, AKindOfAnotherGroupIsRefusedUntilTheGroupIsDroppedFirstAndThenReachesTheItems) {
    TfrmMatl& window = Open();
    prompts.Expect("The Group in the Abbreviation table is missing or does not match that in the Kinds table");
    // Kind B belongs to Other Group while the family is still in Drop Group, so the drop brings up
    // the prompt expected above and the family keeps its kind.
    Drag(window, MatlGrid::Kind, kindB, "colKindKind", MatlGrid::Abbr, abbrA, "colAbbrDesc");
    EXPECT_EQ(Text("SELECT Kind FROM Abbr WHERE ID = ?", abbrA), "Drop Kind");

    // With the group in place, the same kind is accepted. The number goes from 71-004-2-DA to
    // 72-004-2-DA with the group and to 72-003-2-DA with the kind; the type's 2 stays, since no
    // type has been dropped. The items follow with their own finish and size behind it.
    Drag(window, MatlGrid::Group, groupB, "colGroupName", MatlGrid::Abbr, abbrA, "colAbbrDesc");
    Drag(window, MatlGrid::Kind, kindB, "colKindKind", MatlGrid::Abbr, abbrA, "colAbbrDesc");
    EXPECT_EQ(Text("SELECT ListNo FROM Abbr WHERE ID = ?", abbrA), "72-003-2-DA");
    EXPECT_EQ(Text("SELECT GroupName || '/' || Kind || '/' || ListNo FROM Matl WHERE ID = ?", item),
              "Other Group/Other Kind/72-003-2-DA-1-1010");
    EXPECT_EQ(window.RowsOf(MatlGrid::Abbr).Current().Get("ID").ToInt(), abbrA);

    prompts.Expect("The Kind in the Abbreviation table is missing or does not match that in the Types table");
    // The same rule one level down: type A belongs to Drop Kind, but the family is now of Other
    // Kind.
    Drag(window, MatlGrid::Type, typeA, "ColTypeType", MatlGrid::Abbr, abbrA, "colAbbrDesc");
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, AKindMovedToAGroupKeepsItsCodeUnlessItHasNone) {
    // A code of 0 counts as none, which is why this type gets a new code below while the kind
    // keeps its 004.
    file.Execute("UPDATE Types SET PN = '0' WHERE ID = ?", {typeA});
    TfrmMatl& window = Open();
    Drag(window, MatlGrid::Group, groupB, "colGroupName", MatlGrid::Kind, kindA, "colKindKind");
    EXPECT_EQ(Text("SELECT GroupName || '/' || PN FROM Kinds WHERE ID = ?", kindA), "Other Group/004");
    EXPECT_EQ(file.Scalar("SELECT IDGroupName FROM Kinds WHERE ID = ?", {kindA}).ToInt(), groupB);
    Drag(window, MatlGrid::Kind, kindB, "colKindKind", MatlGrid::Type, typeA, "ColTypeType");
    // Other Type already holds code 5 in Other Kind, so the next one is 6.
    EXPECT_EQ(Text("SELECT Kind || '/' || PN FROM Types WHERE ID = ?", typeA), "Other Kind/6");
    EXPECT_EQ(Text("SELECT Kind FROM Abbr WHERE ID = ?", abbrA), "Drop Kind") << "the families wait for a synch";
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, MatchFindsTheCategoryOfTheFirstItemOfTheGroupForAFamilyWithoutItems) {
    // DRPB has no items to take a category from. Giving it the group code 71 leads the search to
    // the items numbered 71, and of DRPA's two only the 2010 carries Q7.
    file.Execute("UPDATE Matl SET CatNo = 'Q7' WHERE ListNo = '71-004-2-DA-1-2010'");
    file.Execute("UPDATE Abbr SET PNGroupName = '71' WHERE ID = ?", {abbrB});
    EditCatalogue("");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Abbr, abbrB, "colAbbrDesc");
    Choose(window, "mnuPopUpAbbrMatch");
    // The group found is still group B, although the family's group code now reads 71, so the code
    // just changed does not decide this row.
    EXPECT_EQ(window.RowsOf(MatlGrid::Group).Current().Get("ID").ToInt(), groupB);
    EXPECT_EQ(window.RowsOf(MatlGrid::Kind).Current().Get("ID").ToInt(), kindB);
    EXPECT_EQ(window.RowsOf(MatlGrid::Type).Current().Get("ID").ToInt(), typeB);
    EXPECT_EQ(window.RowsOf(MatlGrid::Cat).Current().Get("ID").ToInt(), category);
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, MatchTakesTheFirstCategoryOfTheFamilysItemsAndNoneThatAnotherFamilyHolds) {
    // DRPZ shares the group, kind and type codes 71-004-2 with DRPA and differs in the family code
    // alone. A search by too short a prefix would pick up its Q7.
    EditCatalogue(R"(
        UPDATE Matl SET CatNo = '' WHERE Abbr = 'DRPA';
        INSERT INTO Matl (Abbr, CatNo, ListNo, SortOrder) VALUES ('DRPZ', 'Q7', '71-004-2-DZ-1-1010', 9999))");
    TfrmMatl& window = Open();
    const int first = window.RowsOf(MatlGrid::Cat).Current().Get("ID").ToInt();
    // If the window opened on Q7 already, neither staying on the first row nor moving to Q7 could
    // be told apart below.
    ASSERT_NE(first, category);
    Pick(window, MatlGrid::Abbr, abbrA, "colAbbrDesc");
    Choose(window, "mnuPopUpAbbrMatch");
    EXPECT_EQ(window.RowsOf(MatlGrid::Cat).Current().Get("ID").ToInt(), first) << "Q7 is another family's";
    // The 1010 still has an empty category, so the second match has to go on to the 2010. The
    // window stays open, and the command must see the change made in the file meanwhile.
    EditCatalogue("UPDATE Matl SET CatNo = 'Q7' WHERE ListNo = '71-004-2-DA-1-2010'");
    Choose(window, "mnuPopUpAbbrMatch");
    EXPECT_EQ(window.RowsOf(MatlGrid::Cat).Current().Get("ID").ToInt(), category) << "past an item without one";
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, TheCopyCommandsWriteTheirRowAndLeaveEveryGridOnItsRow) {
    TfrmMatl& window = Open();
    // Each grid keeps a current row of its own, and these picks set up the source and the target
    // of the command. The later checks of the current rows depend on them too: a command that
    // reloads a grid must put it back on the same row.
    Pick(window, MatlGrid::Matl, item, "colMatAbbr");
    Pick(window, MatlGrid::Abbr, abbrA, "colAbbrDesc");
    Pick(window, MatlGrid::Group, groupB, "colGroupName");
    Choose(window, "mnuPopUpGroupCopyGroupAbbr");
    EXPECT_EQ(Text("SELECT GroupName || '/' || PNGroupName || '/' || ListNo FROM Abbr WHERE ID = ?", abbrA),
              "Other Group/72/72-004-2-DA");
    EXPECT_EQ(Text("SELECT GroupName || '/' || ListNo FROM Matl WHERE ID = ?", item), "Other Group/72-004-2-DA-1-1010");
    EXPECT_EQ(window.RowsOf(MatlGrid::Abbr).Current().Get("ID").ToInt(), abbrA);
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    Pick(window, MatlGrid::Cat, category, "colCatCatno");
    Choose(window, "mnuPopUpCategoriesCopyCategoryAbbr");
    EXPECT_EQ(Text("SELECT CatNo FROM Matl WHERE ID = ?", item), "Q7");
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    // Group B is still current from the pick at the start, so this command gives kind A to Other
    // Group. Its code 004 stays, as with a drop.
    Pick(window, MatlGrid::Kind, kindA, "colKindKind");
    Choose(window, "mnuPopupMenuKindCopycurrentGroup");
    EXPECT_EQ(Text("SELECT GroupName || '/' || PN FROM Kinds WHERE ID = ?", kindA), "Other Group/004");
    EXPECT_EQ(window.RowsOf(MatlGrid::Kind).Current().Get("ID").ToInt(), kindA);
    EXPECT_EQ(window.RowsOf(MatlGrid::Abbr).Current().Get("ID").ToInt(), abbrA);
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    Pick(window, MatlGrid::Type, typeA, "ColTypeType");
    // The kind is picked after the type because the command belongs to the menu of the kinds; the
    // type picked before is the one written to. Having a code already, it keeps its 2.
    Pick(window, MatlGrid::Kind, kindB, "colKindKind");
    Choose(window, "mnuPopupMenuKindCopyKindType");
    EXPECT_EQ(Text("SELECT Kind || '/' || PN FROM Types WHERE ID = ?", typeA), "Other Kind/2");
    EXPECT_EQ(Text("SELECT Kind FROM Abbr WHERE ID = ?", abbrA), "Drop Kind")
        << "the family keeps its kind; only the type's kind name moves";
    EXPECT_EQ(window.RowsOf(MatlGrid::Type).Current().Get("ID").ToInt(), typeA);
    window.close();
    Settle();
}

// A type still waiting for its code takes the next one of its new kind; the families that name the type keep theirs.
TEST_F(MaterialDropsTest, CopyCurrentKindGivesATypeWithoutCodeTheNextCodeOfTheKindAndCarriesNothing) {
    file.Execute("UPDATE Types SET PN = '0' WHERE ID = ?", {typeA});
    EditCatalogue("");
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Kind, kindB, "colKindKind");
    Pick(window, MatlGrid::Type, typeA, "ColTypeType");
    Choose(window, "mnuPopupMenuTypesCopycurrentKind");
    // The name and the id of the kind must change together, and the code is the one after Other
    // Type's 5.
    EXPECT_EQ(Text("SELECT Kind || '/' || IDKind || '/' || PN FROM Types WHERE ID = ?", typeA),
              "Other Kind/" + QString::number(kindB) + "/6");
    EXPECT_EQ(Text("SELECT Kind || '/' || ListNo FROM Abbr WHERE ID = ?", abbrA), "Drop Kind/71-004-2-DA");
    EXPECT_EQ(Text("SELECT ListNo FROM Matl WHERE ID = ?", item), "71-004-2-DA-1-1010");
    EXPECT_EQ(window.RowsOf(MatlGrid::Type).Current().Get("ID").ToInt(), typeA);
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, ABlankInTheFirstSizeClearsTheSizesAndTheNumberEndsInNoSize) {
    TfrmMatl& window = Open();
    Pick(window, MatlGrid::Matl, item, "colMatSize1");
    // The item begins with Size1 as 1 and the size code 1010. The blank turns the last part into
    // 0000, and the finish before it stays.
    Type(" ");
    Settle();
    EXPECT_EQ(Text("SELECT ListNo FROM Matl WHERE ID = ?", item), "71-004-2-DA-1-0000");
    // A blank typed in leaves NULL, unlike a dropped size, which leaves empty texts in the parts
    // it lacks.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Matl WHERE ID = ? AND Size1 IS NULL AND Size4 IS NULL", {item}).ToInt(),
              1);
    EXPECT_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("ID").ToInt(), item);
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, ACodeTwoRowsShareOrThatIsMissingIsRed) {
    const QColor red(255, 0, 0);
    // The rows come in pairs around the fixture's own. Twin Kind repeats 004 within Drop Group,
    // while Far Kind has 004 in Other Group and must not count as a double. Twin Type repeats code
    // 2 within Drop Kind, Twin Group repeats 71, Loose Type names no kind, and Codeless Group has
    // no code.
    EditCatalogue(R"(
        INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Twin Kind', 'Drop Group', '004', 902);
        INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('Far Kind', 'Other Group', '004', 903);
        INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Twin Type', 'Drop Kind', '2', 902);
        INSERT INTO Types (Type, Kind, PN, SortOrder) VALUES ('Loose Type', '', '7', 903);
        INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Twin Group', '71', 902);
        INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Codeless Group', '', 903))");
    const auto id = [&](const char* sql) { return Id(sql); };
    TfrmMatl& window = Open();
    Grid& kinds = window.GridOf(MatlGrid::Kind);
    Grid& types = window.GridOf(MatlGrid::Type);
    Grid& groups = window.GridOf(MatlGrid::Group);
    EXPECT_EQ(StyleOf(kinds, kindA, "colKindPN").background, red) << "Twin Kind has its group and code";
    EXPECT_NE(StyleOf(kinds, kindB, "colKindPN").background, red);
    EXPECT_NE(StyleOf(kinds, id("SELECT ID FROM Kinds WHERE Kind = 'Far Kind'"), "colKindPN").background, red)
        << "the same code in another group";
    EXPECT_EQ(StyleOf(types, typeA, "ColTypePN").background, red);
    EXPECT_EQ(StyleOf(types, id("SELECT ID FROM Types WHERE Type = 'Loose Type'"), "colTypeKind").background, red);
    EXPECT_EQ(StyleOf(groups, groupA, "colGroupPN").background, red);
    EXPECT_EQ(
        StyleOf(groups, id("SELECT ID FROM GroupTypes WHERE GroupName = 'Codeless Group'"), "colGroupPN").background,
        red);
    EXPECT_NE(StyleOf(groups, groupB, "colGroupPN").background, red);
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, AFamilysMissingValuesAndASharedPrefixAreRed) {
    const QColor red(255, 0, 0);
    // One row gathers several faults: no description, no number of sizes, an empty code, the list
    // number of DRPA, and a kind of Other Group although the row names Drop Group.
    EditCatalogue(R"(
        INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, ListNo, SortOrder)
            VALUES ('DRPC', '', 'Drop Group', 'Other Kind', 'Other Type', '71', '003', '5', '71-004-2-DA', 9999);
        INSERT INTO Finishes (Finish, PN, SortOrder) VALUES ('Twin Finish', '1', 990))");
    const int odd = Id("SELECT ID FROM Abbr WHERE Abbr = 'DRPC'");
    TfrmMatl& window = Open();
    Grid& abbrs = window.GridOf(MatlGrid::Abbr);
    for (const char* column : {"colAbbrDesc", "colAbbrNosizes", "colAbbrPN", "colAbbrListno", "colAbbrKind"})
        EXPECT_EQ(StyleOf(abbrs, odd, column).background, red) << column;
    // Both holders of the shared number are marked, not just the row added last.
    EXPECT_EQ(StyleOf(abbrs, abbrA, "colAbbrListno").background, red) << "DRPC carries DRPA's prefix";
    EXPECT_NE(StyleOf(abbrs, abbrB, "colAbbrListno").background, red);
    EXPECT_NE(StyleOf(abbrs, abbrB, "colAbbrKind").background, red);
    Grid& finishes = window.GridOf(MatlGrid::Finish);
    EXPECT_EQ(StyleOf(finishes, Id("SELECT ID FROM Finishes WHERE Finish = 'Twin Finish'"), "colFinishPN").background,
              red);
    window.close();
    Settle();
}

TEST_F(MaterialDropsTest, ANewFamilyTakesTheHotRowsUpToTheFirstThatDoesNotBelongToTheOneBefore) {
    // The table is local to the test because kindA and kindB get their ids only in SetUp.
    const struct {
        const char* code;
        bool groupsHot;
        int kind;
        bool refused;
        // HOTA takes the whole chain. For HOTB, kind B is not of Drop Group, so the family gets
        // the group and nothing after it. For HOTC the groups are not hot, so the first link is
        // lacking and the kind and type are not taken either.
        const char* taken;  ///< Group, kind and type of the new family.
    } cases[] = {{"HOTA", true, kindA, false, "Drop Group/Drop Kind/Drop Type"},
                 {"HOTB", true, kindB, true, "Drop Group//"},
                 {"HOTC", false, kindA, true, "//"}};
    TfrmMatl& window = Open();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.code);
        // The click switches between the two states and the state lasts from one case to the next,
        // so it is clicked only when it differs from what the case needs.
        if (TextOf(window, "imgHotGroups") != (test.groupsHot ? "HOT" : "UNHOT"))
            Click(window, "imgHotGroups");
        Pick(window, MatlGrid::Group, groupA, "colGroupName");
        Pick(window, MatlGrid::Kind, test.kind, "colKindKind");
        Pick(window, MatlGrid::Type, typeA, "ColTypeType");
        Pick(window, MatlGrid::Abbr, abbrA, "colAbbrDesc");
        // What the prompts should say and be answered is laid down before the command that brings
        // them up.
        if (test.refused)
            prompts.Expect(kGroupMismatch);
        prompts.ExpectInput("Abbreviation Code", test.code);
        Choose(window, "mnuPopUpAbbrAdd");
        prompts.Verify();
        // Columns the new family did not take may be NULL, and one NULL would swallow the whole
        // text, so they are turned into empty texts first: a group alone reads as Drop Group//.
        EXPECT_EQ(file.Scalar("SELECT IIF(GroupName IS NULL, '', GroupName) || '/' || IIF(Kind IS NULL, '', Kind) || "
                              "'/' || IIF(Type IS NULL, '', Type) FROM Abbr WHERE Abbr = ?",
                              {test.code})
                      .ToText(),
                  test.taken);
    }
    window.close();
    Settle();
}

/// A drop, by the rows dragged and dropped on: a group given to a family and carried to its items, a family given to
/// an item, a kind moved down its grid below the next, and a kind moved to another group.
struct FailingDrop {
    const char* name;
    MatlGrid from;
    const char* fromRow;
    const char* fromColumn;
    MatlGrid to;
    const char* toRow;
    const char* toColumn;
};

class FailingDropTest : public MaterialDropsTest, public testing::WithParamInterface<FailingDrop> {
protected:
    // The parameters are constants built before any fixture has run, so they name a row by text
    // and the id is looked up here, during the test. A name that is not in the map makes at()
    // throw.
    int IdOf(const char* row) {
        const std::map<QString, int> ids = {{"groupB", groupB}, {"abbrA", abbrA}, {"abbrB", abbrB},
                                            {"item", item},     {"kindA", kindA}, {"kindB", kindB}};
        return ids.at(row);
    }

    /// The lines of the file's dump that are not those of `before`, and the other way round.
    QStringList Changed(const QStringList& before) { return LinesChanged(before, DumpOf(file.Path())); }
};

TEST_P(FailingDropTest, ThatFailsAtAnyWriteLeavesTheCatalogueAsItWas) {
    const FailingDrop& drop = GetParam();
    TfrmMatl& window = Open();
    int errors = 0;
    // Counts the exceptions that reach the application's handler. The counter is captured by
    // reference and declared first, so it outlives the handler.
    const Scoped told(Application::Instance().onException, [&](const std::exception&) { ++errors; });
    // Taken with the window already open, so that nothing written on opening counts as a change
    // made by the drop.
    const QStringList before = DumpOf(file.Path());
    // The drop is tried with its writes failing in turn, and the number of failures comes back.
    // Prepare puts the family grid on the same row before a try, and the check follows the failed
    // one.
    const int writes = FailEachWrite(
        {.prepare = [&] { Pick(window, MatlGrid::Abbr, abbrB, "colAbbrDesc"); },
         .run =
             [&] {
                 Drag(window, drop.from, IdOf(drop.fromRow), drop.fromColumn, drop.to, IdOf(drop.toRow), drop.toColumn);
             },
         .check =
             [&] {
                 // Nor does a later store take what failed.
                 for (const MatlGrid grid : {MatlGrid::Matl, MatlGrid::Abbr, MatlGrid::Kind})
                     window.GridOf(grid).Post();
                 EXPECT_EQ(Changed(before), QStringList());
             }});
    // Without a single write made to fail, the comparison of errors with writes would hold as 0 to
    // 0 and prove nothing.
    EXPECT_GT(writes, 0);
    EXPECT_EQ(errors, writes) << "each failure is told";
    // In the end the drop does go through and change the file, so the unchanged dumps before were
    // due to the failures and not to a drop that missed its target.
    EXPECT_NE(Changed(before), QStringList());
    window.close();
    Settle();
}

// The drops differ in what they write: a group on a family reaches the family and its two items,
// while kind A, sorted at 900, dropped on kind B at 901 stays within a single grid.
const FailingDrop kFailingDrops[] = {
    {"GroupOnFamily", MatlGrid::Group, "groupB", "colGroupName", MatlGrid::Abbr, "abbrA", "colAbbrDesc"},
    {"FamilyOnItem", MatlGrid::Abbr, "abbrB", "colAbbrAbbr", MatlGrid::Matl, "item", "colMatListno"},
    {"KindMovedDown", MatlGrid::Kind, "kindA", "colKindKind", MatlGrid::Kind, "kindB", "colKindKind"},
    {"GroupOnKind", MatlGrid::Group, "groupB", "colGroupName", MatlGrid::Kind, "kindA", "colKindKind"},
};

// The names become the last part of the test names, where GoogleTest accepts only letters, digits
// and underscores and no name twice.
INSTANTIATE_TEST_SUITE_P(Drops, FailingDropTest, testing::ValuesIn(kFailingDrops),
                         [](const testing::TestParamInfo<FailingDrop>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvel

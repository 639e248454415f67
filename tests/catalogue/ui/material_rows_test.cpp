/*
 * Drives the material window's seven linked grids by click, key, menu and drag, and checks both
 * the row each grid stands on and what reaches the catalogue file. Tests that need special rows
 * insert them before opening the window, so that it loads them. Expected prompts are queued before
 * the action that raises them, and events are settled before the file is read. Several tests close
 * the window and open it again to see which rows and cell edits survive.
 */
#include <QAction>
#include <QApplication>
#include <map>

#include "catalogue/ui/material_window.h"
#include "catalogue/ui/material_window_kit.h"
#include "core/requests/catalogue_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"

namespace korvel {
namespace {

/// The shipped catalogue, with the rows each test adds.
class MaterialRowsTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        ProvideCatalogueWindows(db);
    }
    TfrmMatl& Open() { return OpenMaterialWindow(context); }
    Connection& file = *db.Files().matl;
};

// The two families differ in one respect that matters here: PZQ has a row in Pipe and PZR has
// none. The same edit thus takes both paths, the one that updates Pipe and the one that reports a
// missing entry.
TEST_F(MaterialRowsTest, APipesDescriptionFollowsItsFamilyTrimmedAndAMissingPipeIsSaid) {
    EditCatalogue(R"(
        INSERT INTO Abbr (Abbr, [Desc], GroupName, DisplayOrder, SortOrder) VALUES ('PZQ', 'Pipe one', 'Pipe', 0, 9999);
        INSERT INTO Abbr (Abbr, [Desc], GroupName, SortOrder) VALUES ('PZR', 'Pipe two', 'Pipe', 9999);
        INSERT INTO Pipe (Abbr, [Desc], Special, SortOrder) VALUES ('PZQ', 'Pipe one', False, 9999))");
    const int a = file.Scalar("SELECT ID FROM Abbr WHERE Abbr = 'PZQ'").ToInt();
    const int b = file.Scalar("SELECT ID FROM Abbr WHERE Abbr = 'PZR'").ToInt();
    TfrmMatl& window = Open();
    Grid& abbrs = window.GridOf(MatlGrid::Abbr);
    // PZQ was inserted with a DisplayOrder of 0, so this proves that a stored zero is not shown as
    // the text "0".
    EXPECT_THAT(ColumnTexts(abbrs, "DisplayOrder"), testing::Not(testing::Contains("0")));
    ClickCell(abbrs, a, "colAbbrDesc");
    Settle();
    prompts.Expect("Pipe table description for PZQ has been updated to match");
    // The spaces around the text must be gone in both tables. Typing straight after the click
    // replaces the old description instead of adding to it.
    Type("  Pipe uno  {Enter}");
    Settle();
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Abbr WHERE ID = ?", {a}).ToText(), "Pipe uno");
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Pipe WHERE Abbr = 'PZQ'").ToText(), "Pipe uno");
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::DescriptionChanged));
    // Storing the description must leave the grid on the edited family.
    EXPECT_EQ(window.RowsOf(MatlGrid::Abbr).Current().Get("ID").ToInt(), a);
    ClickCell(abbrs, b, "colAbbrDesc");
    Settle();
    prompts.Expect("Pipe table does not have an entry of: PZR");
    Type("Pipe dos{Enter}");
    Settle();
    // The missing Pipe entry is reported, but the family's own description is stored all the same.
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Abbr WHERE ID = ?", {b}).ToText(), "Pipe dos");
    ClickCell(abbrs, b, "Image");
    Settle();
    // The file extension is dropped on storing, so "elbow.bmp" becomes "elbow".
    Type("elbow.bmp{Enter}");
    Settle();
    EXPECT_EQ(file.Scalar("SELECT Image FROM Abbr WHERE ID = ?", {b}).ToText(), "elbow");
    window.close();
    Settle();
}

TEST_F(MaterialRowsTest, FindFirstPlusAndAFamilyMovedInItsGridKeepTheUserOnTheRow) {
    EditCatalogue(R"(
        INSERT INTO GroupTypes (GroupName, PN, SortOrder) VALUES ('Quoted "Group', '71', 900);
        INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('PK1', 'Quoted "Group', '001', 900);
        INSERT INTO Kinds (Kind, GroupName, PN, SortOrder) VALUES ('PK2', 'Quoted "Group', '002', 901);
        INSERT INTO Abbr (Abbr, ListNo, SortOrder) VALUES ('PZA', '99-001-1-AA', 5);
        INSERT INTO Abbr (Abbr, ListNo, SortOrder) VALUES ('PZB', '99-001-1-AB', 6);
        INSERT INTO Abbr (Abbr, ListNo, SortOrder) VALUES ('PZC', '99-001-1-AC', 7))");
    // The group's name contains a double quote on purpose: it has to pass through both the menu
    // caption and the search for the group's first kind unharmed.
    const int g = file.Scalar("SELECT ID FROM GroupTypes WHERE PN = '71'").ToInt();
    const int k1 = file.Scalar("SELECT ID FROM Kinds WHERE Kind = 'PK1'").ToInt();
    // Counted after the two inserts above, so the later + 1 stands for the row added with the plus
    // key alone.
    const int kinds = file.Scalar("SELECT COUNT(*) FROM Kinds").ToInt();
    TfrmMatl& window = Open();
    ClickCell(window.GridOf(MatlGrid::Group), g, "colGroupName");
    Settle();
    // Puts the kind grid on a row other than PK1, so that the jump can be seen. The menu caption
    // below still names the group picked in the group grid.
    ClickCell(window.GridOf(MatlGrid::Kind), file.Scalar("SELECT MIN(ID) FROM Kinds").ToInt(), "colKindKind");
    Settle();
    auto* item = window.findChild<QAction*>("mnuPopupMenuKindFindfirstGroup");
    ASSERT_TRUE(item);
    EXPECT_TRUE(CanSee(window, "mnuPopupMenuKindFindfirstGroup"));
    EXPECT_EQ(item->text(), "Find first Group of \"Quoted \"Group\"");
    Choose(window, "mnuPopupMenuKindFindfirstGroup");
    // Both PK1 and PK2 belong to the group, and PK1 comes first with sort order 900 against 901.
    EXPECT_EQ(window.RowsOf(MatlGrid::Kind).Current().Get("ID").ToInt(), k1);
    const int before = file.Scalar("SELECT SortOrder FROM Kinds WHERE ID = ?", {k1}).ToInt();
    prompts.ExpectInput("Kind Name", "PKN");
    // The plus key adds a row directly below the current one and moves the later rows down. With
    // PK1 at 900 the new kind takes 901, and PK2 goes from 901 to 902.
    Type("+");
    Settle();
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Kinds").ToInt(), kinds + 1);
    EXPECT_EQ(
        file.Scalar("SELECT SortOrder FROM Kinds WHERE ID = ?", {window.RowsOf(MatlGrid::Kind).Current().Get("ID")})
            .ToInt(),
        before + 1);
    EXPECT_EQ(file.Scalar("SELECT SortOrder FROM Kinds WHERE Kind = 'PK2'").ToInt(), before + 2);

    Grid& abbrs = window.GridOf(MatlGrid::Abbr);
    const int a = file.Scalar("SELECT ID FROM Abbr WHERE Abbr = 'PZA'").ToInt();
    const int c = file.Scalar("SELECT ID FROM Abbr WHERE Abbr = 'PZC'").ToInt();
    // Dropping PZA on PZC puts it in PZC's place and moves the two between up by one. The rows
    // share out the same numbers 5, 6 and 7 again, so rows outside the dragged range need no
    // change.
    DragBetween(abbrs, PointOfCell(abbrs, a, "colAbbrDesc"), abbrs, PointOfCell(abbrs, c, "colAbbrDesc"));
    Settle();
    // The inner query sorts the rows before they are joined into one text, so a single comparison
    // covers both the order and the numbers.
    EXPECT_EQ(file.Scalar("SELECT group_concat(Abbr || SortOrder, ',') FROM (SELECT * FROM Abbr WHERE Abbr LIKE 'PZ%' "
                          "ORDER BY SortOrder)")
                  .ToText(),
              "PZB5,PZC6,PZA7");
    // Dragging changes the sort order and leaves the list number as it was.
    EXPECT_EQ(file.Scalar("SELECT ListNo FROM Abbr WHERE ID = ?", {a}).ToText(), "99-001-1-AA");
    EXPECT_EQ(window.RowsOf(MatlGrid::Abbr).Current().Get("ID").ToInt(), a);
    // Typed in lower case to show that the search ignores case.
    prompts.ExpectInput("Enter Abbr", "pzb");
    ClickCell(abbrs, a, "colAbbrDesc");
    Settle();
    Type("{Ctrl+F}");
    Settle();
    EXPECT_EQ(window.RowsOf(MatlGrid::Abbr).Current().Trimmed("Abbr"), "PZB");
    Choose(window, "mnuPopUpAbbrSortbyListNo");
    window.close();
    Settle();
}

// The work that follows a stored name or suffix must not take the user back to its grid once they have clicked
// into another: what they type next belongs where they clicked.
TEST_F(MaterialRowsTest, AfterANameOrSuffixIsTypedTheNextGridClickedTakesWhatIsTypedNext) {
    // Family and item both belong to EC, so the item being weighed is one of the edited family's
    // own, the case in which follow-up work on the family touches the clicked grid's rows.
    const int family = file.Scalar("SELECT ID FROM Abbr WHERE Abbr = 'EC'").ToInt();
    const int kind = file.Scalar("SELECT MIN(ID) FROM Kinds").ToInt();
    const int item = file.Scalar("SELECT MIN(ID) FROM Matl WHERE Abbr = 'EC'").ToInt();
    // Each case carries the query that reads its cell back. The two weights differ, so the second
    // round cannot pass on the value left by the first.
    const struct {
        MatlGrid grid;
        const char* column;
        const char* typed;
        const char* stored;
        int id;
        double weight;
    } cases[] = {
        {MatlGrid::Abbr, "colAbbrDescSuffix", "SFXQ", "SELECT DescSuffix FROM Abbr WHERE ID = ?", family, 2.25},
        {MatlGrid::Kind, "colKindKind", "Kind Q", "SELECT Kind FROM Kinds WHERE ID = ?", kind, 3.5}};
    TfrmMatl& window = Open();
    for (const auto& edit : cases) {
        ClickCell(window.GridOf(edit.grid), edit.id, edit.column);
        Settle();
        // No Enter follows, so the edit is still open when the item grid is clicked. That click
        // has to store it and also keep the focus.
        Type(edit.typed);
        Settle();
        ClickCell(window.GridOf(MatlGrid::Matl), item, "colMatWeight");
        Settle();
        // Had the focus gone back to the first grid, this number would land in the name or suffix,
        // and both checks below would fail.
        Type(QString::number(edit.weight) + "{Enter}");
        Settle();
        EXPECT_EQ(file.Scalar(edit.stored, {edit.id}).ToText(), edit.typed) << edit.column;
        EXPECT_DOUBLE_EQ(window.RowsOf(MatlGrid::Matl).Current().Get("Weight").ToDouble(), edit.weight) << edit.column;
    }
    window.close();
    Settle();
    // The same item is weighed in both rounds, so the file ends with the second weight.
    EXPECT_DOUBLE_EQ(file.Scalar("SELECT Weight FROM Matl WHERE ID = ?", {item}).ToDouble(), 3.5);
}

// The rows go in against their list order and share one sort order, so finding ZZ-Q1, the last
// inserted, shows that the list number decides.
TEST_F(MaterialRowsTest, TheItemSearchFindsTheFirstItemOfAnAbbrBeginningInNumberOrderAndSaysWhenThereIsNone) {
    EditCatalogue(R"(
        INSERT INTO Matl (Abbr, ListNo, SortOrder) VALUES ('QZB', 'ZZ-Q3', 9999);
        INSERT INTO Matl (Abbr, ListNo, SortOrder) VALUES ('QZA', 'ZZ-Q2', 9999);
        INSERT INTO Matl (Abbr, ListNo, SortOrder) VALUES ('QZA', 'ZZ-Q1', 9999))");
    TfrmMatl& window = Open();
    // A function and not a stored value, because the current row has to be read afresh after each
    // search.
    const auto current = [&] { return window.RowsOf(MatlGrid::Matl).Current().Trimmed("ListNo"); };
    // The blanks and lower case are part of the test: " qz " must match QZA and QZB by their
    // beginning, and the lowest list number among the three items wins.
    prompts.ExpectInput("Enter Abbr (or beginning of Abbr) to find", " qz ");
    Choose(window, "PopupMenuMatlSearch");
    EXPECT_EQ(current(), "ZZ-Q1");
    prompts.ExpectInput("Enter Abbr", "QZB");
    Type("{Ctrl+F}");
    EXPECT_EQ(current(), "ZZ-Q3");
    // Two prompts are queued in the order they appear, first the question and then the message
    // that nothing was found.
    prompts.ExpectInput("Enter Abbr", "QZX").Expect("Abbreviation QZX could not be located.");
    Type("{Ctrl+F}");
    EXPECT_EQ(current(), "ZZ-Q3") << "the row stays";
    window.close();
    Settle();
}

TEST_F(MaterialRowsTest, ClosingStoresACellStillBeingTypedAndShowingAgainKeepsTheRowsOfAllSevenGrids) {
    TfrmMatl& window = Open();
    std::map<MatlGrid, int> picked;
    const std::pair<MatlGrid, const char*> grids[] = {
        {MatlGrid::Matl, "colMatAbbr"},       {MatlGrid::Abbr, "colAbbrDesc"}, {MatlGrid::Cat, "colCatCatno"},
        {MatlGrid::Group, "colGroupName"},    {MatlGrid::Kind, "colKindKind"}, {MatlGrid::Type, "ColTypeType"},
        {MatlGrid::Finish, "colFinishFinish"}};
    for (const auto& [grid, column] : grids) {
        DataSet& rows = window.RowsOf(grid);
        // Index 1 is used below, so each grid needs two rows. A row other than the first also
        // shows a real return, since a window that forgot its place could open on index 0.
        ASSERT_GE(rows.RecordCount(), 2);
        const int id = rows.RowAt(1).Get("ID").ToInt();
        ClickCell(window.GridOf(grid), id, column);
        Settle();
        picked[grid] = id;
    }
    const int abbr = picked[MatlGrid::Abbr];
    // The suffix is typed without Enter and the window is closed on it, so closing itself has to
    // store the edit.
    ClickCell(window.GridOf(MatlGrid::Abbr), abbr, "colAbbrDescSuffix");
    Settle();
    Type("SFXQ");
    Settle();
    // Checked after the last click, as choosing a row in one grid must not move a grid picked
    // earlier. It also makes sure that a later mismatch comes from closing and reopening.
    for (const auto& [grid, column] : grids)
        EXPECT_EQ(window.RowsOf(grid).Current().Get("ID").ToInt(), picked[grid]) << "before close " << column;
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT DescSuffix FROM Abbr WHERE ID = ?", {abbr}).ToText(), "SFXQ")
        << "typed, not yet entered";
    // Closing also stored the pending suffix, and that write must not disturb the remembered rows.
    TfrmMatl& again = Open();
    for (const auto& [grid, column] : grids)
        EXPECT_EQ(again.RowsOf(grid).Current().Get("ID").ToInt(), picked[grid]) << column;
    again.close();
    Settle();
}

TEST_F(MaterialRowsTest, MatchFindsAFamilysRowsAndTheCategoryOfItsGroupsFirstItemThatHasOne) {
    const Row ec = *file.QueryFirst("SELECT * FROM Abbr WHERE Abbr = 'EC'");
    // PZM copies EC's group, kind and type with their numbers and IDs but gets no items. Matching
    // it therefore cannot take the category from an item of its own.
    file.Execute(
        "INSERT INTO Abbr (Abbr, PN, GroupName, Kind, Type, PNGroupName, PNKind, PNType, IDGroupName, IDKind, IDType, "
        "ListNo, SortOrder) VALUES ('PZM', 'ZM', ?, ?, ?, ?, ?, ?, ?, ?, ?, '01-001-1-ZM', 9999)",
        {ec.Get("GroupName"), ec.Get("Kind"), ec.Get("Type"), ec.Get("PNGroupName"), ec.Get("PNKind"), ec.Get("PNType"),
         ec.Get("IDGroupName"), ec.Get("IDKind"), ec.Get("IDType")});
    // Works out the expected answer apart from the window: the items of the same group number in
    // list order, passing over those with an empty category.
    const QString category =
        file.Scalar("SELECT CatNo FROM Matl WHERE PNGroupName = ? AND LEN(CatNo) > 0 ORDER BY ListNo",
                    {ec.Get("PNGroupName")})
            .ToText();
    // An empty category would make the last comparison meaningless, so the test stops here if the
    // group has none.
    ASSERT_FALSE(category.isEmpty());
    TfrmMatl& window = Open();

    // Elsewhere first, so that each grid is seen to move.
    for (MatlGrid grid : {MatlGrid::Group, MatlGrid::Kind, MatlGrid::Type, MatlGrid::Cat})
        window.RowsOf(grid).Last();
    const int pzm = file.Scalar("SELECT ID FROM Abbr WHERE Abbr = 'PZM'").ToInt();
    ClickCell(window.GridOf(MatlGrid::Abbr), pzm, "colAbbrDesc");
    Settle();
    Choose(window, "mnuPopUpAbbrMatch");
    // The IDs that PZM took over from EC name the rows the three grids must land on.
    EXPECT_EQ(window.RowsOf(MatlGrid::Group).Current().Get("ID"), ec.Get("IDGroupName"));
    EXPECT_EQ(window.RowsOf(MatlGrid::Kind).Current().Get("ID"), ec.Get("IDKind"));
    EXPECT_EQ(window.RowsOf(MatlGrid::Type).Current().Get("ID"), ec.Get("IDType"));
    EXPECT_EQ(window.RowsOf(MatlGrid::Cat).Current().Trimmed("CatNo"), category)
        << "a family without items takes the category of its group's first item that has one";
    window.close();
    Settle();
}

TEST_F(MaterialRowsTest, ClosedAndShownAgainTheWindowIsOnTheRowsItWasOn) {
    TfrmMatl& window = Open();
    const MatlGrid grids[] = {MatlGrid::Matl, MatlGrid::Abbr, MatlGrid::Cat,   MatlGrid::Group,
                              MatlGrid::Kind, MatlGrid::Type, MatlGrid::Finish};
    // Holds the ID of each row and not its position, so the check after reopening still means the
    // same record if the order changes.
    std::map<MatlGrid, Value> was;
    for (MatlGrid grid : grids) {
        DataSet& rows = window.RowsOf(grid);
        // With three rows or more, half the count is neither the first index nor the last: 3 / 2
        // gives 1 out of 0 to 2. The window cannot then pass by simply opening at an end.
        ASSERT_GT(rows.RecordCount(), 2);
        // Moves the row set directly, without a click in the grid, so positions reached in this
        // way must be remembered too.
        rows.MoveTo(rows.RecordCount() / 2);
        was[grid] = rows.Current().Get("ID");
    }
    window.close();
    Settle();
    // The positions have to outlast the closing, since nothing is chosen between opening the
    // window and the checks.
    TfrmMatl& again = Open();
    for (MatlGrid grid : grids)
        EXPECT_EQ(again.RowsOf(grid).Current().Get("ID"), was[grid]) << static_cast<int>(grid);
    again.close();
    Settle();
}

}  // namespace
}  // namespace korvel

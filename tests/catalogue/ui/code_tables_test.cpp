/*
 * Drives the reference table editors with simulated clicks, keys, drags and menu choices, then
 * reads the material database by SQL to see what was really stored. Three outcomes are followed
 * throughout: the rows and their SortOrder, the messages for the main window, and the AdminVersion
 * number, compared with its value at the start. Rows a test needs are written directly by SQL and
 * followed by EditCatalogue(""). An editor is made directly, or opened through the window
 * directory when the way it opens or its side windows matter. Leaving a window means activating
 * another one, and that, like closing, is a moment when changes are published.
 */
#include "catalogue/ui/code_tables.h"

#include <QApplication>

#include "catalogue/ui/editor_frame.h"
#include "core/context.h"
#include "core/messages.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/takeouts.h"
#include "data/open/databases.h"
#include "data/open/material_file.h"
#include "kit/failing_writes.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/error.h"
#include "platform/system/scoped.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CodeTablesTest : public ShopTest {
protected:
    // Admin mode is set before a test makes an editor. The version is read here because the tests
    // check how far it rises, not its absolute value.
    void SetUp() override {
        context.roles.adminMode = true;
        startVersion = AdminVersion();
    }

    // Serves every whole number a query can give, so counts and versions go through it as well as
    // IDs.
    int Id(const QString& sql, const Params& params = {}) { return file.Scalar(sql, params).ToInt(); }
    int AdminVersion() { return Id("SELECT AdminVersion FROM System"); }

    /// "code:SortOrder ..." in the table's order.
    QString Listing(const QString& table, const QString& code) {
        // A row without a code shows as a bare number, so "RED:1 :2" is RED followed by a blank
        // row. ID settles ties, so two rows with the same SortOrder would show as a repeated
        // number in a stable order.
        QStringList rows;
        for (const Row& row : file.Query("SELECT * FROM " + table + " ORDER BY SortOrder, ID"))
            rows << row.Trimmed(ColumnName(code)) + ":" + QString::number(row.Get("SortOrder").ToInt());
        return rows.join(' ');
    }

    // Numbers the rows from 1 in the order given: the subquery counts the rows already there, so
    // RED, GREEN and BLUE see 0, 1 and 2 and get 1, 2 and 3. This depends on the table being
    // emptied first. An empty list leaves no rows at all.
    void Colors(std::initializer_list<const char*> names) {
        file.Execute("DELETE FROM Colors");
        for (const char* color : names)
            file.Execute("INSERT INTO Colors (Color, SortOrder) VALUES (?, (SELECT COUNT(*) + 1 FROM Colors))",
                         {color});
        EditCatalogue("");
    }

    // A row keeps its ID while its SortOrder changes, so a cell can still be found by its code
    // after a drag has moved it.
    int ColorId(const char* color) { return Id("SELECT ID FROM Colors WHERE Color = ?", {color}); }

    // Bound once, when the fixture is made. A test that reopens the material file has to take
    // db.Files().matl afresh and leave this reference alone from then on.
    Connection& file = *db.Files().matl;
    int startVersion = 0;
};

TEST_F(CodeTablesTest, RowsAreInsertedAddedAndDeletedWithoutGapsAndADraggedRowLandsAfterItsTarget) {
    Colors({"RED", "GREEN", "BLUE"});
    auto editor = MakeReferenceEditor(db, ReferenceTable::Colors);
    ShowActive(*editor);
    Grid& grid = editor->TableGrid();

    // The click makes RED the current row, and "Insert After" works from the current row.
    ClickCell(grid, ColorId("RED"), "Color");
    Choose(*editor, "mnuInsertAfter");
    // The new row takes 2, so GREEN moves from 2 to 3 and BLUE from 3 to 4.
    EXPECT_EQ(Listing("Colors", "Color"), "RED:1 :2 GREEN:3 BLUE:4") << "a new row has no code";
    Choose(*editor, "mnuAddToEnd");
    EXPECT_EQ(Listing("Colors", "Color"), "RED:1 :2 GREEN:3 BLUE:4 :5");

    // Dragging down closes the gap RED leaves at 1: the blank row goes from 2 to 1, GREEN from 3
    // to 2 and BLUE from 4 to 3. RED then follows its target at 4, the number BLUE had before.
    DragBetween(grid, PointOfCell(grid, ColorId("RED"), "Color"), grid, PointOfCell(grid, ColorId("BLUE"), "Color"));
    Settle();
    EXPECT_EQ(Listing("Colors", "Color"), ":1 GREEN:2 BLUE:3 RED:4 :5") << "dragged down, after the target";
    // Dragging up leaves the target where it is: GREEN stays at 2, RED goes from 4 to 3 and BLUE
    // from 3 to 4. Both directions are tried because the final number is worked out differently in
    // each.
    DragBetween(grid, PointOfCell(grid, ColorId("RED"), "Color"), grid, PointOfCell(grid, ColorId("GREEN"), "Color"));
    Settle();
    EXPECT_EQ(Listing("Colors", "Color"), ":1 GREEN:2 RED:3 BLUE:4 :5") << "dragged up, after the target";

    prompts.Expect("Are you sure you want to remove Code: \"GREEN\" from the table?", Answer::No);
    ClickCell(grid, ColorId("GREEN"), "Color");
    Choose(*editor, "mnuDelete");
    // No second click is made: after the answer No, GREEN is still there and still current, so the
    // same command asks about it again.
    prompts.Expect("Are you sure you want to remove Code: \"GREEN\" from the table?", Answer::Yes);
    Choose(*editor, "mnuDelete");
    EXPECT_EQ(Listing("Colors", "Color"), ":1 RED:2 BLUE:3 :4");
    EXPECT_EQ(editor->Rows().Current().Trimmed("Color"), "RED") << "the row that took its place";
    // The last row is the blank one added to the end, so the question names an empty code. With no
    // row after it to take its place, the current row falls back to BLUE.
    editor->Rows().Last();
    prompts.Expect("remove Code: \"\"", Answer::Yes);
    Choose(*editor, "mnuDelete");
    EXPECT_EQ(editor->Rows().Current().Trimmed("Color"), "BLUE") << "the new last row";

    editor->close();
    Settle();
    EXPECT_THAT(MainMessages(), IsEmpty()) << "rows added, moved and deleted are no edit that counts";
    EXPECT_EQ(AdminVersion(), startVersion);
}

TEST_F(CodeTablesTest, AnEmptyTableGetsItsFirstRowAndTheKeyPlusInserts) {
    Colors({});
    auto editor = MakeReferenceEditor(db, ReferenceTable::Colors);
    ShowActive(*editor);
    // There is no current row yet to insert after, so this covers the key on an empty table. Both
    // new rows are blank, so the listing shows only that the numbers run 1, 2.
    Type("+");
    EXPECT_EQ(Listing("Colors", "Color"), ":1");
    Type("+");
    EXPECT_EQ(Listing("Colors", "Color"), ":1 :2");
}

TEST_F(CodeTablesTest, ACountedEditIsPublishedAtTheFirstLeaveAndRaisesTheVersionOnceInARun) {
    Colors({"RED"});
    auto editor = MakeReferenceEditor(db, ReferenceTable::Colors);
    ShowActive(*editor);
    ClickCell(editor->TableGrid(), ColorId("RED"), "Color");
    Type("navy{Enter}");
    // Activating a second editor is what leaves the first one. The edit raises the version at that
    // point, although no message goes out.
    auto other = MakeReferenceEditor(db, ReferenceTable::Orientation);
    ShowActive(*other);
    Settle();
    EXPECT_THAT(MainMessages(), IsEmpty()) << "no job is open";
    EXPECT_EQ(AdminVersion(), startVersion + 1);
    // Typed in small letters and stored in capitals.
    EXPECT_EQ(file.Scalar("SELECT Color FROM Colors").ToText(), "NAVY");

    // A second counted edit in the same run: closing sends the message again, but the version
    // stays at one above the start.
    ShowActive(*editor);
    Type("{Ctrl+A}teal{Enter}");
    editor->close();
    Settle();
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::MaterialChanged)) << "closing tells, job or not";
    EXPECT_EQ(AdminVersion(), startVersion + 1) << "once in a run";
}

TEST_F(CodeTablesTest, AfterTheCatalogueIsOpenedAnewEveryEditorStoresWhatWasTypedAndWorksOnTheNewFile) {
    ProvideCatalogueEditors(db);
    Colors({"RED", "BLUE"});
    // The ID is noted before the reopening, while the fixture's connection may still be used, and
    // serves to find the row in the new file.
    const int blue = ColorId("BLUE");
    auto editor = MakeReferenceEditor(db, ReferenceTable::Colors);
    auto hidden = MakeReferenceEditor(db, ReferenceTable::Orientation);
    ShowActive(*editor);
    ClickCell(editor->TableGrid(), blue, "Color");
    // No Enter follows, so the text is still being edited when the database is opened again. It
    // reaches the table only if the editor stores it first.
    Type("navy");
    ASSERT_TRUE(OpenMaterialDatabase(db));
    // Taken after the reopening, since the pointer in db.Files() may now lead to another
    // connection. Everything below reads through this one.
    Connection& reopened = *db.Files().matl;
    EXPECT_EQ(reopened.Scalar("SELECT Color FROM Colors WHERE ID = ?", {blue}).ToText(), "NAVY")
        << "what was typed is stored before the file closes";
    // Addresses are compared, not contents: an editor still bound to the earlier connection could
    // show the same rows and yet write to the wrong place.
    EXPECT_EQ(&editor->Rows().Database(), &reopened);
    EXPECT_EQ(&hidden->Rows().Database(), &reopened) << "a window never shown as well";
    EXPECT_EQ(editor->Rows().Get("ID").ToInt(), blue) << "the current row is kept";

    // Shows that the editor can also write through the new connection, not just that it points to
    // it.
    ShowActive(*editor);
    ClickCell(editor->TableGrid(), blue, "Color");
    Type("{Ctrl+A}teal{Enter}");
    editor->close();
    Settle();
    EXPECT_EQ(reopened.Scalar("SELECT Color FROM Colors WHERE ID = ?", {blue}).ToText(), "TEAL");
}

TEST_F(CodeTablesTest, OnlyTheListedColumnsCount) {
    auto editor = MakeReferenceEditor(db, ReferenceTable::Orientation);
    ShowActive(*editor);
    EXPECT_TRUE(IsWholeAndReadable(*editor));
    Screenshot(*editor, "frmOrientation");
    const int id = Id("SELECT MIN(ID) FROM Orientation");
    // The column that doesn't count is edited first. DataChanged stays set until the window is
    // left, so in the other order the first edit would hide the result of the second.
    ClickCell(editor->TableGrid(), id, "PrintoutDescSpanish");
    Type("x{Enter}");
    EXPECT_FALSE(editor->DataChanged()) << "a Spanish text";
    ClickCell(editor->TableGrid(), id, "PrintoutDescRight");
    Type("x{Enter}");
    EXPECT_TRUE(editor->DataChanged());
    EXPECT_TRUE(editor->LookupsChanged());
}

TEST_F(CodeTablesTest, TheCombinedOrientationsOpenFromTheMenuAndCountTheirCodeAndTwoTexts) {
    ProvideReferenceTables(db);
    // Finds the editor among the application's top-level windows, since opening it through the
    // directory hands back no pointer. Hidden windows are passed over, and null means that none is
    // showing.
    const auto shown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmCombinedOrientation" && window->isVisible())
                return dynamic_cast<CodeTableEditor*>(window);
        // The cast is needed because a lambda without a stated return type must return the same
        // type everywhere, and a plain nullptr has a type of its own.
        return static_cast<CodeTableEditor*>(nullptr);
    };
    context.windows.Open(EditReferenceTable{ReferenceTable::CombinedOrientation});
    Settle();
    CodeTableEditor* editor = shown();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(IsWholeAndReadable(*editor));
    Screenshot(*editor, "frmCombinedOrientation");
    const int id = Id("SELECT MIN(ID) FROM CombineOrien");
    // Each column with whether an edit in it counts. Orien comes last on purpose: the checks after
    // the loop rely on the code just typed there.
    const struct {
        const char* column;
        bool counts;
    } columns[] = {{"PrintoutDescSpanish", false}, {"PrintoutDescRight", false},
                   {"Printout1Desc", false},       {"Desc", true},
                   {"PrintoutDesc", true},         {"Orien", true}};
    // Gives the loop another window to activate, so that the editor can be left and its change
    // flags cleared between columns.
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    for (const auto& [column, counts] : columns) {
        ClickCell(editor->TableGrid(), id, column);
        // F2 opens the cell and Ctrl+A selects its text, so "up" replaces what was there instead
        // of being added to it.
        Type("{F2}{Ctrl+A}up{Enter}");
        EXPECT_EQ(editor->DataChanged(), counts) << column;
        EXPECT_EQ(editor->LookupsChanged(), counts) << column;
        // Leaving tells what counted, and starts afresh.
        ShowActive(elsewhere);
        ShowActive(*editor);
    }
    // Writes any edit still pending in the row, so that the SQL below reads the stored value.
    editor->TableGrid().Post();
    EXPECT_EQ(file.Scalar("SELECT Orien FROM CombineOrien WHERE ID = ?", {id}).ToText(), "UP") << "codes are capitals";

    prompts.Expect("Are you sure you want to remove Code: \"UP\" from the table?", Answer::No);
    ClickCell(editor->TableGrid(), id, "Orien");
    Choose(*editor, "mnuDelete");
    // Opening the table a second time must lead to the same editor object, not to a second window
    // on the same rows.
    context.windows.Open(EditReferenceTable{ReferenceTable::CombinedOrientation});
    Settle();
    EXPECT_EQ(shown(), editor) << "the one window is shown again";
}

TEST_F(CodeTablesTest, ADeletionNamesTheRowByItsSizes) {
    // The wording differs by table. %1 is the pipe size in both, while %2 is the takeout type for
    // Takeouts and the second size for MechTHoles, so a row of sizes 4 and 2 is asked about as "4
    // x 2".
    const struct {
        ReferenceTable table;
        const char* question;
    } cases[] = {{ReferenceTable::Takeouts, "remove Code: \"%1 : %2\" from"},
                 {ReferenceTable::MechTHoles, "remove Size: \"%1 x %2\" from"}};
    for (const auto& [table, question] : cases) {
        auto editor = MakeReferenceEditor(db, table);
        ShowActive(*editor);
        const QString name = editor->Table().table;
        // The highest ID keeps clear of the protected row with ID 1, for which the delete command
        // can't be used.
        const int id = Id("SELECT MAX(ID) FROM " + name);
        ASSERT_TRUE(editor->Rows().Locate("ID", id));
        const Row& row = editor->Rows().Current();
        const QString second = row.Trimmed(table == ReferenceTable::Takeouts ? "TakeoutType" : "Size2");
        // Giving both values in one arg call fills the places in a single pass, so a percent sign
        // in the first value can't be taken for the second place.
        prompts.Expect(QString(question).arg(row.Trimmed("SizeP"), second), Answer::No);
        Choose(*editor, "mnuDelete");
        prompts.Verify();
        // The answer was No, so the row must still be in the table.
        EXPECT_EQ(Id("SELECT COUNT(*) FROM " + name + " WHERE ID = ?", {id}), 1) << name.toStdString();
    }
}

TEST_F(CodeTablesTest, AnEditedTakeoutHasTheListingsResynchroniseAsTheWindowIsLeftAndClosed) {
    ProvideReferenceTables(db);
    context.windows.Open(EditReferenceTable{ReferenceTable::Takeouts});
    Settle();
    CodeTableEditor* editor = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmTakeouts" && window->isVisible())
            editor = dynamic_cast<CodeTableEditor*>(window);
    ASSERT_NE(editor, nullptr);
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    const int id = Id("SELECT MIN(ID) FROM Takeouts");

    // A look leaves the listings alone.
    ShowActive(elsewhere);
    Settle();
    EXPECT_THAT(MainMessages(), IsEmpty());

    ShowActive(*editor);
    ClickCell(editor->TableGrid(), id, "OtherSize1");
    Type("{F2}{Ctrl+A}2.25{Enter}");
    ShowActive(elsewhere);
    Settle();
    // Only this message is looked for, so others sent at the same moment don't matter.
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::ResynchListings));
    EXPECT_DOUBLE_EQ(file.Scalar("SELECT OtherSize1 FROM Takeouts WHERE ID = ?", {id}).ToDouble(), 2.25);

    ShowActive(*editor);
    ClickCell(editor->TableGrid(), id, "OtherSize1");
    Type("{F2}{Ctrl+A}2.5{Enter}");
    // The second edit is not followed by a change of window, so closing must do the publishing
    // itself and also report that the takeouts were closed.
    editor->close();
    Settle();
    EXPECT_THAT(MainMessages(), testing::IsSupersetOf({MainMessage::ResynchListings, MainMessage::TakeoutsClosed}));
}

TEST_F(CodeTablesTest, ProtectedRowsCannotBeDeleted) {
    // lastProtected is the highest ID that may not be deleted. The test looks at both sides of
    // that limit.
    const struct {
        ReferenceTable table;
        int lastProtected;
    } cases[] = {{ReferenceTable::HangerTakeouts, 1}, {ReferenceTable::MechTHoles, 1}};
    for (const auto& [table, lastProtected] : cases) {
        auto editor = MakeReferenceEditor(db, table);
        ShowActive(*editor);
        const QString name = editor->Table().table;
        ASSERT_TRUE(editor->Rows().Locate("ID", lastProtected)) << name.toStdString();
        EXPECT_FALSE(CanUse(*editor, "mnuDelete")) << name.toStdString();
        // The next ID is looked up instead of taken as lastProtected + 1, since IDs may have gaps.
        // Moving to it must bring the delete command back, so the command follows the current row.
        const int next = Id("SELECT MIN(ID) FROM " + name + " WHERE ID > ?", {lastProtected});
        ASSERT_TRUE(editor->Rows().Locate("ID", next));
        EXPECT_TRUE(CanUse(*editor, "mnuDelete")) << name.toStdString();
    }
}

TEST_F(CodeTablesTest, OperationsKeepTheirCodesOutsideDeveloperModeAndTakeTheFamilysDescription) {
    auto editor = MakeReferenceEditor(db, ReferenceTable::Operations);
    ShowActive(*editor);
    // Outside developer mode the menu item doesn't exist at all, which is more than being hidden
    // or disabled. The plus key must then do nothing either, hence the row count before and after.
    EXPECT_EQ(editor->findChild<QObject*>("mnuInsertAfter"), nullptr);
    const int rows = Id("SELECT COUNT(*) FROM Operations");
    Type("+");
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Operations"), rows);
    EXPECT_TRUE(editor->View().Column("Oper").readOnly);
    // The fixed codes are found by typing their beginning.
    const Rows opers = file.Query("SELECT ID, Oper FROM Operations ORDER BY SortOrder, ID");
    // Starts on the first row and types the first three letters of the last row's code in small
    // letters, so the search has to move and to ignore case. Only the beginning is compared, as
    // several codes may share it.
    const QString sought = opers.back().Trimmed("Oper").left(3);
    ClickCell(editor->TableGrid(), opers.front().Get("ID"), "Oper");
    Type(sought.toLower());
    EXPECT_TRUE(editor->Rows().Current().Trimmed("Oper").startsWith(sought));

    // The brackets are needed because Desc is a reserved word in SQL. The query must give at least
    // one row, as front() on an empty list is undefined.
    const Row family = file.Query("SELECT Abbr, [Desc] FROM Abbr WHERE PNGroupName = '20' ORDER BY SortOrder").front();
    const int id = Id("SELECT MIN(ID) FROM Operations");
    editor->Rows().Locate("ID", id);
    // The edit goes through the editor's rows and not the grid, so the description is filled in by
    // the rows themselves, whatever way Abbr was changed.
    editor->Rows().Edit();
    editor->Rows().Set("Abbr", family.Get("Abbr"));
    editor->Rows().Post();
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Operations WHERE ID = ?", {id}).ToText().trimmed(),
              family.Trimmed("Desc"));

    // Set before the second editor is made. The first was built without the item and is not looked
    // at again.
    context.flags.developerMode = true;
    auto developers = MakeReferenceEditor(db, ReferenceTable::Operations);
    ShowActive(*developers);
    EXPECT_TRUE(CanSee(*developers, "mnuInsertAfter"));
}

TEST_F(CodeTablesTest, SynonymsAddAWordToTheCurrentGroupAndTellNobody) {
    // Leaves a single group with one word, so the group a new row takes can only have come from
    // the current row.
    file.Execute("DELETE FROM Synonyms");
    file.Execute("INSERT INTO Synonyms (Word, [Group]) VALUES ('TUBE', 'PIPE')");
    EditCatalogue("");
    auto editor = MakeReferenceEditor(db, ReferenceTable::Synonyms);
    ShowActive(*editor);
    Type("+");
    // The new row already belongs to PIPE before a word is typed, which makes two.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM Synonyms WHERE [Group] = 'PIPE'"), 2);
    Type("{F2}HOSE{Enter}");
    // The word must be stored before the lookup is asked, because Find reads the catalogue's
    // tables and not the text in the grid.
    editor->TableGrid().Post();
    EXPECT_NE(db.Tables().Find("Synonyms", "Word", "HOSE"), nullptr) << "the search reads it at once";
    prompts.Expect("Are you sure you want to remove Word: \"TUBE\" from the table?", Answer::Yes);
    // Makes TUBE current, since the minus key deletes the current row, and with HOSE current the
    // expected question would not be the one asked.
    editor->Rows().Locate("Word", "TUBE");
    Type("-");
    EXPECT_EQ(file.Scalar("SELECT Word FROM Synonyms").ToText(), "HOSE");
    editor->close();
    Settle();
    EXPECT_THAT(MainMessages(), IsEmpty());
    EXPECT_EQ(AdminVersion(), startVersion);
}

TEST_F(CodeTablesTest, AnOutletSizeChosenGivesItsMetricSizeAndTheRowsSortAgain) {
    auto editor = MakeReferenceEditor(db, ReferenceTable::MechTHoles);
    ShowActive(*editor);
    const int id = Id("SELECT MAX(ID) FROM MechT");
    ClickCell(editor->TableGrid(), id, "Size2");
    Type("{F2}{Ctrl+A}2{Enter}");
    Settle();
    Settle();
    // An outlet of 2 is paired with the metric size 50, written into the same row without being
    // typed.
    EXPECT_EQ(file.Scalar("SELECT MetSize2 FROM MechT WHERE ID = ?", {id}).ToText(), "50");
    // The row is checked by ID, since sorting by the new size may have moved it to another
    // position.
    EXPECT_EQ(editor->Rows().Get("ID").ToInt(), id);
}

TEST_F(CodeTablesTest, TakeoutsShowFourDecimalsAndOpenTheTypesOfTheirTypes) {
    // One value with more than four decimals and one zero in the same row: 1.123456 must show
    // rounded as 1.1235, and 0 must show as an empty cell.
    file.Execute("UPDATE Takeouts SET OtherSize2 = 1.123456, OtherSize3 = 0 WHERE ID = (SELECT MIN(ID) FROM Takeouts)");
    // A takeout type made up for this test. Opening the types window further down must add it to
    // TakeoutTypes, with "T" as its EndOp.
    file.Execute("INSERT INTO Takeouts (SizeP, TakeoutType, SortOrder) VALUES ('2', 'ZZNEW', 999)");
    EditCatalogue("");
    ProvideReferenceTables(db);
    context.windows.Open(EditReferenceTable{ReferenceTable::Takeouts});
    Settle();
    auto* takeouts = dynamic_cast<CodeTableEditor*>(&WindowInFront());
    ASSERT_NE(takeouts, nullptr);
    EXPECT_TRUE(IsWholeAndReadable(*takeouts));
    Screenshot(*takeouts, "frmTakeouts");
    const int first = Id("SELECT MIN(ID) FROM Takeouts");
    // Locate runs inside the condition, so the row is current before its position is read. If it
    // failed, the first row's text would be taken. The position also serves the OtherSize3 check
    // below.
    const QString two = ColumnTexts(takeouts->TableGrid(), "OtherSize2")
                            .value(takeouts->Rows().Locate("ID", first) ? takeouts->Rows().Position() : 0);
    EXPECT_EQ(two, "1.1235");
    EXPECT_EQ(ColumnTexts(takeouts->TableGrid(), "OtherSize3").value(takeouts->Rows().Position()), "");

    Click(*takeouts, "btnEndOpsForTypes");
    Settle();
    EXPECT_EQ(file.Scalar("SELECT EndOp FROM TakeoutTypes WHERE TakeoutType = 'ZZNEW'").ToText(), "T");
    auto* types = dynamic_cast<CodeTableEditor*>(&WindowInFront());
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->Table().table, "TakeoutTypes");
    // In this table the row with ID 2 is among those that can't be deleted.
    types->Rows().Locate("ID", 2);
    EXPECT_FALSE(CanUse(*types, "mnuDelete"));
    EXPECT_EQ(types->findChild<QObject*>("mnuInsertAfter"), nullptr);
    types->close();

    Click(*takeouts, "btnTypesForAbbrs");
    Settle();
    auto* abbrs = dynamic_cast<CodeTableEditor*>(&WindowInFront());
    ASSERT_NE(abbrs, nullptr);
    // The input is made of blanks only, which must count as no input: the first row stays current
    // and no message follows.
    prompts.ExpectInput("Enter Abbr (or beginning of Abbr) to find", "   ");
    Type("{Ctrl+F}");
    EXPECT_EQ(abbrs->Rows().Position(), 0) << "blanks did nothing";
    abbrs->Rows().Last();
    // The prefix comes from the last row, and the rows then go back to the first, so the search
    // normally has to move to succeed.
    const QString prefix = abbrs->Rows().Current().Trimmed("Abbr").left(2);
    abbrs->Rows().First();
    prompts.ExpectInput("Enter Abbr", prefix.toLower());
    Type("{Ctrl+F}");
    // Works out the answer separately from the editor: the first abbreviation in alphabetical
    // order that begins with the prefix, ignoring case.
    QString expected;
    for (const Row& row : file.Query("SELECT Abbr FROM Abbr ORDER BY Abbr"))
        if (expected.isEmpty() && row.Trimmed("Abbr").startsWith(prefix, Qt::CaseInsensitive))
            expected = row.Trimmed("Abbr");
    EXPECT_EQ(abbrs->Rows().Current().Trimmed("Abbr"), expected);
    // Two prompts are expected in order, the input box and then the message that nothing was
    // found.
    prompts.ExpectInput("Enter Abbr", "qqzz").Expect("Abbreviation qqzz could not be located.");
    Type("{Ctrl+F}");
    abbrs->close();
    takeouts->close();
    Settle();
}

TEST_F(CodeTablesTest, ARowCommandWhoseWriteFailsLeavesTheRowsAsTheyWere) {
    auto editor = MakeReferenceEditor(db, ReferenceTable::Colors);
    ShowActive(*editor);
    Grid& grid = editor->TableGrid();
    bool told = false;
    // An error in a command started from the window goes to the application's handler and not to
    // the test. The handler is replaced for the length of this test and only notes that one came.
    const Scoped telling(Application::Instance().onException, [&](const std::exception&) { told = true; });
    // Allowed and not expected, because how often the question comes depends on how many times the
    // delete is run.
    prompts.Allow("Are you sure you want to remove", Answer::Yes);
    // The IDs are looked up at each drag, since the rows are deleted and inserted anew before each
    // run.
    const auto drag = [&] {
        DragBetween(grid, PointOfCell(grid, ColorId("RED"), "Color"), grid,
                    PointOfCell(grid, ColorId("BLUE"), "Color"));
        Settle();
    };
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Insert After", [&] { Choose(*editor, "mnuInsertAfter"); }},
        {"Add to End", [&] { Choose(*editor, "mnuAddToEnd"); }},
        {"Delete", [&] { Choose(*editor, "mnuDelete"); }},
        {"drag", drag}};
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // Each run starts from the same three rows, and the check afterwards must find them
        // unchanged both in the table and in the editor.
        const int writes = FailEachWrite({.prepare =
                                              [&] {
                                                  Colors({"RED", "GREEN", "BLUE"});
                                                  // The rows were replaced by SQL behind the editor's
                                                  // back, so it has to read them again before GREEN
                                                  // can be clicked.
                                                  editor->Rows().Requery();
                                                  ClickCell(grid, ColorId("GREEN"), "Color");
                                              },
                                          .run =
                                              [&] {
                                                  // Cleared for each run, or an error from an earlier
                                                  // one would count again. Throwing below turns the
                                                  // noted error back into one the helper can see.
                                                  told = false;
                                                  command();
                                                  if (told)
                                                      throw Error("told");
                                              },
                                          .check =
                                              [&] {
                                                  EXPECT_EQ(Listing("Colors", "Color"), "RED:1 GREEN:2 BLUE:3");
                                                  EXPECT_EQ(editor->Rows().RecordCount(), 3);
                                                  EXPECT_FALSE(editor->Rows().IsEditing());
                                              }});
        // Without a single write there would have been nothing to fail, and the checks would have
        // proved nothing.
        EXPECT_GT(writes, 0);
    }
}

TEST_F(CodeTablesTest, ATakeoutRowNotYetGivenATypeAddsNoTakeoutType) {
    ProvideReferenceTables(db);
    context.windows.Open(EditReferenceTable{ReferenceTable::Takeouts});
    Settle();
    auto* takeouts = dynamic_cast<CodeTableEditor*>(&WindowInFront());
    ASSERT_NE(takeouts, nullptr);
    const int types = Id("SELECT COUNT(*) FROM TakeoutTypes");
    ClickCell(takeouts->TableGrid(), Id("SELECT MIN(ID) FROM Takeouts"), "TakeoutType");
    // The new row has no takeout type yet, so its column is NULL. The assertion below makes sure
    // of that, as the rest of the test depends on it.
    Type("+");
    ASSERT_EQ(Id("SELECT COUNT(*) FROM Takeouts WHERE TakeoutType IS NULL"), 1);
    // Counts types that are NULL or made of blanks only, so a type made from the unfinished row
    // would be found in either form.
    const auto blanks = [this] {
        return Id("SELECT COUNT(*) FROM TakeoutTypes WHERE TakeoutType IS NULL OR TRIM(TakeoutType) = ''");
    };

    // Its types are made as the side window opens, and as the window is left and closed.
    Click(*takeouts, "btnEndOpsForTypes");
    Settle();
    EXPECT_EQ(blanks(), 0);
    WindowInFront().close();
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    ShowActive(elsewhere);
    Settle();
    EXPECT_EQ(blanks(), 0);
    takeouts->close();
    Settle();
    EXPECT_EQ(blanks(), 0);
    // The total is compared too, so an unwanted type with some other name would also be noticed.
    EXPECT_EQ(Id("SELECT COUNT(*) FROM TakeoutTypes"), types);
}

TEST_F(CodeTablesTest, ARowDraggedInTheTakeoutsIsTheOrderTheTakeoutLookupReads) {
    // The first row of a type says how the type is read: a row of its own per pipe size, or one for all sizes.
    const int max = Id("SELECT MAX(SortOrder) FROM Takeouts");
    // The row for size 2 gets max + 1 and the one for all sizes max + 2, so the size row comes
    // first in its type and the lookup gives 1.5.
    file.Execute("INSERT INTO Takeouts (SizeP, TakeoutType, OtherSize1, SortOrder) VALUES ('2', 'ZZDRAG', 1.5, ?)",
                 {max + 1});
    file.Execute("INSERT INTO Takeouts (SizeP, TakeoutType, OtherSize1, SortOrder) VALUES ('Same', 'ZZDRAG', 3, ?)",
                 {max + 2});
    EditCatalogue("");
    ASSERT_FLOAT_EQ(db.Takeouts().GetTakeout("ZZDRAG", "2", "1"), 1.5F);
    auto editor = MakeReferenceEditor(db, ReferenceTable::Takeouts);
    ShowActive(*editor);
    Grid& grid = editor->TableGrid();
    const int bySize = Id("SELECT ID FROM Takeouts WHERE TakeoutType = 'ZZDRAG' AND SizeP = '2'");
    const int same = Id("SELECT ID FROM Takeouts WHERE TakeoutType = 'ZZDRAG' AND SizeP = 'Same'");
    // Dropping the size row on the "Same" row puts it after that row, which makes "Same" the first
    // of its type.
    DragBetween(grid, PointOfCell(grid, bySize, "TakeoutType"), grid, PointOfCell(grid, same, "TakeoutType"));
    Settle();
    ASSERT_LT(Id("SELECT SortOrder FROM Takeouts WHERE ID = ?", {same}),
              Id("SELECT SortOrder FROM Takeouts WHERE ID = ?", {bySize}));
    // The lookup is asked again only after closing. It must then give 3 for the same pipe size,
    // which shows that it follows the dragged order and not the order in which the rows were
    // added.
    editor->close();
    Settle();
    EXPECT_FLOAT_EQ(db.Takeouts().GetTakeout("ZZDRAG", "2", "1"), 3) << "the row for all sizes now comes first";
}

}  // namespace
}  // namespace korvel

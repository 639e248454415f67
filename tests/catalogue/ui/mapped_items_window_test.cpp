/*
 * Tests the window in which an item of Matl gets, branch by branch, the list number it is mapped
 * to, and reads the results back from MappedListno by SQL. A test builds the window on db, shows
 * it and works it by clicks, keys and menu commands; a box that a step will raise has to be
 * expected on prompts before that step. A branch has two numbers to keep apart: its place gives
 * the grid column (col1, col2, col3 for 2567, 2610, 2588) and its FabID gives the table column
 * (ListNo1, ListNo3, ListNo2).
 */
#include "catalogue/ui/mapped_items_window.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>

#include "catalogue/material/mapped_list_numbers.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/requests/branch_choices.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/small_picks.h"
#include "core/roles.h"
#include "core/run_flags.h"
#include "core/window_directory.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/list_numbers.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;

// Runs `work` as the named window is shown.
class WhenShown : public QObject {
public:
    // Filtering on the application instead of on one window makes it possible to wait for a window
    // that does not exist yet; it is recognised by its object name when it shows.
    WhenShown(QString name, std::function<void()> work) : name_(std::move(name)), work_(std::move(work)) {
        qApp->installEventFilter(this);
    }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    // The filter sees the event ahead of the window, so work_ runs before the window has handled
    // its own show. Returning false hands the event on, where true would swallow it. work_ runs
    // again if a window of that name is shown a second time.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == name_)
            work_();
        return false;
    }

private:
    QString name_;
    std::function<void()> work_;
};

// Starts a test as an administrator with an empty mapping table, and gives it the item to map
// (first, firstId) and a list number to map it to (other).
class MappedItemsTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        file.Execute("DELETE FROM MappedListno");
        // This query and the next sort Matl alike and take the top row, so first and firstId name
        // the same item. Both are needed because the grid is clicked by ID while MappedListno goes
        // by ListNo.
        first = file.Scalar("SELECT ListNo FROM Matl ORDER BY ListNo LIMIT 1").ToText().trimmed();
        firstId = file.Scalar("SELECT ID FROM Matl ORDER BY ListNo LIMIT 1").ToInt();
        // The sixth item in list number order, so Matl must hold at least six. It is a number the
        // catalogue knows, which is why the window accepts it as an entry.
        other = file.Scalar("SELECT ListNo FROM Matl ORDER BY ListNo LIMIT 1 OFFSET 5").ToText().trimmed();
    }
    int Count(const QString& sql, const Params& params = {}) { return file.Scalar(sql, params).ToInt(); }
    // The column name is joined into the statement because a parameter can stand for a value but
    // not for a name. The text is trimmed, so a null and a blank cell look the same here; a test
    // that has to tell them apart asks with IS NULL.
    QString Mapped(const QString& column) {
        return file.Scalar("SELECT " + column + " FROM MappedListno WHERE ListNo = ?", {first}).ToText().trimmed();
    }

    // Bound as the fixture is built, before SetUp, which already queries through it.
    Connection& file = *db.Files().matl;
    QString first, other;
    int firstId = 0;
};

TEST_F(MappedItemsTest, AnUnknownListNumberIsRefusedAndAKnownOneMakesTheMappingWhichIsPublishedOnce) {
    MappedItemsWindow window(db);
    ShowActive(window);
    EXPECT_TRUE(IsWholeAndReadable(window));
    Screenshot(window, "frmMappedItems");
    EXPECT_TRUE(CanSee(window, "imgMinimize")) << "a modeless window that can be put aside";
    ClickCell(window.ItemGrid(), firstId, "col2");
    // The box comes up while the typed Enter is handled, so its answer has to be waiting before
    // Type is called.
    prompts.Expect("List # NOSUCH not found.\r\nUse Escape to abandon changes.", Answer::Ok);
    Type("NOSUCH{Enter}");
    // Abandons the refused text, as the box tells the user to, so that the count below is taken
    // with no edit open.
    Type("{Escape}");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM MappedListno").ToInt(), 0);

    ClickCell(window.ItemGrid(), firstId, "col2");
    Type(other + "{Enter}");
    Settle();
    // The second grid column is 2610's, whose FabID is 3, so the entry lands in ListNo3 and not in
    // ListNo2.
    EXPECT_EQ(Mapped("ListNo3"), other) << "2610 keeps its FabID's column";
    EXPECT_EQ(window.Items().Get("ID").ToInt(), firstId) << "back on the same row";
    // Read after the entry is stored and before the close, so the step of one checked below
    // belongs to the close and not to the edit.
    const int version = file.Scalar("SELECT AdminVersion FROM System").ToInt();
    window.close();
    Settle();
    // ElementsAre checks number and order together: the change is announced once, and before the
    // window tells that it is closing.
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::MaterialChanged, MainMessage::WindowClosing));
    EXPECT_EQ(file.Scalar("SELECT AdminVersion FROM System").ToInt(), version + 1);

    // A second window reads the table afresh, which shows that the mapping was stored and not
    // merely kept in the first window's rows. With one mapping in the table, the ticked box leaves
    // one item.
    MappedItemsWindow again(db);
    ShowActive(again);
    Click(again, "chkShowMapped");
    EXPECT_EQ(again.Items().RecordCount(), 1);
    EXPECT_EQ(again.Items().Get("ListNo3").ToText().trimmed(), other);
}

TEST_F(MappedItemsTest, APasteIsCheckedAsTypingAndAnEmptiedMappingGoesOnClose) {
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col1");
    prompts.Expect("List # JUNK not found.\r\nUse Escape to abandon changes.", Answer::Ok);
    // The window's own paste is called directly, past the menu and the clipboard, to check that it
    // refuses what typing refuses, with the same box.
    window.PasteIntoCell("JUNK");
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM MappedListno").ToInt(), 0);
    window.PasteIntoCell(other);
    EXPECT_EQ(Mapped("ListNo1"), other);
    // Reads the items again, which must not clear the record that something was stored since the
    // window opened.
    Click(window, "btnGo");
    Settle();
    EXPECT_TRUE(window.DataChanged()) << "a reload keeps the paste to be told";

    ClickCell(window.ItemGrid(), firstId, "col1");
    // ListNo1 held the row's one mapping. Emptying it leaves a row that maps nothing, and the
    // close removes such a row instead of keeping it as a blank record.
    Type("{F2}{Ctrl+A}{Delete}{Enter}");
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM MappedListno").ToInt(), 0);
}

TEST_F(MappedItemsTest, AMappingThatCannotBeWrittenIsToldAndATypedOneClosesTheWindow) {
    // Every new row breaks this rule.
    file.ExecuteNative("ALTER TABLE MappedListno ADD COLUMN Refuse INTEGER CHECK (ID <= 0)");
    // The first mapping of an item needs a new row, and a generated ID above zero makes that
    // insert fail. SetUp emptied the table, so no row was in the way when the rule was added.
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col1");
    prompts.Expect("Unable to paste value.");
    window.PasteIntoCell(other);
    // A paste that fails is told and the window goes on. The same failure on a typed entry, tried
    // next, closes the window.
    EXPECT_TRUE(window.isVisible());

    ClickCell(window.ItemGrid(), firstId, "col1");
    prompts.Expect("There was a problem trying to re-display the data.  Closing this screen, but you can re-open it");
    Type(other + "{Enter}");
    Settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno"), 0);
}

TEST_F(MappedItemsTest, TheShiftMovesTheFabricationBranchesOwnColumnsOrNothingAtAll) {
    // In branch order this row reads A, C, B, because 2610 keeps its number in ListNo3 and 2588 in
    // ListNo2. S stands in ListNo4, the column of the satellite 2640.
    file.Execute("INSERT INTO MappedListno (ListNo, ListNo1, ListNo2, ListNo3, ListNo4) VALUES (?, 'A', 'B', 'C', 'S')",
                 {first});
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col1");
    // From the clicked column on, the assignments move one branch to the right: A, C, B becomes
    // blank, A, C, and B drops off the end.
    Choose(window, "mnuPopUpShiftRight");
    // In branch order 2567, 2610, 2588: the columns ListNo1, ListNo3, ListNo2.
    EXPECT_THAT((QStringList{Mapped("ListNo1"), Mapped("ListNo3"), Mapped("ListNo2")}), ElementsAre("", "A", "C"));
    EXPECT_EQ(Mapped("ListNo4"), "S") << "a satellite's column is left alone";
    EXPECT_TRUE(window.DataChanged());

    // The row meets this rule now, with C in ListNo2. Another shift would turn blank, A, C into
    // blank, blank, A and so put A in ListNo2, which breaks it.
    file.ExecuteNative("ALTER TABLE MappedListno ADD COLUMN Refuse INTEGER CHECK (ListNo2 = 'C')");
    ClickCell(window.ItemGrid(), firstId, "col1");
    prompts.Expect(
        "There was a problem shifting the Branch assignments in the ListNo table, please carefully check the data.",
        Answer::Ok);
    Choose(window, "mnuPopUpShiftRight");
    // The shift would have blanked ListNo3. That it still holds A shows that the columns are
    // written together or not at all.
    EXPECT_EQ(Mapped("ListNo3"), "A") << "a failing shift changes nothing";
}

TEST_F(MappedItemsTest, TheLeftShiftMovesTheColumnClickedOntoItsLeftNeighbourAndUndoesARightShift) {
    // The grid's columns col1, col2 and col3 show the branches in their order: ListNo1, ListNo3, ListNo2.
    using Step = std::pair<QString, QString>;
    // Starts from a fresh row that reads A, B, C in branch order, carries out the commands in one
    // window and returns the row in branch order. The result is read while the window is still
    // open, so a shift has to be stored at once.
    const auto shifted = [&](const std::vector<Step>& steps) {
        file.Execute("DELETE FROM MappedListno");
        file.Execute("INSERT INTO MappedListno (ListNo, ListNo1, ListNo2, ListNo3) VALUES (?, 'A', 'C', 'B')", {first});
        MappedItemsWindow window(db);
        ShowActive(window);
        for (const auto& [column, command] : steps) {
            // The click comes before the command because the shift works from the column of the
            // focused cell.
            ClickCell(window.ItemGrid(), firstId, column);
            Choose(window, command);
        }
        return QStringList{Mapped("ListNo1"), Mapped("ListNo3"), Mapped("ListNo2")};
    };
    // A is overwritten by its right neighbour B, C follows it, and the last branch is left blank.
    EXPECT_THAT(shifted({{"col1", "mnuPopUpShiftLeft"}}), ElementsAre("B", "C", ""))
        << "the first branch has no neighbour and gives up its own";
    // B moves onto A and C into B's place, which gives the same row as the shift from the first
    // column.
    EXPECT_THAT(shifted({{"col2", "mnuPopUpShiftLeft"}}), ElementsAre("B", "C", ""));
    // The move starts at C, which replaces B; A lies to the left of the target and is not touched.
    EXPECT_THAT(shifted({{"col3", "mnuPopUpShiftLeft"}}), ElementsAre("A", "C", ""));
    // The right shift from the second column turns A, B, C into A, blank, B and loses C. The left
    // shift from the third then takes B back to the second, so B is restored and C is not.
    EXPECT_THAT(shifted({{"col2", "mnuPopUpShiftRight"}, {"col3", "mnuPopUpShiftLeft"}}), ElementsAre("A", "B", ""))
        << "the assignments a right shift moved on come back to the column they left";
}

TEST_F(MappedItemsTest, TheCategoryAndTheWordsNarrowTheItemsAndAllShowsOnlyNumberedWarehouses) {
    // The branch goes in before the window is built, so it is there when the columns are made.
    // SortOrder 9 puts it last, hence back() below, and FabID 6 gives it ListNo6. Its column
    // exists but is hidden.
    EditCatalogue(
        "INSERT INTO Branches (Warehouse, Name, SortOrder, FabID, Satellite, Test) "
        "VALUES ('NNA', 'Nowhere', 9, 6, False, False)");
    MappedItemsWindow window(db);
    ShowActive(window);
    EXPECT_THAT(window.Columns().Branches().back().field, "ListNo6");
    EXPECT_FALSE(window.ItemGrid().Level().Column(window.Columns().Branches().back().column).visible)
        << "NNA does not begin with a number";

    auto& categories = Find<QComboBox>(window, "cbCategories");
    const QString catNo = file.Scalar("SELECT CatNo FROM Matl WHERE Abbr = 'EC'").ToText().trimmed();
    // The colon keeps a category such as 1 from matching 10. Index 0 is where the box stands when
    // nothing is filtered and findText gives -1 for no match, so a real category lies above 0.
    const int choice = categories.findText(catNo + ":", Qt::MatchStartsWith);
    ASSERT_GT(choice, 0);
    categories.setCurrentIndex(choice);
    // Qt sends activated for a choice made by the user and not for setCurrentIndex, so the test
    // sends it itself.
    categories.activated(choice);
    Settle();
    EXPECT_EQ(window.Items().RecordCount(), Count("SELECT COUNT(*) FROM Matl WHERE CatNo = ?", {catNo}));
    // The letters are two words that must both occur in Abbr, in either order and whatever their
    // case, within the category still chosen: EC fits and so would CE.
    TypeInto(window, "edtLocate", "e c");
    Click(window, "btnGo");
    Settle();
    EXPECT_EQ(window.Items().RecordCount(),
              Count("SELECT COUNT(*) FROM Matl WHERE CatNo = ? AND Abbr LIKE '%E%' AND Abbr LIKE '%C%'", {catNo}));
    // Without this, the comparison above could be met by two zeros.
    EXPECT_GT(window.Items().RecordCount(), 0);

    // The category and the words are still set at this point, so the reset checked below has
    // something to undo.
    Click(window, "chkShowMapped");
    Settle();
    EXPECT_EQ(categories.currentIndex(), 0) << "showing the mapped items resets the filters";
    EXPECT_EQ(Find<QLineEdit>(window, "edtLocate").text(), "");
}

TEST_F(MappedItemsTest, FindOrphansDeletesTheMappingsOfListNumbersTheCatalogueLacks) {
    context.flags.developerShowMode = true;
    // Two mappings go in: one for an item of Matl, which has to survive, and one for GONE-1, a
    // list number without an item.
    file.Execute("INSERT INTO MappedListno (ListNo, ListNo1) VALUES (?, ?), ('GONE-1', ?)", {first, other, other});
    MappedItemsWindow window(db);
    ShowActive(window);
    prompts.Expect("There were 1 items that were in the Mapped Items table and not in the Material table.");
    Choose(window, "mnuPopUpFindOrphans");
    // The second run finds nothing, which shows that the first one deleted the orphan and did not
    // just count it.
    prompts.Expect("There were no Orphan items in the Mapped Items table.");
    Choose(window, "mnuPopUpFindOrphans");
    EXPECT_EQ(Mapped("ListNo1"), other);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno"), 1);
}

TEST_F(MappedItemsTest, ACommandThatCannotActSaysWhyAndChangesNoMapping) {
    context.flags.developerShowMode = true;
    file.Execute("INSERT INTO MappedListno (ListNo, ListNo1) VALUES (?, ?), ('GONE-1', ?)", {first, other, other});
    // The chooser answers with a warehouse that the branch tables do not have.
    QString warehouse = "9999";
    context.windows.Provide<ChooseLocation>([&](const ChooseLocation&) { return warehouse; });
    // Puts the table into one text, so that comparing before and after a command catches a
    // changed, added or deleted row. A mapping of GONE-1 to X in ListNo1 alone reads GONE-1=X,,
    // and sorting by ID keeps the order steady.
    const auto mappings = [&] {
        QStringList rows;
        for (const Row& row : file.Query("SELECT ListNo, ListNo1, ListNo2, ListNo3 FROM MappedListno ORDER BY ID"))
            rows << row.Trimmed("ListNo") + "=" + row.Trimmed("ListNo1") + "," + row.Trimmed("ListNo2") + "," +
                        row.Trimmed("ListNo3");
        return rows.join(";");
    };
    const QString before = mappings();
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col2");

    // With nothing to paste, the text is the one of a failed paste, and the caption checked below
    // gives the reason.
    QApplication::clipboard()->clear();
    prompts.Expect("Unable to paste value.");
    Choose(window, "mnuPopUpCopyclipboardtocell");
    EXPECT_EQ(prompts.shown.back().caption, "No Text in Clipboard");

    prompts.Expect("Warehouse 9999 not found in tables.");
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");

    // What a whole family should be mapped to is not settled: the question is asked and nothing is stored.
    prompts.ExpectInput("Enter the Abbr code you wish to Map to", "TEE");
    Choose(window, "mnuPopUpSetMappingForAbbr");
    ASSERT_FALSE(prompts.inputs.empty());
    EXPECT_TRUE(prompts.inputs.back().caption.startsWith("Map Abbr "));
    EXPECT_EQ(mappings(), before);
    EXPECT_FALSE(window.DataChanged());

    // The orphan is kept when it cannot be marked, and the user is told.
    file.ExecuteNative("ALTER TABLE MappedListno ADD COLUMN Refuse INTEGER CHECK (NOT Selected)");
    // Marking an orphan sets Selected, which the rule forbids. The box is expected to carry the
    // word CHECK, from the database's own error text.
    prompts.Expect("CHECK");
    Choose(window, "mnuPopUpFindOrphans");
    EXPECT_EQ(prompts.shown.back().caption, "Problem");
    EXPECT_EQ(mappings(), before);
    // Asked separately because the texts compared above leave Selected out.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno WHERE Selected"), 0) << "no mark is left behind";
}

TEST_F(MappedItemsTest, MultipleLocationsOffersEveryBranchAndUnchecksItselfWhenNoneIsMarked) {
    EditCatalogue("UPDATE Branches SET Selected = False");
    std::vector<bool> fabricationOnly;
    // Notes what each request asks for and marks no branch, as if the user had left the chooser
    // without a choice.
    context.windows.Provide<SelectLocations>(
        [&](const SelectLocations& request) { fabricationOnly.push_back(request.fabricationOnly); });
    MappedItemsWindow window(db);
    ShowActive(window);
    Click(window, "chkMultLoc");
    // One entry, and it is false: the chooser was asked for once and without the limit to
    // fabrication branches.
    EXPECT_THAT(fabricationOnly, ElementsAre(false));
    EXPECT_FALSE(Find<QCheckBox>(window, "chkMultLoc").isChecked());
    EXPECT_TRUE(Find<QComboBox>(window, "cboBranchDisplay").isVisible());
}

TEST_F(MappedItemsTest, TheFocusedRowIsGoldAcrossItsCellsButTheFocusedOne) {
    const QColor gold(232, 183, 13);
    MappedItemsWindow window(db);
    ShowActive(window);
    // The second row in the grid's order, used to tell a colour of the focused row from a colour
    // of the whole column.
    const int next = file.Scalar("SELECT ID FROM Matl ORDER BY ListNo LIMIT 1 OFFSET 1").ToInt();
    ClickCell(window.ItemGrid(), firstId, "col2");
    EXPECT_EQ(StyleOf(window.ItemGrid(), firstId, "col1").background, gold);
    EXPECT_EQ(StyleOf(window.ItemGrid(), firstId, "Abbr").background, gold);
    EXPECT_NE(StyleOf(window.ItemGrid(), firstId, "col2").background, gold) << "the focused cell";
    EXPECT_NE(StyleOf(window.ItemGrid(), next, "col1").background, gold) << "another row";
}

TEST_F(MappedItemsTest, TheSearchesFindTheFirstItemThatBeginsSoAndTheJumpBackReturnsToTheRowMarked) {
    // An item further down than other supplies the texts to search for. value() throws if there is
    // none, which ends the test here.
    const Row wanted = file.QueryFirst("SELECT * FROM Matl WHERE ListNo > ? ORDER BY ListNo", {other}).value();
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "Abbr");
    Choose(window, "mnuPopUpManuallysetthisrecordasJumpBackpoint");
    const struct {
        const char* command;
        QString field;
    } searches[] = {{"mnuPopUpSearchForAbbr", "Abbr"},
                    {"mnuPopUpSearchforMerrow", "Partno"},
                    {"mnuPopUpSearchforBrennic", "BrennicPartName"}};
    for (const auto& search : searches) {
        SCOPED_TRACE(search.command);
        // Each round starts at the top, so the row found by the round before cannot pass for the
        // result of this one.
        window.Items().First();
        const QString text = wanted.Trimmed(search.field);
        // The last letter is cut off to test a search by beginning: AB12 becomes AB1, and the item
        // expected is the first in list number order that begins with AB1, which need not be the
        // wanted one.
        const int found = file.Scalar("SELECT ID FROM Matl WHERE " + search.field + " LIKE ? ORDER BY ListNo",
                                      {text.left(text.size() - 1) + "%"})
                              .ToInt();
        // The beginning is entered in lower case between two blanks, and neither may keep the
        // search from finding the item.
        prompts.ExpectInput("to find", " " + text.left(text.size() - 1).toLower() + " ");
        Choose(window, search.command);
        EXPECT_EQ(window.Items().Get("ID").ToInt(), found);
    }
    const int row = window.Items().Get("ID").ToInt();
    prompts.ExpectInput("Enter Brennic number", "NO-SUCH").Expect("Brennic number NO-SUCH could not be located.");
    Choose(window, "mnuPopUpSearchforBrennic");
    EXPECT_EQ(window.Items().Get("ID").ToInt(), row) << "the row stays";

    Choose(window, "mnuPopUpCopyListtoclipboard");
    EXPECT_EQ(QApplication::clipboard()->text(), window.Items().Current().Trimmed("ListNo"));
    // The searches have moved the row several times since the mark was set, and the jump still
    // goes to the row marked.
    Choose(window, "mnuPopUpJumpbackfromlastJumpTo");
    EXPECT_EQ(window.Items().Get("ID").ToInt(), firstId);
}

TEST_F(MappedItemsTest, TheClipboardLabelShowsWhatAPasteWouldTakeFromTheStart) {
    QApplication::clipboard()->setText(other);
    // The text is on the clipboard before the window exists, so the label must be filled as the
    // window opens and cannot wait for the clipboard to change.
    Settle();
    MappedItemsWindow window(db);
    ShowActive(window);
    EXPECT_EQ(TextOf(window, "lblClipBoard"), other);
    QApplication::clipboard()->clear();
    Settle();
    // Now the window is open already, so the label has to follow the change itself.
    EXPECT_EQ(TextOf(window, "lblClipBoard"), "N/A");
}

TEST_F(MappedItemsTest, ABranchAddedWhileTheWindowIsOpenGetsAColumnThatChecksItsEntriesAndTheDisplayBoxBack) {
    // One branch is marked beforehand, so a chooser that does nothing still leaves a selection and
    // chkMultLoc stays ticked. That hides cboBranchDisplay, which the new columns must bring back.
    EditCatalogue("UPDATE Branches SET Selected = (Warehouse = '2567')");
    context.windows.Provide<SelectLocations>([](const SelectLocations&) {});
    MappedItemsWindow window(db);
    ShowActive(window);
    Click(window, "chkMultLoc");
    ASSERT_FALSE(CanSee(window, "cboBranchDisplay"));
    // 2640 stops being a satellite and so becomes the fourth branch with a column. The open window
    // takes this up when it returns to the front, which is why another window is shown in between.
    EditCatalogue("UPDATE Branches SET Satellite = False WHERE Warehouse = '2640'");
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    ShowActive(elsewhere);
    ShowActive(window);
    ASSERT_EQ(window.Columns().Branches().size(), 4u);
    EXPECT_FALSE(Find<QCheckBox>(window, "chkMultLoc").isChecked());
    EXPECT_TRUE(CanSee(window, "cboBranchDisplay"));
    EXPECT_TRUE(CanSee(window, "lblBranchDisplay"));

    // The columns made anew check what is typed as the first ones did.
    for (const QString column : {"col1", "col4"}) {
        // col1 was there from the start and col4 is new; both are tried because the whole set of
        // columns is made again.
        ClickCell(window.ItemGrid(), firstId, column);
        prompts.Expect("List # NOSUCH not found.");
        Type("NOSUCH{Enter}{Escape}");
        // Settles this round's box, so that a box missing for one column is not covered by the
        // other column's.
        prompts.Verify();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno"), 0);
    ClickCell(window.ItemGrid(), firstId, "col4");
    Type(other + "{Enter}");
    Settle();
    EXPECT_EQ(Mapped("ListNo4"), other) << "2640 keeps its FabID's column";
}

TEST_F(MappedItemsTest, ClosingOnARefusedEntryTellsItOnce) {
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col2");
    prompts.Expect("List # NOSUCH not found.");
    // No Escape follows, so the refused text is still in the cell when the window is closed.
    Type("NOSUCH{Enter}");
    // Ends the account of the first box, so the one expected next belongs to the close.
    prompts.Verify();
    prompts.Expect("List # NOSUCH not found.");
    Click(window, "imgClose");
    Settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno"), 0);
}

TEST_F(MappedItemsTest, AMappingTypedIntoANewRowIsInTheProgramsLookupsOnceTheWindowCloses) {
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col2");
    // No Enter follows, so the close itself has to store the open entry.
    Type(other);
    window.close();
    Settle();
    EXPECT_EQ(Mapped("ListNo3"), other);
    // The lookup is asked by the branch's sort order while the table column goes by FabID, so this
    // also checks that 2610 leads to ListNo3. The test asks for no reload: the close must have
    // brought the lookup up to date.
    EXPECT_EQ(db.ListNos().GetMappedListNo(first, db.Branches().BranchSortOrder("2610")), other)
        << "the listings saved from now on take the new mapping";
}

TEST_F(MappedItemsTest, ABranchCellEmptiedOrLeftBlankHoldsNoMappingAndTheRowStaysForTheOthers) {
    file.Execute("INSERT INTO MappedListno (ListNo, ListNo1, ListNo2, ListNo3) VALUES (?, ?, ?, ?)",
                 {first, other, other, other});
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col1");
    // This cell is emptied and the third one is overwritten with three blanks; both have to end as
    // null. The second, ListNo3, is left filled and so keeps the row.
    Type("{F2}{Ctrl+A}{Delete}{Enter}");
    ClickCell(window.ItemGrid(), firstId, "col3");
    Type("{F2}{Ctrl+A}   {Enter}");
    window.close();
    Settle();
    // Stricter than Mapped, which would accept blank text as well.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno WHERE ListNo1 IS NULL AND ListNo2 IS NULL"), 1);
    EXPECT_EQ(Mapped("ListNo3"), other);
}

// The catalogue was read before the user became an administrator, so the test branch 2640 has no column here; its
// mappings are still the shop's.
TEST_F(MappedItemsTest, TheMappingsOfABranchWithoutAColumnHereOutliveTheCleanUpOfEmptiedOnes) {
    // The order matters: the role is off while the catalogue is changed, and is set back before
    // the window is built so that the window still opens for an administrator.
    context.roles.adminMode = false;
    EditCatalogue("UPDATE Branches SET Satellite = False, Test = True WHERE Warehouse = '2640'");
    context.roles.adminMode = true;
    file.Execute("INSERT INTO MappedListno (ListNo, ListNo1) VALUES (?, ?)", {first, other});
    // This row's one mapping is in ListNo4, the column of 2640. Judged by the three columns shown
    // it would look emptied, so the clean-up has to regard the table's other columns too.
    file.Execute("INSERT INTO MappedListno (ListNo, ListNo4) VALUES (?, ?)", {other, first});
    MappedItemsWindow window(db);
    ShowActive(window);
    ASSERT_EQ(window.Columns().Branches().size(), 3u);
    ClickCell(window.ItemGrid(), firstId, "col1");
    Type("{F2}{Ctrl+A}{Delete}{Enter}");
    window.close();
    Settle();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno WHERE ListNo = ?", {first}), 0) << "emptied";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno WHERE ListNo = ? AND ListNo4 = ?", {other, first}), 1);
}

TEST_F(MappedItemsTest, BlanksTypedOnAnItemWithoutMappingWriteNothing) {
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col1");
    Type("   {Enter}");
    // Leaving the row gives the blank entry its chance to be stored, which must not create a
    // mapping row.
    ClickCell(window.ItemGrid(), file.Scalar("SELECT ID FROM Matl ORDER BY ListNo LIMIT 1 OFFSET 1").ToInt(), "col1");
    Settle();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MappedListno"), 0);
}

TEST_F(MappedItemsTest, ABranchSetSameAsAnotherCopiesTheWholeColumnAndAFailureIsToldAsWhatItIs) {
    file.Execute("INSERT INTO MappedListno (ListNo, ListNo1) VALUES (?, ?)", {first, other});
    context.windows.Provide<ChooseLocation>([](const ChooseLocation&) { return QString("2567"); });
    MappedItemsWindow window(db);
    ShowActive(window);
    ClickCell(window.ItemGrid(), firstId, "col2");
    // The focused cell names the branch to fill, 2610, and the chooser the one to copy from, 2567,
    // so ListNo1 is copied to ListNo3.
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
    EXPECT_EQ(Mapped("ListNo3"), other) << "2610 from 2567";

    // ListNo2 is still null, so the row meets the rule as it is added; copying ListNo1 into 2588's
    // column then breaks it.
    file.ExecuteNative("ALTER TABLE MappedListno ADD COLUMN Refuse INTEGER CHECK (ListNo2 IS NULL)");
    ClickCell(window.ItemGrid(), firstId, "col3");
    prompts.Expect("Problem");
    Choose(window, "mnuPopUpSetCurrentBranchtosameasanotherBranch");
    ASSERT_FALSE(prompts.shown.empty());
    // The shift has a failure text of its own, which a failed copy must not borrow.
    EXPECT_FALSE(prompts.shown.back().text.contains("shifting")) << prompts.shown.back().text.toStdString();
    EXPECT_EQ(Mapped("ListNo2"), "");
}

// The box comes before the window, so that the window is left in front when it closes.
TEST_F(MappedItemsTest, TheCautionIsToldBeforeTheWindowShows) {
    // Makes the window available to the request opened below. A window built directly, as in the
    // other tests, comes up without the caution.
    ProvideMappedItems(db);
    // Stays without a value if the window is never shown, so the comparison fails then instead of
    // passing on a default.
    std::optional<std::size_t> boxesAtShow;
    const WhenShown shown("frmMappedItems", [&] { boxesAtShow = prompts.shown.size(); });
    prompts.Expect("When making changes to the data, please finish with the Enter key");
    context.windows.Open(EditMappedItems{});
    EXPECT_EQ(boxesAtShow, 1u);
    // The test holds no pointer to the window that the request opened, so it finds it by name to
    // close it. topLevelWidgets returns a list of its own, which the close does not disturb.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "frmMappedItems")
            window->close();
    }
}

TEST_F(MappedItemsTest, AVirtualSessionIsRefusedTheWindow) {
    context.folders.virtualInstall = true;
    ProvideMappedItems(db);
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    context.windows.Open(EditMappedItems{});
    // The box is the whole outcome of the request; no window is left in front.
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

}  // namespace
}  // namespace korvel

/*
 * Exercises the bin location grid through its window: typing, choosing columns, copying and
 * clearing a location's pair of bins, checking the table, searching and saving the size. The
 * fixture cuts BinLoc down to one stock row holding A1 and B1, and tests that need further rows
 * insert them before Open so that the grid loads them. Prompts and location choices are scripted,
 * so an expectation has to be set before the command that triggers it. Stored values are read by
 * separate SQL through `file`, which shows what reached the table and not merely what the grid
 * displays.
 */
#include "catalogue/ui/shop_grid_bins.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>

#include "core/folders.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/catalogue/catalogue.h"
#include "data/open/material_settings.h"
#include "kit/failing_writes.h"
#include "kit/location_picks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/settings.h"
#include "platform/system/write_faults.h"

namespace korvel {
namespace {

class BinGridTest : public ShopTest {
protected:
    // The stock item must be outside group '20' and must not be the no-fitting abbreviation,
    // because the grid leaves such rows out. Starting from a single row makes the counts in the
    // messages exact: one inserted orphan is reported as 1.
    void SetUp() override {
        stock = file.Scalar(
                        "SELECT MIN(Matl.ListNo) FROM Matl INNER JOIN Abbr A ON Matl.Abbr = A.Abbr WHERE "
                        "Matl.PNGroupName <> '20' AND A.Abbr <> ?",
                        {Value(db.Material().noFittingAbbr)})
                    .ToText();
        labour = file.Scalar("SELECT MIN(ListNo) FROM Matl WHERE PNGroupName = '20'").ToText();
        file.Execute("DELETE FROM BinLoc");
        file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1, BinAltLoc1) VALUES (?, 'A1', 'B1')", {stock});
    }

    BinGridEditor& Open() {
        ProvideShopTables(db);
        context.windows.Open(EditShopTable{ShopTable::BinLocations});
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmBinLoc" && window->isVisible()) {
                Settle();
                return *dynamic_cast<BinGridEditor*>(window);
            }
        throw std::runtime_error("no bin window");
    }

    // The column name is joined into the SQL because a placeholder can stand only for a value. One
    // value comes back, so the answer is clear only while the item has a single row.
    QString Stored(const QString& column, const QString& listNo) {
        return file.Scalar("SELECT " + column + " FROM BinLoc WHERE ListNo = ?", {listNo}).ToText();
    }
    // ClickCell addresses a grid row by this ID, not by its position. A result above 0 also serves
    // as proof that the item has a row.
    int RowOf(const QString& listNo) { return file.Scalar("SELECT ID FROM BinLoc WHERE ListNo = ?", {listNo}).ToInt(); }

    Connection& file = *db.Files().matl;
    // Answers the question for a location: `pick` is the warehouse given back, and `asked`
    // collects the questions for checking.
    LocationPicks picks{context.windows};
    QString stock;
    QString labour;
};

// Opening the same table again replaces the window, so the typed bin has to be stored before the
// old window goes. It is stored in capitals: c9 becomes C9.
TEST_F(BinGridTest, ABinTypedIsStoredWhenTheMenuReplacesTheWindow) {
    BinGridEditor& editor = Open();
    ClickCell(editor.TableGrid(), RowOf(stock), "colBinLoc1");
    Type("c9{Enter}");
    context.windows.Open(EditShopTable{ShopTable::BinLocations});
    Settle();
    EXPECT_EQ(Stored("BinLoc1", stock), "C9");
}

TEST_F(BinGridTest, EveryUserEditsAndAPairIsCopiedToTheMarkedLocationByItsCode) {
    BinGridEditor& editor = Open();
    EXPECT_TRUE(IsWholeAndReadable(editor));
    EXPECT_TRUE(CanSee(editor, "imgMinimize"));
    EXPECT_EQ(editor.findChild<QWidget*>("imgMaximize"), nullptr) << "it can be put aside, not maximised";
    Screenshot(editor, "frmBinLoc");
    ASSERT_NE(editor.findChild<QObject*>("mnuCopyPair"), nullptr) << "the menu is for every user";
    EXPECT_TRUE(editor.TableGrid().Level().Column("colBinLoc1").visible);
    EXPECT_FALSE(editor.TableGrid().Level().Column("colBinAltLoc1").visible) << "\"Bin\" is chosen at first";

    // "Alt Bin" with one marked location: the one column shown makes that branch current, by its code.
    const BranchColumn first = editor.Columns().Branches().at(0);
    // A BranchColumn carries the grid's names (`column`, `partnerColumn`) and the table's names
    // (`field`, `partnerField`) of one location. The partner is the alternate bin. Grid checks
    // need the first two and SQL the last two.
    const BranchColumn second = editor.Columns().Branches().at(1);
    // The comparison itself is the new value, so one statement marks the second warehouse and
    // unmarks the others. It runs before the check box is clicked, which shows the marked
    // locations.
    EditCatalogue("UPDATE Branches SET Selected = (Warehouse = '" + second.warehouse + "')");
    Click(editor, "rdoBinAlt");
    Find<QCheckBox>(editor, "chkMultLoc").click();
    Settle();
    EXPECT_FALSE(editor.TableGrid().Level().Column(second.column).visible);
    EXPECT_TRUE(editor.TableGrid().Level().Column(second.partnerColumn).visible);
    EXPECT_EQ(editor.Columns().CurrentBranch(), second.warehouse) << "the code, not the caption \"0719 Alt\"";
    EXPECT_THAT(progress.statuses,
                testing::IsSupersetOf({"Displaying All locations", "Displaying Multiple locations"}));
    EXPECT_THAT(progress.statuses, testing::IsSupersetOf({first.warehouse, second.warehouse}))
        << "each warehouse as its columns are made";

    // The first location need not be stored in BinLoc1 and BinAltLoc1, so its own two fields are
    // filled here as the source of the copy.
    file.Execute("UPDATE BinLoc SET " + first.field + " = 'A1', " + first.partnerField + " = 'B1'");
    // An unknown code is tried first and must end in a message. The second try then shows that the
    // refusal did not spoil the command.
    picks.pick = "9999";
    prompts.Expect("Branch 9999 not found in tables.");
    Choose(editor, "mnuCopyPair");
    picks.pick = first.warehouse;
    Choose(editor, "mnuCopyPair");
    // Both tries must have asked the same question. Its parts are joined by bars: the title, the
    // prompt, and the marked warehouse that is to be filled.
    EXPECT_THAT(picks.asked, testing::Each("Populate Warehouse " + second.warehouse +
                                           "|Enter the Warehouse you wish to copy from:|" + second.warehouse));
    EXPECT_EQ(Stored(second.field, stock), "A1");
    EXPECT_EQ(Stored(second.partnerField, stock), "B1");

    // "Both" with one marked branch shows two columns, so no branch is current.
    Click(editor, "rdoBinBoth");
    EXPECT_TRUE(editor.Columns().CurrentBranch().isEmpty());
}

TEST_F(BinGridTest, OnlyTheSizeIsKeptAndOnlyAsTheWindowCloses) {
    Settings& settings = context.settings;
    // Stored before the window opens, so a window that read its place back would appear at 3.
    settings.WriteInteger("BinLocSettings", "Left", 3);
    BinGridEditor& editor = Open();
    EXPECT_NE(editor.x(), 3) << "the place is written, never read back";
    {
        // Showing a second window takes the activation away from the editor, which is what leaving
        // it means here. The inner block destroys that window before the editor is activated
        // again.
        ToolWindow other("frmOther", "Other", WindowKind::Resizable, &editor);
        ShowActive(other);
        EXPECT_FALSE(settings.Find("BinLocSettings", "Width")) << "leaving the window saves nothing";
    }
    ShowActive(editor);
    // Taken before close(), so that the editor need not be touched once it has been closed.
    const QSize size = editor.size();
    editor.close();
    Settle();
    EXPECT_EQ(settings.ReadInteger("BinLocSettings", "Width"), size.width());
    EXPECT_EQ(settings.ReadInteger("BinLocSettings", "Height"), size.height());
}

TEST_F(BinGridTest, TheRowsAreReadUnderTheOpeningNoticeAtTheOpeningAndEveryTimeAfter) {
    // Clears what was recorded after checking it, so the next call judges only the reading that
    // follows. value(0) gives an empty text on an empty list, so a notice that never came fails
    // the comparison instead of ending the program.
    const auto readUnderNotice = [&] {
        EXPECT_EQ(progress.captions.value(0), "Opening Bin data");
        EXPECT_EQ(progress.statuses.mid(0, 2), QStringList({"Loading data", "Preparing display"}));
        EXPECT_FALSE(progress.IsShown()) << "the window hides the notice it showed";
        progress.captions.clear();
        progress.statuses.clear();
    };
    BinGridEditor& editor = Open();
    readUnderNotice();
    Find<QLineEdit>(editor, "edtLocate").setText("elbow");
    Click(editor, "btnGo");
    readUnderNotice();
}

TEST_F(BinGridTest, ChecksAddEveryItemMarkOrphansBeforeDeletingAndDropRepeats) {
    // One orphan and one repeat of the stock item, so each of the two checks below has exactly one
    // row to report and must leave the other's row alone.
    file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1) VALUES ('NO-SUCH-ITEM', 'Z9')");
    file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1) VALUES (?, 'A2')", {stock});
    BinGridEditor& editor = Open();

    prompts.Expect("items that were missing from the BinLoc table and added to it.");
    Choose(editor, "mnuAddMissing");
    EXPECT_GT(RowOf(labour), 0) << "labour items get rows too";
    EXPECT_EQ(editor.Rows().Find({"ListNo"}, {labour}), nullptr) << "the grid shows stock items only";

    prompts.Expect(
        "There were 1 items that were in the BinLoc table and not in the Material table.\r\nThese will "
        "now be displayed.");
    // The same menu item works in two steps, with OrphanView telling which comes next. The first
    // choice shows the orphan and leaves its count at 1, and the second deletes it and brings the
    // count to 0.
    Choose(editor, "mnuFindOrphans");
    EXPECT_TRUE(editor.OrphanView());
    EXPECT_EQ(editor.Rows().RecordCount(), 1);
    EXPECT_TRUE(editor.TableGrid().Level().Column("colBinLocListNo").visible);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE ListNo = 'NO-SUCH-ITEM'").ToInt(), 1)
        << "nothing is deleted before the second step";
    Choose(editor, "mnuFindOrphans");
    EXPECT_FALSE(editor.OrphanView());
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE ListNo = 'NO-SUCH-ITEM'").ToInt(), 0);
    // The rows A1 and A2 share a list number that exists in Matl, so deleting orphans must keep
    // both. Removing the repeat afterwards reports 1 and leaves A1, the row inserted first.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE ListNo = ?", {stock}).ToInt(), 2)
        << "a repeat is no orphan";

    prompts.Expect("There were 1 items that were duplicated in the BinLoc table and removed from it.");
    Choose(editor, "mnuRemoveDuplicates");
    EXPECT_EQ(Stored("BinLoc1", stock), "A1") << "the first row stays";
}

TEST_F(BinGridTest, AFailedOrphanSearchOrDeletionSaysSoAndKeepsTheRowsAndTheView) {
    file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1) VALUES ('NO-SUCH-ITEM', 'Z9')");
    BinGridEditor& editor = Open();
    const auto orphans = [&] {
        return file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE ListNo = 'NO-SUCH-ITEM'").ToInt();
    };
    // Allowed and not expected, because how often these messages appear depends on how many writes
    // the commands make.
    prompts.Allow("Problem").Allow("Completed");
    // `check` describes the state after a failed attempt. By the time FailEachWrite returns the
    // command has also gone through once, which is why the orphan view is on right after it.
    FailEachWrite({.run = [&] { Choose(editor, "mnuFindOrphans"); },
                   .check =
                       [&] {
                           EXPECT_EQ(prompts.shown.back().text,
                                     "There was a problem searching for Orphans in the Bin Location table.\r\nPlease "
                                     "try again.");
                           EXPECT_FALSE(editor.OrphanView());
                           // The search marks rows through BinLoc.Selected. A mark left by a
                           // failed search would survive into later work, so none may remain.
                           EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM BinLoc WHERE Selected").ToInt(), 0);
                       }});
    ASSERT_TRUE(editor.OrphanView());
    // The caption follows the view and tells the user what the next choice will do: delete while
    // orphans are shown, search otherwise.
    EXPECT_EQ(TextOf(editor, "mnuFindOrphans"), "Delete Orphaned entries displayed");

    FailEachWrite({.run = [&] { Choose(editor, "mnuFindOrphans"); },
                   .check =
                       [&] {
                           EXPECT_EQ(prompts.shown.back().text,
                                     "There was a problem deleting Orphans in the Bin Location table.\r\nPlease try "
                                     "again.");
                           EXPECT_TRUE(editor.OrphanView()) << "the orphans stay on show to be deleted again";
                           EXPECT_EQ(orphans(), 1);
                       }});
    EXPECT_FALSE(editor.OrphanView());
    EXPECT_EQ(TextOf(editor, "mnuFindOrphans"), "Find Orphans");
    EXPECT_EQ(orphans(), 0);

    // With no orphan left the search must not switch to an empty view, so the number of rows shown
    // has to stay the same.
    const int shown = editor.Rows().RecordCount();
    Choose(editor, "mnuFindOrphans");
    EXPECT_EQ(prompts.shown.back().text, "There were no Orphan items in the BinLoc table.");
    EXPECT_FALSE(editor.OrphanView());
    EXPECT_EQ(editor.Rows().RecordCount(), shown);
}

TEST_F(BinGridTest, AMissingOrDuplicateCheckThatFailsIsToldAndChangesNoRow) {
    file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1) VALUES (?, 'A2')", {stock});
    BinGridEditor& editor = Open();
    const auto rows = [&] { return file.Scalar("SELECT COUNT(*) FROM BinLoc").ToInt(); };
    prompts.Allow("Completed");
    for (const char* command : {"mnuAddMissing", "mnuRemoveDuplicates"}) {
        // Taken once for both failing rounds, so the second round is also measured against the
        // untouched table.
        const int before = rows();
        // The first write, or one after it: nothing is left half done.
        for (const int failing : {1, 2}) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(failing));
            {
                // The faults last as long as this object, so the inner block has to end before the
                // command can succeed. With 2, the first write goes through and the later ones
                // fail, so that first write has to be undone as well.
                const WriteFaults full(failing, WriteFaults::Kind::FromThenOn);
                prompts.Expect(
                    "There was a problem searching for missing items in the Bin Location table.\r\nPlease try "
                    "again.");
                Choose(editor, command);
            }
            // Checked in each round, so that a missing message is reported under the command and
            // write number of the trace.
            prompts.Verify();
            EXPECT_EQ(rows(), before);
        }
        // Without faults the same command must change the count, up for missing items and down for
        // the repeat. This proves that the failed rounds really had work to do.
        Choose(editor, command);
        EXPECT_NE(rows(), before) << command;
    }
}

TEST_F(BinGridTest, APairChangesTogetherOrNotAtAllAndAFixedColumnIsNoTarget) {
    BinGridEditor& editor = Open();
    const BranchColumn first = editor.Columns().Branches().at(0);
    // A chosen location does for the copy, but the clear always takes the focused column.
    editor.Columns().ShowLocation(first.warehouse);
    // Finish belongs to no location. Although one has been chosen above, the clear must ask for a
    // proper cell and leave A1 in place.
    ClickCell(editor.TableGrid(), RowOf(stock), "Finish");
    prompts.Expect("Be sure to right click on a cell for the location you wish to set.");
    Choose(editor, "mnuClearPair");
    EXPECT_EQ(Stored("BinLoc1", stock), "A1");
    editor.Columns().ShowLocation("All");

    file.Execute("UPDATE BinLoc SET " + first.field + " = 'A1', " + first.partnerField + " = 'B1'");
    ClickCell(editor.TableGrid(), RowOf(stock), first.column);
    prompts.Allow("Problem");
    // Both fields must still be filled after a failure. If the two were cleared separately, a
    // fault at the second write could leave an empty bin beside B1.
    FailEachWrite({.run = [&] { editor.ClearPair(); },
                   .check =
                       [&] {
                           EXPECT_EQ(Stored(first.field, stock), "A1");
                           EXPECT_EQ(Stored(first.partnerField, stock), "B1");
                       }});
    EXPECT_EQ(Stored(first.field, stock), "");
    EXPECT_EQ(Stored(first.partnerField, stock), "");

    const BranchColumn second = editor.Columns().Branches().at(1);
    file.Execute("UPDATE BinLoc SET " + second.field + " = 'C1', " + second.partnerField + " = 'D1'");
    // The focus is still on the first location, so that is the target, and the pick makes the
    // second one the source. The first pair was just cleared, so the joined text is empty only if
    // neither half was copied.
    picks.pick = second.warehouse;
    FailEachWrite({.run = [&] { editor.CopyPair(); },
                   .check = [&] { EXPECT_EQ(Stored(first.field, stock) + Stored(first.partnerField, stock), ""); }});
    EXPECT_EQ(Stored(first.field, stock), "C1");
    EXPECT_EQ(Stored(first.partnerField, stock), "D1");
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

TEST_F(BinGridTest, ACategoryLimitsTheRowsAndThePartSearchesFindByTheBeginning) {
    // The stock item already has its row, so the others are added around it and no item is
    // repeated.
    file.Execute("INSERT INTO BinLoc (ListNo) SELECT ListNo FROM Matl WHERE ListNo <> ?", {stock});
    BinGridEditor& editor = Open();
    const int all = editor.Rows().RecordCount();
    auto& categories = Find<QComboBox>(editor, "cbCategories");
    // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the signal
    // has to be sent by hand for the window to react.
    const auto pick = [&](int index) {
        categories.setCurrentIndex(index);
        Q_EMIT categories.activated(index);
        Settle();
    };
    const int threaded = categories.findText("02: ", Qt::MatchStartsWith);
    // findText gives -1 for no match, and entry 0 is the one without a limit, so only an index
    // above 0 is a real category.
    ASSERT_GT(threaded, 0);
    pick(threaded);
    const int rows = editor.Rows().RecordCount();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, all);
    // The expected number is counted straight from the tables, with the grid's own exclusions of
    // labour and no-fitting items added to the category.
    EXPECT_EQ(rows, file.Scalar("SELECT COUNT(*) FROM BinLoc INNER JOIN Matl ON Matl.ListNo = BinLoc.ListNo WHERE "
                                "Matl.CatNo = '02' AND Matl.PNGroupName <> '20' AND Matl.Abbr <> ?",
                                {Value(db.Material().noFittingAbbr)})
                        .ToInt());
    pick(0);
    EXPECT_EQ(editor.Rows().RecordCount(), all) << "the first entry is no limit";

    // A row from the middle makes the search move. The input is put in lower case to show that
    // case is ignored, and only the beginning is compared because another row may share it.
    const korvel::Row target = editor.Rows().RowAt(all / 2);
    const QString brennic = target.Trimmed("BrennicPartName");
    prompts.ExpectInput("Enter Brennic number (or beginning of number) to find", brennic.toLower());
    Choose(editor, "mnuSearchBrennic");
    EXPECT_TRUE(editor.Rows().Current().Trimmed("BrennicPartName").startsWith(brennic, Qt::CaseInsensitive));
    const int found = editor.Rows().Current().Get("ID").ToInt();
    // The spaces around the text are dropped before searching, as the message names NO-SUCH
    // without them.
    prompts.ExpectInput("Enter Merrow number (or beginning of number) to find", " NO-SUCH ")
        .Expect("Part number NO-SUCH could not be located.");
    Choose(editor, "mnuSearchMerrow");
    EXPECT_EQ(editor.Rows().Current().Get("ID").ToInt(), found) << "the row stays";
}

}  // namespace
}  // namespace korvel

/*
 * Drives the branch table editor through its menus, grid cells and close button, then checks the
 * material file with plain SQL, so a test sees what was stored as well as what the window shows.
 * The same editor class serves pipe availability, pipe secondary codes, ten key kinds and weld
 * outlets, chosen by the BranchTable value it is built with. Where a test changes the file behind
 * an open editor, it requeries the rows before going on. Prompts are announced before the action
 * that raises them, because they are answered while that action runs.
 */
#include "catalogue/ui/branch_tables.h"

#include <QApplication>

#include "core/context.h"
#include "core/messages.h"
#include "core/requests/catalogue_windows.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/ui/tool_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;

class BranchTablesTest : public ShopTest {
protected:
    void SetUp() override { context.roles.adminMode = true; }

    // Reads any single number, so it serves for row counts and for MIN(ID), which picks a row that
    // surely exists to click on.
    int Count(const QString& sql) { return file.Scalar(sql).ToInt(); }

    /// The caption and the stored column of each branch column, in grid order.
    static QStringList Bound(BranchTableEditor& editor) {
        QStringList bound;
        for (const BranchColumn& branch : editor.Columns().Branches())
            bound << branch.warehouse + "=" + branch.field;
        return bound;
    }

    // The same connection the editor's database object holds, so SQL run here changes the tables
    // under an open window.
    Connection& file = *db.Files().matl;
};

// The stored column follows the branch's FabID and not its place in the grid: 2610 stands second
// but is bound to Branch3, and 2588 stands third but is bound to Branch2.
TEST_F(BranchTablesTest, EveryFabricationBranchHasTheColumnOfItsFabIdAndOneLocationCanBeShownAlone) {
    BranchTableEditor editor(db, BranchTable::PipeAvailability);
    ShowActive(editor);
    EXPECT_TRUE(IsWholeAndReadable(editor));
    Screenshot(editor, "frmPipeBranch");
    EXPECT_THAT(Bound(editor), ElementsAre("2567=Branch1", "2610=Branch3", "2588=Branch2")) << "no satellite";
    EXPECT_THAT(ItemsOf(editor, "cboBranchDisplay"),
                ElementsAre("All", "2567 : Main Shop", "2610 : North Shop", "2588 : South Shop"));

    EXPECT_FALSE(CanSee(editor, "mnuSetTrue")) << "no branch is focused or on display";
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the signal is raised by hand. Index 0 is "All", which makes index 2 the branch
    // 2610.
    Find<QComboBox>(editor, "cboBranchDisplay").setCurrentIndex(2);
    Find<QComboBox>(editor, "cboBranchDisplay").activated(2);
    EXPECT_EQ(editor.Columns().CurrentBranch(), "2610");
    EXPECT_EQ(editor.Columns().ShownBranches().size(), 1u);
    // No cell has been clicked, so the command can take its branch only from the one on display.
    Choose(editor, "mnuSetFalse");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Pipe WHERE Branch3"), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM Pipe WHERE Branch1"), 0) << "only that branch";
    EXPECT_FALSE(editor.DataChanged()) << "a bulk command of the pipes counts as no edit";

    Find<QComboBox>(editor, "cboBranchDisplay").setCurrentIndex(0);
    Find<QComboBox>(editor, "cboBranchDisplay").activated(0);
    EXPECT_EQ(editor.Columns().CurrentBranch(), "");
    EXPECT_EQ(editor.Columns().ShownBranches().size(), 3u);
}

TEST_F(BranchTablesTest, AFailingStatementIsToldAndTheGridShowsWhatIsStored) {
    // With FabID 12 the branch 2588 is bound to Branch12, a column the statement cannot write.
    EditCatalogue("UPDATE Branches SET FabID = 12 WHERE Warehouse = '2588'");
    BranchTableEditor editor(db, BranchTable::PipeAvailability);
    ShowActive(editor);
    const int pipe = Count("SELECT MIN(ID) FROM Pipe");
    // Grid columns are numbered by position and not by FabID. colPipeBranch3 is the third branch,
    // 2588, which is why the prompt names Branch12 and not Branch3.
    ClickCell(editor.TableGrid(), pipe, "colPipeBranch3");
    prompts.Expect("Branch12", Answer::Ok);
    Choose(editor, "mnuSetTrue");
}

TEST_F(BranchTablesTest, ASecondaryCodeIsClearedForABranchAndNeverSetTrue) {
    // Every pipe gets a code, so a count of 0 at the end proves that the command clears the whole
    // column and not just the row clicked.
    file.Execute("UPDATE Pipe SET Secondary1 = 'XYZ'");
    BranchTableEditor editor(db, BranchTable::PipeSecondary);
    ShowActive(editor);
    // Looks for the object itself instead of asking whether it is visible: for secondary codes the
    // command must not exist at all.
    EXPECT_EQ(editor.findChild<QObject*>("mnuSetTrue"), nullptr);
    const int pipe = Count("SELECT MIN(ID) FROM Pipe");
    ClickCell(editor.TableGrid(), pipe, "colPipeSecondary1");
    Choose(editor, "mnuSetFalse");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Pipe WHERE Secondary1 IS NOT NULL"), 0);
}

TEST_F(BranchTablesTest, AKindTurnedOnForAllBranchesWritesEachBranchsOwnColumnAndCountsOnlyAChange) {
    // All four columns start False, so the three that turn True were written by the command, and
    // Branch4 staying False shows that the satellite was passed over.
    file.Execute("UPDATE TKkinds SET Branch1 = False, Branch2 = False, Branch3 = False, Branch4 = False");
    BranchTableEditor editor(db, BranchTable::TenKeyKinds);
    ShowActive(editor);
    const int kind = Count("SELECT MIN(ID) FROM TKkinds");
    ClickCell(editor.TableGrid(), kind, "Kind");
    Type("{Right}");
    Choose(editor, "mnuSetKindForAll");
    EXPECT_EQ(
        Count(QString("SELECT COUNT(*) FROM TKkinds WHERE ID = %1 AND Branch1 AND Branch2 AND Branch3").arg(kind)), 1);
    EXPECT_EQ(Count(QString("SELECT COUNT(*) FROM TKkinds WHERE ID = %1 AND Branch4").arg(kind)), 0)
        << "the satellite has no column";
    EXPECT_TRUE(editor.DataChanged());
    // An edit is announced to the main program on closing. Settle lets that work finish before the
    // messages are read.
    editor.close();
    Settle();
    EXPECT_THAT(MainMessages(), ElementsAre(MainMessage::MaterialChanged));

    // A new editor starts with no edit counted. The same command on the same kind now finds all
    // three columns True, so it must not mark the data as changed.
    BranchTableEditor again(db, BranchTable::TenKeyKinds);
    ShowActive(again);
    ClickCell(again.TableGrid(), kind, "Kind");
    Type("{Right}");
    Choose(again, "mnuSetKindForAll");
    EXPECT_FALSE(again.DataChanged()) << "already true everywhere";
}

TEST_F(BranchTablesTest, TheMenuOpensAFreshWindowWhoseAvailabilityComesFromTheItems) {
    ProvideBranchTables(db);
    // Searches anew on each call, since opening the table again may put another window in place of
    // the one found before. The cast on the null pointer gives both returns the same type, which a
    // lambda without a declared return type needs.
    const auto shown = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmPipeBranch" && window->isVisible())
                return dynamic_cast<BranchTableEditor*>(window);
        return static_cast<BranchTableEditor*>(nullptr);
    };
    context.windows.Open(EditBranchTable{BranchTable::PipeAvailability});
    Settle();
    ASSERT_NE(shown(), nullptr);
    ASSERT_EQ(shown()->Columns().Branches().size(), 3u);

    // The satellite becomes a shop: the open window makes its column as it comes back, and so does a new one.
    EditCatalogue("UPDATE Branches SET Satellite = False WHERE Warehouse = '2640'");
    // Another window has to take the activation first, or activating the editor would be no return
    // to it and its columns would not be looked at again.
    ToolWindow elsewhere("frmElsewhere", "Elsewhere");
    ShowActive(elsewhere);
    ShowActive(*shown());
    EXPECT_EQ(shown()->Columns().Branches().size(), 4u);
    context.windows.Open(EditBranchTable{BranchTable::PipeAvailability});
    Settle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->Columns().Branches().size(), 4u);

    // Taken only after the second opening, so the reference is to the window that is now on
    // display.
    BranchTableEditor& editor = *shown();
    // The count before the reset is what the items must bring back. It has to be above 0, or a
    // command that does nothing would pass.
    const int stocked = Count("SELECT COUNT(*) FROM Pipe WHERE Branch1");
    ASSERT_GT(stocked, 0);
    file.Execute("UPDATE Pipe SET Branch1 = False");
    editor.Rows().Requery();
    Choose(editor, "mnuSetFromItems");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Pipe WHERE Branch1"), stocked);
    int shownTrue = 0;
    // Walks the editor's own rows instead of the file, to catch a command that stores the values
    // but leaves old ones on display.
    for (int position = 0; position < editor.Rows().RecordCount(); ++position)
        shownTrue += editor.Rows().RowAt(position).Get("Branch1").ToBool() ? 1 : 0;
    EXPECT_EQ(shownTrue, stocked) << "the grid shows what was stored";
    EXPECT_FALSE(editor.DataChanged());
    editor.close();
}

// Unlike the bulk commands on pipes, the same command on kinds does mark the data as changed.
TEST_F(BranchTablesTest, AKindSetTrueForOneBranchCountsAsAnEdit) {
    file.Execute("UPDATE TKkinds SET Branch3 = False");
    BranchTableEditor editor(db, BranchTable::TenKeyKinds);
    ShowActive(editor);
    // The grid column is looked up through the stored field, because its name does not tell which
    // BranchN it is bound to.
    const auto& branches = editor.Columns().Branches();
    const auto north = std::ranges::find(branches, QString("Branch3"), &BranchColumn::field);
    ASSERT_NE(north, branches.end());
    ClickCell(editor.TableGrid(), Count("SELECT MIN(ID) FROM TKkinds"), north->column);
    Choose(editor, "mnuSetTrue");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TKkinds WHERE NOT Branch3"), 0);
    EXPECT_TRUE(editor.DataChanged());
}

TEST_F(BranchTablesTest, AnOutletWhoseFamilyIsNotOfferedKeepsTheWindowOpenAndGroupsAreStoredTrimmed) {
    BranchTableEditor editor(db, BranchTable::WeldOutlets);
    ShowActive(editor);
    Screenshot(editor, "frmWeldOutlet");
    const int outlet = Count("SELECT MIN(ID) FROM Outlets");
    // Written straight to the file, so the editor meets the unknown family only when it checks its
    // rows on closing.
    file.Execute("UPDATE Outlets SET Abbr = 'NOSUCH' WHERE ID = ?", {outlet});
    editor.Rows().Requery();
    const QString code = file.Scalar("SELECT WeldOutlet FROM Outlets WHERE ID = ?", {outlet}).ToText().trimmed();
    prompts.Expect("Can not find Abbr of NOSUCH for Code: " + code);
    Click(editor, "imgClose");
    Settle();
    EXPECT_TRUE(editor.isVisible());
    // The refusal also leaves the current row on the outlet that the prompt named.
    EXPECT_EQ(editor.Rows().Get("ID").ToInt(), outlet);
    // Closed with the program, it stores what was typed and asks nothing.
    BranchTableEditor closing(db, BranchTable::WeldOutlets);
    ShowActive(closing);
    closing.Rows().Locate("ID", outlet);
    ClickCell(closing.TableGrid(), outlet, "Desc");
    Type("{F2}{Ctrl+A}Typed last");
    // The outlet still has the family NOSUCH and no prompt is expected, so this way of closing
    // must skip the check that held the first window open. The text was typed without Enter, so it
    // must be stored on the way out.
    closing.Finish(Answer::Cancel);
    EXPECT_FALSE(closing.isVisible());
    EXPECT_EQ(file.Scalar("SELECT [Desc] FROM Outlets WHERE ID = ?", {outlet}).ToText(), "Typed last");

    // An empty family passes the check on closing, which lets this window close at the end without
    // a prompt.
    file.Execute("UPDATE Outlets SET Abbr = '' WHERE ID = ?", {outlet});
    editor.Rows().Requery();
    editor.Rows().Locate("ID", outlet);
    editor.Rows().Edit();
    editor.Rows().Set("Group", " ab ");
    editor.Rows().Post();
    EXPECT_EQ(file.Scalar("SELECT [Group] FROM Outlets WHERE ID = ?", {outlet}).ToText(), "ab");
    Click(editor, "imgClose");
    Settle();
    EXPECT_FALSE(editor.isVisible());
}

// With both settings empty the labour family is offered and the hanger is not. One group offers
// just its own families, and two groups offer those of either: Hanger with Flange accepts ATR and
// FLNG but refuses BBE.
TEST_F(BranchTablesTest, TheOutletGroupsOfTheSettingsNameTheFamiliesAnOutletMayUse) {
    struct Case {
        const char* group1;
        const char* group2;
        const char* abbr;
        bool offered;
    };
    // BBE is a labour family, ATR a hanger and FLNG a flange.
    const Case cases[] = {{"", "", "BBE", true},
                          {"", "", "ATR", false},
                          {"Hanger", "", "ATR", true},
                          {"Hanger", "", "BBE", false},
                          {"Hanger", "", "FLNG", false},
                          {"Hanger", "Flange", "FLNG", true},
                          {"Hanger", "Flange", "ATR", true},
                          {"Hanger", "Flange", "BBE", false}};
    const int outlet = Count("SELECT MIN(ID) FROM Outlets");
    const QString code = file.Scalar("SELECT WeldOutlet FROM Outlets WHERE ID = ?", {outlet}).ToText().trimmed();
    // Blanks the family of the other outlets, so only the outlet under test can keep the window
    // open.
    file.Execute("UPDATE Outlets SET Abbr = '' WHERE ID <> ?", {outlet});
    for (const Case& c : cases) {
        file.Execute("UPDATE System SET DefaultOutletGroup1 = ?, DefaultOutletGroup2 = ?", {c.group1, c.group2});
        file.Execute("UPDATE Outlets SET Abbr = ? WHERE ID = ?", {c.abbr, outlet});
        // Built after the settings are written and destroyed at the end of each round, so a window
        // that refused to close does not reach into the next case.
        BranchTableEditor editor(db, BranchTable::WeldOutlets);
        ShowActive(editor);
        if (!c.offered)
            prompts.Expect("Can not find Abbr of " + QString(c.abbr) + " for Code: " + code);
        Click(editor, "imgClose");
        Settle();
        EXPECT_EQ(editor.isVisible(), !c.offered) << c.group1 << "/" << c.group2 << " " << c.abbr;
        // Checked in every round, so a prompt that failed to appear is reported with its own case.
        prompts.Verify();
    }
}

}  // namespace
}  // namespace korvel

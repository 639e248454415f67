/*
 * Drives the DTJ table editor with simulated clicks and keys, then mostly checks the result in the
 * data file itself, reopened once the window has closed. A typical scenario seeds the file, and
 * sometimes the branch catalogue, before the window opens, because the editor builds its columns
 * from both. The work then runs in a callback while the window is up. Expected prompts are queued
 * ahead of the action that raises them and verified afterwards. A warehouse occupies a numbered
 * slot: its code sits in the SuffixBranch row with that Suffix, and its values sit in the table
 * columns ending in the same digit.
 */
#include "cadimport/ui/dtj_edit_window.h"

#include <QComboBox>

#include "cadimport/dat/dat_import.h"
#include "cadimport/import_host.h"
#include "cadimport/new_job.h"
#include "core/context.h"
#include "core/folders.h"
#include "core/requests/translation_editors.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "kit/outside_database.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/system/scoped.h"
#include "platform/system/write_faults.h"
#include "platform/ui/application.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

// The database, context, prompts and job folder used throughout come from Shop. Protected
// inheritance still lets the test bodies reach them, since each one is compiled as a class derived
// from this fixture.
class DtjEditWindowTest : public testing::Test, protected Shop {
protected:
    DtjEditWindowTest() { ProvideDtjEditor(db); }

    /// Opens the editor, which warns first that the next update undoes its changes, and runs `work` in it; `work`
    /// closes it.
    void Edit(const std::function<void(QWidget&)>& work) {
        // The handler has to exist before Open is called, because the callback runs while the
        // window is up. The warning is queued before Open for the same reason: it appears on the
        // way in. A callback that returned without closing the window would leave the editor open.
        const WhenModal editor("frmDTJedit", work);
        prompts.Expect("Any changes to this table will be undone upon your next application Update.");
        context.windows.Open(EditDtjTable{});
    }

    // The result follows the grid's own column order, so comparing it with a list checks where a
    // column stands as well as whether it is there.
    static QStringList Captions(QWidget& editor, const QString& grid) {
        QStringList captions;
        for (const GridColumn* column : Find<Grid>(editor, grid).Level().VisibleColumns())
            captions << column->Caption();
        return captions;
    }
};

TEST_F(DtjEditWindowTest, AWarehouseAddedToTheMaterialListGetsItsColumnsAndLosesThemWhenRemoved) {
    // Declared outside the callback so that it can be checked after the window closes. An ASSERT
    // inside the callback leaves only the callback, and an empty code here shows that the steps
    // never got as far as choosing a warehouse.
    QString code;
    Edit([&](QWidget& window) {
        EXPECT_EQ(Captions(window, "grdMaterial"), QStringList({"DAT Abbr", "Default Abbr", "Cad Abbr", "Size1"}));
        ClickAt(Find(window, "lblInfo"), {4, 4});
        EXPECT_EQ(TextOf(window, "lblListTitle"), "Material Warehouse Assignments");
        EXPECT_FALSE(CanUse(window, "btnRemove"));
        Click(window, "btnAddWhse");
        auto& combo = Find<QComboBox>(window, "cbxWarehouse");
        // Escape must close only the innermost thing that is open. The choice goes, while the
        // warehouse panel behind it stays and can offer the choice again.
        Type("{Escape}");
        EXPECT_FALSE(combo.isVisible()) << "Escape takes the choice away";
        EXPECT_TRUE(CanSee(window, "pnlList"));
        Click(window, "btnAddWhse");
        combo.hidePopup();
        ASSERT_GT(combo.count(), 0);
        // Entries read like "2599: Yard Annex", so the first four characters give the code, here
        // "2599". Trimming covers a code padded to that width.
        code = combo.itemText(0).left(4).trimmed();
        combo.setCurrentIndex(0);
        // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice made by
        // the user. The test emits it by hand, after setting the index, so that the editor sees a
        // real selection.
        Q_EMIT combo.activated(0);
        Settle();
        EXPECT_FALSE(CanSee(window, "pnlList"));
        EXPECT_EQ(Captions(window, "grdMaterial"),
                  QStringList({"DAT Abbr", "Default Abbr", "Cad Abbr", "Size1", code, "Cad:" + code}));
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "dtj_edit_material");

        // A successful addition shut the panel, so it has to be opened again before the warehouse
        // can be removed.
        ClickAt(Find(window, "lblInfo"), {4, 4});
        EXPECT_EQ(TextOf(window, "btnRemove"), "Remove " + code);
        prompts.Expect("Delete specific Material Warehouse " + code + " : ", Answer::Yes);
        Click(window, "btnRemove");
        EXPECT_EQ(Captions(window, "grdMaterial").size(), 4);
        Click(window, "btnListDone");
        Click(window, "mnuEndOp");
        EXPECT_FALSE(CanSee(window, "lblInfo"));
        Click(window, "btnDone");
    });
    EXPECT_FALSE(code.isEmpty());
    prompts.Verify();
    // Read only after the editor has closed, so this sees what was stored and not what the window
    // showed. A count of zero means that the removal also freed the slot.
    Connection file(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM SuffixBranch WHERE LEN(MaterialBranch) > 0").ToInt(), 0);
}

// Removing a warehouse rewrites every row of its table; the user stays on the row he was on.
TEST_F(DtjEditWindowTest, AWarehouseRemovedFromTheOutletListEmptiesItsColumnAndKeepsTheRow) {
    // Slot 2 is filled on both sides: 2610 in the row with Suffix 2, and values in WeldOutlet2 for
    // two outlets. The unnamed connection is destroyed at the end of the statement, so it is
    // closed before the editor opens the file.
    Connection(context.folders.dataFolder + context.folders.dtjFileName)
        .ExecuteScript(
            "UPDATE SuffixBranch SET OutletBranch = '2610' WHERE Suffix = '2';"
            "UPDATE Outlet SET WeldOutlet2 = 'TL' WHERE PCPOutlet IN ('W', 'T');");
    Value kept;
    Edit([&](QWidget& window) {
        Click(window, "mnuOutlet");
        EXPECT_EQ(Captions(window, "grdOutlet"), QStringList({"DAT", "Default", "2610"}));
        Grid& grid = Find<Grid>(window, "grdOutlet");
        // This reference is used again after the removal, so the test also relies on the grid
        // keeping the same data set object while its rows are rewritten.
        DataSet& rows = *grid.Level().Data();
        ASSERT_GE(rows.RecordCount(), 3);
        // Index 2 is the third row, hence the check for at least three. A row other than the first
        // is needed, because a cursor thrown back to the top would otherwise go unnoticed.
        kept = rows.RowAt(2).Get("ID");
        ClickCell(grid, kept, "WeldOutlet");
        ClickAt(Find(window, "lblInfo"), {4, 4});
        EXPECT_EQ(TextOf(window, "lblListTitle"), "Outlet Warehouse Assignments");
        EXPECT_EQ(TextOf(window, "btnRemove"), "Remove 2610");
        prompts.Expect("Delete specific Outlet Warehouse 2610 : North Shop", Answer::Yes);
        Click(window, "btnRemove");
        // With the last warehouse gone nothing is selected, so the button loses the code from its
        // caption and cannot be pressed.
        EXPECT_EQ(TextOf(window, "btnRemove"), "Remove");
        EXPECT_FALSE(CanUse(window, "btnRemove"));
        Click(window, "btnListDone");
        EXPECT_EQ(Captions(window, "grdOutlet"), QStringList({"DAT", "Default"}));
        EXPECT_EQ(rows.Current().Get("ID"), kept);
        Click(window, "imgClose");
    });
    prompts.Verify();
    Connection file(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly);
    // Both halves of the slot must be empty: the values under the column as well as the assignment
    // that gave the column its caption.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Outlet WHERE LEN(WeldOutlet2) > 0").ToInt(), 0);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM SuffixBranch WHERE LEN(OutletBranch) > 0").ToInt(), 0);
}

// The file has four slots: a fifth warehouse is refused in the full list and still taken by another, cut to four.
TEST_F(DtjEditWindowTest, AFullListRefusesAFifthWarehouseThatThePipeListTakesCutToFourCharacters) {
    EditCatalogue("INSERT INTO Branches (Warehouse, Name, FabID) VALUES ('25991', 'Yard Annex', 5)");
    // Gives every slot a different code made from its own number, so slot 1 holds 1000 and slot 2
    // holds 2000. No material slot is left free, while the pipe slots are untouched.
    Connection(context.folders.dataFolder + context.folders.dtjFileName)
        .Execute("UPDATE SuffixBranch SET MaterialBranch = Suffix || '000'");
    Edit([&](QWidget& window) {
        // Works on whichever table the window is showing, so the same steps serve material and
        // pipe. The ASSERT leaves only this helper; the calling steps go on after a missing entry.
        const auto add = [&](const QString& entry) {
            ClickAt(Find(window, "lblInfo"), {4, 4});
            Click(window, "btnAddWhse");
            auto& combo = Find<QComboBox>(window, "cbxWarehouse");
            combo.hidePopup();
            const int index = combo.findText(entry);
            ASSERT_GE(index, 0) << entry.toStdString();
            combo.setCurrentIndex(index);
            Q_EMIT combo.activated(index);
            Settle();
        };
        prompts.Expect("No more slots to add another\r\nContact Technical support for a programming change");
        add("2599: Yard Annex");
        // Verified at once, so that the refusal is tied to the material list and cannot be
        // supplied by the pipe addition further down.
        prompts.Verify();
        EXPECT_TRUE(CanSee(window, "pnlList"));
        Click(window, "btnListDone");
        Click(window, "mnuPipe");
        add("2599: Yard Annex");
        EXPECT_FALSE(CanSee(window, "pnlList"));
        EXPECT_EQ(Captions(window, "grdPipe"), QStringList({"DAT", "Default", "2599"}));
        Click(window, "btnDone");
    });
    prompts.Verify();
    Connection file(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM SuffixBranch WHERE MaterialBranch = '2599'").ToInt(), 0);
    // The pipe list was empty, so the new warehouse takes the lowest slot, 1. The stored code is
    // 2599, although the catalogue holds 25991.
    EXPECT_EQ(file.Scalar("SELECT Suffix FROM SuffixBranch WHERE PipeBranch = '2599'").ToText(), "1");
}

// A list longer than the catalogue's branches shows columns, in the order of the codes, for as many as there are
// branches; No keeps a warehouse.
TEST_F(DtjEditWindowTest, ColumnsGoNoFurtherThanTheBranchesAndARemovalDeclinedKeepsTheWarehouse) {
    EditCatalogue("DELETE FROM Branches WHERE Warehouse IN ('2588', '2640')");
    // The codes are placed out of order, with 2610 in slot 2 and 2588 in slot 3, so that sorting
    // by code can be told from sorting by slot. Every Abbr row gets values in slot 1 to show
    // whether a declined removal touches them.
    Connection(context.folders.dataFolder + context.folders.dtjFileName)
        .ExecuteScript(
            "UPDATE SuffixBranch SET MaterialBranch = CASE Suffix WHEN '1' THEN '2567' WHEN '2' THEN '2610'"
            " WHEN '3' THEN '2588' ELSE '2640' END;"
            "UPDATE Abbr SET abbr1 = 'TC', CadAbbr1 = 'TC'");
    Edit([&](QWidget& window) {
        // Two branches remain, so the first two codes in order get columns: 2567 and 2588. That
        // 2588 is no longer a branch does not matter, and 2610, which still is one, goes without.
        // Each material warehouse brings a pair of columns, which makes four fixed and four added.
        EXPECT_EQ(Captions(window, "grdMaterial"), QStringList({"DAT Abbr", "Default Abbr", "Cad Abbr", "Size1", "2567",
                                                                "Cad:2567", "2588", "Cad:2588"}));
        ClickAt(Find(window, "lblInfo"), {4, 4});
        EXPECT_EQ(ItemsOf(window, "lbxWarehouses"), QStringList({"2567", "2588", "2610", "2640"}));
        prompts.Expect("Delete specific Material Warehouse 2567 : Main Shop", Answer::No);
        Click(window, "btnRemove");
        EXPECT_EQ(ItemsOf(window, "lbxWarehouses").size(), 4);
        ClickItem(window, "lbxWarehouses", "2640");
        prompts.Expect("Delete specific Material Warehouse 2640 : ", Answer::No);  // no longer a branch
        Click(window, "btnRemove");
        prompts.Verify();
        // Compares the whole text, to show that nothing follows the colon for a warehouse that has
        // no branch name.
        EXPECT_EQ(prompts.shown.back().text, "Delete specific Material Warehouse 2640 : ");
        Click(window, "btnListDone");
        EXPECT_EQ(Captions(window, "grdMaterial").size(), 8);
        Click(window, "btnDone");
    });
    prompts.Verify();
    Connection file(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM SuffixBranch WHERE LEN(MaterialBranch) > 0").ToInt(), 4);
    // The seed filled every row, so the count of rows still holding both values must equal the
    // count of all rows.
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Abbr WHERE abbr1 = 'TC' AND CadAbbr1 = 'TC'").ToInt(),
              file.Scalar("SELECT COUNT(*) FROM Abbr").ToInt());
}

// A removal that cannot be written is told and leaves the warehouse, its column and its values.
TEST_F(DtjEditWindowTest, ARemovalThatCannotBeWrittenLeavesTheWarehouseAndItsValues) {
    const QString path = context.folders.dataFolder + context.folders.dtjFileName;
    Connection(path).ExecuteScript(
        "UPDATE SuffixBranch SET OutletBranch = '2610' WHERE Suffix = '2';"
        "UPDATE Outlet SET WeldOutlet2 = 'TL' WHERE PCPOutlet IN ('W', 'T');");
    // Taken after the seeding, so the comparison at the end is with the filled slot and not with
    // the file as first delivered.
    const QStringList before = DumpOf(path, "Outlet") + DumpOf(path, "SuffixBranch");
    int told = 0;
    Edit([&](QWidget& window) {
        Click(window, "mnuOutlet");
        ClickAt(Find(window, "lblInfo"), {4, 4});
        {
            // Writes are refused from the first one on, but only inside this block. Settle runs
            // before the block ends, so that work still queued meets the same refusal and its
            // exception is counted. Closing the window afterwards happens with writing restored.
            const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
            const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
            prompts.Expect("Delete specific Outlet Warehouse 2610 : North Shop", Answer::Yes);
            Click(window, "btnRemove");
            Settle();
        }
        EXPECT_EQ(ItemsOf(window, "lbxWarehouses"), QStringList({"2610"}));
        Click(window, "btnListDone");
        EXPECT_EQ(Captions(window, "grdOutlet"), QStringList({"DAT", "Default", "2610"}));
        Click(window, "btnDone");
    });
    prompts.Verify();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(DumpOf(path, "Outlet") + DumpOf(path, "SuffixBranch"), before);
}

// An older file lacks the columns of its last slot: a warehouse listed there gets no column, and the rest still do.
TEST_F(DtjEditWindowTest, AWarehouseWhoseColumnsTheFileLacksGetsNoColumn) {
    // A named connection, so unlike the temporary ones used for seeding elsewhere it stays open
    // while the editor works on the same file.
    Connection file(context.folders.dataFolder + context.folders.dtjFileName);
    file.ExecuteScript(
        "UPDATE SuffixBranch SET MaterialBranch = '2567' WHERE Suffix = '1';"
        "UPDATE SuffixBranch SET MaterialBranch = '2610' WHERE Suffix = '4';");
    // Slot 4 loses both of its columns, CadAbbr4 and abbr4, while its SuffixBranch row still names
    // 2610. Slot 1 is complete, so 2567 must still get its pair.
    file.ExecuteNative("ALTER TABLE Abbr DROP COLUMN CadAbbr4");
    file.ExecuteNative("ALTER TABLE Abbr DROP COLUMN abbr4");
    Edit([&](QWidget& window) {
        EXPECT_EQ(Captions(window, "grdMaterial"),
                  QStringList({"DAT Abbr", "Default Abbr", "Cad Abbr", "Size1", "2567", "Cad:2567"}));
        Click(window, "btnDone");
    });
    prompts.Verify();
}

TEST_F(DtjEditWindowTest, AWarehouseThatCannotBeAddedIsToldAndAddsNothing) {
    const QString path = context.folders.dataFolder + context.folders.dtjFileName;
    const QStringList before = DumpOf(path, "SuffixBranch");
    int told = 0;
    Edit([&](QWidget& window) {
        ClickAt(Find(window, "lblInfo"), {4, 4});
        Click(window, "btnAddWhse");
        auto& combo = Find<QComboBox>(window, "cbxWarehouse");
        combo.hidePopup();
        ASSERT_GT(combo.count(), 0);
        combo.setCurrentIndex(0);
        {
            const WriteFaults full(1, WriteFaults::Kind::FromThenOn);
            const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
            Q_EMIT combo.activated(0);
            Settle();
        }
        // The list must not show a warehouse that was never stored, so the window may not run
        // ahead of the file.
        EXPECT_TRUE(ItemsOf(window, "lbxWarehouses").isEmpty());
        EXPECT_TRUE(CanSee(window, "pnlList")) << "the list stays open";
        Click(window, "btnListDone");
        EXPECT_EQ(Captions(window, "grdMaterial").size(), 4);
        Click(window, "btnDone");
    });
    prompts.Verify();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(DumpOf(path, "SuffixBranch"), before);
}

// The warehouse list waits for the row being typed: when the file refuses it, the list stays shut.
TEST_F(DtjEditWindowTest, TheWarehouseListStaysShutWhileTheFileRefusesTheRowBeingTyped) {
    // The constraint hangs on an added column but tests Size1, so any row saved with 99 there is
    // refused. The refusal comes from the table itself and hits just that edit, not every write.
    Connection(context.folders.dataFolder + context.folders.dtjFileName)
        .ExecuteNative("ALTER TABLE Abbr ADD COLUMN Refuse INTEGER CHECK (Size1 <> '99')");
    int told = 0;
    Edit([&](QWidget& window) {
        Grid& grid = Find<Grid>(window, "grdMaterial");
        ClickCell(grid, grid.Level().Data()->Current().Get("ID"), "Size1");
        // There is no Enter at the end, so the row is still being edited when the label is
        // clicked. It is that click which makes the editor try to save it.
        Type("{F2}{Ctrl+A}{Backspace}99");
        {
            const Scoped counting(Application::Instance().onException, [&](const std::exception&) { ++told; });
            ClickAt(Find(window, "lblInfo"), {4, 4});
            Settle();
        }
        EXPECT_FALSE(CanSee(window, "pnlList"));
        Type("{Escape}");  // the edit goes, and the window can close
        Click(window, "btnDone");
    });
    EXPECT_EQ(told, 1);
}

// Open is called directly rather than through Edit, because the refusal comes in place of the
// usual warning and there is no window for a callback to work in or close.
TEST_F(DtjEditWindowTest, AVirtualSessionIsRefused) {
    context.folders.virtualInstall = true;
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    context.windows.Open(EditDtjTable{});
    prompts.Verify();
}

// The translation that the user gives a DAT abbreviation is the one that the next DAT listing is made with.
TEST_F(DtjEditWindowTest, AnAbbreviationChangedInTheEditorIsWhatTheNextListingTakes) {
    Edit([&](QWidget& window) {
        Grid& items = Find<Grid>(window, "grdMaterial");
        DataSet& rows = *items.Level().Data();
        ASSERT_TRUE(rows.Locate("PCPabbr", "CE"));
        ClickCell(items, rows.Current().Get("ID"), "abbr");
        // Enter finishes the edit, so the new value is in place before the window is closed.
        Type("{F2}{Ctrl+A}{Backspace}E45C{Enter}");
        Settle();
        Click(window, "btnDone");
    });
    prompts.Verify();

    context.roles.adminMode = true;
    // The second record carries CE, the abbreviation whose translation was just changed, so the
    // converted line must come out with E45C.
    folder.Write("Sample.DAT", "B P40 C 1 RED\r\nA 1 2CE\r\nEND\r\n");
    PromptingHost host{context, {}};
    const ConvertRequest request{.type = SourceType::Dat,
                                 .jobFolder = folder.Path(),
                                 .jobName = "MILL",
                                 .sourceFolder = folder.Path(),
                                 .sourceName = "Sample"};
    // An ASSERT, because the job file opened next is the product of this conversion and there
    // would be nothing to read without it.
    ASSERT_TRUE(ConvertToJob(db, request, host, {.reader = DatImport}).done);
    Connection job(folder.Path("MILL.job"), OpenMode::ReadOnly);
    EXPECT_EQ(job.Scalar("SELECT Abbr FROM Line").ToText().trimmed(), "E45C");
}

}  // namespace
}  // namespace korvel

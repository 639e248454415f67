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
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/ui/grid/grid.h"

namespace korvel {
namespace {

class DtjEditWindowTest : public testing::Test, protected Shop {
protected:
    DtjEditWindowTest() { ProvideDtjEditor(db); }

    static QStringList Captions(QWidget& editor, const QString& grid) {
        QStringList captions;
        for (const GridColumn* column : Find<Grid>(editor, grid).Level().VisibleColumns())
            captions << column->Caption();
        return captions;
    }
};

TEST_F(DtjEditWindowTest, AWarehouseAddedToTheMaterialListGetsItsColumnsAndLosesThemWhenRemoved) {
    QString code;
    const WhenModal editor("frmDTJedit", [&](QWidget& window) {
        EXPECT_EQ(Captions(window, "grdMaterial"), QStringList({"DAT Abbr", "Default Abbr", "Cad Abbr", "Size1"}));
        ClickAt(Find(window, "lblInfo"), {4, 4});
        EXPECT_EQ(TextOf(window, "lblListTitle"), "Material Warehouse Assignments");
        EXPECT_FALSE(CanUse(window, "btnRemove"));
        Click(window, "btnAddWhse");
        auto& combo = Find<QComboBox>(window, "cbxWarehouse");
        Type("{Escape}");
        EXPECT_FALSE(combo.isVisible()) << "Escape takes the choice away";
        EXPECT_TRUE(CanSee(window, "pnlList"));
        Click(window, "btnAddWhse");
        combo.hidePopup();
        ASSERT_GT(combo.count(), 0);
        code = combo.itemText(0).left(4).trimmed();
        combo.setCurrentIndex(0);
        Q_EMIT combo.activated(0);
        Settle();
        EXPECT_FALSE(CanSee(window, "pnlList"));
        EXPECT_EQ(Captions(window, "grdMaterial"),
                  QStringList({"DAT Abbr", "Default Abbr", "Cad Abbr", "Size1", code, "Cad:" + code}));
        EXPECT_TRUE(IsWholeAndReadable(window));
        Screenshot(window, "dtj_edit_material");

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
    prompts.Expect("Any changes to this table will be undone upon your next application Update.");
    context.windows.Open(EditDtjTable{});
    EXPECT_FALSE(code.isEmpty());
    prompts.Verify();
    Connection file(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM SuffixBranch WHERE LEN(MaterialBranch) > 0").ToInt(), 0);
}

// Removing a warehouse rewrites every row of its table; the user stays on the row he was on.
TEST_F(DtjEditWindowTest, AWarehouseRemovedFromTheOutletListEmptiesItsColumnAndKeepsTheRow) {
    Connection(context.folders.dataFolder + context.folders.dtjFileName)
        .ExecuteScript(
            "UPDATE SuffixBranch SET OutletBranch = '2610' WHERE Suffix = '2';"
            "UPDATE Outlet SET WeldOutlet2 = 'TL' WHERE PCPOutlet IN ('W', 'T');");
    Value kept;
    const WhenModal editor("frmDTJedit", [&](QWidget& window) {
        Click(window, "mnuOutlet");
        EXPECT_EQ(Captions(window, "grdOutlet"), QStringList({"DAT", "Default", "2610"}));
        Grid& grid = Find<Grid>(window, "grdOutlet");
        DataSet& rows = *grid.Level().Data();
        ASSERT_GE(rows.RecordCount(), 3);
        kept = rows.RowAt(2).Get("ID");
        ClickCell(grid, kept, "WeldOutlet");
        ClickAt(Find(window, "lblInfo"), {4, 4});
        EXPECT_EQ(TextOf(window, "lblListTitle"), "Outlet Warehouse Assignments");
        EXPECT_EQ(TextOf(window, "btnRemove"), "Remove 2610");
        prompts.Expect("Delete specific Outlet Warehouse 2610 : North Shop", Answer::Yes);
        Click(window, "btnRemove");
        EXPECT_EQ(TextOf(window, "btnRemove"), "Remove");
        EXPECT_FALSE(CanUse(window, "btnRemove"));
        Click(window, "btnListDone");
        EXPECT_EQ(Captions(window, "grdOutlet"), QStringList({"DAT", "Default"}));
        EXPECT_EQ(rows.Current().Get("ID"), kept);
        Click(window, "imgClose");
    });
    prompts.Expect("Any changes to this table will be undone upon your next application Update.");
    context.windows.Open(EditDtjTable{});
    prompts.Verify();
    Connection file(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM Outlet WHERE LEN(WeldOutlet2) > 0").ToInt(), 0);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM SuffixBranch WHERE LEN(OutletBranch) > 0").ToInt(), 0);
}

// The file has four slots: a fifth warehouse is refused in the full list and still taken by another, cut to four.
TEST_F(DtjEditWindowTest, AFullListRefusesAFifthWarehouseThatThePipeListTakesCutToFourCharacters) {
    EditCatalogue("INSERT INTO Branches (Warehouse, Name, FabID) VALUES ('25991', 'Yard Annex', 5)");
    Connection(context.folders.dataFolder + context.folders.dtjFileName)
        .Execute("UPDATE SuffixBranch SET MaterialBranch = Suffix || '000'");
    const WhenModal editor("frmDTJedit", [&](QWidget& window) {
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
        prompts.Verify();
        EXPECT_TRUE(CanSee(window, "pnlList"));
        Click(window, "btnListDone");
        Click(window, "mnuPipe");
        add("2599: Yard Annex");
        EXPECT_FALSE(CanSee(window, "pnlList"));
        EXPECT_EQ(Captions(window, "grdPipe"), QStringList({"DAT", "Default", "2599"}));
        Click(window, "btnDone");
    });
    prompts.Expect("Any changes to this table will be undone upon your next application Update.");
    context.windows.Open(EditDtjTable{});
    prompts.Verify();
    Connection file(context.folders.dataFolder + context.folders.dtjFileName, OpenMode::ReadOnly);
    EXPECT_EQ(file.Scalar("SELECT COUNT(*) FROM SuffixBranch WHERE MaterialBranch = '2599'").ToInt(), 0);
    EXPECT_EQ(file.Scalar("SELECT Suffix FROM SuffixBranch WHERE PipeBranch = '2599'").ToText(), "1");
}

TEST_F(DtjEditWindowTest, AVirtualSessionIsRefused) {
    context.folders.virtualInstall = true;
    prompts.Expect("Editing of shared data can not be performed in a Virtual session.");
    context.windows.Open(EditDtjTable{});
    prompts.Verify();
}

// The translation that the user gives a DAT abbreviation is the one that the next DAT listing is made with.
TEST_F(DtjEditWindowTest, AnAbbreviationChangedInTheEditorIsWhatTheNextListingTakes) {
    const WhenModal editor("frmDTJedit", [&](QWidget& window) {
        Grid& items = Find<Grid>(window, "grdMaterial");
        DataSet& rows = *items.Level().Data();
        ASSERT_TRUE(rows.Locate("PCPabbr", "CE"));
        ClickCell(items, rows.Current().Get("ID"), "abbr");
        Type("{F2}{Ctrl+A}{Backspace}E45C{Enter}");
        Settle();
        Click(window, "btnDone");
    });
    prompts.Expect("Any changes to this table will be undone upon your next application Update.");
    context.windows.Open(EditDtjTable{});
    prompts.Verify();

    context.roles.adminMode = true;
    folder.Write("Sample.DAT", "B P40 C 1 RED\r\nA 1 2CE\r\nEND\r\n");
    PromptingHost host{context, {}};
    const ConvertRequest request{.type = SourceType::Dat,
                                 .jobFolder = folder.Path(),
                                 .jobName = "MILL",
                                 .sourceFolder = folder.Path(),
                                 .sourceName = "Sample"};
    ASSERT_TRUE(ConvertToJob(db, request, host, {.reader = DatImport}).done);
    Connection job(folder.Path("MILL.job"), OpenMode::ReadOnly);
    EXPECT_EQ(job.Scalar("SELECT Abbr FROM Line").ToText().trimmed(), "E45C");
}

}  // namespace
}  // namespace korvel

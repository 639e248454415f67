/*
 * Drives two spreadsheet imports through their windows, one filling rates in PPH and the other
 * bins in BinLoc. Each test writes a small CSV, has LibreOffice turn it into an xls, opens the
 * shop grid and registers a WhenModal handler before clicking the import button, so that the
 * handler is ready when the dialog appears. The outcome is then checked in three places: the
 * database through `file`, the rows of the open grid, and the editor's DataChanged flag.
 */
#include <QApplication>
#include <QComboBox>

#include "catalogue/ui/shop_grid.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/open/material_file.h"
#include "data/open/material_settings.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/settings.h"
#include "spreadsheets/ui/erp_windows.h"

namespace korvel {
namespace {

class PiecesPerHourImportWindowTest : public ShopTest {
protected:
    // The spreadsheet windows are provided beside the shop tables because the grid's import button
    // opens one of them. PPH is refilled with list numbers alone, so a rate found later came from
    // the import.
    PiecesPerHourImportWindowTest() {
        context.roles.adminMode = true;
        ProvideShopTables(db);
        ProvideErpSpreadsheetWindows(db);
        file.Execute("DELETE FROM PPH");
        file.Execute("INSERT INTO PPH (ListNo) SELECT ListNo FROM Matl WHERE PNGroupName = '20'");
        RefreshCatalogue(db);
    }

    // Finds the window by object name, and the visibility test passes over a hidden one that still
    // exists. The reference cast throws on a wrong type, so a test never goes on with an unusable
    // editor.
    ShopGridEditor& Open() {
        context.windows.Open(EditShopTable{ShopTable::PiecesPerHour});
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmOperPPH" && window->isVisible()) {
                Settle();
                return dynamic_cast<ShopGridEditor&>(*window);
            }
        throw std::runtime_error("The pieces per hour did not open");
    }

    Connection& file = *db.Files().matl;
};

TEST_F(PiecesPerHourImportWindowTest, ImportFillsTheChosenWarehouseAndCountsAsAnEdit) {
    const Row cut = *file.QueryFirst("SELECT * FROM Matl WHERE Abbr = 'CUT' AND Size1 = '2' ORDER BY ListNo");
    // Three filler lines put the data on row 4, the start row the dialog offers. CUT is field A,
    // the size 2 is C, the finish is E and 9.5 is the eighth field, H, as edtOps expects.
    const QString csv =
        folder.Write("Office\\Ops.csv", ("t\nt\nt\nCUT,,2,," + cut.Trimmed("Finish") + ",,,9.5\n").toUtf8());
    const QString path = ConvertWithLibreOffice(csv, "xls", folder.Local());
    ShopGridEditor& editor = Open();
    ShowActive(editor);
    EXPECT_TRUE(IsWholeAndReadable(editor));
    const WhenModal import("frmXLSImportBrennic", [&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "lblCaption"), "XLS Operations Per Hour Import");
        EXPECT_EQ(TextOf(dialog, "edtStartRow"), "4");
        EXPECT_EQ(TextOf(dialog, "edtOps"), "H");
        EXPECT_TRUE(IsWholeAndReadable(dialog));
        Screenshot(dialog, "erp_pph_import");
        TypeInto(dialog, "edtFile", path);
        QComboBox& warehouses = Find<QComboBox>(dialog, "cboWhse");
        warehouses.setCurrentIndex(warehouses.findText("2610", Qt::MatchStartsWith));
        prompts.Expect("There were 1 set Oper PH Values, 0 skipped");
        Click(dialog, "btnOK");
    });
    const int row = file.Scalar("SELECT ID FROM PPH WHERE ListNo = ?", {cut.Get("ListNo")}).ToInt();
    ClickCell(editor.TableGrid(), row, "Desc");
    Click(editor, "btnImport");
    Settle();
    EXPECT_EQ(editor.Rows().Get("ID").ToInt(), row) << "the user stays on his row";
    // 2610 was chosen, so the rate lands in PiecePerHour3 and PiecePerHour1 stays 0. The
    // remembered Whse is 2, one less than the number in the field's name.
    EXPECT_DOUBLE_EQ(file.Scalar("SELECT PiecePerHour3 FROM PPH WHERE ListNo = ?", {cut.Get("ListNo")}).ToDouble(),
                     9.5);
    EXPECT_DOUBLE_EQ(file.Scalar("SELECT PiecePerHour1 FROM PPH WHERE ListNo = ?", {cut.Get("ListNo")}).ToDouble(), 0);
    EXPECT_TRUE(editor.DataChanged());
    EXPECT_EQ(context.settings.ReadInteger("XLSOperPPHAssign", "Whse", 0), 2);
    editor.close();
    Settle();
    EXPECT_EQ(context.settings.ReadString("PPHReport", "Branch"), "All");
}

TEST_F(PiecesPerHourImportWindowTest, TheBinImportOfItsWindowCountsAsAnEditToo) {
    // The part name must not be empty, since the workbook row names its item by it.
    const Row item = *file.QueryFirst(
        "SELECT * FROM Matl WHERE PNGroupName <> '20' AND LEN(BrennicPartName) > 0 AND Abbr <> ? ORDER BY ListNo",
        {db.Material().noFittingAbbr});
    file.Execute("DELETE FROM BinLoc WHERE ListNo = ?", {item.Get("ListNo")});
    file.Execute("INSERT INTO BinLoc (ListNo, BinLoc1) VALUES (?, 'OLD')", {item.Get("ListNo")});
    // The quotes keep a comma inside the part name from splitting the field, which would move Q-7
    // out of the fifth column.
    const QString csv =
        folder.Write("Office\\Bins.csv",
                     ("Whse,x,Brennic,x,Bin\n2567,,\"" + item.Trimmed("BrennicPartName") + "\",,Q-7\n").toUtf8());
    const QString path = ConvertWithLibreOffice(csv, "xls", folder.Local());
    context.windows.Open(EditShopTable{ShopTable::BinLocations});
    QWidget* bins = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "frmBinLoc" && window->isVisible())
            bins = window;
    // The cast below dereferences the pointer, so the test has to end here if no window was found.
    ASSERT_NE(bins, nullptr);
    ShopGridEditor& editor = dynamic_cast<ShopGridEditor&>(*bins);
    ShowActive(editor);
    const WhenModal import("frmXLSImportBrennic", [&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "lblCaption"), "XLS Brennic Bin Assignment Import");
        TypeInto(dialog, "edtFile", path);
        prompts.Expect("items set with a Bin Location");
        Click(dialog, "btnOK");
    });
    Click(editor, "btnImport");
    Settle();
    EXPECT_EQ(file.Scalar("SELECT BinLoc1 FROM BinLoc WHERE ListNo = ?", {item.Get("ListNo")}).ToText(), "Q-7");
    EXPECT_TRUE(editor.DataChanged());
    EXPECT_EQ(editor.Rows().Find({"ListNo"}, {item.Get("ListNo")})->Get("BinLoc1").ToText(), "Q-7")
        << "the grid shows what came in";
    editor.close();
    Settle();
}

}  // namespace
}  // namespace korvel

/*
 * Checks the material window's three spreadsheet imports from its item menu down to the catalogue
 * file and the published version number. One fixture answers the import request with a handler
 * that records it, so the tests can look at what the window asks for and how it treats the
 * returned counts. The other registers the real import window and drives it over workbooks on
 * disk. In both, the version is compared after the window has closed and events have settled,
 * because closing is the step on which publication is checked.
 */
#include <QApplication>

#include "catalogue/ui/material_window.h"
#include "catalogue/ui/material_window_kit.h"
#include "core/requests/catalogue_windows.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/roles.h"
#include "core/window_directory.h"
#include "data/open/databases.h"
#include "kit/shop.h"
#include "kit/ui/driver.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/processes.h"
#include "spreadsheets/ui/erp_windows.h"

namespace korvel {
namespace {

/// The import window stands in for the Brennic window: it records what it was asked and writes a weight.
class MaterialImportsTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        ProvideCatalogueWindows(db);
        // The handler returns whatever `answer` holds when the menu item is chosen, so a test must
        // set `answer` first. It writes the weight whatever the counts say, which lets a test
        // separate what the file holds from what the window is told.
        context.windows.Provide<ImportErpWorkbook>([this](const ImportErpWorkbook& request) {
            asked.push_back(request);
            file.Execute("UPDATE Matl SET Weight = '7.25' WHERE ID = ?", {item});
            return answer;
        });
        // Read after the windows are registered and before any window opens, so a test's
        // difference from it comes from that test's own work.
        startVersion = AdminVersion();
    }

    TfrmMatl& Open() { return OpenMaterialWindow(context); }

    int AdminVersion() { return file.Scalar("SELECT AdminVersion FROM System").ToInt(); }

    // Must stay declared above `item`, whose initialiser queries through it. Members are
    // initialised in declaration order.
    Connection& file = *db.Files().matl;
    int item = file.Scalar("SELECT MIN(ID) FROM Matl").ToInt();
    int startVersion = 0;
    std::vector<ImportErpWorkbook> asked;
    ImportErpWorkbook::Counts answer;
};

TEST_F(MaterialImportsTest, TheItemMenuOpensEachImportAndAWeightImportShowsAtOnce) {
    TfrmMatl& window = Open();
    answer = {.changed = 0, .added = 3};
    Choose(window, "PopupMenuMatlImportWeight");
    Settle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, "WeightAssign");
    EXPECT_EQ(asked[0].caption, "XLS Weight Import");
    EXPECT_EQ(asked[0].description, "This will import Weight based on Brennic.");
    EXPECT_TRUE(asked[0].hidePrefix);
    // The handler updates the item with the lowest ID, so this relies on that item standing in the
    // grid's first row. No reopening takes place in between: the window has to reread the weight
    // itself.
    EXPECT_EQ(ColumnTexts(window.GridOf(MatlGrid::Matl), "colMatWeight").front(), "7.25");

    // Added names alone do not count for the name changes; they do for the names.
    answer = {.changed = 0, .added = 0};
    // The two choices run one after the other, so the requests land at indexes 1 and 2 behind the
    // weight import at index 0.
    Choose(window, "PopupMenuMatlImportBrennicChangesfromXLS");
    Choose(window, "PopupMenuMatlImportBrennicfromXLS");
    Settle();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].mode, "ImportChanges");
    EXPECT_EQ(asked[2].mode, "Import");
    EXPECT_FALSE(asked[2].hidePrefix);

    window.close();
    Settle();
    // Three imports ran, yet the version rises by one.
    EXPECT_EQ(AdminVersion(), startVersion + 1) << "the weights were published";
}

// The handler still stores 7.25 here, so an unchanged version shows that the returned counts
// decide about publishing, not a comparison of the file.
TEST_F(MaterialImportsTest, AnImportThatWroteNothingPublishesNothing) {
    TfrmMatl& window = Open();
    answer = {.changed = 0, .added = 4};
    Choose(window, "PopupMenuMatlImportBrennicChangesfromXLS");
    Settle();
    window.close();
    Settle();
    EXPECT_EQ(AdminVersion(), startVersion);
}

/// The weights as the office keeps them, written with openpyxl: a heading row, two known names (one weight typed as
/// text) and a name the catalogue lacks.
const char* const kWeightsScript = R"PY(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append(["Whse", "Brennic", "Weight"])
sheet.append(["W1", sys.argv[2], 4.5])
sheet.append(["W1", sys.argv[3], "0.75"])
sheet.append(["W1", "NO-SUCH-NAME", 9])
book.save(sys.argv[1])
)PY";

/// The import window of the ERP exchange itself, over workbooks made by hand.
class MaterialWorkbookImportTest : public ShopTest {
protected:
    void SetUp() override {
        context.roles.adminMode = true;
        ProvideCatalogueWindows(db);
        ProvideErpSpreadsheetWindows(db);
    }

    // Reads the file by ID, past the window's own rows, so a check on it proves the weight was
    // stored and not merely shown.
    QString Weight(const Row& item) {
        return file.Scalar("SELECT Weight FROM Matl WHERE ID = ?", {item.Get("ID")}).ToText();
    }

    /// Runs the weight import of the material window on `path`, answering the window as the user would.
    void ImportWeights(TfrmMatl& window, const QString& path, const char* told) {
        // The answering block has to be in place before the menu item is chosen, because the modal
        // window holds up that call until it is closed.
        const WhenModal import("frmXLSImportBrennic", [&](QWidget& dialog) {
            EXPECT_EQ(TextOf(dialog, "lblCaption"), "XLS Weight Import");
            TypeInto(dialog, "edtFile", path);
            // These match the sheet the script writes: names in column B, weights in column C, and
            // data from row 2, below the heading.
            TypeInto(dialog, "edtBrenCol", "B");
            TypeInto(dialog, "edtWeightCol", "C");
            TypeInto(dialog, "edtStartRow", "2");
            // Announced before OK is clicked, since the message appears during that click.
            prompts.Expect(told);
            Click(dialog, "btnOK");
            // A window still open after OK would keep the menu call from returning, so it is
            // cancelled. One that closed itself is left alone.
            if (dialog.isVisible())
                Click(dialog, "btnCancel");
        });
        Choose(window, "PopupMenuMatlImportWeight");
        Settle();
    }

    Connection& file = *db.Files().matl;
    // Dereferenced without a check, so the catalogue must hold at least two items with a Brennic
    // name. `second` excludes the ID of `first`, which keeps the two apart.
    const Row first = *file.QueryFirst("SELECT * FROM Matl WHERE LEN(BrennicPartName) > 0 ORDER BY ListNo");
    const Row second = *file.QueryFirst("SELECT * FROM Matl WHERE LEN(BrennicPartName) > 0 AND ID <> ? ORDER BY ListNo",
                                        {first.Get("ID")});
};

TEST_F(MaterialWorkbookImportTest, WeightsFromAWorkbookReachTheGridAndTheFileAndABrokenWorkbookChangesNothing) {
    const QString path = folder.Path("Weights.xlsx");
    // With `-c`, Python puts "-c" itself in argv[0], so the path is argv[1] and the two names are
    // argv[2] and argv[3].
    const ProcessResult made = RunProcess(
        {"/usr/bin/python3",
         {"-c", kWeightsScript, LocalPath(path), first.Trimmed("BrennicPartName"), second.Trimmed("BrennicPartName")}});
    ASSERT_TRUE(made.Succeeded()) << made.errors.toStdString();
    // The content opens with the signature of a zip file, as a real workbook does, so the failure
    // comes from reading further and not from a wrong beginning.
    const QString broken = folder.Write("Broken.xlsx", QByteArray("PK\x03\x04 not a workbook at all"));
    // Taken before both imports, so the later +1 also shows that the failed one added nothing.
    const int version = file.Scalar("SELECT AdminVersion FROM System").ToInt();

    TfrmMatl& window = OpenMaterialWindow(context);
    const QString before = Weight(first);
    ImportWeights(window, broken, "Could not open XLS file.");
    EXPECT_EQ(Weight(first), before) << "a workbook that cannot be read changes nothing";

    // Of the three data rows two names are known, giving 2 set, and NO-SUCH-NAME gives 1 skipped.
    ImportWeights(window, path, "There were 2 items set with a Weight, 1 skipped.");
    EXPECT_EQ(Weight(first), "4.5");
    EXPECT_EQ(Weight(second), "0.75");
    DataSet& items = window.RowsOf(MatlGrid::Matl);
    ASSERT_TRUE(items.Locate("ID", first.Get("ID")));
    EXPECT_EQ(items.Current().Trimmed("Weight"), "4.5") << "the grid shows what was imported";
    window.close();
    Settle();
    EXPECT_EQ(file.Scalar("SELECT AdminVersion FROM System").ToInt(), version + 1) << "the weights were published";
    // A newly opened window must load the second weight, the one typed as text, from what was
    // stored.
    TfrmMatl& again = OpenMaterialWindow(context);
    ASSERT_TRUE(again.RowsOf(MatlGrid::Matl).Locate("ID", second.Get("ID")));
    EXPECT_EQ(again.RowsOf(MatlGrid::Matl).Current().Trimmed("Weight"), "0.75");
    again.close();
    Settle();
}

}  // namespace
}  // namespace korvel

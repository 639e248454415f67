/*
 * Drives the windows that import and export ERP workbooks, and the window for alternate part
 * numbers, through their named controls. Requests go through context.windows, as they would from
 * the main window, and the results are read back from the catalogue, the settings and the written
 * workbooks. A modal window blocks the call that opens it, so its WhenModal handler and the
 * expected prompts are set up beforehand. The window for alternates is not modal and is driven
 * directly after it has been opened.
 */
#include "spreadsheets/ui/erp_windows.h"

#include <gmock/gmock.h>

#include "core/context.h"
#include "core/requests/erp_spreadsheets.h"
#include "core/requests/small_picks.h"
#include "core/roles.h"
#include "core/ui/import_window.h"
#include "core/window_directory.h"
#include "data/catalogue/part_names.h"
#include "data/open/databases.h"
#include "kit/outside_workbooks.h"
#include "kit/shop.h"
#include "kit/ui/grid_driver.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/ui/tool_window.h"
#include "spreadsheets/ui/alternate_brennic_window.h"

namespace korvel {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class ErpWindowsTest : public ShopTest {
protected:
    ErpWindowsTest() {
        ProvideErpSpreadsheetWindows(db);
        // The Browse button asks context.windows for a SelectFile window, so one must be provided
        // here. std::cref is needed because bind_front would otherwise store a copy of the
        // context.
        context.windows.Provide<SelectFile>(std::bind_front(ShowImportWindow, std::cref(context)));
    }

    // Trimming the text lets results be compared with plain literals whatever padding a column
    // holds.
    QString Scalar(const QString& sql, const Params& params = {}) {
        return db.Files().matl->Scalar(sql, params).ToText().trimmed();
    }

    // These initializers run queries, which works because the ShopTest base, and db with it, is
    // complete before the members of this class are initialized.
    QString cut = Scalar("SELECT ListNo FROM Matl WHERE Abbr = 'CUT' ORDER BY ListNo");
    QString tee = Scalar("SELECT ListNo FROM Matl WHERE Abbr = 'TC' ORDER BY ListNo");
};

TEST_F(ErpWindowsTest, PopulatesTheChosenWorkbookFromTheMainWindowsSetUpAndRemembersIt) {
    const QString merrow = Scalar("SELECT PartNo FROM Matl WHERE ListNo = ?", {cut});
    // Column C is left empty on the second line, as that is the cell the import has to fill.
    const QString csv =
        folder.Write("Office\\Codes.csv", ("Merrow,Operation,Brennic\r\n" + merrow + ",Cut,\r\n").toUtf8());
    const QString path = ConvertWithLibreOffice(csv, "xls", folder.Local());
    const ImportErpWorkbook populate{.mode = "Populate"};

    // Declared outside the block so that the counts outlive the handler. The block ends the first
    // WhenModal before another one for the same window name is set up below.
    ImportErpWorkbook::Counts counts;
    {
        const WhenModal window("frmXLSImportBrennic", [&](QWidget& dialog) {
            EXPECT_TRUE(IsWholeAndReadable(dialog));
            EXPECT_EQ(TextOf(dialog, "lblCaption"), "XLS Brennic Populate");
            EXPECT_EQ(TextOf(dialog, "lblDesc"),
                      "This will populate Column C with \"Select\" Brennic values based on "
                      "the Merrow values in Column A");
            EXPECT_EQ(TextOf(dialog, "btnOK"), "Populate");
            // OK is pressed before a workbook has been chosen. The steps that follow work on the
            // same dialog, so the refusal must leave it open.
            prompts.Expect("not found!");
            Click(dialog, "btnOK");
            {
                // The file window lists what is in xlsFolder, so the folder has to be set before
                // Browse is clicked.
                context.folders.xlsFolder = ExtractPathPart(LocalPath(path));
                // This handler must exist before the click on Browse, which does not return until
                // the nested window has closed.
                const WhenModal files("frmImport", [&](QWidget& select) {
                    EXPECT_EQ(TextOf(select, "btnImport"), "Select");
                    ClickItem(select, "lbxSourceFiles", QFileInfo(LocalPath(path)).fileName());
                    Click(select, "btnImport");
                });
                Click(dialog, "btnBrowse");
            }
            // Rows are typed counting from 1, so 0 is refused, and 2 passes over the heading line.
            TypeInto(dialog, "edtStartRow", "0");
            prompts.Expect("Invalid value for Row");
            Click(dialog, "btnOK");
            TypeInto(dialog, "edtStartRow", "2");
            Screenshot(dialog, "erp_populate");
            prompts.Expect("There were 1 Brennic values populated");
            Click(dialog, "btnOK");
        });
        counts = context.windows.Open(populate);
    }
    EXPECT_EQ(counts.changed, 1);
    // OutsideCell counts sheet, row and column from 0, so 0, 1, 2 is cell C2. The check after it
    // reads C1, where the heading must have survived.
    EXPECT_EQ(OutsideCell(ReadOutside(path), 0, 1, 2)["value"], db.Parts().GetListNoBrennicPartName(cut));
    EXPECT_EQ(OutsideCell(ReadOutside(path), 0, 0, 2)["value"], "Brennic");

    // Nothing is typed this time: the file and the start row can only come from what the first run
    // stored. Cancelling must report no changes.
    const WhenModal again("frmXLSImportBrennic", [&](QWidget& dialog) {
        EXPECT_EQ(TextOf(dialog, "edtFile"), LocalPath(path));
        EXPECT_EQ(TextOf(dialog, "edtStartRow"), "2");
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(context.windows.Open(populate).changed, 0);
}

TEST_F(ErpWindowsTest, AWeightImportReadsItsOwnColumnsWithoutAPrefixAndTheNameImportOffersOne) {
    const QString name = Scalar("SELECT BrennicPartName FROM Matl WHERE ListNo = ?", {tee});
    // Brennic is in column B and Weight in C, while the window offers E for the weight. The import
    // can therefore only succeed with the letters typed below.
    const QString csv =
        folder.Write("Office\\Weights.csv", ("Whse,Brennic,Weight\r\nW1," + name + ",4.5\r\n").toUtf8());
    const QString path = ConvertWithLibreOffice(csv, "xlsx", folder.Local());
    const WhenModal window("frmXLSImportBrennic", [&](QWidget& dialog) {
        EXPECT_TRUE(IsWholeAndReadable(dialog));
        EXPECT_EQ(TextOf(dialog, "lblCaption"), "XLS Weight Import");
        EXPECT_EQ(TextOf(dialog, "lblDesc"), "This will import Weight based on Brennic.");
        // The prefix box is hidden rather than left out: findChild has to return it, or this line
        // would dereference null.
        EXPECT_FALSE(dialog.findChild<QWidget*>("edtPrefix")->isVisible());
        EXPECT_EQ(TextOf(dialog, "edtWeightCol"), "E");
        TypeInto(dialog, "edtFile", path);
        TypeInto(dialog, "edtBrenCol", "B");
        TypeInto(dialog, "edtWeightCol", "C");
        Screenshot(dialog, "erp_weight_import");
        prompts.Expect("There were 1 items set with a Weight, 0 skipped.");
        Click(dialog, "btnOK");
    });
    const auto counts =
        context.windows.Open(ImportErpWorkbook{.mode = "WeightAssign",
                                               .caption = "XLS Weight Import",
                                               .description = "This will import Weight based on Brennic.",
                                               .hidePrefix = true});
    // Adding both counts leaves open whether a first weight is counted as changed or as added.
    EXPECT_EQ(counts.changed + counts.added, 1);
    EXPECT_EQ(Scalar("SELECT Weight FROM Matl WHERE ListNo = ?", {tee}), "4.5");
    EXPECT_EQ(db.context.settings.ReadString("XLSWeightAssign", "BrenCol"), "B");

    // A default ImportErpWorkbook opens the same window as the name import, with the prefix box
    // showing.
    const WhenModal names("frmXLSImportBrennic", [&](QWidget& dialog) {
        EXPECT_TRUE(dialog.findChild<QWidget*>("edtPrefix")->isVisible());
        EXPECT_EQ(TextOf(dialog, "edtMerrowCol"), "A");
        Screenshot(dialog, "erp_brennic_import");
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(context.windows.Open(ImportErpWorkbook{}).changed, 0);
}

TEST_F(ErpWindowsTest, AWorkbookTypedWithItsWholeLocalPathIsKeptInStoredFormWithItsReportBesideIt) {
    // Warehouse 9999 and Brennic X are made up to match nothing, so the run ends without
    // adjustments and still has to leave a report. The warehouse number starts the name of that
    // report.
    const QString csv = folder.Write("Office\\Bins.csv", QByteArray("Whse,x,Brennic,x,Bin,Alt\n9999,,X,,A-1,B-1\n"));
    const QString path = StoredPath(ConvertWithLibreOffice(csv, "xls", folder.Local("Office")));
    const WhenModal window("frmXLSImportBrennic", [&](QWidget& dialog) {
        // The path goes in as the desktop writes it, yet the setting checked at the end must hold
        // the stored form, so the window has to convert it.
        TypeInto(dialog, "edtFile", LocalPath(path));
        prompts.Expect("There were no adjustments found in this file.");
        Click(dialog, "btnOK");
    });
    context.windows.Open(ImportErpWorkbook{.mode = "BrennicBinAssign"});
    EXPECT_TRUE(FileExists(ExtractPathPart(path) + "9999BinImportErrors.txt"));
    EXPECT_EQ(db.context.settings.ReadString("XLSbrennicBinAssign", "Folder"), ExtractPathPart(path));
}

TEST_F(ErpWindowsTest, ExportsTheLaborItemsTickedInTheAbbrSelectionForTheChosenLocation) {
    // Stands in for the selection window. The choice travels through the Selected column of Abbr,
    // not through the result, and the UPDATE also clears the flag on the other rows, which is why
    // exactly one Abbr is counted afterwards.
    context.windows.Provide<SelectAbbrs>([&](const SelectAbbrs& request) {
        EXPECT_EQ(request.pnGroupName, "20");
        EXPECT_FALSE(request.withFinishes);
        db.Files().matl->Execute("UPDATE Abbr SET Selected = (Abbr = 'CUT')");
        return SelectAbbrs::Result(SelectAbbrs::Finishes{});
    });
    const QString path = folder.Path("Cutting.xls");
    {
        // The block limits this handler to the labor code export, and the labor unit export below
        // gets a handler of its own.
        const WhenModal window("frmXLSExportBrennic", [&](QWidget& dialog) {
            EXPECT_TRUE(IsWholeAndReadable(dialog));
            EXPECT_EQ(TextOf(dialog, "edtWorkbook"), folder.Local("BrennicLabor.XLS"));
            Click(dialog, "btnSelectAbbrs");
            EXPECT_EQ(TextOf(dialog, "lblSelected"), "1 labor Abbrs selected");
            TypeInto(dialog, "edtWorkbook", path);
            Screenshot(dialog, "erp_labor_export");
            prompts.Expect("Cutting.xls saved!");
            Click(dialog, "btnOK");
        });
        context.windows.Open(ExportBrennicLabor{});
    }
    const QJsonObject book = ReadOutside(path);
    // Row 3 counted from 0 is the fourth row of the sheet, where the ticked Abbr is listed. The
    // title with the branch is in row 0.
    EXPECT_EQ(OutsideCell(book, 0, 3, 0)["value"], "CUT");
    EXPECT_EQ(OutsideCell(book, 0, 0, 0)["value"], "Brennic Labor codes and Labor Times for Branch 2567:Main Shop");

    const WhenModal units("frmXLSExportLaborUnit", [&](QWidget& dialog) {
        // Labor units are exported without a choice of Abbrs, so the button must not exist at all,
        // and findChild gives null.
        EXPECT_FALSE(dialog.findChild<QWidget*>("btnSelectAbbrs"));
        EXPECT_EQ(TextOf(dialog, "edtWorkbook"), folder.Local("LaborUnits.XLS"));
        prompts.Expect("LaborUnits.XLS saved!");
        Click(dialog, "btnOK");
    });
    context.windows.Open(ExportLaborUnits{});
    EXPECT_EQ(OutsideCell(ReadOutside(folder.Path("LaborUnits.XLS")), 0, 2, 8)["value"], "Price");
    // Read after both exports, this shows that saving LaborUnits.XLS leaves the remembered file of
    // the labor code export alone.
    EXPECT_EQ(settings.ReadString("XLSExportBrennic", "TransferFile"), path);
}

// Nothing is written without a workbook's name or without a location that fabricates.
TEST_F(ErpWindowsTest, ALaborExportWantsAWorkbookNameAndALocationThatFabricates) {
    // Runs one refused export: it replaces the offered name by typed, presses OK, and makes sure
    // the window is still there before cancelling. Verify closes each case, so a message that
    // failed to appear is not carried over into the next one.
    const auto refused = [&](const QString& typed, const QString& told) {
        const WhenModal units("frmXLSExportLaborUnit", [&](QWidget& dialog) {
            TypeInto(dialog, "edtWorkbook", "{Ctrl+A}{Delete}" + typed);
            prompts.Expect(told);
            Click(dialog, "btnOK");
            EXPECT_TRUE(dialog.isVisible());
            Click(dialog, "btnCancel");
        });
        context.windows.Open(ExportLaborUnits{});
        prompts.Verify();
    };
    refused("", "Give the spreadsheet a name.");
    // The empty name was tried while a location could still fabricate, and a proper name is tried
    // once every branch is a satellite. Each refusal thus has a single possible cause.
    EditCatalogue("UPDATE Branches SET Satellite = True");
    refused(folder.Local("Units.XLS"), "There is no fabrication location to export for.");
    EXPECT_FALSE(FileExists(folder.Path("Units.XLS")));
}

TEST_F(ErpWindowsTest, ABranchUserOfLocation2501SeesAndAddsOnlyItsOwnAlternatePartNumbers) {
    // Both alternates belong to the same list number and differ in warehouse, so the grid can only
    // tell them apart by location.
    EditCatalogue("INSERT INTO AltBrennic (ListNo, Warehouse, Brennic) VALUES ('" + cut +
                  "', '2567', 'MAIN-ALT');"
                  "INSERT INTO AltBrennic (ListNo, Warehouse, Brennic) VALUES ('" +
                  cut + "', '2501', 'OLD-2501')");
    // The flag file is written before the window is created, and it is what narrows the list to
    // 2501.
    CreateFlagFile(FlagFile::Location2501);
    std::unique_ptr<ToolWindow> window = NewAlternateBrennicWindow(db);
    ShowActive(*window);
    EXPECT_TRUE(IsWholeAndReadable(*window));
    Grid& grid = Find<Grid>(*window, "grdTable");
    EXPECT_THAT(ColumnTexts(grid, "Warehouse"), ElementsAre("2501"));
    EXPECT_THAT(ColumnTexts(grid, "colAbbr"), ElementsAre("CUT"));
    EXPECT_THAT(ColumnTexts(grid, "colStdBrennic"), ElementsAre(db.Parts().GetListNoBrennicPartName(cut)));
    EXPECT_TRUE(CanSee(*window, "lblRestricted"));

    // ClickCell finds a row by its ID, which the database assigned when the row was inserted.
    const int id = Scalar("SELECT ID FROM AltBrennic WHERE Warehouse = '2501'").toInt();
    ClickCell(grid, id, "Brennic");
    Type("NEW-2501{Enter}");
    // Add leaves the keyboard in the list number of the new row, so the test types on without
    // clicking a cell. The refused BOGUS stays in the editor, which is why the next entry starts
    // with Ctrl+A.
    Click(*window, "btnAdd");
    prompts.Expect("List # BOGUS is not in the material table.");
    Type("BOGUS{Enter}");
    Type("{Ctrl+A}" + tee + "{Enter}");
    Screenshot(*window, "alternate_brennic");
    Click(*window, "btnExit");

    // No warehouse was typed for the added row, so the window must have filled in 2501 itself.
    EXPECT_EQ(Scalar("SELECT Warehouse FROM AltBrennic WHERE ListNo = ?", {tee}), "2501");
    EXPECT_EQ(Scalar("SELECT Brennic FROM AltBrennic WHERE ID = ?", {id}), "NEW-2501");
    EXPECT_TRUE(db.Parts().BrennicAltExists("NEW-2501", "2501")) << "the lookups read the table again";
    EXPECT_THAT(MainMessages(), testing::Contains(MainMessage::MaterialChanged));

    // The flag file is still there, so admin mode has to outweigh it: the rows of both warehouses
    // appear, with the one just added making three.
    context.roles.adminMode = true;
    // The new window is complete before the assignment deletes the old one, so the two exist side
    // by side for a moment.
    window = NewAlternateBrennicWindow(db);
    ShowActive(*window);
    EXPECT_THAT(ColumnTexts(Find<Grid>(*window, "grdTable"), "Warehouse"),
                UnorderedElementsAre("2501", "2567", "2501"));
    // Without a restriction the label is not created, so the test looks for null instead of a
    // hidden control.
    EXPECT_FALSE(window->findChild<QWidget*>("lblRestricted"));
    Click(*window, "btnExit");
}

TEST_F(ErpWindowsTest, TheNameImportsTakeTheColumnsAndThePrefixTypedInTheWindow) {
    const QString merrow = Scalar("SELECT PartNo FROM Matl WHERE ListNo = ?", {tee});
    const auto sheet = [&](const QString& name, const QString& csv) {
        return ConvertWithLibreOffice(folder.Write("Office\\" + name + ".csv", csv.toUtf8()), "xlsx", folder.Local());
    };
    // One entry per import: the mode, its workbook, the column letters to type, part of the
    // message, and the name the item must have afterwards. The order matters. "abc" with the
    // prefix becomes X-ABC in the first import, and the second looks up its old name "abc" with
    // the same prefix, finds X-ABC and turns it into X-DEF.
    const struct {
        const char* mode;
        QString workbook;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* told;
        const char* stored;
    } imports[] = {
        {"Import",
         sheet("Names", "Brennic,x,Merrow\r\nabc,," + merrow + "\r\n"),
         {{"edtMerrowCol", "C"}, {"edtBrenCol", "A"}},
         "Brennic names changed",
         "X-ABC"},
        {"ImportChanges",
         sheet("Changes", "Why,Old,New\r\nmerged,abc,def\r\n"),
         {{"edtBrenCol", "B"}, {"edtNewBrenCol", "C"}, {"edtDescCol", "A"}},
         "There were 1 Brennic names changed",
         "X-DEF"},
    };
    for (const auto& import : imports) {
        const WhenModal window("frmXLSImportBrennic", [&](QWidget& dialog) {
            TypeInto(dialog, "edtFile", import.workbook);
            // Typed in small letters on purpose: both the stored names and the remembered prefix
            // must come out as X-.
            TypeInto(dialog, "edtPrefix", "x-");
            for (const auto& [edit, letters] : import.typed)
                TypeInto(dialog, edit, letters);
            prompts.Expect(import.told);
            Click(dialog, "btnOK");
        });
        const auto counts = context.windows.Open(ImportErpWorkbook{.mode = import.mode});
        EXPECT_GT(counts.changed + counts.added, 0) << import.mode;
        EXPECT_EQ(Scalar("SELECT BrennicPartName FROM Matl WHERE ListNo = ?", {tee}), import.stored) << import.mode;
    }
    // Each mode keeps its entries in a settings section of its own, so the letters typed for one
    // import do not disturb the other.
    EXPECT_EQ(db.context.settings.ReadString("XLSBrennicImport", "Prefix"), "X-");
    EXPECT_EQ(db.context.settings.ReadString("XLSBrennicImportChanges", "NewBrenCol"), "C");
}

TEST_F(ErpWindowsTest, AnAlternateTakesOnlyAListedWarehouseAndIsDeletedOnlyWhenConfirmed) {
    EditCatalogue("INSERT INTO AltBrennic (ListNo, Warehouse, Brennic) VALUES ('" + cut + "', '2567', 'MAIN-ALT')");
    context.roles.adminMode = true;
    std::unique_ptr<ToolWindow> window = NewAlternateBrennicWindow(db);
    ShowActive(*window);
    Grid& grid = Find<Grid>(*window, "grdTable");
    const int id = Scalar("SELECT ID FROM AltBrennic WHERE Brennic = 'MAIN-ALT'").toInt();
    ClickCell(grid, id, "Warehouse");
    // 9999 is not among the warehouses offered, so Enter must bring back the old value instead of
    // storing the text.
    Type("{Ctrl+A}9999{Enter}");
    EXPECT_THAT(ColumnTexts(grid, "Warehouse"), ElementsAre("2567")) << "only a warehouse of the list is taken";
    // The same click is made twice with different answers: No has to leave the row in the grid,
    // and Yes removes it.
    prompts.Expect("Delete \"MAIN-ALT\"?", Answer::No);
    Click(*window, "btnDelete");
    EXPECT_EQ(ColumnTexts(grid, "Brennic").size(), 1);
    prompts.Expect("Delete \"MAIN-ALT\"?", Answer::Yes);
    Click(*window, "btnDelete");
    Click(*window, "btnExit");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM AltBrennic"), "0");
    // The lookup has to forget the alternate as well, not just the table.
    EXPECT_FALSE(db.Parts().BrennicAltExists("MAIN-ALT", "2567"));
}

// A second request closes the open window, which stores its edits, and opens a fresh one.
TEST_F(ErpWindowsTest, AskingForTheAlternatesAgainStoresTheOpenWindowsEditsAndOpensAFreshOne) {
    EditCatalogue("INSERT INTO AltBrennic (ListNo, Warehouse, Brennic) VALUES ('" + cut + "', '2567', 'MAIN-ALT')");
    context.roles.adminMode = true;
    // This call returns while the window is still open, so the test fetches it with WindowInFront.
    context.windows.Open(EditAlternateBrennic{});
    QWidget& first = WindowInFront();
    ASSERT_EQ(first.objectName(), "frmAltBrennic");
    const int id = Scalar("SELECT ID FROM AltBrennic").toInt();
    ClickCell(Find<Grid>(first, "grdTable"), id, "Brennic");
    // No Enter follows, so the text is still in the cell editor when the second request arrives.
    // Closing the window has to commit the cell before it stores the row.
    Type("{Ctrl+A}RENAMED");
    context.windows.Open(EditAlternateBrennic{});
    EXPECT_EQ(Scalar("SELECT Brennic FROM AltBrennic WHERE ID = ?", {id}), "RENAMED");
    EXPECT_TRUE(db.Parts().BrennicAltExists("RENAMED", "2567"));
    // The first window has been closed by now and its reference must not be used again. Both share
    // one object name, so the renamed value in the grid is what shows that the table was read
    // afresh.
    QWidget& second = WindowInFront();
    EXPECT_EQ(second.objectName(), "frmAltBrennic");
    EXPECT_THAT(ColumnTexts(Find<Grid>(second, "grdTable"), "Brennic"), ElementsAre("RENAMED"));
    Click(second, "btnExit");
}

}  // namespace
}  // namespace korvel
